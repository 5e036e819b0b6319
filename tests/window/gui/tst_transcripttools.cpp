// The transcript tools of the document window: go to time, adjust time codes, the transcript
// width and the word count, each as a real dialog.
#include "menutesting.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/progresswheel.h"
#include "controls/gui/qixtextfield.h"
#include "timecode/gui/timecodefield.h"
#include "transcript/transcriptdom.h"
#include "transcript/transcriptparser.h"
#include "window/gui/adjusttimesdialog.h"
#include "window/gui/gototimedialog.h"
#include "window/gui/transcriptwidthdialog.h"
#include "window/gui/wordcountdialog.h"
#include "window/gui/wordcountthread.h"

#include "support/modaldialogs.h"
#include "support/shots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// The x in the wrapper marks where the code goes, so codes put into a document read like
// [00:00:05.00]. The dialog's list and time field show the same codes without brackets, which is
// why the expected strings below come in both forms.
TimeCodeFormatter bracketFormatter()
{
    TimeCodeFormatter formatter(30, false);
    formatter.defaultTemplate(false);
    formatter.setWrapper(u"[x]"_s);
    return formatter;
}

// The rate is set before parsing because the frame part of a code has no meaning without it. It
// matches the 30 given to bracketFormatter, so a code read here and written there keeps its
// frames.
TranscriptDOM parsed(const QString &text)
{
    TranscriptParser parser;
    parser.setFrameRate(30);
    return parser.parseDOM(text);
}

// Reads the top-level rows from top to bottom, so comparing the result with a list checks the
// order and the number of rows as well as their text. A list without rows gives an empty result.
QStringList column(const QTreeWidget *list, int column)
{
    QStringList cells;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        cells << list->topLevelItem(row)->text(column);
    return cells;
}

// Keeps a picture of a dialog when QIX_SHOT_DIR is set.
void keepPicture(QWidget *dialog, const QString &name)
{
    // Grabbing renders the widget into a pixmap. The assertion below leaves only this helper when
    // it fails, so the calling test carries on with its next dialog.
    const QImage picture = dialog->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    keepShot(picture, name + u".png"_s);
}

// --- go to time: the list ----------------------------------------------------------------------

struct RowCase
{
    const char *name;
    // The raw transcript. The two lists after it run in parallel: entry i of both belongs to row
    // i, so they need equal lengths.
    QString text;
    QStringList times;
    QStringList texts;
};

// GoogleTest finds this through the namespace of RowCase, so it has to stay beside the type.
// Without it a failure would print the bytes of the struct instead of the name of the case.
void PrintTo(const RowCase &c, std::ostream *os)
{
    *os << c.name;
}

class KnownTimes : public testing::TestWithParam<RowCase>
{};

// The longest text a row shows uncut. The cases add one more character to it, or shorten it to 127
// to place a two-unit character across the limit.
const QString x128 = QString(128, u'x');

} // namespace

TEST_P(KnownTimes, list_the_codes_in_time_order_with_their_text_on_one_line)
{
    const RowCase &c = GetParam();
    GoToTimeDialog dialog;
    // The list is filled by setup alone, so the dialog needs neither showing nor a modal loop
    // here.
    dialog.setup(bracketFormatter(), TimeCode(), parsed(c.text));
    EXPECT_EQ(column(dialog.KnownTimesList(), 0), c.times);
    EXPECT_EQ(column(dialog.KnownTimesList(), 1), c.texts);
}

