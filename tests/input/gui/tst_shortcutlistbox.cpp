// The shortcut list: filters, rebuilds on the set's changes, selection by identity, and the
// shortening of its rows.
#include "input/gui/shortcutlistbox.h"

#include "shortcutguitesting.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTextBoundaryFinder>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Commands and snippets, with and without triggers, out of title order.
struct MixedSet : ShortcutSet
{
    // Titles go in as Toggle, Interviewer, Pick a snippet, Activity, Halt, so a list that kept the
    // order of insertion would fail the checks of title order.
    MixedSet()
    {
        add(shortcutOf(3, u"Toggle"_s, qint64(0), u"Tab"_s));
        add(shortcutOf(50, u"Interviewer"_s, u"{$TIME} Interviewer: "_s, u"F6"_s));
        // Without a trigger on purpose: it has to appear under filter 1 and stay out of filter 3.
        add(shortcutOf(51, u"Pick a snippet"_s));
        add(shortcutOf(50, u"Activity"_s, u"(ACTIVITY)"_s));
        add(shortcutOf(1, u"Halt"_s, {}, u"F2"_s));
    }
};

// One run of the filter test. The filter is a plain number, so that codes the list does not know,
// such as 7 and -1, can be passed too.
struct FilterCase
{
    const char *name;
    qint64 filter;
    // The expected titles from top to bottom, before the test adds its extra shortcut.
    QStringList rows;
};

class ShortcutListFilter : public testing::TestWithParam<FilterCase>
{
};

TEST_P(ShortcutListFilter, lists_the_shortcuts_of_its_filter_in_title_order)
{
    const FilterCase &c = GetParam();
    MixedSet set;
    ShortcutListBox list(set.manager);
    list.setFilter(c.filter);
    EXPECT_EQ(titles(list), c.rows);
    set.manager.add(shortcutOf(2, u"Another"_s, {}, u"F3"_s));
    set.manager.broadcastChange();
    QStringList after = c.rows;
    // "Another" is a command with a trigger, so it joins filters 1 and 3 and no others; it sorts
    // before "Halt" and therefore comes first.
    if (c.filter == 1 || c.filter == 3)
        after.prepend(u"Another"_s);
    EXPECT_EQ(titles(list), after) << "a change of the set rebuilds the rows";
}

