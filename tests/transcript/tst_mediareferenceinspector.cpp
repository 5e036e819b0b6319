// The media-reference inspector on document files written by the document model.
#include "transcript/gui/debugmediafilereferencedialog.h"

#include "documenttesting.h"

#include "base/gui/scripteddialogrunner.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/loggingtextarea.h"
#include "media/docfiletypes.h"
#include "support/modaldialogs.h"
#include "support/shots.h"
#include "transcript/qzdocument.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Base64 text contains no tabs, so fields encoded this way can be joined with tabs and split again
// without ambiguity.
QString b64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// The saved reference's text form: platform, native path, save info, relative path.
QString fileData(const QString &platform, const QString &nativePath, const QString &saveInfo,
                 const QString &relativePath)
{
    // `saveInfo` is joined as it stands because callers pass it already encoded or empty; encoding
    // it here would do so twice. The order of the four fields is part of the format.
    return QStringList{b64(platform), b64(nativePath), saveInfo, b64(relativePath)}.join(u'\t');
}

// Gives each test its own temporary project folder with one media file in it. Tests write a
// document with one of the two helpers, then pass its path to `report()` and compare the lines.
// Messages raised on the way collect in `env.dialogs`.
class Inspector : public testing::Test
{
protected:
    Inspector()
    {
        // The fixture is constructed anew for each test, while a static local is initialised once
        // per process, so the file types are registered a single time.
        static const bool types = [] {
            DocFileTypes::initialize();
            return true;
        }();
        Q_UNUSED(types);
        // The media sits one level below the documents, which makes its relative path
        // `media\talk.wav`.
        QDir(dir.path()).mkpath(u"project/media"_s);
        media = dir.filePath(u"project/media/talk.wav"_s);
        writeAll(media, "RIFF");
    }

    // A document in the project folder whose media is the given file (none: no media).
    QString writeDocument(const QString &mediaFile, const QString &name = u"notes.qixntr"_s)
    {
        const QString path = dir.filePath(u"project/"_s + name);
        QZDocument document(env.preferences, &env.dialogs);
        document.create(path);
        document.setElement(u"app"_s, u"QixNoterra"_s);
        document.setMediaFile(mediaFile);
        // The save is checked here so that a failed write shows up at its source and not as an odd
        // report later.
        EXPECT_EQ(document.save(), QZDocument::Written);
        return path;
    }

    // A document whose saved reference is the given text.
    QString writeReference(const QString &data)
    {
        // Starts from a document without media, then opens it again and replaces the reference
        // text directly. This allows texts the model would not write itself, such as an unknown
        // platform.
        const QString path = writeDocument(QString());
        QZDocument document(env.preferences, &env.dialogs);
        EXPECT_TRUE(document.open(path, true));
        document.setElement(u"file.data"_s, data);
        EXPECT_EQ(document.save(), QZDocument::Written);
        return path;
    }

    // An absent value stands for no file at all, which is a different case from a path that does
    // not exist.
    QStringList report(const std::optional<QString> &file)
    {
        DebugMediaFileReferenceDialog dialog(env.preferences, &env.dialogs);
        dialog.openFile(file);
        // Blank lines are dropped, so the sizes and indexes used in the tests count lines with
        // text.
        return dialog.LogField()->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QString media;
    DocumentTestServices env;
};

} // namespace

TEST_F(Inspector, a_reference_with_every_field_gives_seven_lines_and_finds_the_file_three_ways)
{
    const QString document = writeDocument(media);
    // The report shows paths with the host's separators, whereas `QTemporaryDir` gives forward
    // slashes.
    const QString path = QDir::toNativeSeparators(media);
    EXPECT_EQ(
        report(document),
        (QStringList{u"Platform: win"_s, u"Native Path: "_s + path,
                     u"Native Path (converted): "_s + path, u"Native Path (find): Found "_s + path,
                     u"Relative Path: media\\talk.wav"_s, u"Relative Path (find): Found "_s + path,
                     u"SaveInfo (find): Found "_s + path}));
    EXPECT_TRUE(env.dialogs.messages.isEmpty());
}