// The emoji case shows why the cut is more than a left(128): 127 x's are followed by a character
// of two UTF-16 units, numbers 128 and 129. Cutting after 128 would keep half of the pair, so the
// row drops the whole emoji and ends in 127 x's and the dots. In the joining case CR LF, CR and LF
// each become one space and the outer blanks go. The names end up in test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, KnownTimes,
    testing::Values(
        RowCase{"time_order_not_text_order",
                u"intro [00:00:10.00] ten [00:00:05.00] five [00:00:20.00] twenty"_s,
                {u"00:00:05.00"_s, u"00:00:10.00"_s, u"00:00:20.00"_s},
                {u"five"_s, u"ten"_s, u"twenty"_s}},
        RowCase{"equal_times_each_get_a_row", u"[00:00:05.00] a [00:00:05.00] b"_s,
                {u"00:00:05.00"_s, u"00:00:05.00"_s}, {u"a"_s, u"b"_s}},
        RowCase{"lines_joined_and_trimmed", u"[00:00:01.00]  one\r\ntwo\rthree\nfour \n"_s,
                {u"00:00:01.00"_s}, {u"one two three four"_s}},
        RowCase{"an_empty_span", u"[00:00:01.00]"_s, {u"00:00:01.00"_s}, {QString()}},
        RowCase{"128_stay_whole", u"[00:00:01.00] "_s + x128, {u"00:00:01.00"_s}, {x128}},
        RowCase{"129_are_cut_to_128_and_dots", u"[00:00:01.00] "_s + x128 + u"y"_s,
                {u"00:00:01.00"_s}, {x128 + u"..."_s}},
        RowCase{"an_emoji_at_the_cut_goes_whole",
                u"[00:00:01.00] "_s + QString(127, u'x') + u"\U0001F600yy"_s,
                {u"00:00:01.00"_s}, {QString(127, u'x') + u"..."_s}},
        RowCase{"no_wrapper_whatever_the_brackets", u"(00:01:02.03) paren <00:00:04.00> angle"_s,
                {u"00:00:04.00"_s, u"00:01:02.03"_s}, {u"angle"_s, u"paren"_s}},
        RowCase{"markup_shows_as_written", u"[00:00:01.00] <b>bold</b> &amp;"_s,
                {u"00:00:01.00"_s}, {u"<b>bold</b> &amp;"_s}},
        RowCase{"no_codes_no_rows", u"just words"_s, {}, {}}),
    [](const testing::TestParamInfo<RowCase> &info) { return std::string(info.param.name); });

// --- go to time: choosing ------------------------------------------------------------------------

TEST(GoToTime, a_click_copies_the_time_and_a_double_click_goes_there)
{
    // The later time comes first in the text. The list sorts by time, so row 0 is five and row 1
    // is ten.
    const TranscriptDOM view = parsed(u"[00:00:10.00] ten [00:00:05.00] five"_s);
    QString afterClick;
    bool openAfterClick = false;
    // The callback has to be registered before displayDialog, which returns only when the dialog
    // is closed. What it learns is kept in locals and checked afterwards.
    whenShown<GoToTimeDialog>([&](GoToTimeDialog *dialog) {
        QTreeWidget *list = dialog->KnownTimesList();
        list->setFont(QFont(u"DejaVu Sans"_s, 11));
        // Making row 1 current takes the place of the first click: its time must land in the field
        // while the dialog stays open.
        list->setCurrentItem(list->topLevelItem(1));
        afterClick = dialog->TimeField()->text();
        openAfterClick = dialog->isVisible();
        // The rectangle is in viewport coordinates, so the mouse events go to the viewport and not
        // to the list itself. The font is set earlier because the row height depends on it.
        const QRect row = list->visualItemRect(list->topLevelItem(0));
        // As a user does: a click, then the double-click event.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        // A dialog left open would keep displayDialog from returning and hang the run. The failure
        // is recorded first, then the dialog is closed by another way; the tests below do the
        // same.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the double-click left the dialog open";
            dialog->CancelButton()->click();
        }
    });
    // Starts as the opposite of the expected result, so the check at the end proves that
    // displayDialog wrote to it.
    bool scroll = false;
    const std::optional<TimeCode> time = GoToTimeDialog::displayDialog(
        nullptr, bracketFormatter(), TimeCode::fromSeconds(1), view, scroll);
    EXPECT_EQ(afterClick, u"00:00:10.00"_s);
    EXPECT_TRUE(openAfterClick);
    // Asserted and not just expected, since the next line reads the value inside the optional.
    ASSERT_TRUE(time);
    EXPECT_EQ(time->getSeconds(), 5);
    EXPECT_TRUE(scroll);
}

