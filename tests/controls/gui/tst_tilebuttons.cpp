/*
 * Checks which tile of a picture strip the three kinds of button show, and when the strip is cut.
 * The strips come in numbered colours, so shownTile can tell from the painted button which tile is
 * visible, with -1 for none. A button is sized, given its canvas backdrop and then shown, and the
 * first showing cuts the strip into pictures for the inner button. Later calls to setBackdrop or
 * setAlternativeBackdrop replace those pictures.
 */
#include "controls/gui/fourtilebutton.h"
#include "controls/gui/fourtilestickybutton.h"
#include "controls/gui/threetilebutton.h"

#include "storage/logcapture.h"
#include "tilestrips.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace Qix;
using namespace TileStrips;

namespace {

enum class Kind { Three, Four, FourSticky };

// Returns every kind through the common base class, so one test body can serve all three. The
// empty result is for a value outside the enumeration, and callers use the pointer without
// checking it.
std::unique_ptr<ThreeTileButton> make(Kind kind)
{
    switch (kind) {
    case Kind::Three:
        return std::make_unique<ThreeTileButton>();
    case Kind::Four:
        return std::make_unique<FourTileButton>();
    case Kind::FourSticky:
        return std::make_unique<FourTileStickyButton>();
    }
    return {};
}

// Only the strips with four rows have a tile for the disabled state.
int rowsOf(Kind kind)
{
    return kind == Kind::Three ? 3 : 4;
}

// A button of 24 x 24 opened (shown) with a strip of its own kind.
std::unique_ptr<ThreeTileButton> opened(Kind kind, int firstColour = 0)
{
    auto button = make(kind);
    button->resize(24, 24);
    // Has to be in place before show, because opening is the moment the strip is cut.
    button->setCanvasBackdrop(strip(24, 24, rowsOf(kind), firstColour));
    button->show();
    return button;
}

struct KeyCase
{
    const char *name;
    Kind kind;
    bool down;
    bool hovered;
    bool enabled;
    int tile; // from 0, the top
};

class TileButtonKeys : public testing::TestWithParam<KeyCase>
{
};

// The button is disabled before its state is set, so the table also relies on setState working on
// a disabled button.
TEST_P(TileButtonKeys, shows_the_tile_of_each_state)
{
    const KeyCase &c = GetParam();
    auto button = opened(c.kind);
    button->setEnabled(c.enabled);
    button->setState(c.down ? PictureButton::StateDown : PictureButton::StateUp);
    if (c.hovered)
        button->getButton().handleMouseEnter();
    EXPECT_EQ(shownTile(*button), c.tile);
}

// Down wins over hover in all three kinds. They differ when disabled: three tiles have no such
// picture and keep showing 0 or 2, the four-tile button uses tile 3 only while up, and the sticky
// one uses it in both states.
INSTANTIATE_TEST_SUITE_P(
    Strips, TileButtonKeys,
    testing::Values(KeyCase{"three_up", Kind::Three, false, false, true, 0},
                    KeyCase{"three_up_hovered", Kind::Three, false, true, true, 1},
                    KeyCase{"three_down", Kind::Three, true, false, true, 2},
                    KeyCase{"three_down_hovered", Kind::Three, true, true, true, 2},
                    KeyCase{"three_up_disabled", Kind::Three, false, false, false, 0},
                    KeyCase{"three_down_disabled", Kind::Three, true, false, false, 2},
                    KeyCase{"four_up", Kind::Four, false, false, true, 0},
                    KeyCase{"four_up_hovered", Kind::Four, false, true, true, 1},
                    KeyCase{"four_down", Kind::Four, true, false, true, 2},
                    KeyCase{"four_down_hovered", Kind::Four, true, true, true, 2},
                    KeyCase{"four_up_disabled", Kind::Four, false, false, false, 3},
                    KeyCase{"four_down_disabled", Kind::Four, true, false, false, 2},
                    KeyCase{"sticky_up", Kind::FourSticky, false, false, true, 0},
                    KeyCase{"sticky_up_hovered", Kind::FourSticky, false, true, true, 1},
                    KeyCase{"sticky_down", Kind::FourSticky, true, false, true, 2},
                    KeyCase{"sticky_down_hovered", Kind::FourSticky, true, true, true, 2},
                    KeyCase{"sticky_up_disabled", Kind::FourSticky, false, false, false, 3},
                    KeyCase{"sticky_down_disabled", Kind::FourSticky, true, false, false, 3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TileButton, opening_cuts_the_canvas_backdrop_then_raises_opening_once)
{
    FourTileButton button;
    button.resize(24, 24);
    button.setCanvasBackdrop(strip(24, 24, 4));
    int openings = 0;
    bool cutWhenOpening = false;
    QObject::connect(&button, &ThreeTileButton::Opening, &button, [&] {
        ++openings;
        // Looks at the picture inside the handler, since a check after show could not tell whether
        // the cut came before or after the signal.
        cutWhenOpening = button.getButton().getCurrentPicture() != nullptr;
    });
    button.show();
    button.hide();
    // A second showing must neither raise the signal nor cut again. The canvas backdrop is empty
    // by then, as the opening used it up.
    button.show();
    EXPECT_EQ(openings, 1);
    EXPECT_TRUE(cutWhenOpening);
    EXPECT_TRUE(button.canvasBackdrop().isNull());
    EXPECT_EQ(shownTile(button), 0);
}

TEST(TileButton, without_a_backdrop_it_draws_nothing_until_given_one)
{
    ThreeTileButton button;
    button.resize(24, 24);
    int openings = 0;
    QObject::connect(&button, &ThreeTileButton::Opening, &button, [&] { ++openings; });
    button.show();
    // The signal comes even with nothing to cut, so code that waits for it still runs and can
    // supply a backdrop later, as happens below.
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(shownTile(button), -1);
    EXPECT_TRUE(button.setBackdrop(strip(24, 24, 3)));
    EXPECT_EQ(shownTile(button), 0);
}

TEST(TileButton, switching_backdrops_keeps_state_and_enabled_flag)
{
    auto button = opened(Kind::FourSticky);
    // The last argument is the colour of the first tile: "light" shows colours 0 to 3 and "dark" 2
    // to 5, so the colour also tells which strip is in use.
    button->addAlternativeBackdrop(QStringLiteral("light"), strip(24, 24, 4, 0));
    button->addAlternativeBackdrop(QStringLiteral("dark"), strip(24, 24, 4, 2));
    // One click latches the sticky button down, giving the switch a state that it could lose.
    press(*button, 5, 5);
    release(*button, 5, 5);
    ASSERT_EQ(button->getButton().state(), PictureButton::StateDown);
    button->getButton().handleMouseEnter();

    EXPECT_TRUE(button->setAlternativeBackdrop(QStringLiteral("dark")));
    EXPECT_EQ(button->getButton().state(), PictureButton::StateDown);
    // The hover flag does not survive the switch, although the pressed state does. The pressed
    // tile is 2 + 2 = 4 in the dark strip.
    EXPECT_FALSE(button->getButton().isHovering());
    EXPECT_EQ(shownTile(*button), 4); // the dark strip's pressed tile
    button->setEnabled(false);
    EXPECT_TRUE(button->setAlternativeBackdrop(QStringLiteral("light")));
    EXPECT_FALSE(button->getButton().isEnabled());
    // The enabled flag was cleared under the dark strip and still holds after the change, so the
    // light strip shows its disabled tile 3.
    EXPECT_EQ(shownTile(*button), 3);
    EXPECT_EQ(button->getBackdropList().size(), 2);
}

TEST(TileButton, missing_pictures_are_logged_by_name_and_change_nothing)
{
    auto button = opened(Kind::Four);
    button->setObjectName(QStringLiteral("StartButton"));
    // An empty picture can be stored under a name. The error comes only when it is put to use, and
    // the log capture starts after this line.
    button->addAlternativeBackdrop(QStringLiteral("broken"), QPixmap());
    const auto before = button->getButton().getCurrentPicture();
    LogCapture log;

    EXPECT_FALSE(button->setBackdrop(QPixmap()));
    EXPECT_FALSE(button->setBackdrop(QPixmap(), 1, 2));
    EXPECT_FALSE(button->setAlternativeBackdrop(QStringLiteral("broken")));
    EXPECT_FALSE(button->setAlternativeBackdrop(QStringLiteral("nowhere")));

    EXPECT_EQ(button->getButton().getCurrentPicture(), before);
    EXPECT_EQ(shownTile(*button), 0);
    // Each of the four failed calls logs once, with the class and object name, so the faulty
    // button can be found. The unknown backdrop name is logged too.
    EXPECT_EQ(log.countContaining(QStringLiteral("ERROR [controls] Qix::FourTileButton "
                                                 "'StartButton'")),
              4);
    EXPECT_EQ(log.countContaining(QStringLiteral("\"nowhere\"")), 1);
}

TEST(TileButton, columns_of_a_wider_strip_are_cut_apart)
{
    auto button = opened(Kind::Four);
    // Two columns of four tiles: the second column's tiles take colours 4, 5, 0, 1.
    ASSERT_TRUE(button->setBackdrop(strip(24, 24, 4, 0, 1.0, 2), 2, 2));
    EXPECT_EQ(shownTile(*button), 4);
}

TEST(TileButton, sticky_button_latches_until_set_up_and_three_tile_cut_makes_it_springy)
{
    auto button = opened(Kind::FourSticky);
    int clicks = 0;
    QObject::connect(button.get(), &PBCanvas::pbClick, button.get(), [&] { ++clicks; });
    press(*button, 5, 5);
    release(*button, 5, 5);
    // The button is already latched, so this second press adds no click and the count stays at 1.
    press(*button, 5, 5);
    release(*button, 5, 5);
    EXPECT_EQ(clicks, 1);
    // Setting the state to up releases the latch, and the next press counts as a click again.
    button->setState(PictureButton::StateUp);
    press(*button, 5, 5);
    release(*button, 5, 5);
    EXPECT_EQ(clicks, 2);

    button->setState(PictureButton::StateUp);
    // A strip of three tiles also changes the behaviour, not just the pictures: the sticky button
    // turns springy and, when disabled, falls back to its up tile.
    ASSERT_TRUE(button->setBackdrop(strip(24, 24, 3), 1, 1));
    EXPECT_EQ(button->getButton().behavior(), PictureButton::Springy);
    button->setEnabled(false);
    EXPECT_EQ(shownTile(*button), 0); // three tiles: no disabled one
}

TEST(TileButton, double_strip_shows_the_same_tiles_as_a_single_one)
{
    // The button is built by hand because opened has no argument for the pixel ratio. At ratio 2
    // the tiles must still be cut at the same places as seen by the button.
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        FourTileButton button;
        button.resize(24, 24);
        button.setCanvasBackdrop(strip(24, 24, 4, 0, ratio));
        button.show();
        EXPECT_EQ(shownTile(button), 0);
        button.getButton().handleMouseEnter();
        EXPECT_EQ(shownTile(button), 1);
        // The mouse is still over the button here, so this also shows that the disabled tile wins
        // over the hovered one.
        button.setEnabled(false);
        EXPECT_EQ(shownTile(button), 3);
    }
}

} // namespace
