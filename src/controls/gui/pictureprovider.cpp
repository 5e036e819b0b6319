/*
 * Draws one pixmap at its own size or stretched into a rectangle, doing nothing for a null one,
 * and picks a suitable pixmap out of an icon.
 */
#include "controls/gui/pictureprovider.h"

#include <QIcon>
#include <QPainter>

#include <algorithm>

namespace Qix {

PictureProvider::PictureProvider(QPixmap picture)
    : mPicture(std::move(picture))
{}

PictureProvider::~PictureProvider() = default;

void PictureProvider::draw(QPainter &g, qint64 x, qint64 y) const
{
    if (mPicture.isNull())
        return;
    g.drawPixmap(QPointF(x, y), mPicture);
}

void PictureProvider::drawScaled(QPainter &g, qint64 x, qint64 y, qint64 width, qint64 height) const
{
    if (mPicture.isNull())
        return;
    // The source rectangle is in the pixmap's own pixels, so a high-resolution picture is drawn
    // from all its detail.
    g.drawPixmap(QRectF(x, y, width, height), mPicture, QRectF(mPicture.rect()));
}

qint64 PictureProvider::getHeight() const
{
    // A picture 25 pixels high at ratio 2 measures 12.5, cut to 12.
    return qint64(mPicture.deviceIndependentSize().height());
}

qint64 PictureProvider::getWidth() const
{
    return qint64(mPicture.deviceIndependentSize().width());
}

QPixmap iconPicture(const QIcon &icon, qreal devicePixelRatio)
{
    // The icon lists the pixel sizes of its pictures; the smallest is the 1x one.
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        return {};
    // Sizes compare by area, in 64 bits against overflow: 16x16 (256) wins over 32x32 (1024).
    const QSize logical = *std::min_element(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
        return qint64(a.width()) * a.height() < qint64(b.width()) * b.height();
    });
    return icon.pixmap(logical, devicePixelRatio);
}

} // namespace Qix