TEST(GoToTime, go_follows_the_typed_time_and_takes_it_with_the_box)
{
    const TranscriptDOM none = parsed(u"no codes"_s);
    whenShown<GoToTimeDialog>([](GoToTimeDialog *dialog) {
        EXPECT_EQ(dialog->KnownTimesList()->topLevelItemCount(), 0);
        // Equal strings mean that the whole field is selected, so the first key typed replaces the
        // time.
        EXPECT_EQ(dialog->TimeField()->selectedText(), dialog->TimeField()->text())
            << "the current time selected for typing over";
        // Go follows the text on each change: something that is no time code switches it off, and
        // a readable code switches it on again.
        dialog->TimeField()->setText(u"zz"_s);
        EXPECT_FALSE(dialog->GoButton()->isEnabled());
        dialog->TimeField()->setText(u"00:00:07.00"_s);
        EXPECT_TRUE(dialog->GoButton()->isEnabled());
        dialog->ScrollAsNeededCheck()->setChecked(false);
        // Return in the field has to work like the Go button, with the box already unticked so
        // that the choice carries both values.
        QTest::keyClick(dialog->TimeField(), Qt::Key_Return);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Return did not go";
            dialog->CancelButton()->click();
        }
    });
    // This overload returns the time and the flag together. The one used in the test above returns
    // the time and writes the flag through a reference.
    const std::optional<GoToTimeChoice> choice
        = GoToTimeDialog::displayDialog(nullptr, bracketFormatter(), TimeCode::fromSeconds(3), none);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->time.getSeconds(), 7);
    EXPECT_FALSE(choice->scroll);

    bool ticked = false;
    // The first dialog was left with the box unticked, so a ticked box here shows that the state
    // is not carried from one opening to the next.
    whenShown<GoToTimeDialog>([&ticked](GoToTimeDialog *dialog) {
        ticked = dialog->ScrollAsNeededCheck()->isChecked();
        dialog->GoButton()->click();
    });
    const std::optional<GoToTimeChoice> again
        = GoToTimeDialog::displayDialog(nullptr, bracketFormatter(), TimeCode::fromSeconds(3), none);
    EXPECT_TRUE(ticked) << "every opening starts ticked";
    ASSERT_TRUE(again);
    // Nothing was typed or picked in this dialog, so the 3 seconds are the time passed in as the
    // current one.
    EXPECT_EQ(again->time.getSeconds(), 3) << "without codes Go takes the current time";
}

TEST(GoToTime, cancel_escape_and_the_close_box_give_no_time_but_the_flag)
{
    const TranscriptDOM view = parsed(u"[00:00:10.00] ten"_s);
    // The three ways of leaving without a time. Each gets a dialog of its own, because leaving
    // ends the modal call.
    const std::vector<std::function<void(GoToTimeDialog *)>> leaves = {
        [](GoToTimeDialog *dialog) { dialog->CancelButton()->click(); },
        [](GoToTimeDialog *dialog) { QTest::keyClick(dialog->TimeField(), Qt::Key_Escape); },
        [](GoToTimeDialog *dialog) { dialog->close(); },
    };
    for (const auto &leave : leaves) {
        whenShown<GoToTimeDialog>([&leave](GoToTimeDialog *dialog) {
            // A code is chosen first, so there is a time that could wrongly be handed back by a
            // cancelled dialog.
            dialog->KnownTimesList()->setCurrentItem(dialog->KnownTimesList()->topLevelItem(0));
            dialog->ScrollAsNeededCheck()->setChecked(false);
            leave(dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "still open";
                dialog->CancelButton()->click();
            }
        });
        // Starts true while the box is unticked in the dialog, so a false afterwards must have
        // come from the dialog.
        bool scroll = true;
        EXPECT_FALSE(GoToTimeDialog::displayDialog(nullptr, bracketFormatter(), TimeCode(), view,
                                                   scroll));
        EXPECT_FALSE(scroll) << "the flag is reported also when cancelled";
    }
}

TEST(GoToTime, the_window_seeks_and_selects_the_code_chosen_in_the_dialog)
{
    WindowFixture f;
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"[00:00:02.00] a\n[00:00:05.00] b"_s));
    // Registered before the menu command, since the command itself opens the dialog and waits for
    // it.
    whenShown<GoToTimeDialog>([](GoToTimeDialog *dialog) {
        EXPECT_EQ(column(dialog->KnownTimesList(), 1), (QStringList{u"a"_s, u"b"_s}));
        dialog->KnownTimesList()->setCurrentItem(dialog->KnownTimesList()->topLevelItem(1));
        dialog->GoButton()->click();
    });
    ASSERT_TRUE(f.menus.choose(w, u"MediaGo"_s));
    // The choice has two effects: the media moves to 5 seconds, and the code is selected in the
    // text. The selection includes the brackets, because it is taken from the document and not
    // from the list.
    EXPECT_EQ(w->getCurrentContainer()->adjustedCurrentTime().getSeconds(), 5);
    EXPECT_EQ(w->MyTranscript()->textCursor().selectedText(), u"[00:00:05.00]"_s);
}

// --- adjust time codes ---------------------------------------------------------------------------

namespace {

// The members have defaults and the cases name the ones they set, so a new member with a default
// leaves the existing cases as they are.
struct AdjustCase
{
    const char *name;
    QString text;
    QString amount;
    bool subtract = false;
    bool selectionOnly = false;
    // Position and length handed to selectText. Both stay 0 in the cases that don't depend on a
    // selection.
    int start = 0;
    int length = 0;
    // Because empty stands for the original text, no case can expect a document that ends up
    // empty.
    QString expected = {}; ///< empty: unchanged
};

void PrintTo(const AdjustCase &c, std::ostream *os)
{
    *os << c.name;
}

class AdjustTimes : public testing::TestWithParam<AdjustCase>
{
protected:
    AdjustFixture f;
};

} // namespace

