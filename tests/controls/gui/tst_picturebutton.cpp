/*
 * Drives picture buttons and their canvas with simulated mouse input, then checks the events
 * raised, the state left behind and the picture chosen. Pictures are vertical strips cut into
 * tiles, so a test can tell which one was picked by comparing providers or by reading a tile
 * number from a painted image. Table rows replay press, drag and release sequences; other tests
 * cover missing pictures, repaint requests, hit edges and the timed fake click. The last group
 * checks how tiles are cut and drawn at single and double pixel ratio.
 */
#include "controls/gui/pbcanvas.h"
#include "controls/gui/picturebutton.h"
#include "controls/gui/tiledpictureprovider.h"

#include "tilestrips.h"

#include <QIcon>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qix;
using namespace TileStrips;

namespace {

using Provider = PictureButton::Provider;

// Cuts a one-column strip into shared providers. The provider counts rows from 1 and the result
// counts from 0, so tiles[2] is row 3.
std::vector<Provider> tilesOf(const QPixmap &picture, int rows)
{
    std::vector<Provider> tiles;
    for (int row = 1; row <= rows; ++row)
        tiles.push_back(std::make_shared<TiledPictureProvider>(
            picture, 1, rows, row, 1, TiledPictureProvider::Measure::Counts));
    return tiles;
}

// Records the canvas's events as letters: D down, C click, U up, E enter, X exit.
struct EventLog
{
    // The lambdas hold this, so a log must stay at the address where it was built; its QObject
    // member already rules out copying.
    explicit EventLog(PBCanvas &canvas)
    {
        QObject::connect(&canvas, &PBCanvas::pbMouseDown, &context, [this] { text += 'D'; });
        QObject::connect(&canvas, &PBCanvas::pbClick, &context, [this] { text += 'C'; });
        QObject::connect(&canvas, &PBCanvas::pbMouseUp, &context, [this] { text += 'U'; });
        QObject::connect(&canvas, &PBCanvas::pbEnter, &context, [this] { text += 'E'; });
        QObject::connect(&canvas, &PBCanvas::pbExit, &context, [this] { text += 'X'; });
    }
    std::string text;
    // Receiver of the connections. Declared after text, it is destroyed first, which cuts the
    // connections while text still exists.
    QObject context;
};

enum class Step { Press, Drag, Release, Enter, Exit, Disable, Enable, Hide, SetUp };
struct Action
{
    Step step;
    // The default point lies inside the 20 by 20 canvas. {Step::Drag, 40} replaces x alone and so
    // moves to (40, 5), outside it.
    int x = 5;
    int y = 5;
};

struct SequenceCase
{
    const char *name;
    qint64 behavior;
    std::vector<Action> actions;
    std::string events;
    qint64 finalState;
    bool hovering = false;
};

class PictureButtonSequence : public testing::TestWithParam<SequenceCase>
{
};

TEST_P(PictureButtonSequence, gives_these_events_and_state)
{
    const SequenceCase &c = GetParam();
    PBCanvas canvas;
    canvas.resize(20, 20);
    canvas.show();
    // The strip holds up, hovered, down and disabled from top to bottom. beThis takes up, up
    // disabled, up hovered, down, down disabled, down hovered, so tiles 3 and 2 each serve twice.
    const auto tiles = tilesOf(strip(20, 20, 4), 4);
    canvas.getButton().beThis(c.behavior, tiles[0], tiles[3], tiles[1], tiles[2], tiles[3],
                              tiles[2]);
    EventLog log(canvas);
    for (const Action &a : c.actions) {
        switch (a.step) {
        case Step::Press:
            press(canvas, a.x, a.y);
            break;
        case Step::Drag:
            drag(canvas, a.x, a.y);
            break;
        case Step::Release:
            release(canvas, a.x, a.y);
            break;
        case Step::Enter:
            enter(canvas);
            break;
        case Step::Exit:
            leave(canvas);
            break;
        case Step::Disable:
            canvas.setEnabled(false);
            break;
        case Step::Enable:
            canvas.setEnabled(true);
            break;
        case Step::Hide:
            canvas.hide();
            break;
        case Step::SetUp:
            canvas.setState(PictureButton::StateUp);
            break;
        }
    }
    EXPECT_EQ(log.text, c.events);
    EXPECT_EQ(canvas.getButton().state(), c.finalState);
    EXPECT_EQ(canvas.getButton().isHovering(), c.hovering);
}

constexpr qint64 Up = PictureButton::StateUp;
constexpr qint64 Down = PictureButton::StateDown;
const Action press5{Step::Press};
const Action release5{Step::Release};

// Springy clicks on release, and only if the release point is within the button: on the 20 unit
// canvas x = 20 still counts and x = 21 gives DU. A sticky click does not depend on where the
// release falls, so sticky_twice still gets its second C and goes back up. Latching stays down
// after its first click, and a second press gives D and U without C until the state is set to up
// again. A disabled canvas still reports enter and exit, a hidden one reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Canvas, PictureButtonSequence,
    testing::Values(
        SequenceCase{"springy_click", PictureButton::Springy, {press5, release5}, "DCU", Up},
        SequenceCase{"springy_held", PictureButton::Springy, {press5}, "D", Down},
        SequenceCase{"springy_dragged_out_and_back",
                     PictureButton::Springy,
                     {press5, {Step::Drag, 40}, {Step::Drag, 5}, release5},
                     "DCU",
                     Up},
        SequenceCase{"springy_released_outside",
                     PictureButton::Springy,
                     {press5, {Step::Drag, 40}, {Step::Release, 40}},
                     "DU",
                     Up},
        SequenceCase{"springy_released_outside_with_no_drag",
                     PictureButton::Springy,
                     {press5, {Step::Release, 5, 60}},
                     "DU",
                     Up},
        SequenceCase{"springy_released_on_the_right_edge",
                     PictureButton::Springy,
                     {press5, {Step::Drag, 20}, {Step::Release, 20, 20}},
                     "DCU",
                     Up},
        SequenceCase{"springy_released_past_the_right_edge",
                     PictureButton::Springy,
                     {press5, {Step::Drag, 21}, {Step::Release, 21}},
                     "DU",
                     Up},
        SequenceCase{"springy_disabled_while_held",
                     PictureButton::Springy,
                     {press5, {Step::Disable}, {Step::Enable}, release5},
                     "DU",
                     Up},
        SequenceCase{"sticky_once", PictureButton::Sticky, {press5, release5}, "DCU", Down},
        SequenceCase{"sticky_twice",
                     PictureButton::Sticky,
                     {press5, release5, press5, {Step::Release, 40}},
                     "DCUDCU",
                     Up},
        SequenceCase{"latching_fires_only_when_up",
                     PictureButton::Latching,
                     {press5, release5, press5, release5},
                     "DCUDU",
                     Down},
        SequenceCase{"latching_set_up_fires_again",
                     PictureButton::Latching,
                     {press5, release5, {Step::SetUp}, press5, release5},
                     "DCUDCU",
                     Down},
        SequenceCase{"disabled",
                     PictureButton::Springy,
                     {{Step::Disable}, {Step::Enter}, press5, release5, {Step::Exit}},
                     "EX",
                     Up},
        SequenceCase{"hidden_canvas",
                     PictureButton::Sticky,
                     {{Step::Hide}, {Step::Enter}, press5, release5},
                     "",
                     Up},
        SequenceCase{"hover", PictureButton::Springy, {{Step::Enter}}, "E", Up, true},
        SequenceCase{
            "hover_ends", PictureButton::Springy, {{Step::Enter}, {Step::Exit}}, "EX", Up}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureButton, disabled_button_ignores_the_mouse_and_shows_its_disabled_pictures)
{
    // Six tiles in the order of beThis's arguments, so tiles[1] is up disabled, tiles[4] down
    // disabled and tiles[5] down hovered.
    const auto tiles = tilesOf(strip(10, 10, 6), 6);
    PictureButton button({}, 0, 0, 10, 10);
    button.beThis(PictureButton::Springy, tiles[0], tiles[1], tiles[2], tiles[3], tiles[4],
                  tiles[5]);
    button.setEnabled(false);
    EXPECT_FALSE(button.handleMouseDown(1, 1));
    button.handleMouseDrag(1, 1);
    EXPECT_FALSE(button.handleMouseUp(1, 1));
    // Entering while disabled leaves no hover mark, so the test enters again after enabling the
    // button.
    button.handleMouseEnter();
    EXPECT_EQ(button.state(), PictureButton::StateUp);
    EXPECT_FALSE(button.isHovering());
    EXPECT_EQ(button.getCurrentPicture(), tiles[1]);
    // Setting the state works on a disabled button, unlike mouse input; the picture moves from up
    // disabled to down disabled.
    button.setState(PictureButton::StateDown);
    EXPECT_EQ(button.getCurrentPicture(), tiles[4]);
    button.setEnabled(true);
    button.handleMouseEnter();
    EXPECT_EQ(button.getCurrentPicture(), tiles[5]);
}

// One row per combination of supplied pictures. Both arrays run in the order of beThis's
// arguments, so expected[i] is the table entry that given[i] would fill directly.
struct FallbackCase
{
    const char *name;
    // Which of up, up disabled, up hovered, down, down disabled, down hovered are given.
    std::array<bool, 6> given;
    qint64 behavior; // 0: beThis with springy; else beSpringy (1) or beSticky (2)
    // For keys 100..105: the tile stored (index as passed), -1 for a null entry.
    std::array<int, 6> expected;
};

class PictureButtonFallback : public testing::TestWithParam<FallbackCase>
{
};

// Fallback works from the pictures as passed, not from the filled table. With only up given, the
// other two up entries and down take tile 0, but down disabled and down hovered stay null because
// no down picture was passed. With no up given, the up entries stay null and borrow nothing from
// down.
TEST_P(PictureButtonFallback, fills_the_table_from_the_pictures_given)
{
    const FallbackCase &c = GetParam();
    const auto tiles = tilesOf(strip(10, 10, 6), 6);
    auto given = [&](int i) { return c.given[i] ? tiles[i] : Provider(); };
    PictureButton button({}, 0, 0, 10, 10);
    // The pointer enters before the pictures are set, so the check below covers set-up under the
    // pointer: the button must come out of it not hovering.
    button.handleMouseEnter();
    if (c.behavior == 1)
        button.beSpringy(given(0), given(1), given(2), given(3));
    else if (c.behavior == 2)
        button.beSticky(given(0), given(3));
    else
        button.beThis(PictureButton::Springy, given(0), given(1), given(2), given(3), given(4),
                      given(5));
    EXPECT_FALSE(button.isHovering());
    const qint64 keys[]
        = {PictureButton::KeyUp,   PictureButton::KeyUpDisabled,   PictureButton::KeyUpHovered,
           PictureButton::KeyDown, PictureButton::KeyDownDisabled, PictureButton::KeyDownHovered};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(keys[i]);
        // An entry must exist for each of the six keys even when its picture is null, so
        // hasPicture alone does not tell that there is something to draw.
        EXPECT_TRUE(button.hasPicture(keys[i]));
        EXPECT_EQ(button.picture(keys[i]), c.expected[i] < 0 ? Provider() : tiles[c.expected[i]]);
    }
}

