/*
 * Checks the geometry, key, wheel and text behaviour of the push button, the slider and the
 * ZYL_Controls helpers on real widgets. Buttons and sliders get their geometry and settings first
 * and adjust themselves when their window is shown, so the tests set everything up before that
 * call. Expected positions are in the parent's coordinates, with y growing downwards, so a control
 * that keeps its bottom edge while growing moves to a smaller top. The last group scrolls both
 * kinds of Qt text view and compares line numbers rather than pixels.
 */
#include "controlstesting.h"
#include "storage/logcapture.h"
#include "support/printers.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/kv_slider.h"
#include "controls/gui/zyl_controls.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

using Align = ZYL_Controls::Alignments;

namespace {

struct HeightCase
{
    const char *name;
    int height;
    int newHeight;
    // Kept as a plain number so that the table can hold codes that name no edge, such as 0 and 2,
    // which must behave like top.
    int alignment;
    int expectedTop; ///< from top 100
};

class AdjustControlHeight : public testing::TestWithParam<HeightCase>
{
};

} // namespace

TEST_P(AdjustControlHeight, keeps_the_named_edge)
{
    const HeightCase &c = GetParam();
    QWidget parent;
    QWidget control(&parent);
    control.setGeometry(10, 100, 80, c.height);
    const qint64 change
        = ZYL_Controls::adjustControlHeight(&control, c.newHeight, Align(c.alignment));
    // The returned change is signed: growing from 20 to 23 gives 3, shrinking from 30 to 23 gives
    // -7.
    EXPECT_EQ(change, c.newHeight - c.height);
    EXPECT_EQ(control.geometry(), QRect(10, c.expectedTop, 80, c.newHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, AdjustControlHeight,
    testing::Values(HeightCase{"grow_top", 20, 23, 3, 100},
                    HeightCase{"grow_centre", 20, 23, 1, 98}, // 100 - 1.5, truncated
                    HeightCase{"grow_bottom", 20, 23, 4, 97},
                    HeightCase{"shrink_centre", 30, 23, 1, 103}, // 100 + 3.5, truncated
                    HeightCase{"same_height", 23, 23, 4, 100},
                    HeightCase{"code_0_keeps_top", 20, 23, 0, 100},
                    HeightCase{"code_2_keeps_top", 20, 23, 2, 100}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ZYL_Controls, button_and_popup_helpers_move_by_the_native_amounts)
{
    QWidget parent;
    QPushButton button(&parent);
    button.setGeometry(0, 100, 80, 20);
    EXPECT_EQ(ZYL_Controls::adjustButtonHeight(&button, Align::Bottom), 3);
    // Three pixels taller with the bottom edge kept at 120, so the top goes from 100 to 97.
    EXPECT_EQ(button.geometry(), QRect(0, 97, 80, 23));
    QComboBox menu(&parent);
    menu.setGeometry(5, 50, 100, 22);
    ZYL_Controls::adjustPopupMenuVerticalAlignment(&menu);
    // The pop-up menu is only moved up by 3; its height of 22 stays as it was.
    EXPECT_EQ(menu.geometry(), QRect(5, 47, 100, 22));
}

namespace {

struct PushButtonCase
{
    const char *name;
    // The button numbers its edges differently from the Alignments codes used above: here 0 is
    // top, 1 is centre and 2 is bottom.
    qint64 verticalAlign;
    int expectedTop;
};

class KVPushButtonOpening : public testing::TestWithParam<PushButtonCase>
{
};

} // namespace

TEST_P(KVPushButtonOpening, takes_23_pixels_once_when_first_shown)
{
    const PushButtonCase &c = GetParam();
    QWidget window;
    auto *button = new KV_PushButton(u"OK"_s, &window);
    button->setVerticalAlign(c.verticalAlign);
    button->setGeometry(20, 100, 80, 20);
    // Showing the window shows its children too, and that is when the button takes its new height.
    window.show();
    EXPECT_EQ(button->geometry(), QRect(20, c.expectedTop, 80, 23));
    // Asks for bottom before showing the button again. A second adjustment would move it, so an
    // unchanged geometry shows that the first was the only one.
    button->setVerticalAlign(2);
    button->hide();
    button->show();
    EXPECT_EQ(button->geometry(), QRect(20, c.expectedTop, 80, 23)) << "adjusts only once";
}

INSTANTIATE_TEST_SUITE_P(Controls, KVPushButtonOpening,
                         testing::Values(PushButtonCase{"top", 0, 100},
                                         PushButtonCase{"centre", 1, 98},
                                         PushButtonCase{"bottom", 2, 97},
                                         PushButtonCase{"other_keeps_top", 3, 100}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(KVPushButton, default_and_cancel_roles_press_on_their_keys)
{
    QWidget window;
    auto *ok = new KV_PushButton(u"OK"_s, &window);
    auto *cancel = new KV_PushButton(u"Cancel"_s, &window);
    auto *other = new KV_PushButton(u"Other"_s, &window);
    auto *field = new QLineEdit(&window);
    ok->setDefaultRole(true);
    cancel->setCancelRole(true);
    window.show();
    window.activateWindow();
    // The keys depend on focus, which needs an active window. The test stops here if the platform
    // does not grant it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QSignalSpy okClicks(ok, &QPushButton::clicked);
    QSignalSpy cancelClicks(cancel, &QPushButton::clicked);
    QSignalSpy otherClicks(other, &QPushButton::clicked);
    // The key goes to the line edit, not to a button, so the click shows that the role works while
    // another control has the focus.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(okClicks.count(), 1);
    EXPECT_EQ(cancelClicks.count(), 1);
    ok->setEnabled(false);
    cancel->setCancelRole(false);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(okClicks.count(), 1) << "a disabled button is not pressed";
    EXPECT_EQ(cancelClicks.count(), 1) << "the role is off";
    EXPECT_EQ(otherClicks.count(), 0);
}

namespace {

struct SliderCase
{
    const char *name;
    qint64 justification;
    int expectedTop; ///< a 21-pixel slider at top 100 taking 24 pixels
};

class KVSliderOpening : public testing::TestWithParam<SliderCase>
{
};

} // namespace

TEST_P(KVSliderOpening, takes_its_height_then_raises_cpOpen)
{
    const SliderCase &c = GetParam();
    QWidget window;
    auto *slider = new KV_Slider(&window);
    slider->setGeometry(10, 100, 120, 21);
    slider->setWinHeight(24);
    slider->setJustification(c.justification);
    // Attached before the window is shown, because the signal is raised during that call.
    QSignalSpy opened(slider, &KV_Slider::cpOpen);
    window.show();
    EXPECT_EQ(slider->geometry(), QRect(10, c.expectedTop, 120, 24));
    EXPECT_EQ(opened.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Controls, KVSliderOpening,
                         testing::Values(SliderCase{"top", 0, 100},
                                         // integer halving: 3 / 2 = 1, where a button moves 2
                                         SliderCase{"centre", 1, 99}, SliderCase{"bottom", 2, 97},
                                         SliderCase{"other_keeps_top", 7, 100}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(KVSlider, without_a_height_logs_and_keeps_its_place)
{
    // No setWinHeight call is made here, so the slider's height setting is still 0 when the window
    // shows it: it logs, does not resize and does not raise cpOpen.
    LogCapture log;
    QWidget window;
    auto *slider = new KV_Slider(&window);
    slider->setGeometry(10, 100, 120, 21);
    QSignalSpy opened(slider, &KV_Slider::cpOpen);
    window.show();
    EXPECT_EQ(slider->geometry(), QRect(10, 100, 120, 21));
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(log.countContaining(u"ERROR [controls] KV_Slider has height = 0!"_s), 1);
}

// Sends one wheel event straight to the widget, handled before the call returns. A notch is 120
// units of angle, so -240 is two notches towards smaller values.
static void wheel(QWidget *target, int deltaY)
{
    QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, deltaY), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

TEST(KVSlider, wheel_steps_one_value_per_notch_within_the_range)
{
    KV_Slider slider;
    slider.setRange(0, 10);
    // A step of 3 would carry 5 to 8 if the base slider handled the wheel. The expected 6 shows
    // that this setting is not used.
    slider.setSingleStep(3);
    slider.setValue(5);
    QSignalSpy changes(&slider, &KV_Slider::ValueChanged);
    wheel(&slider, 120);
    EXPECT_EQ(slider.value(), 6) << "one notch is one value, not the base slider's steps";
    wheel(&slider, -240);
    EXPECT_EQ(slider.value(), 4);
    wheel(&slider, 60);
    EXPECT_EQ(slider.value(), 4) << "half a notch waits for the other half";
    wheel(&slider, 60);
    EXPECT_EQ(slider.value(), 5);
    // Eight notches from 5: the first five reach 10 and the other three must raise no
    // ValueChanged.
    for (int i = 0; i < 8; ++i)
        wheel(&slider, 120);
    EXPECT_EQ(slider.value(), 10);
    EXPECT_EQ(changes.count(), 8) << "6, 4, 5, then 6 to 10; the notches past 10 change nothing";
    slider.setEnabled(false);
    wheel(&slider, -120);
    EXPECT_EQ(slider.value(), 10);
}

namespace {

struct SwapCase
{
    const char *name;
    int defaultWidth;
    int cancelWidth;
    // The default button takes the cancel button's left edge, whatever the widths; the cancel
    // button is placed by its right edge.
    int expectedDefaultLeft;
    int expectedCancelLeft;
};

class SwapButtons : public testing::TestWithParam<SwapCase>
{
};

} // namespace

TEST_P(SwapButtons, exchange_a_default_and_a_cancel_button)
{
    const SwapCase &c = GetParam();
    QWidget window;
    KV_PushButton ok(&window);
    KV_PushButton cancel(&window);
    ok.setDefaultRole(true);
    cancel.setCancelRole(true);
    ok.setGeometry(100, 50, c.defaultWidth, 23);
    cancel.setGeometry(200, 60, c.cancelWidth, 23);
    // The default button comes first and the cancel button second. Only the horizontal positions
    // are exchanged: the tops of 50 and 60 and both sizes stay.
    EXPECT_TRUE(ZYL_Controls::swapButtons(&ok, &cancel));
    EXPECT_EQ(ok.geometry(), QRect(c.expectedDefaultLeft, 50, c.defaultWidth, 23));
    EXPECT_EQ(cancel.geometry(), QRect(c.expectedCancelLeft, 60, c.cancelWidth, 23));
}

INSTANTIATE_TEST_SUITE_P(Controls, SwapButtons,
                         testing::Values(SwapCase{"equal_widths", 80, 80, 200, 100},
                                         // the cancel button's right edge goes to 100 + 80
                                         SwapCase{"unequal_widths", 80, 60, 200, 120}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ZYL_Controls, swapButtons_with_a_wrong_pair_logs_and_moves_nothing)
{
    LogCapture log;
    KV_PushButton ok;
    KV_PushButton cancel;
    ok.setDefaultRole(true);
    cancel.setCancelRole(true);
    ok.move(100, 0);
    cancel.move(200, 0);
    // The pair is given in the wrong order. The roles are checked before anything moves, so both
    // buttons keep their places.
    EXPECT_FALSE(ZYL_Controls::swapButtons(&cancel, &ok));
    EXPECT_EQ(ok.x(), 100);
    EXPECT_EQ(cancel.x(), 200);
    EXPECT_EQ(log.countContaining(u"button types do not match params"_s), 1);
}

TEST(ZYL_Controls, swap_exchanges_places_in_window_coordinates)
{
    QWidget window;
    QWidget box(&window);
    box.setGeometry(100, 100, 200, 200);
    QWidget a(&window);
    a.setGeometry(10, 20, 30, 40);
    QWidget b(&box);
    b.setGeometry(5, 5, 50, 10);
    ZYL_Controls::swap(&a, &b);
    // b sits at 5, 5 inside a box at 100, 100, which is 105, 105 in the window; a, a child of the
    // window, goes there.
    EXPECT_EQ(a.geometry(), QRect(105, 105, 30, 40));
    // a stood at 10, 20 in the window. Seen from the box that is 10 - 100 and 20 - 100, hence the
    // negative position. Sizes are not exchanged.
    EXPECT_EQ(b.geometry(), QRect(-90, -80, 50, 10));
}

TEST(ZYL_Controls, setText_shows_ampersands_as_typed)
{
    QWidget window;
    window.resize(300, 60);
    auto *plain = new QLabel(&window);
    auto *withBuddy = new QLabel(&window);
    withBuddy->setBuddy(new QLineEdit(&window));
    auto *reference = new QLabel(&window);
    // The same size for all three lets their pictures be compared pixel by pixel; each label is
    // grabbed by itself, so it does not matter that they overlap.
    for (QLabel *label : {plain, withBuddy, reference})
        label->setGeometry(0, 0, 200, 20);
    ZYL_Controls::setText(plain, u"Q&A 2.mp3"_s);
    ZYL_Controls::setText(withBuddy, u"Q&A 2.mp3"_s);
    EXPECT_EQ(plain->text(), u"Q&A 2.mp3"_s);
    EXPECT_EQ(withBuddy->text(), u"Q&&A 2.mp3"_s) << "a buddy's label reads & as an access key";
    // Both show what was typed: the same picture as a label reading "Q" "&" "A".
    reference->setTextFormat(Qt::PlainText);
    reference->setText(u"Q&A 2.mp3"_s);
    const QImage expected = reference->grab().toImage();
    EXPECT_EQ(plain->grab().toImage(), expected);
    EXPECT_EQ(withBuddy->grab().toImage(), expected);
}

namespace {

// Fifty lines in a view a few lines high, scrolled to the middle.
template<typename Area> struct ScrolledArea
{
    ScrolledArea()
    {
        area.resize(240, 120);
        area.setFont(QFont(u"DejaVu Sans"_s, 10));
        QStringList lines;
        for (int i = 0; i < 50; ++i)
            lines.append(u"line %1"_s.arg(i));
        area.setPlainText(lines.join(u'\n'));
        area.show();
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum() / 2);
    }
    // Finds the line by the caret position nearest the right edge of the view at this height. Each
    // line is a block of its own, so the block number is the line number.
    int lineAt(int y) const
    {
        return area.cursorForPosition(QPoint(area.viewport()->width() - 1, y)).blockNumber();
    }
    int topLine() const { return lineAt(20); } // 2 x font size
    int bottomLine() const { return lineAt(area.viewport()->height() - 20); }
    // Selects from the start of the first line to two characters into the last, so that the last
    // line really holds part of the selection.
    void select(int firstLine, int lastLine)
    {
        QTextCursor cursor(area.document()->findBlockByNumber(firstLine));
        cursor.setPosition(area.document()->findBlockByNumber(lastLine).position() + 2,
                           QTextCursor::KeepAnchor);
        // setTextCursor would scroll by itself; only the selection changes here.
        const int scroll = area.verticalScrollBar()->value();
        area.setTextCursor(cursor);
        area.verticalScrollBar()->setValue(scroll);
    }
    Area area;
};

template<typename Area> class MakeSelectionVisible : public testing::Test
{
};

using TextAreas = testing::Types<QTextEdit, QPlainTextEdit>;
// Runs the test once for each of the two widgets, whose scroll bars count differently: QTextEdit
// in pixels, QPlainTextEdit in lines.
TYPED_TEST_SUITE(MakeSelectionVisible, TextAreas);

} // namespace

TYPED_TEST(MakeSelectionVisible, scrolls_by_whole_lines_to_the_selection)
{
    ScrolledArea<TypeParam> s;
    const int top = s.topLine();
    const int bottom = s.bottomLine();
    // Four lines above the top are selected later, so there must be room for them. The next check
    // makes sure that the view shows more than two lines.
    ASSERT_GT(top, 5);
    ASSERT_GT(bottom, top + 1);

    s.select(top, bottom);
    const int scroll = s.area.verticalScrollBar()->value();
    ZYL_Controls::makeSelectionVisible(&s.area);
    EXPECT_EQ(s.area.verticalScrollBar()->value(), scroll) << "already in view";

    // The end of this selection is already in view and its start is not, so the view moves up just
    // far enough to show the start.
    s.select(top - 4, top);
    ZYL_Controls::makeSelectionVisible(&s.area);
    EXPECT_EQ(s.topLine(), top - 4) << "the first line comes to the top";

    // Measured again because the view has moved since bottom was taken.
    const int newBottom = s.bottomLine();
    s.select(newBottom - 1, newBottom + 3);
    ZYL_Controls::makeSelectionVisible(&s.area);
    EXPECT_EQ(s.bottomLine(), newBottom + 3) << "the last line comes to the bottom";

    // A selection taller than the view: its start wins.
    const int nowTop = s.topLine();
    // Spans 24 lines in a view of 120 pixels, so both ends cannot be shown together.
    s.select(nowTop - 3, nowTop + 20);
    ZYL_Controls::makeSelectionVisible(&s.area);
    EXPECT_EQ(s.topLine(), nowTop - 3);
}