TEST_P(AdjustTimes, shifts_the_codes_in_the_documents_style)
{
    const AdjustCase &c = GetParam();
    TranscriptWindow *w = f.openShown(f.documentWithMedia(c.text));
    // The selection is made before the dialog opens, as the limit to the selection works on what
    // is selected in the window at that time.
    selectText(w, c.start, c.length);
    f.adjust(w, [&c](AdjustTimesDialog *dialog) {
        // The state at opening is checked before anything is set: a dialog adds, and works on the
        // whole text, unless told otherwise.
        EXPECT_EQ(dialog->AddSubtractPopupMenu()->currentText(), u"Add"_s);
        EXPECT_FALSE(dialog->SelectionOnly()->isChecked());
        dialog->AdjustField()->setText(c.amount);
        // Index 0 is Add and index 1 is Subtract. The direction lies here and not in a sign of the
        // typed amount.
        dialog->AddSubtractPopupMenu()->setCurrentIndex(c.subtract ? 1 : 0);
        dialog->SelectionOnly()->setChecked(c.selectionOnly);
        dialog->AdjustButton()->click();
    });
    EXPECT_EQ(w->MyTranscript()->toPlainText(), c.expected.isEmpty() ? c.text : c.expected);
}

// At 30 frames a second, 00:00:00.15 less one second is 15 - 30 = -15 frames, written
// -00:00:00.15; times are not stopped at zero. In the selection case the first code takes
// positions 0 to 12 and " a " positions 13 to 15, so 16 with a length of 13 covers exactly the
// second code. The zero amount still rewrites codes, which is how other brackets turn into square
// ones. The last case has only a cursor, inside a code, and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdjustTimes,
    testing::Values(
        AdjustCase{.name = "add_a_second", .text = u"[00:00:01.00] a\n[00:00:02.15] b"_s, .amount = u"00:00:01.00"_s,
                   .expected = u"[00:00:02.00] a\n[00:00:03.15] b"_s},
        AdjustCase{.name = "subtract_a_second", .text = u"[00:00:01.00] a\n[00:00:02.15] b"_s, .amount = u"00:00:01.00"_s,
                   .subtract = true, .expected = u"[00:00:00.00] a\n[00:00:01.15] b"_s},
        AdjustCase{.name = "zero_rewrites_other_brackets", .text = u"(00:00:01.00) a <00:00:02.00> b"_s,
                   .amount = u"00:00:00.00"_s, .expected = u"[00:00:01.00] a [00:00:02.00] b"_s},
        AdjustCase{.name = "below_zero_stays_negative", .text = u"[00:00:00.00] a [00:00:00.15] b"_s,
                   .amount = u"00:00:01.00"_s, .subtract = true,
                   .expected = u"[-00:00:01.00] a [-00:00:00.15] b"_s},
        AdjustCase{.name = "a_source_name_is_kept", .text = u"[reel1 00:00:01.00] a"_s, .amount = u"00:00:01.00"_s,
                   .expected = u"[reel1 00:00:02.00] a"_s},
        AdjustCase{.name = "the_selection_only", .text = u"[00:00:01.00] a [00:00:02.00] b"_s, .amount = u"00:00:01.00"_s,
                   .selectionOnly = true, .start = 16, .length = 13,
                   .expected = u"[00:00:01.00] a [00:00:03.00] b"_s},
        AdjustCase{.name = "the_selection_only_without_one", .text = u"[00:00:01.00] a"_s, .amount = u"00:00:01.00"_s,
                   .selectionOnly = true, .start = 3}),
    [](const testing::TestParamInfo<AdjustCase> &info) { return std::string(info.param.name); });