// Expected order: 100 up, 104 up disabled, 102 up hovered, 101 down, 105 down disabled,
// 103 down hovered; given in the order of beThis's arguments.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureButtonFallback,
    testing::Values(FallbackCase{"all_given", {1, 1, 1, 1, 1, 1}, 0, {0, 1, 2, 3, 4, 5}},
                    FallbackCase{"only_up", {1, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, -1, -1}},
                    FallbackCase{"up_and_down", {1, 0, 0, 1, 0, 0}, 0, {0, 0, 0, 3, 3, 3}},
                    FallbackCase{"no_up", {0, 0, 0, 1, 0, 1}, 0, {-1, -1, -1, 3, 3, 5}},
                    FallbackCase{
                        "springy_without_down", {1, 1, 1, 0, 0, 0}, 1, {0, 1, 2, 0, -1, -1}},
                    FallbackCase{"sticky", {1, 0, 0, 1, 0, 0}, 2, {0, 0, 0, 3, 3, 3}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureButton, repaints_on_every_set_state_but_not_on_an_unchanged_enabled_flag)
{
    int repaints = 0;
    PictureButton button([&] { ++repaints; }, 0, 0, 10, 10);
    button.setState(PictureButton::StateUp);
    // This call changes nothing and must still repaint, unlike the unchanged flags below, which
    // leave the count at 2.
    button.setState(PictureButton::StateUp);
    EXPECT_EQ(repaints, 2);
    button.setEnabled(true);
    button.setVisible(true);
    EXPECT_EQ(repaints, 2);
    button.setEnabled(false);
    EXPECT_EQ(repaints, 3);
}

TEST(PictureButton, within_counts_both_edges)
{
    // Origin (10, 20) with size 30 by 40 reaches to x = 10 + 30 = 40 and y = 20 + 40 = 60, both
    // included, so 31 by 41 whole positions count as inside.
    const PictureButton button({}, 10, 20, 30, 40);
    EXPECT_TRUE(button.within(10, 20));
    EXPECT_TRUE(button.within(40, 60));
    EXPECT_FALSE(button.within(41, 30));
    EXPECT_FALSE(button.within(9, 30));
    EXPECT_FALSE(button.within(20, 61));
}

TEST(PBCanvas, button_keeps_the_rectangle_it_was_made_with_and_draws_nothing_hidden)
{
    PBCanvas canvas;
    canvas.resize(20, 20);
    canvas.show();
    const auto tiles = tilesOf(strip(20, 20, 4), 4);
    canvas.getButton().beSpringy(tiles[0], tiles[3], tiles[1], tiles[2]);
    // The button already has its 20 by 20 rectangle here; growing the canvas must not stretch it,
    // so (30, 30) is on the canvas but off the button.
    canvas.resize(60, 60);
    EXPECT_TRUE(canvas.getButton().within(20, 20));
    EXPECT_FALSE(canvas.getButton().within(30, 30));
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::black);
    canvas.render(&image);
    EXPECT_EQ(tileAt(image, 10, 10), 0);
    EXPECT_EQ(tileAt(image, 40, 40), -1);

    canvas.hide();
    EXPECT_FALSE(canvas.getButton().isVisible());
    // Filled again because the tile from the first render would otherwise still be found at (10,
    // 10).
    image.fill(Qt::black);
    canvas.render(&image);
    EXPECT_EQ(tileAt(image, 10, 10), -1);
}

