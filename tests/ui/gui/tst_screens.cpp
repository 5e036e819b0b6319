// The placement rules against real QScreens: the offscreen platform made with a screens file
// (one executable per layout; QIX_SCREEN_LAYOUT names it and the test suite).
#include "support/printers.h"
#include "ui/gui/floatingwindows.h"
#include "ui/windowgeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

// Checks the screen list, the on-screen rule for windows and the column of floating windows
// against one offscreen screen layout. A static initializer puts the screens file into the
// environment before main, and the expected table picks its rows by the same layout name, so both
// sides follow QIX_SCREEN_LAYOUT. The first test compares that table with what Screens and
// WindowGeometry report. The floating-window tests take the primary screen's available area at run
// time instead, so they hold for each layout.
#define QIX_STRING(x) #x
// The extra step expands the argument first: with the layout defined as side,
// QIX_NAME(QIX_SCREEN_LAYOUT) gives "side", while QIX_STRING alone would give "QIX_SCREEN_LAYOUT".
#define QIX_NAME(x) QIX_STRING(x)

namespace {

// Before main: the platform reads its screens when the application is made.
const bool s_platform = [] {
    // Neighbouring literals are joined at compile time, so TEST_DATA_DIR has to be a string
    // literal; for side the value ends in /screens-side.json.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TEST_DATA_DIR "/screens-" QIX_NAME(
                                   QIX_SCREEN_LAYOUT) ".json");
    return true;
}();

const QString layout = QStringLiteral(QIX_NAME(QIX_SCREEN_LAYOUT));

struct Case
{
    QRect window;
    bool onScreen;
};

// The order of the screens counts: the geometries are compared as a list, and the number beside a
// point is an index into QGuiApplication::screens().
struct Layout
{
    QList<QRect> screens;
    QList<Case> windows;
    QList<std::pair<QPoint, int>> points; ///< -1: no screen
};

Layout expected()
{
    // Plain overlap is not the rule: a window starting at x 1920, one past the last column 1919,
    // still counts as on screen, while one reaching past all four edges does not.
    if (layout == u"one"_s)
        return {{QRect(0, 0, 1920, 1080)},
                {{QRect(100, 80, 800, 600), true},
                 {QRect(1920, 80, 300, 300), true},
                 {QRect(-10, -10, 2000, 1200), false}},
                {{QPoint(0, 0), 0}, {QPoint(1920, 10), -1}}};
    // The shared edge belongs to the right screen: x 1919 is on screen 0, 1920 on screen 1, and
    // 3840 lies past both.
    if (layout == u"side"_s)
        return {{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)},
                {{QRect(1500, 100, 900, 500), true}, {QRect(3900, 100, 50, 50), false}},
                {{QPoint(1920, 500), 1}, {QPoint(3840, 500), -1}, {QPoint(1919, 500), 0}}};
    // The second screen stands 500 lower, so (900, 1100) is inside the rectangle around both
    // screens but on neither; a check against that outer rectangle would wrongly accept it.
    if (layout == u"lpair"_s)
        return {{QRect(0, 0, 1000, 1000), QRect(1000, 500, 1000, 1000)},
                {{QRect(900, 1100, 50, 50), false}, {QRect(1100, 600, 50, 50), true}},
                {{QPoint(900, 1100), -1}, {QPoint(1000, 500), 1}}};
    // Taken for any other layout name. Its width of 1099 is one below the 1100 from which the
    // column test expects wide windows.
    return {{QRect(0, 0, 1099, 900)}, {{QRect(10, 10, 100, 100), true}}, {{QPoint(5, 5), 0}}};
}

TEST(QIX_SCREEN_LAYOUT, screens_and_rules_match_the_layout)
{
    const Layout want = expected();
    // Stops the test on a mismatch, because the indexes below are only meaningful, and in range,
    // for this exact list.
    ASSERT_EQ(Screens::geometries(), want.screens);
    for (const Case &c : want.windows)
        EXPECT_EQ(WindowGeometry::isWindowOnScreen(Screens::geometries(), c.window.x(),
                                                   c.window.y(), c.window.width(),
                                                   c.window.height()),
                  c.onScreen)
            << c.window.x() << "," << c.window.y();
    for (const auto &[point, index] : want.points) {
        QScreen *screen = Screens::screenContaining(point.x(), point.y());
        EXPECT_EQ(screen, index < 0 ? nullptr : QGuiApplication::screens().at(index))
            << point.x() << "," << point.y();
    }
}

