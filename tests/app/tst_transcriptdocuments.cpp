/*
 * Checks how transcript documents are opened, created and saved, and what the start-up hooks set
 * up around them. A shared fixture builds a document source over a scripted dialog runner, so a
 * test queues the user's answers first and then calls the code that asks. Files go to a temporary
 * folder, and results are judged by reading them back from there or by looking at the dialogs the
 * runner recorded. Tests that need the hooks build them locally with the fixture's source and
 * runner.
 */
#include "support/printers.h"

#include "app/preferencessettings.h"
#include "app/programhooks.h"
#include "app/transcriptdocumentsource.h"
#include "base/applocations.h"
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "media/gui/imagemanager.h"
#include "transcript/transcriptcontent.h"
#include "transcript/transcriptdocument.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qix;

namespace {

// Member order matters here: dialogs is built from runner, factory and sources, and source from
// dialogs, so each must be declared after what it is built from. Destruction runs the other way
// round, which leaves the temporary folder until last.
class TranscriptDocuments : public testing::Test
{
protected:
    /// A document file in the key=value form, under the given name.
    QString writeDocument(const QString &name, const QString &text)
    {
        TranscriptDocument document(source.services());
        document.setTranscript(TranscriptContent::fromPlainText(text));
        const QString path = dir.filePath(name);
        // A failed write is recorded, but the path is still returned, so the calling test goes on
        // and reports its own failure as well.
        EXPECT_TRUE(document.writeVersion2(path, false).hasValue());
        return path;
    }

    QTemporaryDir dir;
    ScriptedDialogRunner runner;
    DialogFactory factory;
    BugReportSources sources;
    DialogUtilities dialogs{runner, factory, sources};
    TranscriptDocumentSource source{dialogs};
};

} // namespace

TEST_F(TranscriptDocuments, an_older_ntr_file_opens_through_the_key_value_reader)
{
    // The helper writes the key=value form whatever the extension, so this file has the .ntr name
    // with that content, and openFile must cope with the pair.
    const QString path
        = writeDocument(QStringLiteral("older.ntr"), QStringLiteral("[00:00:01.00] hello"));
    auto opened = source.openFile(path);
    ASSERT_TRUE(opened.hasValue()) << opened.error().detail.toStdString();
    EXPECT_EQ(opened.value()->title(), QStringLiteral("older.ntr"));
    EXPECT_TRUE(opened.value()->text().contains(QStringLiteral("hello")));
    EXPECT_FALSE(opened.value()->isDirty());
}

