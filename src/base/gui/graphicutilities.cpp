/*
 * Cuts tiles out of a picture that holds an evenly divided grid, converts rectangles to four edges
 * and back, and compares a cached picture with a widget in device pixels. Both drawing functions
 * take their source rectangle from one calculation and differ only in the picture class they draw.
 * The functions are stateless, so they can be called in any order.
 */
#include "base/gui/graphicutilities.h"

#include "base/qixassert.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace Qix {

QRectF Graphic_Utilities::tileSourceRect(const QSizeF &pictureSize, int rows, int columns, int row,
                                         int column)
{
    // Both counts are divisors below. The row and column are not checked, so callers keep them
    // zero-based and inside the grid.
    QIX_ASSERT(rows >= 1 && columns >= 1, return {});
    const double tileWidth = pictureSize.width() / columns;
    const double tileHeight = pictureSize.height() / rows;
    // A 90 x 40 picture with 2 rows and 3 columns has tiles of 30 x 20, so tile (1, 2) starts at x
    // 60, y 20.
    return QRectF(column * tileWidth, row * tileHeight, tileWidth, tileHeight);
}

void Graphic_Utilities::drawTile(QPainter &painter, double left, double top, double width,
                                 double height, const QPixmap &picture, int rows, int columns,
                                 int row, int column)
{
    const QRectF source = tileSourceRect(picture.size(), rows, columns, row, column);
    // Empty for a refused grid and also for a picture without pixels; either way nothing is drawn.
    if (source.isEmpty())
        return;
    painter.drawPixmap(QRectF(left, top, width, height), picture, source);
}

void Graphic_Utilities::drawTile(QPainter &painter, double left, double top, double width,
                                 double height, const QImage &picture, int rows, int columns,
                                 int row, int column)
{
    const QRectF source = tileSourceRect(picture.size(), rows, columns, row, column);
    if (source.isEmpty())
        return;
    painter.drawImage(QRectF(left, top, width, height), picture, source);
}

void Graphic_Utilities::RectToTLBR(const QRectF &rect, double &top, double &left, double &bottom,
                                   double &right)
{
    top = rect.top();
    left = rect.left();
    bottom = top + rect.height();
    right = left + rect.width();
}

QRectF Graphic_Utilities::TLBRtoRect(double top, double left, double bottom, double right)
{
    // Edges in swapped order give a negative width or height, as nothing is normalised here.
    return QRectF(left, top, right - left, bottom - top);
}

int Graphic_Utilities::scaledLength(double points, double scale)
{
    return static_cast<int>(points * scale);
}

int Graphic_Utilities::scaledWidth(const QWidget &surface)
{
    return scaledLength(surface.width(), surface.devicePixelRatioF());
}

int Graphic_Utilities::scaledHeight(const QWidget &surface)
{
    return scaledLength(surface.height(), surface.devicePixelRatioF());
}

int Graphic_Utilities::scaledWidth(const QPixmap &picture)
{
    return picture.width();
}

int Graphic_Utilities::scaledHeight(const QPixmap &picture)
{
    return picture.height();
}

bool Graphic_Utilities::validOffscreenFor(const QPixmap &picture, const QWidget &surface)
{
    // The match is exact, so an off-screen picture has to be created with the truncated lengths: a
    // widget 101 wide at ratio 1.5 needs 151 pixels, and 152 would count as stale.
    if (scaledWidth(picture) != scaledWidth(surface))
        return false;
    return scaledHeight(picture) == scaledHeight(surface);
}

} // namespace Qix
