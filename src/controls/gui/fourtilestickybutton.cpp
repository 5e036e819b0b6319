/*
 * Cuts a one-column strip into four rows and makes the inner button latch with them, passing the
 * disabled and pressed rows twice.
 */
#include "controls/gui/fourtilestickybutton.h"

namespace Qix {

FourTileStickyButton::FourTileStickyButton(QWidget *parent)
    : ThreeTileButton(parent)
{}

bool FourTileStickyButton::setBackdrop(const QPixmap &picture)
{
    if (!acceptBackdrop(picture))
        return false;
    const auto tiles = cutRows(picture, 4, 1, 1);
    getButton().beThis(PictureButton::Latching, tiles[0], tiles[3], tiles[1], tiles[2], tiles[3],
                       tiles[2]);
    return true;
}

} // namespace Qix