TEST_F(TranscriptDocuments, a_damaged_file_is_an_error_not_a_document)
{
    QFile file(dir.filePath(QStringLiteral("damaged.qixntr")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xff\xfe\x00garbage");
    // Closing flushes the bytes to disk before openFile reads them by name.
    file.close();
    EXPECT_FALSE(source.openFile(file.fileName()).hasValue());
}

TEST_F(TranscriptDocuments, new_documents_are_untitled_and_saving_asks_for_a_file)
{
    std::unique_ptr<AppDocument> document = source.newDocument();
    document->setUntitledIndex(2);
    EXPECT_EQ(document->title(), QStringLiteral("untitled 2"));
    document->setText(QStringLiteral("typed"));
    document->setDirty(true);
    // Answers must be queued before the call that asks for them, as save() shows its dialog and
    // returns the outcome in one go.
    runner.addAnswer(DialogAnswer::Cancel); // the save dialog
    EXPECT_EQ(document->save(), AppDocument::SaveOutcome::Cancelled);
    // A cancelled save must leave the document dirty, or the typed text could be lost without a
    // warning.
    EXPECT_TRUE(document->isDirty());
    const QString target = dir.filePath(QStringLiteral("saved.qixntr"));
    // The cancelled attempt gave the document no file, so the second save asks again and needs an
    // answer of its own.
    runner.addAnswer(ChosenFile{target});
    EXPECT_EQ(document->save(), AppDocument::SaveOutcome::Written);
    EXPECT_FALSE(document->isDirty());
    EXPECT_TRUE(QFile::exists(target));
    auto reopened = source.openFile(target);
    ASSERT_TRUE(reopened.hasValue());
    EXPECT_EQ(reopened.value()->text(), QStringLiteral("typed"));
}

TEST_F(TranscriptDocuments, the_start_up_step_makes_the_one_picture_cache)
{
    PreferencesSettings settings([] { return nullptr; });
    ProgramStartupHooks hooks([] { return nullptr; }, source, settings, runner);
    // Constructing the hooks does not make the cache: the pointer stays null until
    // createImageManager() has run.
    EXPECT_EQ(hooks.imageManager(), nullptr);
    hooks.createImageManager();
    ImageManager *images = hooks.imageManager();
    ASSERT_NE(images, nullptr);
    // No picture comes from it in this program, and none is remembered.
    EXPECT_EQ(images->getImage(QStringLiteral("logo")), nullptr);
    // The failed lookup of "logo" must not leave an entry behind, so the count is still 0 after
    // it.
    EXPECT_EQ(images->cachedCount(), 0);
}

TEST_F(TranscriptDocuments, the_debug_menu_inspects_a_document_the_user_picks)
{
    PreferencesSettings settings([] { return nullptr; });
    ProgramStartupHooks hooks([] { return nullptr; }, source, settings, runner);
    EXPECT_TRUE(hooks.hasMenuCommandTarget(MenuCommandTarget::MediaReferenceInspector));
    // Cancelling ends the command at its first dialog, so the test covers the asking and not the
    // inspection of a document.
    runner.addAnswer(DialogAnswer::Cancel);
    hooks.inspectMediaFileReferences();
    // This has to stop the test on a mismatch, because first() on the next line needs a list that
    // is not empty.
    ASSERT_EQ(runner.fileDialogs().size(), 1);
    EXPECT_EQ(runner.fileDialogs().first().kind, FileDialogKind::Open);
}

TEST_F(TranscriptDocuments, the_library_database_is_for_its_owner_alone)
{
    // The override goes through static functions and so outlives the fixture's objects. It is set
    // before the hooks exist, and reset once they are gone.
    AppLocations::setApplicationDataFolder(dir.filePath(QStringLiteral("data")));
    {
        PreferencesSettings settings([] { return nullptr; });
        ProgramStartupHooks hooks([] { return nullptr; }, source, settings, runner);
        hooks.loadLibrary();
    }
    const QString database = dir.filePath(QStringLiteral("data/QixNoterra/Library.db"));
    // Reset ahead of the ASSERT below, which leaves the test at once on failure and would
    // otherwise carry the override into later tests.
    AppLocations::resetRoots();
    ASSERT_TRUE(QFileInfo::exists(database));
    // The mask keeps four permission bits and drops the owner's. Mode 0600 gives an empty set and
    // passes, while 0640 leaves ReadGroup and fails.
    EXPECT_EQ(QFileInfo(database).permissions()
                  & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

TEST_F(TranscriptDocuments, a_transcription_preview_keeps_its_settings_and_media_through_a_save)
{
    const QString media = dir.filePath(QStringLiteral("Talk one.mp4"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The media path therefore exists, though it holds no media.
    QFile(media).open(QIODevice::WriteOnly);
    std::unique_ptr<AppDocument> document = source.newDocument();
    document->setTimecodeFPS(1000);
    // The text below has its time code without square brackets, unlike the one in the first test.
    document->setTimecodeAllowUnbracketed(true);
    document->setText(QStringLiteral("00:00:01.500 Hello"));
    document->setMediaFile(media);
    EXPECT_EQ(document->mediaFile(), media);
    const QString target = dir.filePath(QStringLiteral("preview.qixntr"));
    runner.addAnswer(ChosenFile{target});
    ASSERT_EQ(document->save(), AppDocument::SaveOutcome::Written);

    // Read afresh from disk through TranscriptDocument itself, so the checks see what was saved
    // and not the state still held by the document in memory.
    auto reread = TranscriptDocument::openFile(target, source.services());
    ASSERT_TRUE(reread.hasValue()) << reread.error().detail.toStdString();
    const TranscriptDocument &saved = *reread.value();
    EXPECT_EQ(saved.timecodeFPS(), 1000);
    EXPECT_TRUE(saved.timecodeAllowUnbracketed());
    EXPECT_EQ(saved.transcript().runs().size(), 1);
    // A file saved without media would compare as an empty string here and fail the check.
    EXPECT_EQ(saved.media().getFile().value_or(QString()), media);
    EXPECT_FALSE(saved.awaitingNewMediaLoad);
}
