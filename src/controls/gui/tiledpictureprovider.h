#pragma once

#include "controls/gui/pictureprovider.h"

namespace Qix {

/// One tile of a picture holding a grid of equal tiles. Tile sizes are cut toward zero, so the
/// last rows or columns of a picture that does not divide evenly are never shown.
class TiledPictureProvider : public PictureProvider
{
public:
    enum class Measure { Counts, Pixels };

    /// With Measure::Counts, horizontal and vertical are the numbers of columns and rows of the
    /// grid; with Measure::Pixels they are the tile's width and height (logical units). row and
    /// column count from 1. A null picture gives an empty tile that draws nothing.
    TiledPictureProvider(QPixmap picture, qint64 horizontal, qint64 vertical, qint64 row,
                         qint64 column, Measure measure);

    void draw(QPainter &g, qint64 x, qint64 y) const override;
    void drawScaled(QPainter &g, qint64 x, qint64 y, qint64 width, qint64 height) const override;
    qint64 getHeight() const override { return mTileHeight; }
    qint64 getWidth() const override { return mTileWidth; }

    qint64 left() const { return mLeft; }
    qint64 top() const { return mTop; }

private:
    /// The tile in the picture's own pixels, which is what the painter's source rectangle means.
    QRectF sourceRect() const;

    qint64 mLeft = 0;
    qint64 mTileHeight = 0;
    qint64 mTileWidth = 0;
    qint64 mTop = 0;
};

} // namespace Qix
