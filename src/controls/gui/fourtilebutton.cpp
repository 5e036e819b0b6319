/*
 * Cuts one column of a four-row strip and hands the rows to the inner button as 0, 3, 1, 2,
 * disabled coming second.
 */
#include "controls/gui/fourtilebutton.h"

namespace Qix {

FourTileButton::FourTileButton(QWidget *parent)
    : ThreeTileButton(parent)
{}

bool FourTileButton::setBackdrop(const QPixmap &picture, qint64 column, qint64 columnCount)
{
    if (!acceptBackdrop(picture))
        return false;
    const auto tiles = cutRows(picture, 4, column, columnCount);
    getButton().beSpringy(tiles[0], tiles[3], tiles[1], tiles[2]);
    return true;
}

} // namespace Qix
