// Placement rules over screen rectangles and the window-state file.
#include "storage/logcapture.h"
#include "support/printers.h"
#include "ui/uistatefile.h"
#include "ui/windowgeometry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

struct OnScreenCase
{
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must differ between cases.
    const char *name;
    QList<QRect> screens;
    QRect window;
    bool onScreen;
};

const QList<QRect> one = {QRect(0, 0, 1920, 1080)};
const QList<QRect> sideBySide = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
// The second screen starts 500 lower, so the rectangle around both has two corners that belong to
// no screen.
const QList<QRect> lPair = {QRect(0, 0, 1000, 1000), QRect(1000, 500, 1000, 1000)};

class OnScreen : public testing::TestWithParam<OnScreenCase>
{};

TEST_P(OnScreen, needs_one_corner_on_one_screen)
{
    const OnScreenCase &c = GetParam();
    // Position and size go in as separate numbers, so a rule that works with left plus width can
    // differ by one from QRect::right().
    EXPECT_EQ(WindowGeometry::isWindowOnScreen(c.screens, c.window.x(), c.window.y(),
                                               c.window.width(), c.window.height()),
              c.onScreen);
}

// A window at x 1920 still counts on a screen 1920 wide, so the border is included here. The
// covering window has its corners at -10 and 1990 across and -10 and 1190 down, all outside, and
// fails although it hides the screen. The window at 900, 1100 lies below the first screen and left
// of the second.
INSTANTIATE_TEST_SUITE_P(
    Screens, OnScreen,
    testing::Values(OnScreenCase{"inside", one, QRect(100, 80, 800, 600), true},
                    OnScreenCase{"left_edge_on_the_right_border", one, QRect(1920, 80, 300, 300),
                                 true},
                    OnScreenCase{"covering_with_no_corner", one, QRect(-10, -10, 2000, 1200),
                                 false},
                    OnScreenCase{"straddling_two", sideBySide, QRect(1500, 100, 900, 500), true},
                    OnScreenCase{"in_the_l_corner", lPair, QRect(900, 1100, 50, 50), false},
                    OnScreenCase{"on_the_second_of_the_l", lPair, QRect(1100, 600, 50, 50), true},
                    OnScreenCase{"no_screen", {}, QRect(0, 0, 10, 10), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScreenContaining, takes_left_and_top_edges_but_not_right_and_bottom)
{
    // Here the right edge is excluded: the first screen holds x 0 to 1919, and 1920 belongs to the
    // second. At 3840 there is no further screen, so there is no index.
    EXPECT_EQ(WindowGeometry::screenContaining(sideBySide, 1920, 500), 1);
    EXPECT_EQ(WindowGeometry::screenContaining(sideBySide, 1919, 500), 0);
    EXPECT_EQ(WindowGeometry::screenContaining(sideBySide, 3840, 500), std::nullopt);
    EXPECT_EQ(WindowGeometry::screenContaining({}, 0, 0), std::nullopt);
    EXPECT_EQ(WindowGeometry::windowPosition(QRect(-1200, 80, 1024, 800)), u"-1200,80,1024,800"_s);
}

TEST(FloatingPlacement, stacks_whole_frames_at_the_right_edge_touching)
{
    const QRect area(0, 30, 1100, 1000); // a task bar above
    // Carries the top of the next frame from call to call. It may start at 0, above the area, as
    // the first frame is still placed at the area's top of 30.
    qint64 next = 0;
    // Frames 24 above the content, 4 below and 3 at the sides.
    const QMargins frame(3, 24, 3, 4);
    const QRect first = WindowGeometry::placeFloating(area, QRect(0, 0, 240, 200), frame, next);
    const QRect second = WindowGeometry::placeFloating(area, QRect(0, 0, 240, 200), frame, next);
    // The frame makes the window 246 by 228. Its outer left is 1100 - 246 = 854, so the content
    // starts at 857, and the content's top is 30 + 24 = 54.
    EXPECT_EQ(first, QRect(857, 54, 240, 200));
    EXPECT_EQ(first.marginsAdded(frame).top(), area.top()) << "the title bar on the screen";
    EXPECT_EQ(first.marginsAdded(frame).right(), area.right()) << "the border on the screen";
    // QRect::bottom() is the last row inside the rectangle, so frames that touch differ by one.
    EXPECT_EQ(second.marginsAdded(frame).top(), first.marginsAdded(frame).bottom() + 1)
        << "outer top on the outer bottom";
    EXPECT_EQ(next, 30 + 2 * 228);
    // A separate counter starts a separate stack. At 1099 wide, one less than the limit, the width
    // drops to 180 and the left edge is 1099 - 180 = 919.
    qint64 narrow = 0;
    const QRect slim
        = WindowGeometry::placeFloating(QRect(0, 0, 1099, 800), QRect(0, 0, 240, 200), {}, narrow);
    EXPECT_EQ(slim, QRect(919, 0, 180, 200));
    qint64 wide = 0;
    EXPECT_EQ(
        WindowGeometry::placeFloating(QRect(0, 0, 1100, 800), QRect(0, 0, 240, 200), {}, wide)
            .width(),
        240)
        << "1100 wide keeps the designed width";
}

TEST(FloatingPlacement, keeps_every_frame_on_a_short_screen)
{
    // 500 high below a task bar: the third frame would end below the bottom edge.
    const QRect area(0, 30, 1280, 500);
    // Each outer frame is 228 high and the area covers rows 30 to 529. Two frames fill 30 to 257
    // and 258 to 485; a third would reach 713, so it moves up to 302 and overlaps the second.
    const QMargins frame(3, 24, 3, 4);
    qint64 next = 0;
    QList<QRect> outer;
    for (int i = 0; i < 3; ++i)
        outer << WindowGeometry::placeFloating(area, QRect(0, 0, 240, 200), frame, next)
                     .marginsAdded(frame);
    EXPECT_EQ(outer.at(0).top(), area.top());
    EXPECT_EQ(outer.at(1).top(), outer.at(0).bottom() + 1) << "touching while they fit";
    EXPECT_EQ(outer.at(2).bottom(), area.bottom()) << "moved up onto the screen";
    EXPECT_EQ(outer.at(2).height(), 228) << "its size kept";
    for (const QRect &r : outer)
        EXPECT_TRUE(area.contains(r))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();

    // A window taller than the whole area becomes as tall as the area.
    qint64 top = 0;
    const QRect tall
        = WindowGeometry::placeFloating(QRect(0, 0, 1280, 300), QRect(0, 0, 240, 400), frame, top)
              .marginsAdded(frame);
    // The outer height would be 400 + 28 = 428, so it is cut to 300 including the frame, which
    // leaves 272 for the content.
    EXPECT_EQ(tall, QRect(1280 - 246, 0, 246, 300));
}

class UIState : public testing::Test
{
protected:
    QString file() const { return dir.filePath(u"uistate.json"_s); }
    // The file is closed on return, so a read that follows sees all the bytes.
    void write(const QByteArray &bytes)
    {
        QFile f(file());
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(UIState, entries_round_trip_back_most_first)
{
    UIStateEntry doc{u"transcript"_s, u"/docs/a.qixntr"_s, true, -1200, 80, 1024, 800};
    // The path is set on purpose for a type that doesn't keep one, to show that writing and
    // reading drop it.
    UIStateEntry tips{u"tips"_s, u"ignored"_s, false, 10, 20, 240, 160};
    ASSERT_TRUE(UIStateFile::write(file(), {doc, tips}));
    const QList<UIStateEntry> read = UIStateFile::read(file());
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(0).path, u"/docs/a.qixntr"_s);
    // Negative positions have to survive, since a screen left of the main one has negative
    // coordinates.
    EXPECT_EQ(read.at(0).left, -1200);
    EXPECT_EQ(read.at(0).visible, true);
    EXPECT_EQ(read.at(1).type, u"tips"_s);
    EXPECT_TRUE(read.at(1).path.isEmpty()) << "only documents carry a path";
    EXPECT_EQ(read.at(1).visible, false);
}

TEST_F(UIState, wrong_kinds_and_impossible_sizes_read_as_missing)
{
    // Each value fails in its own way: a string for a boolean or a number, a number beyond the
    // range of int, and a size of zero or below.
    write(R"({"windows":[{"type":"library","visible":"yes","left":1.5e12,"top":"7",
              "width":0,"height":5000000000},{"type":"tips","width":-3,"height":200}]})");
    const QList<UIStateEntry> read = UIStateFile::read(file());
    ASSERT_EQ(read.size(), 2);
    EXPECT_FALSE(read.at(0).visible);
    EXPECT_FALSE(read.at(0).left);
    EXPECT_FALSE(read.at(0).top);
    EXPECT_FALSE(read.at(0).width);
    EXPECT_FALSE(read.at(0).height);
    EXPECT_FALSE(read.at(1).width);
    // A bad width takes neither the height beside it nor the entry with it.
    EXPECT_EQ(read.at(1).height, 200);
    EXPECT_TRUE(QFile::exists(file())) << "a readable file stays";
}

