/*
 * Checks how the application object turns requests to create or open documents into windows. The
 * fixture starts the program with fake documents, a test calls the application directly, and the
 * expectations read back the window list, the fake document behind a window and the messages that
 * were shown. The fakes record path, media, body and frame rate, which is how a test can tell what
 * a window was given. File name rules and version numbers are static helpers of the application
 * and are checked on tables of cases without starting the program.
 */
#include "appfixture.h"
#include "support/printers.h"

#include "library/librarydatabase.h"
#include "transcription/whisperjob.h"

#include <QFile>
#include <QMimeDatabase>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace QixTest;

namespace {

// A started program that has no document window yet, so the tests can count windows from zero.
class Documents : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both switches must be set before runStartup(), because they have to be in force while it
        // runs.
        f.hooks.restoreHandled = false;
        f.settings.firstLibrary = false;
        f.runStartup();
    }
    // Runs the pending deletions before reading the list, so the answer does not depend on whether
    // the event loop has already come round to them.
    QList<Qix::DocumentWindow *> windows() const
    {
        AppFixture::flushDeletes();
        return f.app->windowList().documentWindows();
    }
    // The cast is unchecked. It holds only while the fixture is built with its fake documents, as
    // f is here.
    static FakeDocument *fake(Qix::DocumentWindow *window)
    {
        return static_cast<FakeDocument *>(window->document());
    }
    // Mutable so that windows(), a const method, can work on the fixture as a non-const object.
    mutable AppFixture f;
};

} // namespace

TEST_F(Documents, untitled_documents_are_numbered_from_the_second_on)
{
    EXPECT_EQ(f.app->doNewFile()->document()->title(), QStringLiteral("untitled"));
    // Only the title skips the number 1; the counter below has counted the first document too.
    EXPECT_EQ(f.app->doNewFile()->document()->title(), QStringLiteral("untitled 2"));
    EXPECT_EQ(f.app->untitledCount(), 2);
}

TEST_F(Documents, one_file_never_opens_in_two_windows)
{
    // The same file is named in three ways: by its path, through a symbolic link and with a "./"
    // in the path. All three must be resolved to one file before the open windows are searched.
    const QString file = f.makeFile("talk.qixntr");
    const QString link = f.dir.filePath("link.qixntr");
    ASSERT_TRUE(QFile::link(file, link));
    f.app->doOpenFile(file, true);
    f.app->doOpenFile(link, true);
    f.app->doOpenFile(f.dir.filePath("./talk.qixntr"), true);
    EXPECT_EQ(windows().size(), 1);
    EXPECT_EQ(f.documents.opened.size(), 1) << "the file is not read again";
}

TEST_F(Documents, letter_case_names_another_file)
{
    // Needs a file system that tells upper and lower case apart; elsewhere both calls would make
    // the same file.
    const QString lower = f.makeFile("case.qixntr");
    const QString upper = f.makeFile("CASE.qixntr");
    f.app->doOpenFile(lower, true);
    f.app->doOpenFile(upper, true);
    EXPECT_EQ(windows().size(), 2);
}

TEST_F(Documents, a_missing_file_does_nothing_and_a_broken_one_is_reported)
{
    f.app->doOpenFile(f.dir.filePath("gone.qixntr"), true);
    // Checked before the second call, so the single message counted below can only come from the
    // broken file.
    EXPECT_TRUE(f.runner.messages().isEmpty());
    // Made the same way as the files that do open, so only its name sets it apart. The message
    // quotes that name without its folder.
    f.app->doOpenFile(f.makeFile("broken.qixntr"), true);
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_EQ(f.runner.messages().first().message,
              QStringLiteral("There was a problem opening file 'broken.qixntr'."));
    EXPECT_EQ(f.runner.messages().first().title, QStringLiteral("Error Opening File"));
    EXPECT_TRUE(windows().isEmpty());
}

TEST_F(Documents, untouched_first_untitled_window_gives_way_to_an_opened_file)
{
    f.app->doNewFile();
    f.app->doOpenFile(f.makeFile("a.qixntr"), true);
    ASSERT_EQ(windows().size(), 1);
    // One window would also be left if the open had failed, so the path shows which document it
    // holds.
    EXPECT_EQ(fake(windows().first())->path, f.dir.filePath("a.qixntr"));
    EXPECT_FALSE(f.scheduler.has("doQuit")) << "giving way is not closing the last window";
}