// The last argument turns each case's name into a part of the test's name, so the names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Filters, ShortcutListFilter,
    testing::Values(FilterCase{"none", 0, {}},
                    FilterCase{"commands", 1, {u"Halt"_s, u"Pick a snippet"_s, u"Toggle"_s}},
                    FilterCase{"snippets", 2, {u"Activity"_s, u"Interviewer"_s}},
                    FilterCase{"with_trigger", 3, {u"Halt"_s, u"Interviewer"_s, u"Toggle"_s}},
                    FilterCase{"unknown_code", 7, {}}, FilterCase{"negative_code", -1, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ShortcutList, the_same_filter_again_rebuilds_nothing_another_one_does)
{
    MixedSet set;
    ShortcutListBox list(set.manager);
    list.setFilter(ShortcutListBox::Commands);
    // Added without an announcement: only a rebuild shows it.
    set.manager.add(shortcutOf(2, u"Quiet"_s));
    list.setFilter(ShortcutListBox::Commands);
    // The set holds four commands by now; three rows prove that the repeated filter left the old
    // rows alone.
    EXPECT_EQ(list.count(), 3);
    // Going to another filter and back forces a rebuild, which reads the set afresh: the three
    // commands of MixedSet and "Quiet".
    list.setFilter(ShortcutListBox::Snippets);
    list.setFilter(ShortcutListBox::Commands);
    EXPECT_EQ(list.count(), 4);
}

TEST(ShortcutList, a_rebuild_keeps_the_very_shortcut_selected_not_the_first_of_its_name)
{
    ShortcutSet set;
    // Two shortcuts share one title, so a selection restored by its title could land on the wrong
    // one.
    auto first = set.add(shortcutOf(1, u"Same"_s));
    auto second = set.add(shortcutOf(2, u"Same"_s));
    auto moving = set.add(shortcutOf(3, u"Alpha"_s));
    ShortcutListBox list(set.manager);
    list.setFilter(ShortcutListBox::Commands);
    list.selectShortcut(second.get());
    set.manager.broadcastChange();
    EXPECT_EQ(list.getSelectedShortcut(), second);

    list.selectShortcut(moving.get());
    // From "Alpha" to "Zulu" the row goes from 0, above both "Same" rows, to 2, below them. A
    // selection kept by row number would now be on another shortcut.
    moving->name = u"Zulu"_s;
    set.manager.broadcastChange();
    EXPECT_EQ(list.getSelectedShortcut(), moving) << "its title changed and its row moved";
    EXPECT_EQ(list.currentRow(), 2);

    // Created only now, so that the selections made above are not counted.
    QSignalSpy changed(&list, &QListWidget::itemSelectionChanged);
    set.manager.remove(moving.get());
    set.manager.broadcastChange();
    EXPECT_EQ(list.getSelectedShortcut(), nullptr);
    EXPECT_GE(changed.count(), 1) << "the owner hears that the selection went";

    // Something listed is selected first; otherwise the null result below would prove nothing
    // about the call that follows.
    list.selectShortcut(first.get());
    list.selectShortcut(shortcutOf(50, u"Not listed"_s, u"x"_s).get());
    EXPECT_EQ(list.getSelectedShortcut(), nullptr);
}

TEST(ShortcutList, follows_only_its_own_managers_announcements_and_stops_when_gone)
{
    ShortcutSet set;
    set.add(shortcutOf(1, u"One"_s));
    ShortcutManager other;
    // Both managers announce on the same bus, so the list has to tell whose announcement it
    // receives.
    other.setBroadcaster(&set.bus);
    // Held by pointer so that the test can destroy the list while the set and its bus live on.
    auto list = std::make_unique<ShortcutListBox>(set.manager);
    list->setFilter(ShortcutListBox::Commands);
    set.manager.add(shortcutOf(2, u"Two"_s));
    other.broadcastChange();
    // Two commands are in the set, but its own manager has not announced the second one.
    EXPECT_EQ(list->count(), 1);
    // Only the difference is checked, so other subscriptions on the bus do not matter.
    const int subscriptions = set.bus.subscriptionCount();
    list.reset();
    EXPECT_EQ(set.bus.subscriptionCount(), subscriptions - 1);
    // A subscription left behind would call into the destroyed list here.
    set.manager.broadcastChange();
}

// The ink of a rendered row: the leftmost and rightmost columns darker than the background.
std::pair<int, int> inkColumns(const QImage &image, int top, int bottom)
{
    // Without any ink these start values come back: {240, -1} for an image 240 pixels wide.
    int left = image.width(), right = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Gray runs from 0 for black to 255 for white; the faint edges of smoothed glyphs stay
            // above the middle and are not counted.
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

TEST(ShortcutList, a_row_shows_its_trigger_flush_right_and_unassigned_without_one)
{
    ShortcutSet set;
    auto bare = set.add(shortcutOf(1, u"Halt"_s));
    ShortcutListBox list(set.manager);
    list.setFont(testFont());
    list.setShowTrigger(true);
    // Without a frame and a scroll bar the viewport has the full width of the list, so the row's
    // right edge is known.
    list.setFrameShape(QFrame::NoFrame);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.resize(240, 60);
    list.setFilter(ShortcutListBox::Commands);
    EXPECT_EQ(list.triggerLabel(0), u"unassigned"_s);

    // Black on white whatever the desktop's theme, as inkColumns() looks for dark pixels on a
    // light ground.
    QPalette palette = list.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    list.setPalette(palette);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // The viewport is grabbed, not the list, because visualItemRect() answers in the viewport's
    // coordinates.
    const QImage image = list.viewport()->grab().toImage();
    const QRect row = list.visualItemRect(list.item(0));
    const auto [left, right] = inkColumns(image, row.top(), row.bottom());
    const QFontMetrics metrics(testFont());
    // In a row 240 pixels wide the label should end near 234; the tolerance below leaves room for
    // the blank edge of the last glyph.
    const int expectedRight = row.width() - ShortcutListBox::RightMargin;
    EXPECT_NEAR(right, expectedRight, 3) << "the label ends 6 pixels before the edge";
    EXPECT_LT(left, 10) << "the title keeps the style's text position";
    // The ink spans more than the label alone could cover, so something is drawn to its left as
    // well.
    EXPECT_GT(right - left, metrics.horizontalAdvance(u"unassigned"_s)) << "both texts are drawn";
}

// The three shortening stages at fixed room, in a fixed font.
TEST(ShortcutListRow, shortens_the_device_name_then_the_title_then_the_trigger)
{
    const QFontMetrics metrics(testFont());
    const QString title = u"Toggle Pause and Play"_s;
    const QString device = u"Button 1 on Foot Pedal"_s;
    // Each room but the 10 pixels further down is measured with the same metrics that
    // fitRowTexts() gets, so the cases do not depend on exact glyph widths.
    const auto width = [&](const QString &text) { return metrics.horizontalAdvance(text); };
    const QString cut = u"Button 1..."_s;

    // The room equals the sum of both widths to the pixel: an exact fit still counts as fitting.
    ShortcutListBox::RowTexts texts
        = ShortcutListBox::fitRowTexts({title, device}, metrics, width(title) + width(device));
    EXPECT_EQ(texts.title, title);
    EXPECT_EQ(texts.trigger, device) << "what fits is drawn unchanged";

    texts = ShortcutListBox::fitRowTexts({title, device}, metrics, width(title) + width(cut));
    EXPECT_EQ(texts.title, title);
    EXPECT_EQ(texts.trigger, cut) << "stage 1 keeps the element and drops the device";

    // Ten letters of the title and two pixels: too little for the whole title beside the cut
    // trigger, so the title has to give way next.
    const int room = width(u"Toggle Pau"_s) + width(cut) + 2;
    texts = ShortcutListBox::fitRowTexts({title, device}, metrics, room);
    EXPECT_EQ(texts.trigger, cut);
    EXPECT_TRUE(texts.title.startsWith(u"Toggle"_s) && texts.title.endsWith(u"..."_s))
        << texts.title.toStdString();
    EXPECT_LE(width(texts.title) + width(texts.trigger), room) << "stage 2 shortens the title";

    // Nothing fits into 10 pixels, so both texts go down to their shortest forms.
    texts = ShortcutListBox::fitRowTexts({title, device}, metrics, 10);
    EXPECT_EQ(texts.title, u"Togg..."_s) << "never fewer than four characters";
    EXPECT_EQ(texts.trigger, u"..."_s) << "stage 3, drawn as it is";

    texts = ShortcutListBox::fitRowTexts({title, u"Ctrl+Shift+F5"_s}, metrics,
                                         width(u"Toggle"_s) + width(u"Ctrl+Shift+F5"_s));
    EXPECT_EQ(texts.trigger, u"Ctrl+Shift+F5"_s) << "a key trigger has no device to drop";
    EXPECT_TRUE(texts.title.endsWith(u"..."_s));
}

struct TrimCase
{
    const char *name;
    QString text;
    // In pixels of the test font.
    int maxWidth;
    QString expected;
};

class TrimTitle : public testing::TestWithParam<TrimCase>
{
};

TEST_P(TrimTitle, keeps_at_least_four_characters)
{
    const TrimCase &c = GetParam();
    EXPECT_EQ(ShortcutListBox::trimStringToFit(c.text, QFontMetrics(testFont()), c.maxWidth),
              c.expected);
}

// Up to four characters come back unchanged even for a width of 0 or 1. "Pause" at 1 pixel stops
// at its fourth letter, and the dots make the result longer than the text was.
INSTANTIATE_TEST_SUITE_P(Titles, TrimTitle,
                         testing::Values(TrimCase{"four_characters", u"Stop"_s, 1, u"Stop"_s},
                                         TrimCase{"shorter", u"Go"_s, 0, u"Go"_s},
                                         TrimCase{"empty", QString(), 0, QString()},
                                         TrimCase{"five_characters", u"Pause"_s, 1, u"Paus..."_s},
                                         TrimCase{"room_to_spare", u"Pause"_s, 500, u"Pause"_s}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TrimTitle, a_text_that_fits_only_without_the_dots_is_shortened_as_well)
{
    const QFontMetrics metrics(testFont());
    const QString text = u"Rewind One Frame"_s;
    // One pixel more than the text needs: it would fit as it is, but not with three dots after it,
    // and the function asks for that room too.
    const QString trimmed
        = ShortcutListBox::trimStringToFit(text, metrics, metrics.horizontalAdvance(text) + 1);
    EXPECT_NE(trimmed, text);
    EXPECT_TRUE(trimmed.endsWith(u"..."_s));
}

TEST(TrimTitle, never_cuts_inside_an_emoji_or_between_a_letter_and_its_mark)
{
    // An emoji with a skin tone (two surrogate pairs), a letter with a combining accent.
    const QString text = u"Ab\U0001F44D\U0001F3FDe\u0301xyz\U0001F600q"_s;
    const QFontMetrics metrics(testFont());
    // Tries each width from nothing to well past the whole text, so the cut wanders through all
    // places it can fall on.
    for (int width = 0; width <= metrics.horizontalAdvance(text) + 40; ++width) {
        const QString trimmed = ShortcutListBox::trimStringToFit(text, metrics, width);
        // Returned whole, so there are no dots to take off and no cut to check.
        if (trimmed == text)
            continue;
        ASSERT_TRUE(trimmed.endsWith(u"..."_s));
        const QString kept = trimmed.chopped(3);
        ASSERT_TRUE(text.startsWith(kept)) << width;
        // Positions count UTF-16 units, as size() does. The toned emoji takes units 2 to 5 and the
        // accented letter 6 and 7, so a cut at 3, 4, 5 or 7 would split a character.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        finder.setPosition(kept.size());
        EXPECT_TRUE(finder.isAtBoundary()) << "cut at " << kept.size() << " for " << width;
    }
}

} // namespace