TEST(AdjustTimesWindow, one_undo_restores_the_text_and_the_first_visible_line_stays)
{
    AdjustFixture f;
    QStringList lines;
    // The minutes repeat after 60 lines; the line number at the end keeps the lines distinct. The
    // text has to be long enough to scroll.
    for (int i = 0; i < 300; ++i)
        lines << u"[00:%1:00.00] line %2"_s.arg(i % 60, 2, 10, QChar(u'0')).arg(i);
    const QString text = lines.join(u'\n');
    TranscriptWindow *w = f.openShown(f.documentWithMedia(text));
    w->MyTranscript()->setScrollPosition(120);
    // Read back instead of relying on the 120 asked for. It must be above 0, or a jump to the top
    // would pass for an unchanged position.
    const qint64 firstLine = w->MyTranscript()->scrollPosition();
    ASSERT_GT(firstLine, 0);
    f.adjust(w, [](AdjustTimesDialog *dialog) {
        dialog->AdjustField()->setText(u"00:00:01.00"_s);
        dialog->AdjustButton()->click();
    });
    EXPECT_TRUE(w->MyTranscript()->toPlainText().startsWith(u"[00:00:01.00] line 0\n"_s));
    EXPECT_EQ(w->MyTranscript()->scrollPosition(), firstLine);
    // A single undo has to take back all 300 changed codes, so the adjustment must be one step in
    // the undo history.
    w->MyTranscript()->undo();
    EXPECT_EQ(w->MyTranscript()->toPlainText(), text);
}

TEST(AdjustTimesWindow, a_negative_code_is_read_back_by_the_next_adjustment)
{
    AdjustFixture f;
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"[00:00:00.00] x"_s));
    // Runs one whole adjustment in a dialog of its own, so the second call can only know the first
    // result by reading the text again.
    const auto shift = [&](const QString &amount, bool subtract) {
        f.adjust(w, [&](AdjustTimesDialog *dialog) {
            dialog->AdjustField()->setText(amount);
            dialog->AddSubtractPopupMenu()->setCurrentIndex(subtract ? 1 : 0);
            dialog->AdjustButton()->click();
        });
    };
    shift(u"00:00:01.00"_s, true);
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"[-00:00:01.00] x"_s);
    // -1 + 3 gives 2 seconds. If the minus sign were lost in reading, the result would be 1 + 3 =
    // 4.
    shift(u"00:00:03.00"_s, false);
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"[00:00:02.00] x"_s);
}

TEST(AdjustTimesWindow, an_empty_amount_disables_adjust_and_leaving_changes_nothing)
{
    AdjustFixture f;
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"[00:00:01.00] a"_s));
    f.adjust(w, [](AdjustTimesDialog *dialog) {
        // The dialog opens with a zero amount, and zero counts as an amount: it rewrites the codes
        // in the document's style.
        EXPECT_TRUE(dialog->AdjustButton()->isEnabled());
        EXPECT_EQ(dialog->AdjustField()->selectedText(), dialog->AdjustField()->text())
            << "the zero amount selected for typing over";
        dialog->AdjustField()->setText(QString());
        EXPECT_FALSE(dialog->AdjustButton()->isEnabled());
        // The key must not get round the disabled button, so the dialog has to be open still.
        QTest::keyClick(dialog->AdjustField(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible()) << "Return does not adjust with no amount";
        // A usable amount is put back before leaving, here and in the loop below, so the unchanged
        // text is due to the way out and not to a missing amount.
        dialog->AdjustField()->setText(u"00:00:02.00"_s);
        EXPECT_TRUE(dialog->AdjustButton()->isEnabled());
        dialog->CancelButton()->click();
    });
    const std::vector<std::function<void(AdjustTimesDialog *)>> leaves = {
        [](AdjustTimesDialog *dialog) { QTest::keyClick(dialog->AdjustField(), Qt::Key_Escape); },
        [](AdjustTimesDialog *dialog) { dialog->close(); },
    };
    for (const auto &leave : leaves) {
        f.adjust(w, [&leave](AdjustTimesDialog *dialog) {
            dialog->AdjustField()->setText(u"00:00:02.00"_s);
            leave(dialog);
        });
    }
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"[00:00:01.00] a"_s);
    // Equal text alone could also come from an edit that was taken back. With no undo step
    // available, the document was not edited at all.
    EXPECT_FALSE(w->MyTranscript()->document()->isUndoAvailable());
}

// --- transcript width ---------------------------------------------------------------------------

namespace {

// The ways out shared by both width tests, which reach them through different keys and buttons.
enum class Leave { OK, Cancel, CloseBox };

// The cases fill the members by position, and the last two are both bool: first whether the window
// resizes, then whether it beeps. Swapping them would still compile.
struct WidthCase
{
    const char *name;
    QString typed; ///< "=" types the current width
    Leave leave = Leave::OK;
    bool resizes = false;
    bool beeps = false;
};

void PrintTo(const WidthCase &c, std::ostream *os)
{
    *os << c.name;
}

class WidthDialog : public testing::TestWithParam<WidthCase>
{
protected:
    MenuFixture f;
};

} // namespace