TEST(PBCanvas, fake_click_plays_on_timers_and_fires_only_what_a_click_would)
{
    struct Canvas
    {
        const char *name;
        qint64 behavior;
        qint64 state;
        bool enabled;
        bool hidden;
        std::string events; // expected
        qint64 finalState;
    };
    // A fake click raises C alone, without D or U. It keeps to the rules of a real one: a latching
    // button that is down, a disabled one and a hidden one raise nothing and end in the state they
    // began with.
    Canvas canvases[] = {
        {"springy", PictureButton::Springy, PictureButton::StateUp, true, false, "C",
         PictureButton::StateUp},
        {"latching up", PictureButton::Latching, PictureButton::StateUp, true, false, "C",
         PictureButton::StateDown},
        {"latching down", PictureButton::Latching, PictureButton::StateDown, true, false, "",
         PictureButton::StateDown},
        {"disabled", PictureButton::Springy, PictureButton::StateUp, false, false, "",
         PictureButton::StateUp},
        {"hidden", PictureButton::Sticky, PictureButton::StateUp, true, true, "",
         PictureButton::StateUp},
    };
    // The log is held by pointer because it can be built only once its canvas is set up. Declared
    // after the canvas, it is destroyed before it.
    struct Played
    {
        std::unique_ptr<PBCanvas> canvas = std::make_unique<PBCanvas>();
        std::unique_ptr<EventLog> log;
    };
    Played played[std::size(canvases)];
    const auto tiles = tilesOf(strip(20, 20, 4), 4);
    for (size_t i = 0; i < std::size(canvases); ++i) {
        const Canvas &c = canvases[i];
        Played &p = played[i];
        p.canvas->resize(20, 20);
        p.canvas->setVisible(!c.hidden);
        p.canvas->setEnabled(c.enabled);
        p.canvas->getButton().beThis(c.behavior, tiles[0], tiles[3], tiles[1], tiles[2], tiles[3],
                                     tiles[2]);
        p.canvas->setState(c.state);
        // Attached after setState and before fakeClick, so set-up is not logged but the whole fake
        // click is.
        p.log = std::make_unique<EventLog>(*p.canvas);
        p.canvas->fakeClick();
    }
    // Nothing fires before the second step, and the springy button shows itself held down.
    PBCanvas &springy = *played[0].canvas;
    EXPECT_EQ(springy.getButton().state(), PictureButton::StateDown);
    EXPECT_TRUE(springy.isFakeClicking());
    springy.fakeClick(); // ignored while the first plays
    // The extra 40 ms lets a timer that fires a little late still fall within the wait.
    runFor(PBCanvas::FakeClickStepMs + 40);
    EXPECT_EQ(springy.getButton().state(), PictureButton::StateUp);
    // The window system may report the pointer entering the new windows; only presses, clicks
    // and releases count here.
    auto pressesAndClicks = [](std::string text) {
        std::erase_if(text, [](char c) { return c == 'E' || c == 'X'; });
        return text;
    };
    // After one step the springy button is up again, yet no click has been raised; it comes with
    // the second step.
    for (size_t i = 0; i < std::size(canvases); ++i)
        EXPECT_EQ(pressesAndClicks(played[i].log->text), "") << canvases[i].name;
    runFor(PBCanvas::FakeClickStepMs + 40);
    for (size_t i = 0; i < std::size(canvases); ++i) {
        const Canvas &c = canvases[i];
        EXPECT_EQ(pressesAndClicks(played[i].log->text), c.events) << c.name;
        EXPECT_EQ(played[i].canvas->getButton().state(), c.finalState) << c.name;
        EXPECT_FALSE(played[i].canvas->isFakeClicking()) << c.name;
    }
}

