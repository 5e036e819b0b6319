/*
 * Picks a row of the strip from the button's mouse state and draws that tile.
 */
#include "controls/gui/threetilelayer.h"

#include "controls/gui/layeredbutton.h"
#include "controls/gui/picturetile.h"

namespace Qix {

qint64 ThreeTileLayer::rowFor(const LayeredButton &button) const
{
    // pressed() counts only in Idle: a latched button under the mouse shows row 1, and one being
    // dragged off shows row 0.
    switch (button.mouseState()) {
    case LayeredButton::MouseStates::Idle:
        return button.pressed() ? 2 : 0;
    case LayeredButton::MouseStates::DownInside:
        return 2;
    case LayeredButton::MouseStates::Hover:
        return 1;
    case LayeredButton::MouseStates::DownOutside:
    default:
        return 0;
    }
}

void ThreeTileLayer::paint(QPainter &g, const LayeredButton &button) const
{
    if (tiles.isNull())
        return;
    PictureTile(tiles, rowCount(), 1, rowFor(button), 0).draw(g, 0, 0);
}

} // namespace Qix