TEST_P(WidthDialog, the_window_takes_a_width_from_33_to_4999_and_beeps_at_others)
{
    const WidthCase &c = GetParam();
    f.factory2.realDialogs = true;
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    // Qt holds a resize at the minimum width. Lowering it leaves room for the case that makes the
    // text only 33 pixels wide.
    w->setMinimumWidth(100);
    const int windowWidth = w->width();
    // Both widths are measured before the command, since the field shows the width of the text
    // while the result is seen in the width of the window.
    const int textWidth = w->MyTranscript()->width();
    QString shown;
    whenShown<TranscriptWidthDialog>([&](TranscriptWidthDialog *dialog) {
        // Taking the selected text checks two things at once: that the field holds the current
        // width and that all of it is selected.
        shown = dialog->TranscriptWidthField()->selectedText();
        dialog->TranscriptWidthField()->setText(c.typed == u"="_s ? QString::number(textWidth)
                                                                  : c.typed);
        switch (c.leave) {
        case Leave::OK:
            QTest::keyClick(dialog->TranscriptWidthField(), Qt::Key_Return);
            break;
        case Leave::Cancel:
            dialog->CancelButton()->click();
            break;
        case Leave::CloseBox:
            dialog->close();
            break;
        }
        if (dialog->isVisible()) {
            ADD_FAILURE() << "still open";
            dialog->CancelButton()->click();
        }
    });
    EXPECT_FALSE(f.menus.choose(w, u"TranscriptSetTranscriptWidth"_s));
    EXPECT_EQ(shown, QString::number(textWidth)) << "the current width, selected";
    // The window changes by the difference between the typed and the old text width. With a window
    // of 1000 and a text of 742, typing 33 gives 1000 + 33 - 742 = 291.
    EXPECT_EQ(w->width(), c.resizes ? windowWidth + c.typed.toInt() - textWidth : windowWidth);
    EXPECT_EQ(f.beeps, c.beeps ? 1 : 0);
}

// The limits are tested from both sides: 32 and 5000 beep, 33 and 4999 resize. 1e999 overflows a
// double and is refused like text that is no number. Cancel and the close box use 300, a width
// that would be accepted, so neither a resize nor a beep may follow. Typing the current width does
// nothing and is no error.
INSTANTIATE_TEST_SUITE_P(
    Typed, WidthDialog,
    testing::Values(WidthCase{"thirty_two", u"32"_s, Leave::OK, false, true},
                    WidthCase{"thirty_three", u"33"_s, Leave::OK, true, false},
                    WidthCase{"four_thousand_999", u"4999"_s, Leave::OK, true, false},
                    WidthCase{"five_thousand", u"5000"_s, Leave::OK, false, true},
                    WidthCase{"the_same", u"="_s, Leave::OK, false, false},
                    WidthCase{"empty", QString(), Leave::OK, false, true},
                    WidthCase{"no_number", u"abc"_s, Leave::OK, false, true},
                    WidthCase{"too_large_for_a_double", u"1e999"_s, Leave::OK, false, true},
                    WidthCase{"cancel", u"300"_s, Leave::Cancel, false, false},
                    WidthCase{"close_box", u"300"_s, Leave::CloseBox, false, false}),
    [](const testing::TestParamInfo<WidthCase> &info) { return std::string(info.param.name); });

TEST(WidthDialogResult, carries_the_typed_text_and_the_command_of_each_way_out)
{
    // Cancel is tried with Escape here, and must give the same command as the button. The close
    // box has its own number, 0, so a caller can tell the three apart.
    const struct
    {
        Leave leave;
        int command;
        bool width;
    } table[] = {{Leave::OK, 1, true}, {Leave::Cancel, 2, false}, {Leave::CloseBox, 0, false}};
    for (const auto &row : table) {
        // Declared before the dialog, which is given a pointer to it, so the result is destroyed
        // after the dialog.
        DialogResult result;
        TranscriptWidthDialog dialog;
        dialog.setTranscriptWidth(640);
        dialog.setResult(&result);
        whenShown<TranscriptWidthDialog>([&row](TranscriptWidthDialog *shown) {
            // The blanks and the exponent would be lost in any conversion to a number, so they
            // show that the dialog passes the text on as typed.
            shown->TranscriptWidthField()->setText(u" 1e3 "_s);
            if (row.leave == Leave::OK)
                shown->OKButton()->click();
            else if (row.leave == Leave::Cancel)
                QTest::keyClick(shown->TranscriptWidthField(), Qt::Key_Escape);
            else
                shown->close();
        });
        dialog.runModal();
        EXPECT_EQ(result.getCommandID(), row.command);
        // Without OK the key is absent, not present with an empty value.
        EXPECT_EQ(result.mParams.contains(u"width"_s), row.width);
        if (row.width) {
            EXPECT_EQ(result.mParams.value(u"width"_s).toString(), u" 1e3 "_s) << "never cast";
        }
    }
}

