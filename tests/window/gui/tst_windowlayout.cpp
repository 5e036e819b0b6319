/*
 * Checks where the splitter bar, the media column and the text stand after drags, window resizes
 * and width requests. The shared arithmetic is that the column ends 5 pixels left of the bar's x,
 * the text starts 10 pixels right of it and runs to the content's edge, and the bar stays between
 * 245 and the content width less 330. Screen limits come from the fixture's screen rectangle, set
 * before the call that depends on it.
 */
#include "windowtesting.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

class SplitterBounds : public testing::TestWithParam<int>
{};

// The window with its content exactly width wide.
TranscriptWindow *openAtWidth(WindowFixture &f, int width)
{
    // The window takes its size from the preference as it opens, so this comes first; the resize
    // afterwards settles the width once it is shown.
    f.preferences.setNewWindowDimensions(QSizeF(width, 600));
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    w->resize(width, 600);
    QCoreApplication::processEvents();
    return w;
}

} // namespace

TEST_P(SplitterBounds, keep_the_media_column_and_the_text)
{
    const int width = GetParam();
    WindowFixture f;
    TranscriptWindow *w = openAtWidth(f, width);
    ASSERT_EQ(w->content()->width(), width);
    SmartSplitter *bar = w->VSplit();
    // At 800 the limit is 470, so the text starts at 480 and keeps 320. At 480 the subtraction
    // gives 150, the left limit 245 wins and the bar cannot move; the text then gets only 225.
    const int right = std::max(245, width - 330);

    // Farther than the bar can travel even at 1600, where the range is 245 to 1270, so the drag
    // ends at the limit.
    dragSplitter(bar, 3000);
    EXPECT_EQ(bar->x(), right);
    EXPECT_EQ(w->getCurrentContainer()->width(), right - 5);
    EXPECT_EQ(w->MyTranscript()->x(), right + 10);
    EXPECT_EQ(w->MyTranscript()->geometry().right(), width - 1);
    if (width - 330 >= 245) {
        EXPECT_EQ(w->MyTranscript()->width(), 320) << "the text keeps 320 pixels";
    }
    EXPECT_EQ(w->WhisperContainer()->geometry().left(), w->MyTranscript()->x());
    EXPECT_EQ(w->WhisperContainer()->width(), w->MyTranscript()->width());

    dragSplitter(bar, -3000);
    EXPECT_EQ(bar->x(), 245);
    EXPECT_EQ(w->getCurrentContainer()->width(), 240) << "the media column's minimum";
    EXPECT_EQ(w->TranscriptToolbar()->x(), 255);
}

INSTANTIATE_TEST_SUITE_P(Widths, SplitterBounds, testing::Values(480, 800, 1600),
                         [](const testing::TestParamInfo<int> &info) {
                             return "width_" + std::to_string(info.param);
                         });

TEST(WindowLayoutGui, narrowing_the_window_takes_the_bar_and_the_media_column_along)
{
    WindowFixture f;
    TranscriptWindow *w = openAtWidth(f, 1600);
    dragSplitter(w->VSplit(), 900);
    ASSERT_EQ(w->VSplit()->x(), 1148);
    // The limit falls from 1270 to 570, so the bar at 1148 has to be pulled back and the column
    // shrinks from 1143 to 565.
    w->resize(900, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->VSplit()->x(), 900 - 330);
    EXPECT_EQ(w->getCurrentContainer()->width(), 900 - 335);
    EXPECT_EQ(w->MyTranscript()->width(), 320);
}

TEST(WindowLayoutGui, a_drag_that_ends_where_it_began_changes_nothing)
{
    WindowFixture f;
    TranscriptWindow *w = openAtWidth(f, 800);
    const QRect text = w->MyTranscript()->geometry();
    const int pane = w->getCurrentContainer()->width();
    dragSplitter(w->VSplit(), 0);
    EXPECT_EQ(w->MyTranscript()->geometry(), text);
    EXPECT_EQ(w->getCurrentContainer()->width(), pane);
}

TEST(WindowLayoutGui, the_grip_has_three_groups_of_three_lines)
{
    WindowFixture f;
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    // Adding the difference between window and content height makes the content, and with it the
    // bar, exactly 600 high, which the sampled rows rely on.
    w->resize(800, 600 + (w->height() - w->content()->height()));
    QCoreApplication::processEvents();
    ASSERT_EQ(w->VSplit()->height(), 600);
    // On a high-density screen grab() returns more pixels than the logical size; scaling back
    // keeps the coordinates below valid.
    const QImage grip = w->VSplit()->grab().toImage().scaled(w->VSplit()->size());
    const QRgb mark = qRgb(0x55, 0x55, 0x55);
    // The groups sit at the top, around the middle (300 - 6 and 300 + 6) and, mirroring the top,
    // at the bottom (600 - 16 and 600 - 4). The mask leaves alpha out of the comparison.
    for (int y : {4, 10, 16, 294, 306, 584, 596}) {
        for (int x : {0, 3, 6})
            EXPECT_EQ(grip.pixel(x, y) & 0xFFFFFF, mark & 0xFFFFFF) << x << "," << y;
    }
    // Row 20 lies below the top group, and column 1 lies between two marks of one line: the lines
    // are dotted, not solid.
    EXPECT_NE(grip.pixel(0, 20) & 0xFFFFFF, mark & 0xFFFFFF);
    EXPECT_NE(grip.pixel(1, 10) & 0xFFFFFF, mark & 0xFFFFFF);
}

