/*
 * Drives a shown transcript window through saving and closing, with a temporary folder for the
 * files and a runner that gives queued answers in place of a user. The fixture brings a window to
 * one starting state, saved once and then edited; the tests call doSave() or close() on it and
 * compare the document's dirty mark, the window's modified mark, the bytes on disk and the
 * messages the runner recorded. Answers must be queued before the call that shows the dialog, in
 * the order in which the dialogs appear. The last suite replaces the queued answer to the close
 * question by the real dialog and real key presses.
 */
#include "windowtesting.h"

#include "support/modaldialogs.h"
#include "ui/gui/savechangesdialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

class WindowSaving : public testing::Test
{
protected:
    // A window whose document was saved into its own folder and then typed into.
    TranscriptWindow *savedAndTyped(const QString &name = u"talk.qixntr"_s)
    {
        // A subfolder, so that breakTheFolder() can later replace it while the temporary folder
        // around it stays usable for other files.
        QDir(f.dir.path()).mkpath(u"docs"_s);
        file = f.dir.filePath(u"docs/"_s + name);
        // doSave(true) asks for a file name, so the answer has to be waiting before the call.
        f.runner.addAnswer(ChosenFile{file});
        TranscriptWindow *w = f.openShown(f.documentWithMedia(u"first words"_s));
        // EXPECT and not ASSERT: the fatal macros return without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_EQ(w->doSave(true), TranscriptDocument::Written);
        // With the caret at the end the insertion appends, so the text becomes "first words and
        // more", which the tests later look for in the file.
        w->MyTranscript()->moveCursor(QTextCursor::End);
        w->MyTranscript()->insert(u" and more"_s);
        EXPECT_TRUE(f.doc(w).isDirty());
        return w;
    }

    // The document's folder becomes a plain file: no write can succeed there, not even root's.
    void breakTheFolder()
    {
        // The folder has to go first, since a file cannot be created under a name that a folder
        // still holds. The document saved in it goes too.
        QDir(f.dir.filePath(u"docs"_s)).removeRecursively();
        QFile blocker(f.dir.filePath(u"docs"_s));
        // Opening for writing creates the file. A failed ASSERT here leaves this helper but not
        // the test that called it.
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    static QString savedText(const QString &file)
    {
        // A file that cannot be opened reads as empty text, so a contains() check on it gives
        // false.
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }

    WindowFixture f;
    // Set by savedAndTyped(); empty until then, and in tests that open an untitled document.
    QString file;
};

} // namespace

TEST_F(WindowSaving, save_writes_the_text_and_cleans_the_window)
{
    TranscriptWindow *w = savedAndTyped();
    EXPECT_TRUE(w->isWindowModified());
    // The document has a file by now, so no answer is queued: plain Save writes to the same path
    // without a dialog.
    EXPECT_EQ(w->doSave(false), TranscriptDocument::Written);
    EXPECT_FALSE(f.doc(w).isDirty());
    EXPECT_FALSE(w->isWindowModified());
    EXPECT_TRUE(savedText(file).contains(u"first words and more"_s));
    EXPECT_EQ(f.library.documents, QStringList{file}) << "recorded once, for the new name";
    EXPECT_TRUE(f.runner.messages().isEmpty());
}

TEST_F(WindowSaving, a_failed_write_says_why_and_keeps_the_text)
{
    TranscriptWindow *w = savedAndTyped();
    breakTheFolder();
    EXPECT_EQ(w->doSave(false), TranscriptDocument::NotWritten);
    ASSERT_EQ(f.runner.messages().size(), 1);
    const MessageRequest &shown = f.runner.messages().first();
    EXPECT_EQ(shown.title, u"Could Not Save"_s);
    EXPECT_EQ(shown.message, u"Could not save the transcript."_s);
    EXPECT_FALSE(shown.explanation.isEmpty()) << "the reason of the failed write";
    EXPECT_TRUE(f.doc(w).isDirty());
}

