/*
 * Checks the pure geometry and timing rules of window layout: the autosave period, the size of a
 * new window, the split between left column and transcript, and the placing of controls, click
 * delimiters and grip marks. The autosave and column rules run from tables through parameterised
 * fixtures, the others as direct calls. Each helper gets plain numbers or text and returns its
 * answer, so no window is needed and the order of tests is free.
 */
#include "window/windowlayout.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qix;

namespace {

struct AutosaveCase
{
    const char *name;
    bool enabled;
    qint64 minutes;
    // Empty when autosave is off, whatever the minutes say; otherwise milliseconds.
    std::optional<int> period;
};

class AutosavePeriod : public testing::TestWithParam<AutosaveCase>
{};

} // namespace

TEST_P(AutosavePeriod, is_kept_within_a_minute_and_a_day)
{
    const AutosaveCase &c = GetParam();
    EXPECT_EQ(WindowLayout::autosavePeriodMs(c.enabled, c.minutes), c.period);
}

// Minutes are held between 1 and 1440, so 100000 gives 1440 * 60000 = 86400000. The huge row needs
// the limit applied before the multiplication, which would otherwise overflow qint64.
INSTANTIATE_TEST_SUITE_P(
    Minutes, AutosavePeriod,
    testing::Values(AutosaveCase{"off", false, 10, std::nullopt},
                    AutosaveCase{"zero", true, 0, 60000},
                    AutosaveCase{"negative", true, -3, 60000},
                    AutosaveCase{"five", true, 5, 300000},
                    AutosaveCase{"ten", true, 10, 600000},
                    AutosaveCase{"past_a_day", true, 100000, 86400000},
                    AutosaveCase{"huge", true, std::numeric_limits<qint64>::max(), 86400000}),
    [](const testing::TestParamInfo<AutosaveCase> &info) { return std::string(info.param.name); });

TEST(NewWindowSize, follows_the_preference_within_the_minimum_and_the_screen)
{
    const QSize minimum(480, 360);
    const QSize screen(1600, 1000);
    EXPECT_EQ(WindowLayout::newWindowSize({800.9, 600.9}, minimum, screen), QSize(800, 600))
        << "each side truncated";
    EXPECT_EQ(WindowLayout::newWindowSize({100, 50}, minimum, screen), QSize(480, 360));
    EXPECT_EQ(WindowLayout::newWindowSize({5000, 4000}, minimum, screen), QSize(1600, 1000));
    // Without a known screen there is no upper limit, but the minimum still holds.
    EXPECT_EQ(WindowLayout::newWindowSize({5000, 4000}, minimum, std::nullopt), QSize(5000, 4000));
    EXPECT_EQ(WindowLayout::newWindowSize({std::numeric_limits<double>::quiet_NaN(), -20}, minimum,
                                          screen),
              QSize(1024, 800))
        << "no number and a negative side take the default";
    // Each side falls back on its own: 1e300 fits no int, so the width takes the default 1024
    // while the height keeps 700.
    EXPECT_EQ(WindowLayout::newWindowSize({1e300, 700}, minimum, std::nullopt), QSize(1024, 700));
    // The screen limit has to come before the minimum: 800 drops to 400, then rises to 480.
    // std::clamp would not do here, as its lower bound may not exceed the upper.
    EXPECT_EQ(WindowLayout::newWindowSize({800, 600}, minimum, QSize(400, 300)), QSize(480, 360))
        << "the minimum wins on a tiny screen";
}

namespace {

struct ColumnCase
{
    const char *name;
    int requested, pane, text, window;
    bool grow;
    // Pixels by which the window can still widen.
    int room;
    int windowWidth, target;
};

class LeftColumn : public testing::TestWithParam<ColumnCase>
{};

} // namespace

TEST_P(LeftColumn, plans_the_window_and_the_column)
{
    const ColumnCase &c = GetParam();
    const auto plan
        = WindowLayout::planLeftColumn(c.requested, c.pane, c.text, c.window, c.grow, c.room);
    EXPECT_EQ(plan.windowWidth, c.windowWidth);
    EXPECT_EQ(plan.target, c.target);
}

