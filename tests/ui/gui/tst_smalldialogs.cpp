// The save-changes question and the one-line question, through the common dialogs' openers.
#include "support/loglines.h"
#include "support/modaldialogs.h"
#include "support/printers.h"
#include "support/shots.h"

#include "base/gui/bugreportsources.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "base/logger.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextfield.h"
#include "ui/gui/askdialog.h"
#include "ui/gui/savechangesdialog.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Puts the save-changes question and the one-line question through their paths: as widgets made
// directly, to check texts and layout, and through DialogUtilities, to check what the caller gets
// back. The factory here supplies both dialogs; a second set of helpers has a factory without
// them, which shows what happens then. For the opener tests an action is registered with whenShown
// before the opener is called, since the opener returns only once the dialog has been answered.
// The save question comes back as 1 for saving, 2 for not saving and 0 for cancelling.
class SmallDialogFactory : public DialogFactory
{
public:
    std::unique_ptr<SaveChangesPrompt> createSaveChanges() override
    {
        return std::make_unique<SaveChangesDialog>();
    }
    std::unique_ptr<AskPrompt> createAsk() override { return std::make_unique<AskDialog>(); }
};

// Members are made in the order they are declared, so utilities, which is built from the other
// three, has to stay last; it is also destroyed first.
struct Dialogs
{
    // The exact pixel checks depend on the font, so it is set for the whole application and has to
    // be in place before a dialog is made.
    Dialogs() { QApplication::setFont(QFont(u"DejaVu Sans"_s, 9)); }
    ScriptedDialogRunner runner;
    SmallDialogFactory factory;
    BugReportSources sources;
    DialogUtilities utilities{runner, factory, sources};
};

// The common dialogs of a program without these two dialogs.
struct WithoutDialogs
{
    ScriptedDialogRunner runner;
    // The base factory as it stands supplies neither dialog: the save question then goes to the
    // runner as a message, and the one-line question is simply not confirmed.
    DialogFactory none;
    BugReportSources sources;
    DialogUtilities utilities{runner, none, sources};
};

} // namespace

TEST(SaveChangesDialog, names_the_document_and_lays_its_buttons_out_as_it_opens)
{
    // Needed for the font its constructor sets; the dialog below is made directly and not through
    // the utilities.
    Dialogs d;
    SaveChangesDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), u"Save Changes?"_s);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint)) << "no close box";
    EXPECT_EQ(dialog.size(), QSize(480, 160));
    EXPECT_EQ(dialog.minimumSize(), QSize(480, 160));
    EXPECT_EQ(dialog.MessageLabel()->text(),
              u"Do you want to save changes to document \"Untitled\" before closing?"_s);
    // The braces have to come out as typed: a document name is plain text and must not be read as
    // a format pattern.
    dialog.setDocumentName(u"Notes {} for {}.qixntr"_s);
    EXPECT_EQ(dialog.MessageLabel()->text(),
              u"Do you want to save changes to document \"Notes {} for {}.qixntr\" before "
              u"closing?"_s);
    // Don't Save, Save, Cancel from left to right, 23 high on one bottom edge.
    const QRect dontSave = dialog.DontSaveButton()->geometry();
    const QRect save = dialog.SaveButton()->geometry();
    const QRect cancel = dialog.CancelButton()->geometry();
    // Across the width of 480: Cancel ends at 460, leaving a margin of 20, and Save ends at 368,
    // 12 before Cancel. All three end at 117 + 23 = 140, again 20 above the lower edge.
    EXPECT_EQ(dontSave, QRect(20, 117, 110, 23));
    EXPECT_EQ(save, QRect(288, 117, 80, 23));
    EXPECT_EQ(cancel, QRect(380, 117, 80, 23));
    EXPECT_TRUE(dialog.SaveButton()->isDefault());
    EXPECT_TRUE(dialog.CancelButton()->isCancelRole());
    // Row 106 is the label's last, so ten rows, 107 to 116, stay free above the buttons.
    EXPECT_EQ(dialog.MessageLabel()->geometry().bottom(), 106) << "clear of the taller buttons";

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Taken before the resize, so the kept picture shows the dialog at its opening size.
    const QImage shot = dialog.grab().toImage();
    const QRect message = dialog.MessageLabel()->geometry();
    dialog.resize(600, 220);
    // The dialog grows by 120 and 60. The right-hand buttons follow both, Don't Save only moves
    // down, and the label takes up the new room. The layout may come with a later event, so the
    // first check waits for it and the others can then compare directly.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.CancelButton()->geometry(), cancel.translated(120, 60), 10000);
    EXPECT_EQ(dialog.SaveButton()->geometry(), save.translated(120, 60));
    EXPECT_EQ(dialog.DontSaveButton()->geometry(), dontSave.translated(0, 60));
    EXPECT_EQ(dialog.MessageLabel()->geometry(), message.adjusted(0, 0, 120, 60));
    keepShot(shot, u"save-changes.png"_s);
}