// --- word count ---------------------------------------------------------------------------------

namespace {

// The numbers expected for the selection. The whole text is checked only for its character count,
// one more than the selection's.
struct CountCase
{
    const char *name;
    QString text;
    qint64 characters;
    qint64 words;
    qint64 lines;
};

void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << c.name;
}

class WordCounts : public testing::TestWithParam<CountCase>
{};

} // namespace

TEST_P(WordCounts, count_characters_words_and_lines)
{
    const CountCase &c = GetParam();
    // The second text is one character longer, so mixing up the two texts or counting one of them
    // twice shows in the totals.
    WordCountThread counter(c.text, u"x"_s + c.text);
    counter.start();
    // The counts are written by the thread, so they may be read only after it has ended. Hence an
    // assertion: a timeout must not go on to the checks.
    ASSERT_TRUE(counter.wait(QDeadlineTimer(60000)));
    const WordCountThread::Counts &n = counter.counts();
    EXPECT_EQ(n.selectionChars, c.characters);
    EXPECT_EQ(n.selectionWords, c.words);
    EXPECT_EQ(n.selectionLines, c.lines);
    EXPECT_EQ(n.totalChars, c.characters + 1) << "the whole text on its own";
}

// "one\ntwo\nthree\n" has 3 + 1 + 3 + 1 + 5 + 1 = 14 characters and 4 lines, as the last break
// opens an empty line. An empty text has 0 lines, not 1. CR LF counts as two characters but one
// line ending, while a surrogate pair counts as a single character.
INSTANTIATE_TEST_SUITE_P(
    Texts, WordCounts,
    testing::Values(CountCase{"punctuation_belongs_to_words", u"one, two"_s, 8, 2, 1},
                    CountCase{"a_no_break_space_joins", u"one\u00A0two"_s, 7, 1, 1},
                    CountCase{"ascii_white_space_separates", u"a\tb\fc\vd e"_s, 9, 5, 1},
                    CountCase{"three_lines_and_a_break", u"one\ntwo\nthree\n"_s, 14, 3, 4},
                    CountCase{"cr_lf_is_one_ending", u"a\r\nb"_s, 4, 2, 2},
                    CountCase{"a_lone_cr", u"a\rb"_s, 3, 2, 2},
                    CountCase{"a_lone_lf", u"a\nb"_s, 3, 2, 2},
                    CountCase{"a_pair_is_one_character", u"a\U0001F600"_s, 2, 1, 1},
                    CountCase{"empty", QString(), 0, 0, 0}),
    [](const testing::TestParamInfo<CountCase> &info) { return std::string(info.param.name); });

TEST(WordCountThreadStop, the_word_count_looks_for_a_stop_between_batches)
{
    const QString many = u"w "_s.repeated(3 * WordCountThread::WordsPerBatch);
    int asked = 0;
    // The callback asks for a stop the first time it is called. The result is exactly one batch,
    // so the question comes after a full batch, and the words counted so far are returned.
    EXPECT_EQ(WordCountThread::countWords(many, [&asked] { return ++asked > 0; }),
              WordCountThread::WordsPerBatch);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(WordCountThread::countWords(many), 3 * WordCountThread::WordsPerBatch);
}

TEST(WordCountDialogTest, shows_dashes_until_the_count_is_done_then_grouped_numbers)
{
    // Copies the default locale so that it can be restored below. The US one is set before the
    // dialog exists, because the expected grouping comma depends on it.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    WordCountDialog dialog;
    dialog.setText(u"one two"_s, u"a "_s.repeated(12345));
    // No events are processed between setText and these checks, so the dialog has had no chance to
    // replace the dashes, however fast the thread is.
    EXPECT_EQ(column(dialog.CountList(), 1), (QStringList{u"-"_s, u"-"_s, u"-"_s}));
    EXPECT_FALSE(dialog.CountProgress()->isHidden());
    EXPECT_FALSE(dialog.CountingLabel()->isHidden());
    EXPECT_TRUE(dialog.ThreadWatcher().isActive());
    whenShown<WordCountDialog>([](WordCountDialog *shown) {
        // Keeps processing events while it waits, which the watcher needs to notice the end of the
        // count.
        QTRY_VERIFY_WITH_TIMEOUT(shown->CountingLabel()->isHidden(), 60000);
        EXPECT_TRUE(shown->CountProgress()->isHidden());
        EXPECT_FALSE(shown->CountProgress()->isTurning()) << "a hidden wheel stops";
        EXPECT_FALSE(shown->ThreadWatcher().isActive());
        QTest::keyClick(shown->CountList(), Qt::Key_Return);
    });
    dialog.runModal();
    QLocale::setDefault(before);
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(column(dialog.CountList(), 0),
              (QStringList{u"Characters"_s, u"Words"_s, u"Lines"_s}));
    EXPECT_EQ(column(dialog.CountList(), 1), (QStringList{u"7"_s, u"2"_s, u"1"_s}));
    // "a " repeated 12345 times makes 2 * 12345 = 24,690 characters, 12,345 words and one line.
    // Column 1 is the selection and column 2 the whole text.
    EXPECT_EQ(column(dialog.CountList(), 2), (QStringList{u"24,690"_s, u"12,345"_s, u"1"_s}));
}

