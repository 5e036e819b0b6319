/*
 * Checks the arithmetic behind several window commands: converting print margins to points,
 * testing whether they leave a printable frame, judging a requested transcript width, and finding
 * text. Margins and widths run from tables, where each row becomes its own named test; the rest
 * are plain tests. The damaged-margin test chains two helpers, feeding converted points into the
 * room check. No state is shared, so order does not matter.
 */
#include "window/windowcommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qix;
using namespace Qix::WindowCommands;

namespace {

struct MarginCase
{
    const char *name;
    double margin;
    qint64 unit;
    qint64 points;
};

class MarginPoints : public testing::TestWithParam<MarginCase>
{};

struct WidthCase
{
    const char *name;
    int current;
    QVariant requested;
    WidthChange change;
};

class WidthRequest : public testing::TestWithParam<WidthCase>
{};

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique
// within a suite, so a new row's name must keep to that.
template<typename Case>
std::string caseName(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

} // namespace

// A rectangle of zero width and height has its right edge on its left and its bottom on its top,
// so one margin reaches all four edges. For 2.5 cm, 2.5 / 2.54 * 72 is 70.87, which must become 70
// and not 71.
TEST_P(MarginPoints, are_truncated_in_the_documents_unit)
{
    const MarginCase &c = GetParam();
    const PointMargins points = marginsInPoints(QRectF(c.margin, c.margin, 0, 0), c.unit);
    EXPECT_EQ(points, (PointMargins{c.points, c.points, c.points, c.points}));
}

INSTANTIATE_TEST_SUITE_P(
    Units, MarginPoints,
    testing::Values(MarginCase{"one_inch", 1.0, Inches, 72},
                    MarginCase{"two_and_a_half_cm", 2.5, Centimetres, 70},
                    MarginCase{"twenty_five_mm", 25.0, Millimetres, 70},
                    MarginCase{"an_inch_in_cm", 2.54, Centimetres, 72},
                    MarginCase{"an_inch_in_mm", 25.4, Millimetres, 72},
                    MarginCase{"negative_half_inch", -0.5, Inches, -36},
                    MarginCase{"unit_zero_is_inches", 1.0, 0, 72},
                    MarginCase{"unit_four_is_inches", 1.0, 4, 72}),
    caseName<MarginCase>);

TEST(PrintMargins, keep_each_edge_apart)
{
    // Top 1, left 2, bottom 3, right 4 inches, as a document holds them.
    const QRectF margins(2, 1, 4 - 2, 3 - 1);
    // Points come in the order top, left, bottom, right, while QRectF takes left before top.
    EXPECT_EQ(marginsInPoints(margins, Inches), (PointMargins{72, 144, 216, 288}));
}

TEST(PrintMargins, leave_room_only_for_a_frame_of_some_width_and_height)
{
    const QSizeF letter(612, 792);
    EXPECT_TRUE(marginsLeaveRoom(letter, {72, 72, 72, 72}));
    EXPECT_FALSE(marginsLeaveRoom(letter, {72, 306, 72, 306})) << "right edge on the left edge";
    // 612 - 305 - 306 leaves one point of width, the narrowest frame accepted here.
    EXPECT_TRUE(marginsLeaveRoom(letter, {72, 305, 72, 306}));
    EXPECT_FALSE(marginsLeaveRoom(letter, {400, 72, 392, 72})) << "bottom edge on the top edge";
    EXPECT_FALSE(marginsLeaveRoom(letter, {72, 500, 72, 500}));
    EXPECT_TRUE(marginsLeaveRoom(letter, {-36, -36, -36, -36})) << "beyond the paper still prints";
}

TEST(PrintMargins, from_a_damaged_document_leave_no_room)
{
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so such margins
    // need handling before any cast. The outcome pinned here is a refusal to print.
    const double huge = std::numeric_limits<double>::max();
    const PointMargins points = marginsInPoints(QRectF(huge, huge, 0, 0), Inches);
    EXPECT_FALSE(marginsLeaveRoom(QSizeF(612, 792), points));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(marginsLeaveRoom(QSizeF(612, 792), marginsInPoints(QRectF(nan, nan, 0, 0), 1)));
}

TEST_P(WidthRequest, resizes_within_bounds_and_refuses_the_rest)
{
    const WidthCase &c = GetParam();
    EXPECT_EQ(transcriptWidthChange(c.current, c.requested), c.change);
}

using K = WidthChange::Kind;
// Accepted widths run from 33 to 4999, and a resize carries the difference from the current width:
// 33 - 500 = -467. Equality is judged before the bounds, so 20 on 20 is unchanged though 20 alone
// would be refused.
INSTANTIATE_TEST_SUITE_P(
    Widths, WidthRequest,
    testing::Values(WidthCase{"thirty_two", 500, 32, {K::Refuse, 0}},
                    WidthCase{"thirty_three", 500, 33, {K::Resize, 33 - 500}},
                    WidthCase{"four_thousand_999", 500, 4999, {K::Resize, 4999 - 500}},
                    WidthCase{"five_thousand", 500, 5000, {K::Refuse, 0}},
                    WidthCase{"equal", 500, 500, {K::Unchanged, 0}},
                    WidthCase{"equal_below_the_bounds", 20, 20, {K::Unchanged, 0}},
                    WidthCase{"fraction_truncated", 500, 600.9, {K::Resize, 100}},
                    WidthCase{"text_number", 500, QStringLiteral(" 640 "), {K::Resize, 140}},
                    WidthCase{"no_number", 500, QStringLiteral("wide"), {K::Refuse, 0}},
                    WidthCase{"empty", 500, QString(), {K::Refuse, 0}},
                    WidthCase{"none", 500, QVariant(), {K::Refuse, 0}},
                    WidthCase{"not_finite", 500, std::numeric_limits<double>::infinity(),
                              {K::Refuse, 0}},
                    WidthCase{"negative", 500, -600, {K::Refuse, 0}}),
    caseName<WidthCase>);

TEST(FindSearch, ignores_case_unless_asked_and_passes_over_case_only_differences)
{
    const QString text = QStringLiteral("xABCyabc");
    EXPECT_EQ(searchString(text, QStringLiteral("abc"), 0, false), 1);
    EXPECT_EQ(searchString(text, QStringLiteral("abc"), 0, true), 5);
    EXPECT_EQ(searchString(text, QStringLiteral("abc"), 2, false), 5);
    EXPECT_EQ(searchString(text, QStringLiteral("abc"), 6, false), -1);
    EXPECT_EQ(searchString(text, QStringLiteral("ABd"), 0, false), -1);
    EXPECT_EQ(searchString(text, QString(), 0, false), -1) << "an empty find text finds nothing";
    EXPECT_EQ(searchString(text, QStringLiteral("x"), 99, false), -1);
    // A negative start counts as 0. QString::indexOf would count -3 from the end, begin at index 5
    // and miss the x.
    EXPECT_EQ(searchString(text, QStringLiteral("x"), -3, false), 0);
}

// Searching again from the start of a selected match would find the same one, so the start moves
// past it: 4 + 3 = 7. The comparison ignores case; other selections leave the start alone.
TEST(FindSearch, steps_over_a_selected_occurrence)
{
    EXPECT_EQ(findNextStart(4, QStringLiteral("ABC"), QStringLiteral("abc")), 7);
    EXPECT_EQ(findNextStart(4, QStringLiteral("abd"), QStringLiteral("abc")), 4);
    EXPECT_EQ(findNextStart(4, QString(), QStringLiteral("abc")), 4);
}