TEST_F(WindowSaving, a_locked_file_offers_save_as)
{
    // The lambda holds the fixture, not the path, and compares with whatever `file` is when it is
    // called. It can therefore be installed before savedAndTyped() fills that member in.
    f.services.fileIsLocked = [this](const QString &path) { return path == file; };
    TranscriptWindow *w = savedAndTyped();
    EXPECT_TRUE(w->windowTitle().contains(u"[Locked]"_s));
    f.runner.addAnswer(DialogAnswer::Action); // "Got It"
    EXPECT_EQ(w->doSave(false), 0);
    ASSERT_EQ(f.runner.messages().size(), 1);
    const MessageRequest &warning = f.runner.messages().first();
    EXPECT_EQ(warning.title, u"File is Locked"_s);
    EXPECT_EQ(warning.message, u"Could not save because \"talk.qixntr\" is locked."_s);
    EXPECT_EQ(warning.explanation,
              u"Use File > Save As... to save the document to another location."_s);
    EXPECT_EQ(warning.actionCaption, u"Got It"_s);
    EXPECT_EQ(warning.alternateCaption, u"Save As..."_s);
    EXPECT_FALSE(warning.cancelVisible);
    EXPECT_TRUE(f.doc(w).isDirty()) << "nothing written";

    // A path other than `file`, so the lambda above reports it as unlocked and the title loses its
    // mark after the save.
    const QString other = f.dir.filePath(u"elsewhere.qixntr"_s);
    // Two dialogs follow each other here: the warning takes the first answer and the file dialog
    // takes the second.
    f.runner.addAnswer(DialogAnswer::Alternate); // "Save As..."
    f.runner.addAnswer(ChosenFile{other});
    w->doSave(false);
    EXPECT_FALSE(f.doc(w).isDirty());
    EXPECT_EQ(f.doc(w).file(), other);
    EXPECT_EQ(f.library.documents.last(), other);
    EXPECT_FALSE(w->windowTitle().contains(u"[Locked]"_s));
}

TEST_F(WindowSaving, save_as_of_a_locked_file_is_not_blocked)
{
    // Every path counts as locked, the new one too. The Save As inside savedAndTyped() already
    // runs under this rule and has to succeed for the test to get going.
    f.services.fileIsLocked = [](const QString &) { return true; };
    TranscriptWindow *w = savedAndTyped();
    const QString other = f.dir.filePath(u"copy.qixntr"_s);
    f.runner.addAnswer(ChosenFile{other});
    EXPECT_EQ(w->doSave(true), TranscriptDocument::Written);
    EXPECT_TRUE(f.runner.messages().isEmpty());
}

namespace {

// One answer to the close question, the state it meets, and what has to be left afterwards.
struct CloseCase
{
    const char *name;
    DialogAnswer answer;
    bool breakFolder;  ///< the write fails
    bool untitled;     ///< Save shows the save dialog, which is dismissed
    bool keepsWindow;
    // Read just for titled documents that closed or stayed: true means the file must hold the
    // typed words, false leaves the file unchecked.
    bool cleanAfter;
};

// WindowSaving already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class CloseQuestion : public WindowSaving, public testing::WithParamInterface<CloseCase>
{};

} // namespace