TEST(WordCountDialogTest, close_or_the_close_box_during_a_count_stop_the_thread)
{
    const QString big = u"word "_s.repeated(1024 * 1024); // 5 MB
    const std::vector<std::function<void(WordCountDialog *)>> leaves = {
        [](WordCountDialog *shown) { shown->OKButton()->click(); },
        [](WordCountDialog *shown) { shown->close(); },
    };
    for (const auto &leave : leaves) {
        WordCountDialog dialog;
        dialog.setText(big, big);
        // Leaves as soon as the dialog is shown, without waiting for the count of the large texts.
        whenShown<WordCountDialog>([&leave](WordCountDialog *shown) { leave(shown); });
        dialog.runModal();
        EXPECT_TRUE(dialog.isHidden());
        ASSERT_NE(dialog.counter(), nullptr);
        // A QThread must not be destroyed while it runs, so the dialog has to end the thread
        // before its own destructor comes at the end of this loop pass.
        EXPECT_FALSE(dialog.counter()->isRunning()) << "stopped and waited for";
        EXPECT_FALSE(dialog.ThreadWatcher().isActive());
    }
}

TEST(WordCountDialogTest, the_window_counts_its_selection_and_its_text)
{
    MenuFixture f;
    f.factory2.realDialogs = true;
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"one two\nthree"_s));
    // From position 4 the selection is "two\nthree": 3 + 1 + 5 = 9 characters in two words and two
    // lines. The whole text adds "one " and comes to 13 characters.
    selectText(w, 4, 9);
    // Copied out of the dialog, since the checks run after the menu command has finished with it.
    QStringList selection, total;
    whenShown<WordCountDialog>([&](WordCountDialog *shown) {
        QTRY_VERIFY_WITH_TIMEOUT(shown->CountingLabel()->isHidden(), 60000);
        selection = column(shown->CountList(), 1);
        total = column(shown->CountList(), 2);
        shown->OKButton()->click();
    });
    EXPECT_FALSE(f.menus.choose(w, u"TranscriptWordCount"_s));
    EXPECT_EQ(selection, (QStringList{u"9"_s, u"2"_s, u"2"_s}));
    EXPECT_EQ(total, (QStringList{u"13"_s, u"3"_s, u"2"_s}));
}

// --- pictures ------------------------------------------------------------------------------------

TEST(TranscriptToolPictures, the_four_dialogs_as_shown)
{
    // The dialogs are shown without a modal loop here, so each can be set up, shown and grabbed in
    // a row with no callback.
    GoToTimeDialog go;
    go.setup(bracketFormatter(), TimeCode::fromSeconds(65),
             parsed(u"[00:00:05.00] Interviewer: Where did you grow up?\n[00:00:09.15] Anna: "
                    u"In a small town by the sea.\n[00:01:02.00] Interviewer: And then?"_s));
    go.show();
    keepPicture(&go, u"gototime"_s);

    AdjustTimesDialog adjust;
    adjust.setFormatter(bracketFormatter());
    adjust.show();
    keepPicture(&adjust, u"adjusttimecodes"_s);

    TranscriptWidthDialog width;
    width.setTranscriptWidth(575);
    width.show();
    keepPicture(&width, u"transcriptwidth"_s);

    WordCountDialog count;
    count.setText(u"one two"_s, u"one two three"_s);
    count.show();
    // Waits for the count, so the picture holds the numbers and not the dashes and the turning
    // wheel.
    QTRY_VERIFY_WITH_TIMEOUT(count.CountingLabel()->isHidden(), 60000);
    keepPicture(&count, u"wordcount"_s);
}
