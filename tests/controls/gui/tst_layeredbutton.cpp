/*
 * Drives a LayeredButton with simulated mouse events and checks its clicks, its repaint requests
 * and the pictures it draws. The click tests set a button up, play a list of steps on it, and
 * compare the actions raised and the state left behind. The drawing tests use strips of numbered
 * tiles, so an expected value is the number of the tile seen at a point, or -1 where no tile was
 * drawn. The three-tile and four-tile layers go through the same button states, which shows that
 * they part ways only when the button is disabled.
 */
#include "controls/gui/fourtilelayer.h"
#include "controls/gui/layeredbutton.h"
#include "controls/gui/picturetile.h"
#include "controls/gui/threetilelayer.h"

#include "tilestrips.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qix;
using namespace TileStrips;

namespace {

using Behaviors = LayeredButton::Behaviors;
using MouseStates = LayeredButton::MouseStates;

// Counts repaint requests and the hooks' calls.
class CountingButton : public LayeredButton
{
public:
    int invalidations = 0;
    int configs = 0;
    int customPaints = 0;

protected:
    void invalidate() override
    {
        ++invalidations;
        // The base class still gets the call, so counting doesn't take away the button's normal
        // repainting.
        LayeredButton::invalidate();
    }
    void config() override { ++configs; }
    void customPaint(QPainter &) override { ++customPaints; }
};

enum class Step { Press, Drag, Release, Disable, Enable, Hide, Show };
// The default point (5, 5) lies inside the 20 by 20 button. Steps other than press, drag and
// release ignore it.
struct Action
{
    Step step;
    int x = 5;
    int y = 5;
};

// A button's setup, the steps played on it and the outcome. The state afterwards needn't be Idle,
// since some cases end in the middle of a press or outside the button.
struct ClickCase
{
    const char *name;
    Behaviors behavior;
    bool pressedBefore;
    std::vector<Action> actions;
    int actionsRaised;
    bool pressedAfter;
    MouseStates stateAfter;
};

class LayeredButtonClicks : public testing::TestWithParam<ClickCase>
{
};

TEST_P(LayeredButtonClicks, change_pressed_and_raise_action_as_the_behaviour_says)
{
    const ClickCase &c = GetParam();
    LayeredButton button;
    button.resize(20, 20);
    // Has to be shown before the steps run, because a hidden button ignores the mouse, as the
    // "hidden" case checks.
    button.show();
    button.setBehavior(c.behavior);
    button.setPressed(c.pressedBefore);
    // Counting starts after the pressed value has been set, so only the played steps can add to
    // it.
    int raised = 0;
    QObject::connect(&button, &LayeredButton::Action, &button, [&] { ++raised; });
    for (const Action &a : c.actions) {
        switch (a.step) {
        case Step::Press:
            press(button, a.x, a.y);
            break;
        case Step::Drag:
            drag(button, a.x, a.y);
            break;
        case Step::Release:
            release(button, a.x, a.y);
            break;
        case Step::Disable:
            button.setEnabled(false);
            break;
        case Step::Enable:
            button.setEnabled(true);
            break;
        case Step::Hide:
            button.hide();
            break;
        case Step::Show:
            button.show();
            break;
        }
    }
    EXPECT_EQ(raised, c.actionsRaised);
    EXPECT_EQ(button.pressed(), c.pressedAfter);
    EXPECT_EQ(button.mouseState(), c.stateAfter);
}

const Action press5{Step::Press};
const Action release5{Step::Release};

// After a full click Momentary ends up not pressed even if it was pressed before, Latch stays
// pressed on a second click, and Toggle flips each time. The far edge counts as inside: a release
// at (20, 20) on the 20 by 20 button completes the click, one at (21, 20) doesn't. A release
// outside raises nothing and leaves the mouse state as it was, so without a drag it remains
// DownInside. Disabling or hiding the button during a press drops that press, and enabling or
// showing it again doesn't bring it back.
INSTANTIATE_TEST_SUITE_P(
    Mouse, LayeredButtonClicks,
    testing::Values(
        ClickCase{"momentary",
                  Behaviors::Momentary,
                  true,
                  {press5, release5},
                  1,
                  false,
                  MouseStates::Idle},
        ClickCase{"latch_twice",
                  Behaviors::Latch,
                  false,
                  {press5, release5, press5, release5},
                  2,
                  true,
                  MouseStates::Idle},
        ClickCase{"toggle_once",
                  Behaviors::Toggle,
                  false,
                  {press5, release5},
                  1,
                  true,
                  MouseStates::Idle},
        ClickCase{"toggle_twice",
                  Behaviors::Toggle,
                  false,
                  {press5, release5, press5, release5},
                  2,
                  false,
                  MouseStates::Idle},
        ClickCase{"held", Behaviors::Toggle, false, {press5}, 0, false, MouseStates::DownInside},
        ClickCase{"dragged_off",
                  Behaviors::Toggle,
                  false,
                  {press5, {Step::Drag, 30}, {Step::Release, 30}},
                  0,
                  false,
                  MouseStates::DownOutside},
        ClickCase{"dragged_off_and_back",
                  Behaviors::Toggle,
                  false,
                  {press5, {Step::Drag, 30}, {Step::Drag, 20, 20}, {Step::Release, 20, 20}},
                  1,
                  true,
                  MouseStates::Idle},
        ClickCase{"released_past_the_corner",
                  Behaviors::Toggle,
                  false,
                  {press5, {Step::Release, 21, 20}},
                  0,
                  false,
                  MouseStates::DownInside},
        ClickCase{"disabled",
                  Behaviors::Toggle,
                  false,
                  {{Step::Disable}, press5, release5},
                  0,
                  false,
                  MouseStates::Idle},
        ClickCase{"hidden",
                  Behaviors::Toggle,
                  false,
                  {{Step::Hide}, press5, release5},
                  0,
                  false,
                  MouseStates::Idle},
        ClickCase{"disabled_during_the_press",
                  Behaviors::Toggle,
                  false,
                  {press5, {Step::Disable}, {Step::Enable}, release5},
                  0,
                  false,
                  MouseStates::Idle},
        ClickCase{"hidden_during_the_press",
                  Behaviors::Toggle,
                  false,
                  {press5, {Step::Hide}, {Step::Show}, release5},
                  0,
                  false,
                  MouseStates::Idle}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LayeredButton, hover_follows_enter_and_exit_only_while_enabled)
{
    LayeredButton button;
    button.resize(20, 20);
    button.show();
    enter(button);
    EXPECT_EQ(button.mouseState(), MouseStates::Hover);
    leave(button);
    EXPECT_EQ(button.mouseState(), MouseStates::Idle);
    // The button is Idle at this point, so if entering a disabled button changed the state, it
    // would show.
    button.setEnabled(false);
    enter(button);
    EXPECT_EQ(button.mouseState(), MouseStates::Idle);
}

// Both limits are inclusive: a 30 by 20 button accepts x from 0 to 30 and y from 0 to 20, one more
// than its last pixel at (29, 19).
TEST(LayeredButton, within_counts_the_far_edges)
{
    LayeredButton button;
    button.resize(30, 20);
    EXPECT_TRUE(button.within(30, 20));
    EXPECT_TRUE(button.within(0, 0));
    EXPECT_FALSE(button.within(-1, 0));
    EXPECT_FALSE(button.within(0, 21));
    EXPECT_FALSE(button.within(31, 0));
}

// Each setter is called twice with the same value. The first call changes something and adds one
// request, the second adds none, so the count goes to 1 and then to 2.
TEST(LayeredButton, only_a_change_of_pressed_or_mouse_state_repaints)
{
    CountingButton button;
    button.setPressed(true);
    button.setPressed(true);
    EXPECT_EQ(button.invalidations, 1);
    button.setMouseState(MouseStates::Hover);
    button.setMouseState(MouseStates::Hover);
    EXPECT_EQ(button.invalidations, 2);
}

TEST(LayeredButton, opening_runs_config_then_raises_config_once_and_paints_in_order)
{
    CountingButton button;
    button.resize(30, 30);
    int configEvents = 0;
    // Takes a copy of the hook's count at the moment the event arrives. A value of 1 means the
    // hook had already run, 0 would mean the event came first, and -1 that it never came.
    int configsSeen = -1;
    QObject::connect(&button, &LayeredButton::Config, &button, [&] {
        ++configEvents;
        configsSeen = button.configs;
    });
    button.show();
    // Hiding and showing again must not configure the button a second time.
    button.hide();
    button.show();
    EXPECT_EQ(configEvents, 1);
    EXPECT_EQ(configsSeen, 1);

    // Backdrop under the layers, the last layer on top, then the hook.
    button.setCanvasBackdrop(strip(30, 30, 1, 4));
    // The layer's tiles are 10 by 10 on a 30 by 30 button. The point (5, 5) therefore shows the
    // layer's tile 0, and (25, 25) whatever lies beneath, which is tile 4 once the backdrop is on.
    auto layer = std::make_shared<ThreeTileLayer>();
    layer->tiles = strip(10, 10, 3, 0);
    button.addLayer(layer);
    QImage image(30, 30, QImage::Format_ARGB32);
    image.fill(Qt::black);
    button.render(&image);
    EXPECT_EQ(tileAt(image, 25, 25), -1); // backdrop not asked for
    button.setDrawBackdrop(true);
    // Wiping the image keeps leftovers of the first rendering from being taken for the second.
    image.fill(Qt::black);
    button.render(&image);
    EXPECT_EQ(tileAt(image, 5, 5), 0);
    EXPECT_EQ(tileAt(image, 25, 25), 4);
    // A lower bound only, because the window system may have asked for further paints while the
    // button was shown.
    EXPECT_GE(button.customPaints, 2);
}

// A button state with the tile row each of the two layers must draw for it.
struct LayerCase
{
    const char *name;
    MouseStates state;
    bool pressed;
    bool enabled;
    int threeTileRow;
    int fourTileRow;
};

class TileLayerRows : public testing::TestWithParam<LayerCase>
{
};

TEST_P(TileLayerRows, draw_the_row_of_the_buttons_state)
{
    const LayerCase &c = GetParam();
    for (const bool four : {false, true}) {
        SCOPED_TRACE(four ? "four" : "three");
        LayeredButton button;
        button.resize(12, 12);
        // The base pointer serves both layers, since a FourTileLayer is a ThreeTileLayer with
        // another choice of row when the button is disabled.
        std::shared_ptr<ThreeTileLayer> layer;
        if (four)
            layer = std::make_shared<FourTileLayer>();
        else
            layer = std::make_shared<ThreeTileLayer>();
        // The strip gets as many tiles as the layer expects, each the size of the button, so a
        // single tile fills it.
        layer->tiles = strip(12, 12, four ? 4 : 3);
        button.addLayer(layer);
        button.setMouseState(c.state);
        button.setPressed(c.pressed);
        button.setEnabled(c.enabled);
        EXPECT_EQ(shownTile(button), four ? c.fourTileRow : c.threeTileRow);
    }
}

// Row 0 is the resting picture, 1 hover, 2 pressed and 3 disabled. The pressed value matters only
// while the mouse state is Idle: with Hover row 1 is drawn, with DownOutside row 0. A state
// outside the known ones draws row 0 even when pressed. The three-tile layer has no disabled
// picture and goes on following the mouse state, so "disabled_pressed" gives 2 there and 3 in the
// four-tile layer.
INSTANTIATE_TEST_SUITE_P(
    Layers, TileLayerRows,
    testing::Values(LayerCase{"idle", MouseStates::Idle, false, true, 0, 0},
                    LayerCase{"idle_pressed", MouseStates::Idle, true, true, 2, 2},
                    LayerCase{"down_outside", MouseStates::DownOutside, true, true, 0, 0},
                    LayerCase{"down_inside", MouseStates::DownInside, false, true, 2, 2},
                    LayerCase{"hover_pressed", MouseStates::Hover, true, true, 1, 1},
                    LayerCase{"unknown_state", MouseStates(7), true, true, 0, 0},
                    LayerCase{"disabled_idle", MouseStates::Idle, false, false, 0, 3},
                    LayerCase{"disabled_pressed", MouseStates::DownInside, true, false, 2, 3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TileLayer, without_a_picture_draws_nothing)
{
    LayeredButton button;
    button.resize(12, 12);
    // The layer's tiles are never set, so drawing must cope with an empty picture.
    button.addLayer(std::make_shared<FourTileLayer>());
    EXPECT_EQ(shownTile(button), -1);
}

TEST(PictureTile, cuts_whole_tiles_and_draws_them_at_their_own_size)
{
    // Rows are counted before columns: three rows, one column, then row 2 and column 0. With tiles
    // 30 high, the cut begins at y = 2 * 30 = 60.
    const PictureTile pressed(strip(30, 30, 3), 3, 1, 2, 0);
    EXPECT_EQ(pressed.width, 30);
    EXPECT_EQ(pressed.height, 30);
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    pressed.draw(painter, 5, 5);
    painter.end();
    EXPECT_EQ(tileAt(image, 5, 5), 2); // drawn from (0, 60)
    // The tile covers 5 to 34 in both directions, since 5 + 30 - 1 = 34. The next pixel, 35, must
    // still be background.
    EXPECT_EQ(tileAt(image, 34, 34), 2);
    EXPECT_EQ(tileAt(image, 35, 35), -1);

    QImage uneven(30, 31, QImage::Format_ARGB32);
    // 31 pixels split into three rows give 10 each, and the remainder is dropped.
    EXPECT_EQ(PictureTile(QPixmap::fromImage(uneven), 3, 1, 0, 0).height, 10);
    const QPixmap doubled = strip(15, 15, 3, 0, 2.0);
    // Sizes are in logical pixels: at a ratio of 2 the tile has 30 device pixels each way but
    // measures 15.
    EXPECT_EQ(PictureTile(doubled, 3, 1, 0, 0).height, 15);
    // With no rows and no columns the tile is empty, and nothing may be divided by those zeros.
    EXPECT_EQ(PictureTile(doubled, 0, 0, 0, 0).width, 0);
}

} // namespace