TEST_P(CloseQuestion, decides_with_the_users_answer)
{
    const CloseCase &c = GetParam();
    TranscriptWindow *w = nullptr;
    if (c.untitled) {
        w = f.openShown(f.documentWithMedia());
        w->MyTranscript()->insert(u"never saved"_s);
    } else {
        w = savedAndTyped();
    }
    // Makes the backup now instead of waiting for a timer. The count of 1 is asserted so that the
    // 0 expected after a close shows a removal.
    w->autoSave();
    ASSERT_EQ(f.backupCount(), 1);
    if (c.breakFolder)
        breakTheFolder();
    // Becomes null when the window is destroyed, whereas `w` would keep the old address.
    QPointer<TranscriptWindow> window = w;
    f.runner.addAnswer(c.answer);
    // Save on an untitled document leads on to the file dialog, which needs its own answer after
    // the one to the question.
    if (c.untitled && c.answer == DialogAnswer::Action)
        f.runner.addAnswer(DialogAnswer::Cancel); // the save dialog
    const bool closed = w->close();
    // Carries out a deletion that close() left for the event loop; without it the window could
    // still exist when the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(!closed, c.keepsWindow);
    EXPECT_EQ(window.isNull(), !c.keepsWindow);
    // The question is the first message; in the save_fails case the failure message comes after
    // it.
    const MessageRequest &question = f.runner.messages().first();
    EXPECT_EQ(question.actionCaption, u"Save"_s);
    EXPECT_EQ(question.alternateCaption, u"Don't Save"_s);
    EXPECT_EQ(question.cancelCaption, u"Cancel"_s);
    if (c.keepsWindow) {
        EXPECT_TRUE(f.doc(window).isDirty());
        EXPECT_TRUE(window->isWindowModified());
        EXPECT_EQ(f.backupCount(), 1) << "the backup stays with the unsaved text";
        EXPECT_FALSE(window->MyTranscript()->toPlainText().isEmpty());
    } else {
        EXPECT_EQ(f.backupCount(), 0) << "closing removes the backup";
    }
    if (!c.untitled && c.cleanAfter) {
        EXPECT_TRUE(savedText(file).contains(u"and more"_s));
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores. In save_as_dismissed the user picks Save, cancels the file dialog, and the window
// has to stay as it does after Cancel.
INSTANTIATE_TEST_SUITE_P(
    Answers, CloseQuestion,
    testing::Values(CloseCase{"save", DialogAnswer::Action, false, false, false, true},
                    CloseCase{"dont_save", DialogAnswer::Alternate, false, false, false, false},
                    CloseCase{"cancel", DialogAnswer::Cancel, false, false, true, false},
                    CloseCase{"dismissed", DialogAnswer::Dismissed, false, false, true, false},
                    CloseCase{"save_fails", DialogAnswer::Action, true, false, true, false},
                    CloseCase{"save_as_dismissed", DialogAnswer::Action, false, true, true,
                              false}),
    [](const testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

TEST_F(WindowSaving, clean_documents_close_without_a_question)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"clean"_s));
    EXPECT_FALSE(w->handleCancelClose());
    EXPECT_TRUE(f.runner.messages().isEmpty());
}

TEST_F(WindowSaving, the_application_decides_while_it_quits_and_for_its_last_window)
{
    TranscriptWindow *w = savedAndTyped();
    // The text is dirty, yet close() returns false without a question: the host takes over when
    // this is the last window.
    f.host.lastWindow = true;
    EXPECT_FALSE(w->close()) << "the last window turns its close into a quit";
    EXPECT_TRUE(f.runner.messages().isEmpty());
    f.host.lastWindow = false;
    // With the quit under way the same dirty window closes, again without a message.
    f.host.quitting = true;
    EXPECT_TRUE(w->close()) << "the quit asked already";
    EXPECT_TRUE(f.runner.messages().isEmpty());
}

namespace {

// The program's "Save Changes?" dialog, answered with keys as the user would.
class SaveChangesFactory : public DialogFactory
{
public:
    std::unique_ptr<SaveChangesPrompt> createSaveChanges() override
    {
        return std::make_unique<SaveChangesDialog>();
    }
};

struct KeyCase
{
    const char *name;
    // Holds a Qt::Key value; the test casts it back for keyClick().
    int key;
    bool breakFolder;
    bool keepsWindow;
    bool written;
};
class SaveChangesKeys : public WindowSaving, public testing::WithParamInterface<KeyCase>
{
protected:
    // Runs after the members are built and before the test body, so the window opened there
    // already finds these dialogs.
    void SetUp() override { f.services.dialogs = &dialogs; }
    SaveChangesFactory factory;
    BugReportSources sources;
    // Must stay declared after factory and sources: members are built in order of declaration, and
    // this one takes both in its constructor.
    DialogUtilities dialogs{f.runner, factory, sources};
};

} // namespace

TEST_P(SaveChangesKeys, the_dialog_over_a_window_decides_its_close)
{
    const KeyCase &c = GetParam();
    // The braces check that the question shows the name as it is and does not treat it as a place
    // to fill in.
    TranscriptWindow *w = savedAndTyped(u"Notes {}.qixntr"_s);
    if (c.breakFolder)
        breakTheFolder();
    QPointer<TranscriptWindow> window = w;
    QString asked;
    // Registered before close(), which does not return until the dialog is answered. The label is
    // copied into `asked` because the dialog is gone by the time it is compared.
    whenShown<SaveChangesDialog>([&](SaveChangesDialog *dialog) {
        // Qt delivers shortcuts such as a plain D to the active window, so the key has to wait for
        // the activation.
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        asked = dialog->MessageLabel()->text();
        QTest::keyClick(dialog, Qt::Key(c.key));
    });
    const bool closed = w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(asked,
              u"Do you want to save changes to document \"Notes {}.qixntr\" before closing?"_s);
    EXPECT_EQ(!closed, c.keepsWindow);
    EXPECT_EQ(window.isNull(), !c.keepsWindow);
    if (c.keepsWindow) {
        EXPECT_TRUE(f.doc(window).isDirty()) << "the text stays unsaved in the window";
    }
    // With the folder broken there is no file left to read, so the text is compared just in the
    // other cases.
    if (!c.breakFolder) {
        EXPECT_EQ(savedText(file).contains(u"and more"_s), c.written);
    }
    // Only a failed write speaks, with its own message.
    EXPECT_EQ(f.runner.messages().size(), c.breakFolder ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SaveChangesKeys,
    testing::Values(KeyCase{"return_saves_and_closes", Qt::Key_Return, false, false, true},
                    KeyCase{"escape_keeps_the_window", Qt::Key_Escape, false, true, false},
                    KeyCase{"d_closes_without_saving", Qt::Key_D, false, false, false},
                    KeyCase{"a_failed_save_keeps_the_window", Qt::Key_Return, true, true, false}),
    [](const testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });
