/*
 * Checks how a label shortens text to its width, ending a cut with three dots, and how it reacts
 * to the mouse once made clickable. The exact cuts rely on fixed metrics of 10 units per
 * character, so they can be worked out by hand; one test runs on a real font and checks only rules
 * that hold at any width. The width must be set before the text, because a resize alone does not
 * refit.
 */
#include "controls/gui/qixlabel.h"

#include "fixedmetrics.h"
#include "support/printers.h"
#include "tilestrips.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qix;
using namespace Qt::StringLiterals;
using namespace TileStrips;

namespace {

// A label whose characters are each 10 units wide (a surrogate pair counts 20).
std::unique_ptr<QixLabel> fixedLabel(int width)
{
    auto label = std::make_unique<QixLabel>();
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    label->setMetrics(std::make_unique<FixedMetrics>());
    label->resize(width, 20);
    return label;
}

struct FitCase
{
    const char *name;
    QString text;
    int width;
    QString shown;
};

class QixLabelFit : public testing::TestWithParam<FitCase>
{
};

TEST_P(QixLabelFit, shows_what_fits_ending_a_cut_with_dots)
{
    const FitCase &c = GetParam();
    auto label = fixedLabel(c.width);
    label->setCompleteText(c.text);
    EXPECT_EQ(label->text(), c.shown);
    EXPECT_EQ(label->completeText(), c.text);
}

// abc... measures 6 * 10 = 60 and fits exactly; at 59 one more character goes and ab... takes 50.
// The dots are not shortened, so width 10 still shows 30 units of them. The emoji is two UTF-16
// units and counts 20, so ab, emoji and dots need 70.
INSTANTIATE_TEST_SUITE_P(
    FixedWidth, QixLabelFit,
    testing::Values(FitCase{"exact_fit", u"abcdef"_s, 60, u"abcdef"_s},
                    FitCase{"first_candidate", u"abcdefg"_s, 60, u"abc..."_s},
                    FitCase{"one_short", u"abcdef"_s, 59, u"ab..."_s},
                    FitCase{"trailing_space_kept", u"ab cdefgh"_s, 60, u"ab ..."_s},
                    FitCase{"dots_alone", u"abcdef"_s, 10, u"..."_s},
                    FitCase{"empty", u""_s, 0, u""_s},
                    FitCase{"markup_is_text", u"<b>x</b>"_s, 200, u"<b>x</b>"_s},
                    FitCase{"emoji_kept_whole", u"ab\U0001F600cdef"_s, 70, u"ab\U0001F600..."_s},
                    // "ab" plus half the pair would measure 60, but the pair is never split.
                    FitCase{"emoji_dropped_whole", u"ab\U0001F600cdef"_s, 60, u"ab..."_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QixLabel, real_font_never_shows_half_a_surrogate_pair)
{
    QixLabel label;
    label.setTextFormat(Qt::RichText); // the label insists on plain text in any case
    const QString text = u"Interview \U0001F3A4\U0001F3A4\U0001F3A4 take 2.wav"_s;
    // Glyph widths vary with the font, so no exact cut is expected; stepping the width moves the
    // cut through the text and its three adjacent pairs instead.
    for (int width = 0; width <= 300; width += 3) {
        label.resize(width, 20);
        label.setCompleteText(text);
        const QString shown = label.text();
        // A high surrogate must be followed by a low one and a low one preceded by a high one,
        // which catches a pair cut from either side.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown.at(i).isHighSurrogate()) {
                EXPECT_TRUE(i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate()) << width;
            }
            if (shown.at(i).isLowSurrogate()) {
                EXPECT_TRUE(i > 0 && shown.at(i - 1).isHighSurrogate()) << width;
            }
        }
        EXPECT_TRUE(shown == text || shown.endsWith(u"..."_s)) << width;
    }
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

TEST(QixLabel, refits_only_when_told)
{
    auto label = fixedLabel(60);
    label->setCompleteText(u"abcdefgh"_s);
    EXPECT_EQ(label->text(), u"abc..."_s);
    label->resize(100, 20);
    EXPECT_EQ(label->text(), u"abc..."_s);
    // Setting the same text again still refits; at 100 units the 80 units of text fit whole.
    label->setCompleteText(u"abcdefgh"_s);
    EXPECT_EQ(label->text(), u"abcdefgh"_s);
    label->resize(50, 20);
    // The text is read straight after the call, so the refit must happen inside update and not
    // wait for a paint event.
    label->update();
    EXPECT_EQ(label->text(), u"ab..."_s);
}

QColor textColour(const QixLabel &label)
{
    return label.palette().color(QPalette::WindowText);
}

TEST(QixLabel, clickable_label_changes_colour_under_the_mouse)
{
    const QColor grey(136, 136, 136);
    const QColor blue(221, 221, 255);
    QixLabel label;
    label.resize(100, 20);
    label.show();
    const QColor before = textColour(label);
    enter(label);
    EXPECT_EQ(textColour(label), before);

    label.beClickable(grey, blue);
    EXPECT_TRUE(label.canClick());
    EXPECT_EQ(textColour(label), grey);
    enter(label);
    EXPECT_EQ(textColour(label), blue);
    leave(label);
    EXPECT_EQ(textColour(label), grey);
    enter(label);
    // The label turns static while it is blue, so the leave that follows no longer brings grey
    // back.
    label.beStatic();
    leave(label);
    EXPECT_EQ(textColour(label), blue); // left as it was
}

struct ClickCase
{
    const char *name;
    bool clickable;
    QPoint dragTo;
    QPoint releaseAt;
    int actions;
};

class QixLabelClick : public testing::TestWithParam<ClickCase>
{
};

TEST_P(QixLabelClick, raises_action_only_for_a_release_over_it)
{
    const ClickCase &c = GetParam();
    QixLabel label;
    label.resize(100, 20);
    label.show();
    if (c.clickable)
        label.beClickable(Qt::gray, Qt::blue);
    int actions = 0;
    QObject::connect(&label, &QixLabel::Action, &label, [&] { ++actions; });
    press(label, 5, 5);
    drag(label, c.dragTo.x(), c.dragTo.y());
    release(label, c.releaseAt.x(), c.releaseAt.y());
    // The first release ends the press, so this one must not add a second action, nor make up for
    // a release that fell outside the label.
    release(label, 5, 5); // a release with no press before it
    EXPECT_EQ(actions, c.actions);
}

// For a clickable label the release point decides: the label is 100 wide, so x = 300 is outside,
// while (50, 10) is inside and counts even after a drag that left it.
INSTANTIATE_TEST_SUITE_P(Mouse, QixLabelClick,
                         testing::Values(ClickCase{"click", true, {6, 6}, {6, 6}, 1},
                                         ClickCase{"dragged_off", true, {300, 6}, {300, 6}, 0},
                                         ClickCase{
                                             "dragged_off_and_back", true, {300, 6}, {50, 10}, 1},
                                         ClickCase{"static", false, {6, 6}, {6, 6}, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
