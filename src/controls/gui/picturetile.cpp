/*
 * Cuts one cell out of a grid picture: the constructor works out the cell's size once, in logical
 * units, and draw copies that cell without scaling it.
 */
#include "controls/gui/picturetile.h"

#include <QPainter>

namespace Qix {

PictureTile::PictureTile(QPixmap tiles_, qint64 rows_, qint64 cols_, qint64 row_, qint64 col_)
    : col(col_)
    , cols(cols_)
    , height(0)
    , row(row_)
    , rows(rows_)
    , tiles(std::move(tiles_))
    , width(0)
{
    // Reads the member, since the parameter has been moved from by now.
    const QSizeF size = tiles.deviceIndependentSize();
    if (rows > 0)
        height = qint64(size.height() / double(rows));
    if (cols > 0)
        width = qint64(size.width() / double(cols));
}

void PictureTile::draw(QPainter &g, qint64 x, qint64 y) const
{
    if (tiles.isNull() || width <= 0 || height <= 0)
        return;
    // The painter's source rectangle is in the picture's own pixels.
    const qreal ratio = tiles.devicePixelRatio();
    // At ratio 2 with tiles 10 wide, column 3 starts at pixel 3 * 10 * 2 = 60.
    g.drawPixmap(QRectF(x, y, width, height), tiles,
                 QRectF(col * width * ratio, row * height * ratio, width * ratio, height * ratio));
}

} // namespace Qix
