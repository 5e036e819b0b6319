/*
 * Checks the records that track which lines of a text are still to be handled: inclusive line
 * ranges, a collection of such ranges, and the record of one line with its runs. Each table row
 * runs its steps on a fresh collection, and one shared test body then compares the ranges, the
 * count, the next line and the membership of single lines. The plain tests after the table drain a
 * collection to the end and check the range arithmetic and the lengths, offsets and runs of a line
 * record.
 */
#include "controls/linerecord.h"
#include "controls/lineremovalcollection.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// One row of the table: the steps shape a new collection, and the other fields say what it must
// report afterwards. A next line of -1 means that nothing is left.
struct RemovalCase
{
    const char *name;
    std::function<void(LineRemovalCollection &)> steps;
    QList<LineRange> ranges;
    // Written out by hand and not summed from the ranges, so that the collection's own count is
    // checked independently.
    qint64 count;
    qint64 next;
};

class Removals : public testing::TestWithParam<RemovalCase>
{
};

// Drops empty ranges and keeps the order of the rest. A row therefore passes whether or not the
// collection keeps an emptied range in its list, as it might after setRange(3, 3) and
// removeLine(3).
QList<LineRange> nonEmpty(const QList<LineRange> &ranges)
{
    QList<LineRange> result;
    for (const LineRange &range : ranges) {
        if (!range.isEmpty())
            result.append(range);
    }
    return result;
}

} // namespace

TEST_P(Removals, leave_the_ranges_in_list_order)
{
    const RemovalCase &c = GetParam();
    LineRemovalCollection lines;
    c.steps(lines);
    QList<LineRange> expected = c.ranges;
    // The comparison depends on order: the pieces must stand in the list as the row gives them,
    // not merely cover the same lines.
    EXPECT_EQ(nonEmpty(lines.ranges()), expected);
    EXPECT_EQ(lines.count(), c.count);
    EXPECT_EQ(lines.nextLine(), c.next);
    EXPECT_EQ(lines.isEmpty(), c.count == 0);
    for (qint64 line = -1; line <= 11; ++line) {
        bool inRanges = false;
        for (const LineRange &range : expected)
            inRanges = inRanges || range.contains(line);
        EXPECT_EQ(lines.contains(line), inRanges) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Removals,
    testing::Values(RemovalCase{"new_collection", [](LineRemovalCollection &) {}, {}, 0, -1},
                    RemovalCase{"first_line",
                                [](LineRemovalCollection &l) {
                                    l.setRange(0, 9);
                                    l.removeLine(0);
                                },
                                {{1, 9}},
                                9,
                                1},
                    RemovalCase{"last_line",
                                [](LineRemovalCollection &l) {
                                    l.setRange(0, 9);
                                    l.removeLine(9);
                                },
                                {{0, 8}},
                                9,
                                0},
                    RemovalCase{"inner_line_appends_the_upper_part",
                                [](LineRemovalCollection &l) {
                                    // Taking 4 out of 0..9 splits the range: 0..3 stays and 5..9
                                    // follows it, which leaves 4 + 5 = 9 lines.
                                    l.setRange(0, 9);
                                    l.removeLine(4);
                                },
                                {{0, 3}, {5, 9}},
                                9,
                                0},
                    RemovalCase{"two_inner_lines",
                                [](LineRemovalCollection &l) {
                                    l.setRange(0, 9);
                                    l.removeLine(4);
                                    l.removeLine(6);
                                },
                                {{0, 3}, {5, 5}, {7, 9}},
                                8,
                                0},
                    RemovalCase{"single_line_range_becomes_empty",
                                [](LineRemovalCollection &l) {
                                    l.setRange(3, 3);
                                    l.removeLine(3);
                                },
                                {},
                                0,
                                -1},
                    RemovalCase{"line_not_held_changes_nothing",
                                [](LineRemovalCollection &l) {
                                    l.setRange(2, 5);
                                    // One line above and one below 2..5; neither removal may touch
                                    // the range or lower the count of 4.
                                    l.removeLine(7);
                                    l.removeLine(1);
                                },
                                {{2, 5}},
                                4,
                                2},
                    RemovalCase{"reversed_range_is_empty",
                                [](LineRemovalCollection &l) { l.setRange(5, 2); },
                                {},
                                0,
                                -1},
                    RemovalCase{"set_range_drops_earlier_ranges",
                                [](LineRemovalCollection &l) {
                                    l.setRange(0, 9);
                                    l.removeLine(4);
                                    // Replaces both pieces left by the split, so the count is 2
                                    // and not 9 + 2.
                                    l.setRange(0, 1);
                                },
                                {{0, 1}},
                                2,
                                0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LineRemovalCollection, after_the_visible_lines_the_lines_above_come_first_then_below)
{
    LineRemovalCollection lines;
    lines.setRange(0, 9);
    for (qint64 visible = 4; visible <= 6; ++visible)
        lines.removeLine(visible);
    QList<qint64> order;
    // nextLine() only reports a line, so the loop must remove it to move on; -1 ends the loop once
    // the collection is empty.
    for (qint64 next = lines.nextLine(); next >= 0; next = lines.nextLine()) {
        order.append(next);
        lines.removeLine(next);
    }
    EXPECT_EQ(order, (QList<qint64>{0, 1, 2, 3, 7, 8, 9}));
    EXPECT_TRUE(lines.isEmpty());
}

TEST(LineRange, counts_and_contains_inclusively)
{
    // The last line is one below the first, so the inclusive count is 1 - 2 + 1 = 0.
    EXPECT_TRUE((LineRange{2, 1}).isEmpty());
    EXPECT_EQ((LineRange{2, 1}).count(), 0);
    EXPECT_FALSE((LineRange{2, 1}).contains(2));
    EXPECT_EQ((LineRange{2, 2}).count(), 1);
    EXPECT_TRUE((LineRange{2, 2}).contains(2));
    EXPECT_FALSE((LineRange{2, 2}).contains(3));
}

TEST(LineRecord, measures_its_text_and_collects_runs_in_order)
{
    const LineRecord empty(QString(), 0, 0);
    EXPECT_EQ(empty.lengthChars, 0);
    EXPECT_EQ(empty.lengthPoints, 0);
    EXPECT_FALSE(empty.parsed);

    // The emoji takes two UTF-16 units, so the length is 1 + 2 + 1 + 7 = 11 in both units. The two
    // offsets differ so that mixing them up would show.
    LineRecord line(u"a\U0001F600 [01:02]"_s, 10, 12);
    EXPECT_EQ(line.lengthChars, 11);
    EXPECT_EQ(line.lengthPoints, 11);
    EXPECT_EQ(line.offsetChars, 10);
    EXPECT_EQ(line.offsetPoints, 12);
    // Run positions count from the start of the whole text: 12 + 4 = 16 is the opening bracket.
    // The later start is added first to show that runs keep the order of adding and are not
    // sorted.
    line.addRun(SyntaxRun(16, 7, 0xFF0000B0));
    line.addRun(SyntaxRun(13, 1, 0xFF00B000));
    ASSERT_EQ(line.runs.size(), 2);
    EXPECT_EQ(line.runs[0].startPoints, 16);
    EXPECT_TRUE(line.runs[1].enabled);
    EXPECT_FALSE(line.runs[1].tag.isValid());
}