// One way of answering and the number dlgSaveChanges has to return for it. The name becomes part
// of the test's name, so it may hold only letters, digits and underscores.
struct SaveKeyCase
{
    const char *name;
    std::function<void(SaveChangesDialog *)> act;
    int option;
};
class SaveChangesAnswers : public testing::TestWithParam<SaveKeyCase>
{
};

// The parent has a known place and size, so the dialog's position can be compared with what
// placementWithinParent works out for a dialog of 480 by 160.
TEST_P(SaveChangesAnswers, come_back_from_the_opener)
{
    Dialogs d;
    QWidget parent;
    parent.setGeometry(200, 150, 800, 600);
    parent.show();
    QPoint placed;
    // Registered first, because dlgSaveChanges blocks until the dialog is answered; this action
    // runs inside that call, while the captured locals are still alive.
    whenShown<SaveChangesDialog>([&](SaveChangesDialog *dialog) {
        // The keys reach an active dialog, as the user's do.
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        // Read before the action, which ends the dialog.
        placed = dialog->geometry().topLeft();
        GetParam().act(dialog);
    });
    EXPECT_EQ(d.utilities.dlgSaveChanges(u"Interview.qixntr"_s, &parent), GetParam().option);
    EXPECT_EQ(placed, DialogUtilities::placementWithinParent(parent.geometry(), QSize(480, 160)));
    EXPECT_TRUE(d.runner.messages().isEmpty()) << "the dialog, not a message";
}