TEST_F(Documents, touched_or_second_untitled_windows_stay)
{
    Qix::DocumentWindow *first = f.app->doNewFile();
    // Typing is what makes the first window count as touched. The second one stays untouched but
    // is not the first, so both remain and the opened file makes three.
    first->findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("typed"));
    f.app->doNewFile();
    f.app->doOpenFile(f.makeFile("b.qixntr"), true);
    EXPECT_EQ(windows().size(), 3);
}

TEST_F(Documents, media_for_a_new_document_goes_to_the_window_just_made)
{
    f.app->doOpenFile(f.makeFile("older.qixntr"), true);
    Qix::DocumentWindow *existing = windows().first();
    f.app->openNewFileForMedia(QStringLiteral("/media/interview.wav"));
    // The older window comes to the front right after the request. Media handed to whichever
    // window is in front, and not to the new one, would land in the older document.
    f.app->windowList().bringToFront(existing);
    const QList<Qix::DocumentWindow *> all = windows();
    ASSERT_EQ(all.size(), 2);
    Qix::DocumentWindow *made = all.at(1);
    EXPECT_EQ(fake(made)->media, QStringLiteral("/media/interview.wav"));
    EXPECT_TRUE(fake(existing)->media.isEmpty());
}

TEST_F(Documents, cancelled_media_choice_makes_no_document)
{
    // The answer is queued before the call, since the dialog is asked for and answered inside it.
    f.runner.addAnswer(Qix::DialogAnswer::Cancel);
    f.alt = true;
    f.app->doNewFileForMedia();
    EXPECT_TRUE(windows().isEmpty());
    // Shows that the dialog was really asked for, so the empty window list is the result of the
    // cancel.
    ASSERT_EQ(f.runner.fileDialogs().size(), 1);
}

struct ValidFileCase
{
    // Becomes the suffix of the test name, so it must be unique in its table and use only letters,
    // digits and underscores.
    const char *name;
    const char *file;
    bool valid;
};
class ValidFile : public testing::TestWithParam<ValidFileCase>
{
};

TEST_P(ValidFile, accepts_the_document_extensions)
{
    EXPECT_EQ(Qix::App::isValidFile(QString::fromUtf8(GetParam().file)), GetParam().valid);
}

// The extension is compared without regard to case and must follow the last dot: "/a/qixntr" has
// no dot, and "talk.qixntr." has nothing after its last one.
INSTANTIATE_TEST_SUITE_P(App, ValidFile,
                         testing::Values(ValidFileCase{"current", "/a/talk.qixntr", true},
                                         ValidFileCase{"upper_case", "/a/TALK.QIXNTR", true},
                                         ValidFileCase{"older", "/a/talk.ntr", true},
                                         ValidFileCase{"version_3", "/a/talk.qixnoterra3", true},
                                         ValidFileCase{"no_extension", "/a/qixntr", false},
                                         ValidFileCase{"text", "/a/talk.txt", false},
                                         ValidFileCase{"trailing_dot", "/a/talk.qixntr.", false}),
                         [](const auto &info) { return std::string(info.param.name); });

struct GestaltCase
{
    const char *name;
    qint64 value;
    const char *text;
};
class Gestalt : public testing::TestWithParam<GestaltCase>
{
};

TEST_P(Gestalt, unpacks_major_minor_revision_and_stage)
{
    EXPECT_EQ(Qix::App::gestaltVersionToString(GetParam().value),
              QString::fromUtf8(GetParam().text));
}