TEST(PBCanvas, fake_click_outlived_by_its_timers_is_harmless)
{
    auto canvas = std::make_unique<PBCanvas>();
    canvas->resize(20, 20);
    canvas->show();
    canvas->fakeClick();
    canvas.reset();
    // Both steps would fall due in this wait, after the canvas is gone. There is no value to
    // compare: the point is that the pending timers run out without touching the destroyed canvas.
    runFor(PBCanvas::FakeClickStepMs * 2 + 40);
}

struct TileCase
{
    const char *name;
    // Size in device pixels; divided by ratio it gives the logical size that tiles are cut from.
    QSize pixels;
    qreal ratio;
    // Number of columns under Counts, width of one tile under Pixels; vertical does the same for
    // rows and height.
    qint64 horizontal;
    qint64 vertical;
    qint64 row;
    qint64 column;
    TiledPictureProvider::Measure measure;
    QRect expected; // left, top, tile width, tile height in logical units
};

class TiledPictureProviderGeometry : public testing::TestWithParam<TileCase>
{
};

TEST_P(TiledPictureProviderGeometry, cuts_whole_tiles_by_logical_size)
{
    const TileCase &c = GetParam();
    QImage image(c.pixels, QImage::Format_ARGB32);
    image.fill(Qt::white);
    image.setDevicePixelRatio(c.ratio);
    const TiledPictureProvider tile(QPixmap::fromImage(image), c.horizontal, c.vertical, c.row,
                                    c.column, c.measure);
    EXPECT_EQ(QRect(int(tile.left()), int(tile.top()), int(tile.getWidth()), int(tile.getHeight())),
              c.expected);
}