namespace {

// One resizeLeftColumn call and its outcome. The room to the right of the window is 1600 -
// windowLeft - windowWidth, and none if the window lies off the screen.
struct ResizeCase
{
    const char *name;
    int windowLeft;   ///< the window's left edge on the 1600-pixel screen
    int windowWidth;
    int barShift;     ///< moves the bar from its design place first
    int requested;
    bool grow;
    int expectWindowWidth;
    int expectPane;
};

class ResizeLeftColumn : public testing::TestWithParam<ResizeCase>
{};

} // namespace

TEST_P(ResizeLeftColumn, brings_the_media_column_to_the_request)
{
    const ResizeCase &c = GetParam();
    WindowFixture f;
    TranscriptWindow *w = openAtWidth(f, c.windowWidth);
    // The screen as the window sees it: its right edge a known distance from the window's.
    f.screen = QRect(w->geometry().left() - c.windowLeft, 0, 1600, 1000);
    if (c.barShift)
        dragSplitter(w->VSplit(), c.barShift);
    w->resizeLeftColumn(c.requested, c.grow);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->width(), c.expectWindowWidth);
    EXPECT_EQ(w->getCurrentContainer()->width(), c.expectPane);
    EXPECT_EQ(w->getCurrentContainer()->width(), w->VSplit()->x() - 5);
    EXPECT_EQ(w->MyTranscript()->x(), w->VSplit()->x() + 10);
    EXPECT_EQ(w->MyTranscript()->geometry().right(), w->content()->width() - 1);
}

// An unmoved bar at 248 means a column of 243, so a request for 400 needs 157 more and 800 becomes
// 957. Shifted by 100 the column is 343; a request for 100 is raised to 240 and the window shrinks
// by 103. With only 100 pixels of room the window stops at 900 and the column at 900 - 335 = 565.
INSTANTIATE_TEST_SUITE_P(
    Requests, ResizeLeftColumn,
    testing::Values(
        ResizeCase{"below_minimum_aims_at_240", 100, 800, 100, 100, true, 800 - 103, 240},
        ResizeCase{"fixed_window_keeps_320_for_the_text", 100, 800, 0, 700, false, 800, 465},
        ResizeCase{"grows_with_room", 100, 800, 0, 400, true, 957, 400},
        ResizeCase{"at_the_screen_edge", 800, 800, 0, 400, true, 800, 400},
        ResizeCase{"short_of_room_cuts_the_column", 700, 800, 0, 700, true, 900, 565},
        ResizeCase{"equal_width_reapplies", 100, 800, 0, 243, true, 800, 243},
        ResizeCase{"off_every_screen_has_no_room", 1700, 800, 0, 400, true, 800, 400}),
    [](const testing::TestParamInfo<ResizeCase> &info) { return std::string(info.param.name); });

TEST(WindowLayoutGui, expand_window_stops_at_the_screen_edge)
{
    WindowFixture f;
    TranscriptWindow *w = openAtWidth(f, 800);
    f.screen = QRect(w->geometry().left() - 600, 0, 1600, 1000); // 200 pixels of room
    w->expandWindow(50);
    EXPECT_EQ(w->width(), 850);
    w->expandWindow(500);
    EXPECT_EQ(w->width(), 1000);
    w->expandWindow(-100);
    EXPECT_EQ(w->width(), 900);
    f.screen = QRect(-5000, 0, 10, 10);
    w->expandWindow(50);
    EXPECT_EQ(w->width(), 900) << "no screen, no change";
}

TEST(WindowLayoutGui, geometry_helpers)
{
    WindowFixture f;
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    EXPECT_EQ(w->getZoomedMediaWidth(-1), w->leftColumnWidth());
    EXPECT_EQ(w->getZoomedMediaWidth(50), 320) << "half of 640";
    EXPECT_EQ(w->getMovieVisibility(nullptr), 2);
    EXPECT_EQ(w->layoutCalcRemoteColumns(300), 1);
    EXPECT_EQ(w->layoutGetRemoteColumnStart(300, 1, 1), 30);
    QWidget control(w->content());
    control.setGeometry(0, 0, 100, 20);
    control.show();
    w->layoutColumnControl(&control, 2, 10, 40, 500);
    EXPECT_EQ(control.geometry(), QRect(10 + 8 + 244, 40, 100, 20));
    EXPECT_TRUE(control.isVisible());
    control.hide();
    w->layoutControl(&control, 10, 5, 240, 120, 30, 1);
    // Centred in the 240 pixels that start at 10: 10 + (240 - 120) / 2 = 70.
    EXPECT_EQ(control.geometry(), QRect(70, 5, 120, 30));
    EXPECT_TRUE(control.isHidden()) << "keeps its visibility";
    EXPECT_TRUE(TranscriptWindow::isClickDelimiter(u"]"_s));
    EXPECT_TRUE(TranscriptWindow::isWhiteSpace(u" "_s));
    const QRect frame = w->geometry();
    EXPECT_EQ(w->windowGeometry(), QStringLiteral("%1,%2,%3,%4")
                                       .arg(frame.left())
                                       .arg(frame.top())
                                       .arg(frame.width())
                                       .arg(frame.height()));
}

TEST(WindowLayoutGui, a_bad_window_size_preference_stays_within_the_minimum_and_the_screen)
{
    WindowFixture f;
    // Set before the window opens, because the opening size is cut to this screen.
    f.screen = QRect(0, 0, 900, 700);
    f.preferences.setNewWindowDimensions(QSizeF(-40, 1e9));
    TranscriptWindow *w = f.open(f.documentWithMedia());
    EXPECT_EQ(w->size(), QSize(900, 700)) << "default width and height, cut to the screen";
    f.preferences.setNewWindowDimensions(QSizeF(10, 10));
    TranscriptWindow *tiny = f.open(f.documentWithMedia());
    // A positive size that is too small is raised to the minimum, not replaced by the default.
    EXPECT_EQ(tiny->size(), QSize(480, 360));
}
