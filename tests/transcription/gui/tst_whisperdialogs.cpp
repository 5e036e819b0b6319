// The job details dialog (log, raw output, raw data) and the invalid-output dialog.
#include "base/gui/scripteddialogrunner.h"
#include "library/librarydatabase.h"
#include "panetesting.h"
#include "storage/logcapture.h"
#include "transcription/gui/invalidwhisperoutputdialog.h"
#include "transcription/gui/whisperdetailsdialog.h"
#include "transcription/whisperjob.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;
using namespace panetesting;

namespace {

using DisplayType = WhisperDetailsDialog::DisplayType;

class JobDialogTest : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works with paths in a
    // folder that could not be made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The file name carries a percent sign and a tag, so a label that took names as a format or as
    // markup would show something else. Without a name argument the job keeps the name it gets
    // from its file.
    WhisperJob job(const QString &name = {})
    {
        WhisperJob j = WhisperJob::newJobForFile(library.jobs(), u"/media/My%Talk <b>1.mp4"_s);
        if (!name.isEmpty())
            j.setName(name);
        return j;
    }
    // A file that cannot be opened reads as a marker text, not as empty bytes. Otherwise the
    // empty_log case, which expects an empty file, would pass with no file written.
    QByteArray read(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    // Opening with WriteOnly empties an existing file first. The assertion leaves only this helper
    // when it fails; the calling test goes on with its failure recorded.
    void write(const QString &path, const QByteArray &bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
    LibraryDatabase library{std::nullopt, LibraryServices()};
    ScriptedDialogRunner dialogs;
    RecordingPreviewHost host;
};

// --- the three views --------------------------------------------------------------------------

struct ViewCase
{
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char *name;
    std::function<void(WhisperDetailsDialog &)> display;
    DisplayType type;
    QString title;
    QString label;
    // Expected twice: as the text of the content field and, in UTF-8, as the bytes of the saved
    // file.
    QString shown;
    QString fileName;
    QString filter;
    // Applies to a dialog that has a preview host; without a host the button stays hidden for raw
    // output too.
    bool exportShown;
};

// JobDialogTest is already a testing::Test, so only the parameter interface is added. Deriving
// from TestWithParam would bring in a second test base.
class DetailsView : public JobDialogTest, public testing::WithParamInterface<ViewCase>
{
};

TEST_P(DetailsView, shows_its_text_and_saves_it_as_shown)
{
    const ViewCase &c = GetParam();
    WhisperDetailsDialog dialog(job(), dialogs, &host);
    EXPECT_EQ(dialog.windowTitle(), u"Untitled"_s);
    // The dialog is not shown in this test, so isVisible would be false for each button.
    // isVisibleTo tells whether the button would appear along with the dialog.
    EXPECT_FALSE(dialog.exportButton()->isVisibleTo(&dialog));
    c.display(dialog);
    EXPECT_EQ(dialog.displayType(), c.type);
    EXPECT_EQ(dialog.windowTitle(), c.title);
    EXPECT_EQ(dialog.detailsLabel()->text(), c.label + u"My%Talk <b>1.mp4"_s);
    EXPECT_EQ(dialog.detailsLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.content()->toPlainText(), c.shown);
    EXPECT_TRUE(dialog.content()->isReadOnly());
    EXPECT_EQ(dialog.exportButton()->isVisibleTo(&dialog), c.exportShown);

    const QString target = m_dir.filePath(u"saved"_s);
    // The target exists already, so a save that did not cut the file first would leave a tail of
    // this text behind a short one, most plainly in the empty_log case.
    write(target, "older and longer content that must go");
    // One answer serves one file dialog. It is used up by the first save, so the second save below
    // finds none waiting and counts as cancelled.
    dialogs.addAnswer(ChosenFile{target});
    dialog.saveToFile();
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs()[0].kind, FileDialogKind::Save);
    EXPECT_EQ(dialogs.fileDialogs()[0].suggestedName, c.fileName);
    EXPECT_EQ(dialogs.fileDialogs()[0].filter, c.filter);
    EXPECT_EQ(read(target), c.shown.toUtf8()) << "as shown: no line end added, no mark";
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Cancelled: nothing is written and the dialog stays.
    dialog.saveToFile();
    EXPECT_EQ(read(target), c.shown.toUtf8());
    // Accepting the dialog would have set the result to 1, so neither the finished save nor the
    // cancelled one has accepted it.
    EXPECT_EQ(dialog.result(), 0);
}

// Each case pairs one display call with what it must lead to. The log case gives a carriage return
// and line feed and expects a single line feed; its saved file is 10 bytes, 8 up to the second
// line feed and 2 for the accented letter.
INSTANTIATE_TEST_SUITE_P(
    Transcription, DetailsView,
    testing::Values(
        ViewCase{"log", [](WhisperDetailsDialog &d) { d.displayLog(u"\nJob: x\r\n\u00e9"_s); },
                 DisplayType::Log, u"Whisper Logs"_s,
                 u"Debugging/error logs from transcoding and transcribing "_s,
                 u"\nJob: x\n\u00e9"_s, u"log.txt"_s, u"Plain Text (*.txt)"_s, false},
        ViewCase{"empty_log", [](WhisperDetailsDialog &d) { d.displayLog(QString()); },
                 DisplayType::Log, u"Whisper Logs"_s,
                 u"Debugging/error logs from transcoding and transcribing "_s, QString(),
                 u"log.txt"_s, u"Plain Text (*.txt)"_s, false},
        ViewCase{"raw_output",
                 [](WhisperDetailsDialog &d) {
                     // The one kind of view that offers the export, since the other cases expect
                     // the button hidden although they have the same host.
                     d.displayRawOutput(u"[00:00:00.000 --> 00:00:03.000]  hi"_s);
                 },
                 DisplayType::Output, u"Whisper Transcription Raw Output"_s,
                 u"Raw Transcription Output for "_s, u"[00:00:00.000 --> 00:00:03.000]  hi"_s,
                 u"raw_output.txt"_s, u"Plain Text (*.txt)"_s, true},
        ViewCase{"raw_data",
                 [](WhisperDetailsDialog &d) {
                     // Data is laid out with four spaces a level and ends in a line feed, while
                     // the empty object of the next case is expected as a bare pair of braces with
                     // no line end.
                     d.displayRawData({{u"transcription"_s, QJsonArray{u"a"_s}}});
                 },
                 DisplayType::Data, u"Whisper Output"_s,
                 u"Raw JSON output from Whisper transcription of "_s,
                 u"{\n    \"transcription\": [\n        \"a\"\n    ]\n}\n"_s, u"output.json"_s,
                 u"JSON File (*.json)"_s, false},
        ViewCase{"empty_raw_data", [](WhisperDetailsDialog &d) { d.displayRawData({}); },
                 DisplayType::Data, u"Whisper Output"_s,
                 u"Raw JSON output from Whisper transcription of "_s, u"{}"_s, u"output.json"_s,
                 u"JSON File (*.json)"_s, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(JobDialogTest, a_failed_save_says_why_and_keeps_the_dialog)
{
    LogCapture log;
    WhisperDetailsDialog dialog(job(), dialogs);
    dialog.displayLog(u"text"_s);
    // The folder in this path does not exist, so the file cannot be opened for writing and the
    // save must take its failure path.
    dialogs.addAnswer(ChosenFile{m_dir.filePath(u"no such folder/log.txt"_s)});
    dialog.saveToFile();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].message.startsWith(u"Save failed: "_s))
        << dialogs.messages()[0].message.toStdString();
    // A text longer than the prefix shows that a reason follows it, without tying the test to the
    // wording the system gives.
    EXPECT_GT(dialogs.messages()[0].message.size(), QString(u"Save failed: "_s).size());
    EXPECT_EQ(log.countContaining(u"ERROR [whisper] Could not save"_s), 1);
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(JobDialogTest, export_opens_the_shown_preview_and_closes_and_needs_a_host)
{
    WhisperDetailsDialog dialog(job(), dialogs, &host);
    dialog.displayRawOutput(u"[00:00:01.000 --> 00:00:02.000]  one"_s);
    dialog.show();
    ASSERT_TRUE(dialog.exportButton()->isVisible());
    // The click has two effects to check: the host gets the job's name and the text as displayed,
    // and the dialog closes itself.
    QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
    EXPECT_EQ(host.opened,
              QStringList{u"My%Talk <b>1.mp4: [00:00:01.000 --> 00:00:02.000]  one"_s});
    EXPECT_FALSE(dialog.isVisible());

    // The same view as above but with no preview host, so there is nothing to export to and the
    // button must not be offered.
    WhisperDetailsDialog without(job(), dialogs);
    without.displayRawOutput(u"x"_s);
    EXPECT_FALSE(without.exportButton()->isVisibleTo(&without));
}

TEST_F(JobDialogTest, escape_closes_and_the_content_follows_the_window)
{
    WhisperDetailsDialog dialog(job(), dialogs);
    dialog.displayLog(u"text"_s);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.resize(1200, 800);
    // Lets the events waiting after the resize be handled, so the positions read next are those of
    // the new size.
    QTest::qWait(0);
    // At 1200 by 800 the content keeps 20 pixels on both sides (20 + 1160 + 20 = 1200). It ends at
    // 52 + 695 = 747, which leaves the row at about 759 free for the buttons.
    EXPECT_EQ(dialog.content()->geometry(), QRect(20, 52, 1160, 695));
    EXPECT_EQ(dialog.detailsLabel()->pos(), QPoint(20, 20));
    EXPECT_EQ(dialog.closeButton()->pos(), QPoint(1100, 759));
    EXPECT_EQ(dialog.saveButton()->pos(), QPoint(20, 759));
    EXPECT_EQ(dialog.exportButton()->pos(), QPoint(690, 760));
    EXPECT_TRUE(dialog.closeButton()->isDefault());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

// --- the invalid-output dialog ----------------------------------------------------------------

TEST_F(JobDialogTest, invalid_output_names_the_job_and_saves_byte_for_byte_copies)
{
    const QString output = m_dir.filePath(u"output"_s);
    // The byte FF cannot occur in UTF-8. A copy that went through a string would come out with a
    // replacement character in its place, so only a copy of the raw bytes can pass.
    const QByteArray broken = "{\"transcription\": [{\"text\": \"\xEF\xBF\xBD,\n\xFF\x00 end";
    write(output, broken);
    InvalidWhisperOutputDialog dialog(job(u"talk.json"_s), output, dialogs);
    EXPECT_EQ(dialog.windowTitle(), u"Full Transcript Unavailable"_s);
    EXPECT_EQ(dialog.titleLabel()->text(), u"Full Transcription Unavailable for talk.json"_s);
    EXPECT_TRUE(dialog.explanationLabel()->text().startsWith(
        u"The full transcription with per-word timing is unavailable"_s));
    // Two blank lines divide the explanation into three paragraphs.
    EXPECT_EQ(dialog.explanationLabel()->text().count(u"\n\n"_s), 2);
    EXPECT_TRUE(dialog.okButton()->isDefault());

    const QString first = m_dir.filePath(u"first.json"_s);
    const QString second = m_dir.filePath(u"second.json"_s);
    // The first target is new and the second exists with longer content, so the two saves cover
    // both creating a file and replacing one completely.
    write(second, "an older file, longer than the copy will be, which must be replaced whole");
    dialogs.addAnswer(ChosenFile{first});
    dialogs.addAnswer(ChosenFile{second});
    dialog.saveOutput();
    dialog.saveOutput();
    ASSERT_EQ(dialogs.fileDialogs().size(), 2);
    // The ending is added to the job's name whatever the name is, so a job called talk.json is
    // offered as talk.json.json.
    EXPECT_EQ(dialogs.fileDialogs()[0].suggestedName, u"talk.json.json"_s);
    EXPECT_EQ(dialogs.fileDialogs()[0].filter, u"JSON File (*.json)"_s);
    EXPECT_EQ(read(first), broken);
    EXPECT_EQ(read(second), broken);
    EXPECT_EQ(read(output), broken) << "the dialog never removes the output";
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Cancelled: nothing is copied.
    dialog.saveOutput();
    // The third save did open its dialog but had no answer queued. The folder therefore still
    // holds three files: the output and the two copies.
    EXPECT_EQ(dialogs.fileDialogs().size(), 3);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(JobDialogTest, invalid_output_copy_failures_are_told_and_only_ok_closes)
{
    const QString output = m_dir.filePath(u"output"_s);
    write(output, "{");
    // A name written as markup. The title label must be plain text, or it would try to show an
    // image instead of the name.
    InvalidWhisperOutputDialog dialog(job(u"<img src=x onerror=alert(1)>"_s), output, dialogs);
    EXPECT_EQ(dialog.titleLabel()->textFormat(), Qt::PlainText);
    dialogs.addAnswer(ChosenFile{m_dir.filePath(u"missing/copy.json"_s)});
    dialog.saveOutput();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].message.startsWith(u"Save failed: "_s));

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Escape is tried first, while the dialog is open, and must leave it open. Return then presses
    // the default button, OK, which closes it. The output file has to survive both the failed copy
    // and the closing.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible()) << "OK is no cancel button";
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(QFile::exists(output));
}

} // namespace