constexpr auto Counts = TiledPictureProvider::Measure::Counts;
constexpr auto Pixels = TiledPictureProvider::Measure::Pixels;

// Tiles take whole units: 61 / 3 gives rows of 20, so row 3 starts at 40 and the last unit is
// unused. At ratio 2, 288 pixels are 144 units and row 4 starts at 3 * 36 = 108, as in the single
// strip. In pixels, column 3 starts at 2 * 15 = 30. A count of zero rows gives a tile of height 0
// instead of a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Tiles, TiledPictureProviderGeometry,
    testing::Values(TileCase{"three_rows_of_61", {24, 61}, 1, 1, 3, 3, 1, Counts, {0, 40, 24, 20}},
                    TileCase{"strip_row_1", {36, 144}, 1, 1, 4, 1, 1, Counts, {0, 0, 36, 36}},
                    TileCase{"strip_row_2", {36, 144}, 1, 1, 4, 2, 1, Counts, {0, 36, 36, 36}},
                    TileCase{"strip_row_3", {36, 144}, 1, 1, 4, 3, 1, Counts, {0, 72, 36, 36}},
                    TileCase{"strip_row_4", {36, 144}, 1, 1, 4, 4, 1, Counts, {0, 108, 36, 36}},
                    TileCase{
                        "double_strip_row_4", {72, 288}, 2, 1, 4, 4, 1, Counts, {0, 108, 36, 36}},
                    TileCase{"second_column", {40, 60}, 1, 2, 3, 2, 2, Counts, {20, 20, 20, 20}},
                    TileCase{"in_pixels", {40, 60}, 1, 15, 25, 2, 3, Pixels, {30, 25, 15, 25}},
                    TileCase{"no_rows", {40, 60}, 1, 1, 0, 1, 1, Counts, {0, 0, 40, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TiledPictureProvider, draws_the_same_tile_from_a_double_picture)
{
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        // Row 3 is expected back as tile 2, since tileAt counts from 0.
        const TiledPictureProvider tile(strip(10, 10, 4, 0, ratio), 1, 4, 3, 1, Counts);
        QImage target(20, 20, QImage::Format_ARGB32);
        target.fill(Qt::black);
        QPainter painter(&target);
        tile.drawScaled(painter, 0, 0, 20, 20);
        tile.draw(painter, 0, 0);
        painter.end();
        // (1, 1) lies in the natural-size tile drawn last; the other two points lie beyond its 10
        // units and show the scaled one. (19, 19) would catch scaling that reads into a
        // neighbouring tile.
        EXPECT_EQ(tileAt(target, 1, 1), 2);
        EXPECT_EQ(tileAt(target, 15, 15), 2);
        EXPECT_EQ(tileAt(target, 19, 19), 2);
    }
}

TEST(TiledPictureProvider, null_picture_makes_an_empty_tile_that_draws_nothing)
{
    const TiledPictureProvider tile(QPixmap(), 1, 4, 2, 1, Counts);
    EXPECT_EQ(tile.getHeight(), 0);
    QImage target(10, 10, QImage::Format_ARGB32);
    target.fill(Qt::black);
    QPainter painter(&target);
    tile.drawScaled(painter, 0, 0, 10, 10);
    const PictureProvider whole;
    whole.drawScaled(painter, 0, 0, 10, 10);
    whole.draw(painter, 0, 0);
    painter.end();
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::black));
}

TEST(IconPicture, takes_the_double_picture_at_ratio_two_and_measures_it_as_the_single_one)
{
    // The first pixmap is 12 by 48 pixels; the second is 24 by 96 with ratio 2, so both describe
    // the same 12 by 48 units and row 2 starts at 12 in either.
    QIcon icon(strip(12, 12, 4, 0, 1.0));
    icon.addPixmap(strip(12, 12, 4, 0, 2.0));
    const QPixmap single = iconPicture(icon, 1.0);
    const QPixmap doubled = iconPicture(icon, 2.0);
    EXPECT_EQ(single.size(), QSize(12, 48));
    EXPECT_EQ(doubled.size(), QSize(24, 96));
    EXPECT_EQ(doubled.deviceIndependentSize(), QSizeF(12, 48));
    const TiledPictureProvider a(single, 1, 4, 2, 1, Counts);
    const TiledPictureProvider b(doubled, 1, 4, 2, 1, Counts);
    EXPECT_EQ(a.top(), b.top());
    EXPECT_EQ(a.getHeight(), b.getHeight());
    EXPECT_TRUE(iconPicture(QIcon(), 2.0).isNull());
}

} // namespace
