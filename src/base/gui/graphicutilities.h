#pragma once

#include <QRectF>
#include <QSizeF>

QT_BEGIN_NAMESPACE
class QImage;
class QPainter;
class QPixmap;
class QWidget;
QT_END_NAMESPACE

namespace Qix {

/// Drawing helpers: tiles out of a picture holding a grid of them, rectangles as four edges,
/// sizes in device pixels and the check whether a cached off-screen picture still fits.
class Graphic_Utilities
{
public:
    /// The part of a picture of pictureSize (pixels) that holds tile (row, column) of a grid of
    /// rows x columns; fractional edges are kept. An empty rectangle for a grid under 1 x 1.
    static QRectF tileSourceRect(const QSizeF &pictureSize, int rows, int columns, int row,
                                 int column);
    /// Draws tile (row, column) scaled into the destination rectangle.
    static void drawTile(QPainter &painter, double left, double top, double width, double height,
                         const QPixmap &picture, int rows, int columns, int row, int column);
    static void drawTile(QPainter &painter, double left, double top, double width, double height,
                         const QImage &picture, int rows, int columns, int row, int column);

    static void RectToTLBR(const QRectF &rect, double &top, double &left, double &bottom,
                           double &right);
    static QRectF TLBRtoRect(double top, double left, double bottom, double right);

    /// points x scale, cut toward zero.
    static int scaledLength(double points, double scale);
    /// Device pixels of a widget (its size times its device pixel ratio).
    static int scaledWidth(const QWidget &surface);
    static int scaledHeight(const QWidget &surface);
    /// A picture's size is in device pixels already.
    static int scaledWidth(const QPixmap &picture);
    static int scaledHeight(const QPixmap &picture);

    /// True when the picture has the surface's size in device pixels.
    static bool validOffscreenFor(const QPixmap &picture, const QWidget &surface);
};

} // namespace Qix