// Return and Enter are separate key codes and both save. D answers with or without Alt. A close
// that comes from no button counts as Cancel and gives 0, so closing the window never loses the
// document.
INSTANTIATE_TEST_SUITE_P(
    Keys, SaveChangesAnswers,
    testing::Values(
        SaveKeyCase{"return_saves", [](SaveChangesDialog *w) { QTest::keyClick(w, Qt::Key_Return); },
                    1},
        SaveKeyCase{"enter_saves", [](SaveChangesDialog *w) { QTest::keyClick(w, Qt::Key_Enter); },
                    1},
        SaveKeyCase{"escape_cancels",
                    [](SaveChangesDialog *w) { QTest::keyClick(w, Qt::Key_Escape); }, 0},
        SaveKeyCase{"d_does_not_save", [](SaveChangesDialog *w) { QTest::keyClick(w, Qt::Key_D); },
                    2},
        SaveKeyCase{"alt_d_does_not_save",
                    [](SaveChangesDialog *w) { QTest::keyClick(w, Qt::Key_D, Qt::AltModifier); },
                    2},
        SaveKeyCase{"save_button",
                    [](SaveChangesDialog *w) {
                        QTest::mouseClick(w->SaveButton(), Qt::LeftButton);
                    },
                    1},
        SaveKeyCase{"dont_save_button",
                    [](SaveChangesDialog *w) {
                        QTest::mouseClick(w->DontSaveButton(), Qt::LeftButton);
                    },
                    2},
        SaveKeyCase{"cancel_button",
                    [](SaveChangesDialog *w) {
                        QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
                    },
                    0},
        SaveKeyCase{"closed_by_the_window_system", [](SaveChangesDialog *w) { w->close(); }, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SaveChangesQuestion, without_the_dialog_the_runner_asks_the_same_question)
{
    WithoutDialogs d;
    ScriptedDialogRunner &runner = d.runner;
    // Cancel and Dismissed are different answers from the runner but one result for the caller: 0,
    // nothing decided.
    const std::pair<DialogAnswer, int> answers[] = {{DialogAnswer::Action, 1},
                                                    {DialogAnswer::Alternate, 2},
                                                    {DialogAnswer::Cancel, 0},
                                                    {DialogAnswer::Dismissed, 0}};
    for (const auto &[answer, option] : answers) {
        // One answer is queued for each question, just before it is asked.
        runner.addAnswer(answer);
        // No name is passed, so the message checked below says "Untitled".
        EXPECT_EQ(d.utilities.dlgSaveChanges(std::nullopt, nullptr), option) << int(answer);
    }
    // Four questions for four answers. The check stops the test if it fails, because first() needs
    // a list that is not empty.
    ASSERT_EQ(runner.messages().size(), 4);
    const MessageRequest &asked = runner.messages().first();
    EXPECT_EQ(asked.title, u"Save Changes?"_s);
    EXPECT_EQ(asked.message,
              u"Do you want to save changes to document \"Untitled\" before closing?"_s);
    EXPECT_EQ(asked.actionCaption, u"Save"_s);
    EXPECT_EQ(asked.alternateCaption, u"Don't Save"_s);
    EXPECT_EQ(asked.cancelCaption, u"Cancel"_s);
}

TEST(AskDialog, shows_the_title_prompt_and_answer_with_ok_left_of_cancel)
{
    Dialogs d;
    AskDialog dialog;
    dialog.setQuestion(u"Edit Job Name"_s, u"New Job Name"_s, u"Interview 3"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Edit Job Name"_s);
    EXPECT_EQ(dialog.PromptLabel()->text(), u"New Job Name"_s);
    EXPECT_EQ(dialog.AnswerField()->text(), u"Interview 3"_s);
    EXPECT_EQ(dialog.size(), QSize(480, 126));
    // Equal limits mean the dialog cannot be resized, unlike the save-changes dialog, which only
    // has a minimum.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_LT(dialog.ChangeButton()->x(), dialog.CancelButton()->x());
    // QRect::right() is the last column inside: 480 wide less a margin of 20 makes 460 the first
    // free column and 459 the last used one.
    EXPECT_EQ(dialog.CancelButton()->geometry().right(), 459);
    EXPECT_TRUE(dialog.ChangeButton()->isDefault());
    // A plain QLineEdit stops at 32767 characters, so the field needs its limit raised for this to
    // hold.
    EXPECT_GT(dialog.AnswerField()->maxLength(), 1'000'000) << "no length limit";
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    keepShot(dialog, u"ask.png"_s);
}

// answer is what the caller's string has to hold afterwards: the field's text if confirmed,
// otherwise the text it held before.
struct AskCase
{
    const char *name;
    std::function<void(AskDialog *)> act;
    bool confirmed;
    QString answer;
};
class AskAnswers : public testing::TestWithParam<AskCase>
{
};

// The string goes in as the initial answer and comes back as the result, so a cancelled dialog
// must not write to it even after typing.
TEST_P(AskAnswers, leave_the_text_as_typed_or_the_answer_untouched)
{
    Dialogs d;
    // Only the test's parameter is used inside, so nothing is captured; as with the other dialog,
    // the action has to be registered before the opener blocks.
    whenShown<AskDialog>([](AskDialog *dialog) {
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        GetParam().act(dialog);
    });
    QString answer = u"Interview 3"_s;
    EXPECT_EQ(d.utilities.dlgAsk(u"Edit Job Name"_s, u"New Job Name"_s, answer),
              GetParam().confirmed);
    EXPECT_EQ(answer, GetParam().answer);
}

// Builds an action that replaces the field's text and then finishes with end. Both are captured by
// value, since the action runs long after this call has returned.
const auto typed = [](const QString &text, std::function<void(AskDialog *)> end) {
    return [text, end](AskDialog *dialog) {
        dialog->AnswerField()->selectAll();
        // Removes the whole selection, so an empty text leaves an empty field: keyClicks then
        // types nothing.
        QTest::keyClick(dialog->AnswerField(), Qt::Key_Backspace);
        QTest::keyClicks(dialog->AnswerField(), text);
        end(dialog);
    };
};
const auto pressOk = [](AskDialog *d) { QTest::mouseClick(d->ChangeButton(), Qt::LeftButton); };
// Return goes to the field and not to a button, which checks that the dialog accepts it while the
// user is still typing.
const auto pressReturn = [](AskDialog *d) { QTest::keyClick(d->AnswerField(), Qt::Key_Return); };

// An empty answer is still a confirmed one, and blanks at either end are kept. The cancelling
// cases type "Other" first, so an answer written too early would show up in place of "Interview
// 3".
INSTANTIATE_TEST_SUITE_P(
    Answers, AskAnswers,
    testing::Values(
        AskCase{"ok_keeps_the_initial_answer", pressOk, true, u"Interview 3"_s},
        AskCase{"ok_on_an_empty_field", typed(QString(), pressOk), true, QString()},
        AskCase{"return_untrimmed", typed(u"  Kitchen talk "_s, pressReturn), true,
                u"  Kitchen talk "_s},
        AskCase{"cancel", typed(u"Other"_s, [](AskDialog *d) {
                    QTest::mouseClick(d->CancelButton(), Qt::LeftButton);
                }), false, u"Interview 3"_s},
        AskCase{"escape", typed(u"Other"_s, [](AskDialog *d) {
                    // Sent to the field, so the key has to get from there to the dialog.
                    QTest::keyClick(d->AnswerField(), Qt::Key_Escape);
                }), false, u"Interview 3"_s},
        AskCase{"close_box", typed(u"Other"_s, [](AskDialog *d) { d->close(); }), false,
                u"Interview 3"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AskQuestion, without_the_dialog_is_not_confirmed)
{
    WithoutDialogs d;
    LogLines log;
    // The logger is given the address of a local, so the reset at the end has to come before that
    // local is gone. The checks between are all EXPECT, which cannot leave the test early.
    Logger::setLogWindow(&log);
    QString answer = u"Kept"_s;
    EXPECT_FALSE(d.utilities.dlgAsk(u"Edit Job Name"_s, u"New Job Name"_s, answer));
    EXPECT_EQ(answer, u"Kept"_s);
    EXPECT_FALSE(log.lines.isEmpty()) << "the missing dialog is logged";
    Logger::reset();
}