TEST_F(Inspector, labels_are_bold_and_texts_plain_on_white_whatever_the_palette)
{
    QPalette dark;
    dark.setColor(QPalette::Base, Qt::black);
    dark.setColor(QPalette::Text, Qt::white);
    // The application palette is shared by all tests in the process. It is dark just while the
    // dialog is constructed and is put back straight afterwards.
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(dark);
    DebugMediaFileReferenceDialog dialog(env.preferences, &env.dialogs);
    QApplication::setPalette(saved);
    dialog.openFile(writeDocument(media));
    const QTextBlock first = dialog.LogField()->document()->firstBlock();
    QTextCursor cursor(first);
    // `charFormat()` describes the character before the cursor, so two positions in it reads the
    // `l` of `Platform`.
    cursor.setPosition(first.position() + 2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold) << "in \"Platform\"";
    // A block's length includes its end mark. `Platform: win` has 13 characters and length 14, so
    // this sets the cursor to 13, the end of the text, and reads the final `n` of `win`.
    cursor.setPosition(first.position() + first.length() - 1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Normal) << "in \"win\"";
    // The dialog was built under a black and white-on-dark palette, so white here shows that the
    // field sets its own colours.
    EXPECT_EQ(dialog.LogField()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(dialog.LogField()->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(Inspector, each_way_is_tried_on_its_own)
{
    // Deleted: all three miss.
    const QString document = writeDocument(media);
    QFile::remove(media);
    const QStringList deleted = report(document);
    // Stops the test before the fixed indexes below could run past the end of the list.
    ASSERT_EQ(deleted.size(), 7);
    for (int line : {3, 5, 6})
        EXPECT_TRUE(deleted.at(line).endsWith(u": Could not get a folderitem"_s))
            << deleted.at(line).toStdString();

    // Moved with its document: only the path from the document finds it.
    writeAll(media, "RIFF");
    // Written again only after the media is back, so that the reference describes an existing file
    // before the folder moves.
    const QString kept = writeDocument(media);
    Q_UNUSED(kept);
    ASSERT_TRUE(QDir(dir.path()).rename(u"project"_s, u"moved"_s));
    // The rename takes the document along, so the path returned by `writeDocument()` is stale and
    // the new one is built by hand. The stored absolute path and save info still name the old
    // folder and must both miss.
    const QString moved = dir.filePath(u"moved/notes.qixntr"_s);
    const QStringList lines = report(moved);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.at(3), u"Native Path (find): Could not get a folderitem"_s);
    EXPECT_EQ(lines.at(5), u"Relative Path (find): Found "_s
                               + QDir::toNativeSeparators(dir.filePath(u"moved/media/talk.wav"_s)));
    EXPECT_EQ(lines.at(6), u"SaveInfo (find): Could not get a folderitem"_s);
}

namespace {

// One saved reference and the lines it must produce. The media path is known only once the fixture
// has its temporary folder, so the cases carry a placeholder for it.
struct ReferenceCase
{
    const char *name;
    QString platform;
    QString nativePath; ///< "MEDIA" stands for the media file's path
    // True stores the encoded native path as the save info; false leaves that field empty.
    bool saveInfo;
    QString relativePath;
    QStringList expected; ///< "MEDIA" as above
};

// Uses `WithParamInterface` because `Inspector` already derives from `testing::Test`;
// `TestWithParam` would bring in that base a second time.
class InspectorLines : public Inspector, public testing::WithParamInterface<ReferenceCase>
{
};

} // namespace

TEST_P(InspectorLines, report_each_saved_reference)
{
    const ReferenceCase &c = GetParam();
    const QString path = QDir::toNativeSeparators(media);
    const auto fill = [&path](QString text) { return text.replace(u"MEDIA"_s, path); };
    // The placeholder has to be replaced before encoding, since it could not be found in base64
    // text.
    const QString native = fill(c.nativePath);
    const QString document = writeReference(
        fileData(c.platform, native, c.saveInfo ? b64(native) : QString(), c.relativePath));
    QStringList expected;
    for (const QString &line : c.expected)
        expected << fill(line);
    EXPECT_EQ(report(document), expected);
}

// An empty field shortens the report. Without save info and relative path there are six lines,
// because the relative lookup is left out; without native path and save info there are five,
// because the conversion and its lookup go too. For the unknown platform the stored path does name
// the existing media file, yet no lookup may find it.
INSTANTIATE_TEST_SUITE_P(
    Inspector, InspectorLines,
    testing::Values(
        ReferenceCase{"mac_walks_colons_and_tries_nothing_else",
                      u"mac"_s,
                      u"Disk:Users:talk.wav"_s,
                      true,
                      u"media:talk.wav"_s,
                      {u"Platform: mac"_s, u"Native Path: Disk:Users:talk.wav"_s,
                       u"Native Path (converted): /Users/talk.wav"_s,
                       u"Native Path (find): Could not get a folderitem"_s,
                       u"Relative Path: media:talk.wav"_s, u"Relative Path (find): Found MEDIA"_s,
                       u"SaveInfo (find): Could not get a folderitem"_s}},
        ReferenceCase{"no_save_info",
                      u"win"_s,
                      u"MEDIA"_s,
                      false,
                      QString(),
                      {u"Platform: win"_s, u"Native Path: MEDIA"_s,
                       u"Native Path (converted): MEDIA"_s, u"Native Path (find): Found MEDIA"_s,
                       u"Relative Path: "_s, u"SaveInfo: No alias data"_s}},
        ReferenceCase{"empty_native_path",
                      u"win"_s,
                      QString(),
                      false,
                      u"media\\talk.wav"_s,
                      {u"Platform: win"_s, u"Native Path: "_s, u"Relative Path: media\\talk.wav"_s,
                       u"Relative Path (find): Found MEDIA"_s, u"SaveInfo: No alias data"_s}},
        ReferenceCase{"an_unknown_platform_finds_nothing_and_raises_nothing",
                      u"amiga"_s,
                      u"MEDIA"_s,
                      true,
                      u"media/talk.wav"_s,
                      {u"Platform: amiga"_s, u"Native Path: MEDIA"_s,
                       u"Native Path (converted): MEDIA"_s,
                       u"Native Path (find): Could not get a folderitem"_s,
                       u"Relative Path: media/talk.wav"_s,
                       u"Relative Path (find): Could not get a folderitem"_s,
                       u"SaveInfo (find): Could not get a folderitem"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Inspector, files_it_cannot_read_give_one_error_line)
{
    EXPECT_EQ(report(std::nullopt), QStringList{u"Error: nil file reference"_s});
    // This document opens properly; it just has no media, so its error differs from that of an
    // unreadable file.
    EXPECT_EQ(report(writeDocument(QString())),
              QStringList{u"Error: this transcript does not have a media file reference"_s});
    // The messages accumulate over the test, so the checks for none have to come before the letter
    // at the end, which does raise one.
    EXPECT_TRUE(env.dialogs.messages.isEmpty());

    const QString cannot = u"Error: could not open the transcript file"_s;
    const QString binary = dir.filePath(u"binary.qixntr"_s);
    static const char bytes[] = "app=QixNoterra\nfile.data=\xff\xfe\x00\x81";
    // The explicit size keeps the bytes after the embedded zero, where a plain C string would end,
    // and the `- 1` drops the terminating zero.
    writeAll(binary, QByteArray(bytes, sizeof bytes - 1));
    const QString huge = dir.filePath(u"huge.qixntr"_s);
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("app=QixNoterra\n");
        // One byte over the limit. The beginning is that of a document, so the size is what rules
        // the file out. The enclosing block closes the file before it is inspected.
        ASSERT_TRUE(file.resize(DebugMediaFileReferenceDialog::MaximumFileBytes + 1));
    }
    // A missing file and a folder must end in the same single line as unreadable contents.
    for (const QString &file : {binary, huge, dir.filePath(u"missing.qixntr"_s), dir.path()})
        EXPECT_EQ(report(file), QStringList{cannot}) << file.toStdString();
    EXPECT_TRUE(env.dialogs.messages.isEmpty()) << "unreadable files bring no message";

    const QString text = dir.filePath(u"letter.qixntr"_s);
    writeAll(text, "Dear reader,\nthis is a letter.\n");
    EXPECT_EQ(report(text), QStringList{cannot});
    // The letter is readable text, so it gets as far as being judged as a document. That brings a
    // message in addition to the error line.
    EXPECT_EQ(env.dialogs.messages,
              QStringList{u"Error Opening File: This does not appear to be a QixNoterra file."_s});
}

TEST_F(Inspector, inspect_asks_for_a_document_then_shows_the_report_until_done)
{
    ScriptedDialogRunner cancelling{DialogAnswer::Cancel};
    DebugMediaFileReferenceDialog::inspectFile(cancelling, env.preferences, &env.dialogs);
    // Asserted because the next lines call `first()`, which must not be used on an empty list.
    ASSERT_EQ(cancelling.fileDialogs().size(), 1);
    EXPECT_EQ(cancelling.fileDialogs().first().filter, u"QixNoterra Document (*.qixntr *.ntr)"_s);
    EXPECT_TRUE(cancelling.fileDialogs().first().title.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no window after a cancel";

    ScriptedDialogRunner choosing{ChosenFile{writeDocument(media)}};
    QStringList shown;
    // Registered before `inspectFile()` is called, because that call does not return until the
    // window is closed. The callback runs while the window is up.
    whenShown<DebugMediaFileReferenceDialog>([&shown](DebugMediaFileReferenceDialog *dialog) {
        shown = dialog->LogField()->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(dialog->windowTitle(), u"Media File"_s);
        EXPECT_EQ(dialog->size(), QSize(600, 400));
        EXPECT_TRUE(dialog->DoneButton()->isDefault());
        keepShot(*dialog, u"mediareferenceinspector.png"_s);
        dialog->resize(800, 500);
        // The margins stay fixed while the window grows to 800 by 500. The 80 by 20 button ends 20
        // from the right and bottom, at 800 - 80 - 20 = 700 and 500 - 20 - 20 = 460. The log is
        // 800 - 40 = 760 wide and ends 20 above the button, so it is 460 - 20 - 20 = 420 high.
        EdgeAnchors::applyParentResize(dialog);
        EXPECT_EQ(dialog->DoneButton()->geometry(), QRect(700, 460, 80, 20)) << "bottom right";
        EXPECT_EQ(dialog->LogField()->geometry(), QRect(20, 20, 760, 420));
        // Closes the window; without this click `inspectFile()` would keep waiting.
        dialog->DoneButton()->click();
    });
    DebugMediaFileReferenceDialog::inspectFile(choosing, env.preferences, &env.dialogs);
    // The list is filled inside the callback, so seven lines also show that the window did appear.
    EXPECT_EQ(shown.size(), 7) << "the report is complete before the window shows";
}
