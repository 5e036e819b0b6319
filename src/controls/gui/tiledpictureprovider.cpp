/*
 * Works out one tile's place in a picture once, in logical units, and draws it at its own or a
 * given size. Only the source rectangle is turned into the picture's pixels, at drawing time.
 */
#include "controls/gui/tiledpictureprovider.h"

#include <QPainter>

namespace Qix {

TiledPictureProvider::TiledPictureProvider(QPixmap picture, qint64 horizontal, qint64 vertical,
                                           qint64 row, qint64 column, Measure measure)
    : PictureProvider(std::move(picture))
{
    if (measure == Measure::Pixels) {
        mTileWidth = horizontal;
        mTileHeight = vertical;
    } else {
        // A grid without rows or columns has no tiles; never divide by zero.
        const QSizeF size = mPicture.deviceIndependentSize();
        // The fraction is dropped: 100 units in 3 rows give tiles 33 high, row 3 starts at 66 and
        // the last unit is left out.
        mTileWidth = horizontal > 0 ? qint64(size.width() / double(horizontal)) : 0;
        mTileHeight = vertical > 0 ? qint64(size.height() / double(vertical)) : 0;
    }
    mLeft = (column - 1) * mTileWidth;
    mTop = (row - 1) * mTileHeight;
}

QRectF TiledPictureProvider::sourceRect() const
{
    // With a ratio of 2, a tile at left 10 and 20 wide is read from pixel 20, 40 pixels wide.
    const qreal ratio = mPicture.devicePixelRatio();
    return QRectF(mLeft * ratio, mTop * ratio, mTileWidth * ratio, mTileHeight * ratio);
}

void TiledPictureProvider::draw(QPainter &g, qint64 x, qint64 y) const
{
    drawScaled(g, x, y, mTileWidth, mTileHeight);
}

void TiledPictureProvider::drawScaled(QPainter &g, qint64 x, qint64 y, qint64 width,
                                      qint64 height) const
{
    if (mPicture.isNull() || mTileWidth <= 0 || mTileHeight <= 0)
        return;
    g.drawPixmap(QRectF(x, y, width, height), mPicture, sourceRect());
}

} // namespace Qix
