#pragma once

#include <QPixmap>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Qix {

/// One tile of a picture holding a grid of equal tiles, drawn at its own size. Tile sizes are
/// whole logical units cut toward zero (a strip 31 high in three rows gives tiles 10 high and
/// its last row of pixels is never drawn). Row and column count from 0.
class PictureTile
{
public:
    /// rows and cols below 1 give an empty tile that draws nothing.
    PictureTile(QPixmap tiles, qint64 rows, qint64 cols, qint64 row, qint64 col);

    /// Draws the tile with its top-left corner at (x, y).
    void draw(QPainter &g, qint64 x, qint64 y) const;

    qint64 col;
    qint64 cols;
    qint64 height;
    qint64 row;
    qint64 rows;
    QPixmap tiles;
    qint64 width;
};

} // namespace Qix