// The top byte is the major version, the next two hex digits are minor and revision, and the byte
// after that is the stage. For 0x0A254000 this gives 0x0A = 10, then 2 and 5, then 0x40 for Alpha.
// A stage of 0x85 still counts as 0x80, while 0xA0 and 0xE0 fall to Development.
INSTANTIATE_TEST_SUITE_P(
    App, Gestalt,
    testing::Values(GestaltCase{"final", 0x03018000, "3.0.1"},
                    GestaltCase{"beta", 0x02106000, "2.1.0 (Beta)"},
                    GestaltCase{"alpha", 0x0A254000, "10.2.5 (Alpha)"},
                    GestaltCase{"development", 0x01002000, "1.0.0 (Development)"},
                    GestaltCase{"low_stage_bits_ignored", 0x03018507, "3.0.1"},
                    GestaltCase{"stage_e0", 0x0301E000, "3.0.1 (Development)"},
                    GestaltCase{"stage_a0", 0x0301A000, "3.0.1 (Development)"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DocumentFile, long_names_are_known_by_extension_short_ones_by_type_only)
{
    // The file name is 36 + 4 = 40 characters long; the folder is not part of that count.
    const QString forty
        = QStringLiteral("/a/") + QString(36, QLatin1Char('x')) + QStringLiteral(".ntr");
    EXPECT_TRUE(Qix::App::isDocumentFile(forty));
    // Known by type once the program is installed for this user or system (the installed type
    // itself is tested by the install tests).
    const bool installed
        = QMimeDatabase().mimeTypeForName(QStringLiteral("application/x-qixnoterra")).isValid();
    // The expected value depends on the machine: a short name is a document only where the type is
    // installed.
    EXPECT_EQ(Qix::App::isDocumentFile(QStringLiteral("/a/short.ntr")), installed);
    // Length alone is not enough; the extension still has to match.
    EXPECT_FALSE(Qix::App::isDocumentFile(QStringLiteral("/a/") + QString(36, QLatin1Char('x'))
                                          + QStringLiteral(".txt")));
}

namespace {

class TranscriptionDocuments : public Documents
{
protected:
    // The job is made from the jobs of the fixture's library, which lives until the test body is
    // over.
    Qix::WhisperJob job(const QString &file)
    {
        return Qix::WhisperJob::newJobForFile(library.jobs(), file);
    }
    Qix::LibraryDatabase library{std::nullopt, Qix::LibraryServices()};
};

} // namespace

TEST_F(TranscriptionDocuments, a_recorded_job_opens_an_untitled_window_with_its_media)
{
    Qix::DocumentWindow *window = f.app->doOpenTranscription(job(QStringLiteral("/media/Talk.mp4")));
    ASSERT_EQ(windows().size(), 1);
    FakeDocument *document = fake(window);
    EXPECT_EQ(document->media, QStringLiteral("/media/Talk.mp4"));
    EXPECT_FALSE(document->awaitingFirstLoad) << "no transcription prompt for a finished job";
    EXPECT_EQ(document->title(), QStringLiteral("untitled"));
    // The title is the plain one, yet the window takes no number from the untitled counter.
    EXPECT_EQ(f.app->untitledCount(), 0);
    EXPECT_EQ(document->fps, 30);
    EXPECT_TRUE(document->body.isEmpty());
}

TEST_F(TranscriptionDocuments, a_preview_has_millisecond_codes_the_text_and_the_media)
{
    const QString text = QStringLiteral("00:00:00.000 --> 00:00:01.500  Hello.\n00:00:01.500 --> "
                                        "00:00:03.000  World.");
    Qix::DocumentWindow *window
        = f.app->doOpenTranscriptionPreview(job(QStringLiteral("/media/Talk.mp4")), text);
    ASSERT_EQ(windows().size(), 1);
    FakeDocument *document = fake(window);
    // At 1000 frames a second one frame is one millisecond, so a code such as 00:00:01.500 falls
    // exactly on frame 1500.
    EXPECT_EQ(document->fps, 1000);
    EXPECT_TRUE(document->unbracketed);
    EXPECT_EQ(document->body, text);
    EXPECT_EQ(document->media, QStringLiteral("/media/Talk.mp4"));
    EXPECT_FALSE(document->awaitingFirstLoad);
    EXPECT_EQ(document->title(), QStringLiteral("untitled"));
}

TEST_F(TranscriptionDocuments, a_job_whose_address_is_no_file_opens_without_media)
{
    Qix::WhisperJob remote = job(QStringLiteral("/media/a.wav"));
    // The job starts out with a local file and only its address is replaced, so the address alone
    // accounts for the missing media.
    remote.setMediaURL(QStringLiteral("https://example.com/a.wav"));
    Qix::DocumentWindow *window = f.app->doOpenTranscription(remote);
    EXPECT_TRUE(fake(window)->media.isEmpty());
    window = f.app->doOpenTranscriptionPreview(remote, QStringLiteral("text"));
    EXPECT_TRUE(fake(window)->media.isEmpty());
    EXPECT_EQ(fake(window)->body, QStringLiteral("text"));
    // The preview opens a window of its own beside the first one, and its text arrives even though
    // there is no media.
    EXPECT_EQ(windows().size(), 2);
}