TEST_F(UIState, one_damaged_entry_loses_that_window_alone_and_is_logged)
{
    write(R"({"windows":[{"type":"tips","visible":true,"width":240,"height":160}, 12,
              "shortcuts", {"type":"transcript","path":"/docs/b.qixntr","visible":true}]})");
    // Must exist before the read, whose warning it collects.
    LogCapture log;
    const QList<UIStateEntry> read = UIStateFile::read(file());
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(0).type, u"tips"_s);
    // The fourth array element is now at index 1, as skipped elements leave no gap and the order
    // of the others stays.
    EXPECT_EQ(read.at(1).path, u"/docs/b.qixntr"_s);
    // Both skipped elements are counted in one warning.
    EXPECT_EQ(log.lines(),
              QList<QString>{u"WARN [ui] Skipped 2 window entries that are no objects"_s});
    EXPECT_TRUE(QFile::exists(file()));
}

TEST_F(UIState, a_damaged_file_reads_as_no_entries_and_is_moved_aside)
{
    write("{\"windows\": [ not json");
    EXPECT_TRUE(UIStateFile::read(file()).isEmpty());
    // The read itself moves the file away, and the copy must hold the same bytes so that nothing
    // is lost.
    EXPECT_FALSE(QFile::exists(file()));
    QFile aside(file() + u".damaged"_s);
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{\"windows\": [ not json"));
    // The first read has left no file at this path, so this one covers the case of a missing file.
    EXPECT_TRUE(UIStateFile::read(file()).isEmpty()) << "no file is no error";
}

} // namespace