// A wanted change is met first by widening the window, then from transcript width above 320. In
// grow_short the change is 700 - 243 = 457; the window gives 100 and the transcript 400 - 320 =
// 80, so the column ends at 243 + 180 = 423. A negative room taken as it stands would shrink the
// window to 760.
INSTANTIATE_TEST_SUITE_P(
    Requests, LeftColumn,
    testing::Values(
        // A request below the smallest column aims at 240.
        ColumnCase{"below_minimum", 100, 243, 542, 800, false, 0, 800, 240},
        // Without growing, the transcript keeps 320: 542 - 320 = 222 spare, so 243 + 222.
        ColumnCase{"fixed_window_squeeze", 700, 243, 542, 800, false, 0, 800, 465},
        ColumnCase{"fixed_window_fits", 400, 243, 542, 800, false, 0, 800, 400},
        // Room enough: the window widens by exactly the change.
        ColumnCase{"grow_with_room", 400, 243, 542, 800, true, 500, 957, 400},
        ColumnCase{"shrink_narrows", 240, 300, 485, 800, true, 500, 740, 240},
        // At the screen's edge with spare text: the window stays, the column still grows.
        ColumnCase{"grow_at_edge", 400, 243, 542, 800, true, 0, 800, 400},
        // Little room and little spare: the edge meets the screen, the rest is cut.
        ColumnCase{"grow_short", 700, 243, 400, 700, true, 100, 800, 700 - (457 - 100 - 80)},
        ColumnCase{"same_width", 243, 243, 542, 800, true, 100, 800, 243},
        ColumnCase{"negative_room_counts_as_none", 400, 243, 542, 800, true, -40, 800, 400}),
    [](const testing::TestParamInfo<ColumnCase> &info) { return std::string(info.param.name); });

TEST(LayoutHelpers, place_controls_in_the_older_grid)
{
    EXPECT_EQ(WindowLayout::calcRemoteColumns(239), 0);
    EXPECT_EQ(WindowLayout::calcRemoteColumns(240), 1);
    EXPECT_EQ(WindowLayout::calcRemoteColumns(1000), 1) << "never more than one";
    EXPECT_EQ(WindowLayout::remoteColumnStart(300, 1, 1), 30);
    // Columns repeat every 244 pixels, with the last gap of 4 left out when the group is centred.
    EXPECT_EQ(WindowLayout::remoteColumnStart(600, 2, 2), (600 - 488 + 4) / 2 + 244);

    EXPECT_EQ(WindowLayout::columnControlLeft(1, 10, 300), 10 + 30);
    EXPECT_EQ(WindowLayout::columnControlLeft(3, 10, 300), 10 + 30) << "one column below 484";
    EXPECT_EQ(WindowLayout::columnControlLeft(1, 0, 500), 8);
    EXPECT_EQ(WindowLayout::columnControlLeft(2, 0, 500), 8 + 244);
    // A column number past the last one that fits lands in the last: two columns fit in 500, three
    // in 800.
    EXPECT_EQ(WindowLayout::columnControlLeft(5, 0, 500), 8 + 244);
    EXPECT_EQ(WindowLayout::columnControlLeft(2, 0, 800), 36 + 244);
    EXPECT_EQ(WindowLayout::columnControlLeft(4, 0, 800), 36 + 488);

    EXPECT_EQ(WindowLayout::alignedControlLeft(10, 240, 100, 0), 10);
    // Centring halves the spare width and truncates: (240 - 101) / 2 gives 69, plus the left edge
    // 10.
    EXPECT_EQ(WindowLayout::alignedControlLeft(10, 240, 101, 1), 79);
    EXPECT_EQ(WindowLayout::alignedControlLeft(10, 240, 100, 2), 150);
    // An unknown alignment yields plain 0, without the left edge added.
    EXPECT_EQ(WindowLayout::alignedControlLeft(10, 240, 100, 7), 0);
}

// The two tests differ on purpose: empty text and a tab delimit a click but are not white space,
// which here means exactly one space, line feed or carriage return. Two spaces therefore fail as
// white space.
TEST(LayoutHelpers, tell_delimiters_and_white_space)
{
    struct Case
    {
        const char *text;
        bool delimiter;
        bool white;
    };
    const Case cases[] = {{"", true, false},   {" ", true, true},   {"\n", true, true},
                          {"\r", true, true},  {"\t", true, false}, {"[", true, false},
                          {"}", true, false},  {"()", true, false}, {"a", false, false},
                          {"ab", false, false}, {"  ", true, false}};
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(WindowLayout::isClickDelimiter(text), c.delimiter) << c.text;
        EXPECT_EQ(WindowLayout::isWhiteSpace(text), c.white) << c.text;
    }
}

TEST(LayoutHelpers, grip_marks_of_a_600_pixel_bar)
{
    const auto marks = WindowLayout::gripMarks(600);
    EXPECT_EQ(marks.top, 4);
    // Half the height less 6; the bottom mark sits 16 above the end.
    EXPECT_EQ(marks.middle, 294);
    EXPECT_EQ(marks.bottom, 584);
}