TEST(QIX_SCREEN_LAYOUT, floating_windows_stand_in_a_column_at_the_main_screens_right_edge)
{
    FloatingWindows floating([] { return false; });
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Narrow screens make them 180 wide, except the tips window, which is never under 200.
    const bool narrow = area.width() < 1100;
    // In the order of the list below: 180, 180 and 200 on an area 1099 wide, 240 for all three
    // from 1100 on.
    const int widths[] = {narrow ? 180 : 240, narrow ? 180 : 240, narrow ? 200 : 240};
    QList<QWidget *> order = {floating.window(FloatingWindows::Snippets),
                              floating.window(FloatingWindows::Shortcuts),
                              floating.window(FloatingWindows::Tips)};
    for (QWidget *w : order) {
        EXPECT_FALSE(w->isVisible()) << "made hidden";
        w->show();
        // The frame is dependable only once the window is really on the screen, so the frame
        // checks wait for this.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    EXPECT_EQ(order.at(0)->frameGeometry().top(), area.top());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(order.at(i)->width(), widths[i]);
        EXPECT_EQ(order.at(i)->frameGeometry().right(), area.right()) << "the frame at the edge";
        if (i > 0) {
            // QRect::bottom() is the last row inside the rectangle: a frame with top 0 and height
            // 100 has bottom 99, and the next one starts at 100.
            EXPECT_EQ(order.at(i)->frameGeometry().top(),
                      order.at(i - 1)->frameGeometry().bottom() + 1)
                << "frames touch";
        }
    }
    EXPECT_EQ(order.at(2)->minimumSize(), QSize(200, 64));
    EXPECT_GT(order.at(0)->geometry().top(), order.at(0)->frameGeometry().top())
        << "the frame has a title part";
    order.at(1)->close();
    EXPECT_FALSE(order.at(1)->isVisible()) << "closing hides";
    // An id that belongs to no window gives null.
    EXPECT_EQ(floating.window(7), nullptr);
}

TEST(QIX_SCREEN_LAYOUT, a_frame_told_after_showing_moves_the_windows_still_at_their_places)
{
    // A window manager frames a window once it is on the screen: until then the column was
    // placed for another frame, and the title bars would stand above the screen or on each other.
    FloatingWindows floating([] { return false; });
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QList<QWidget *> order = {floating.window(FloatingWindows::Snippets),
                              floating.window(FloatingWindows::Shortcuts),
                              floating.window(FloatingWindows::Tips)};
    QWidget *moved = order.at(2);
    // Moved before the frame is told, so this window no longer stands at its computed place and
    // has to be left out of the new placing.
    moved->move(area.topLeft() + QPoint(100, 100));
    const QRect movedPlace = moved->geometry();

    // Left, top, right, bottom. With an area starting at y 0 the first window's contents have to
    // begin at 31 for its title bar to begin at 0.
    const QMargins frame(5, 31, 5, 6);
    floating.frameMarginsKnown(frame);
    // The windows are not shown here, so the outer rectangle is worked out from the contents and
    // the told margins instead of read from frameGeometry().
    const QRect first = order.at(0)->geometry().marginsAdded(frame);
    const QRect second = order.at(1)->geometry().marginsAdded(frame);
    EXPECT_EQ(first.top(), area.top()) << "the first title bar on the screen";
    EXPECT_EQ(second.top(), first.bottom() + 1) << "frames touch, no title bar covered";
    for (const QRect &outer : {first, second})
        EXPECT_EQ(outer.right(), area.right()) << "the whole frame on the screen";
    EXPECT_EQ(moved->geometry(), movedPlace) << "a window the user moved stays";

    // Told again, the same frame changes nothing.
    const QRect placed = order.at(1)->geometry();
    floating.frameMarginsKnown(frame);
    EXPECT_EQ(order.at(1)->geometry(), placed);
}

} // namespace
