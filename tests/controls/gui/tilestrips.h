#pragma once

// Pictures and mouse input for the button tests: strips whose tiles each have one colour, so
// that the colour seen in a painted button names the tile, and mouse events sent straight to a
// widget.

#include <QColor>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QEventLoop>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace TileStrips {

inline const QList<QColor> &tileColours()
{
    static const QList<QColor> colours
        = {QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(0, 0, 255),
           QColor(255, 255, 0), QColor(0, 255, 255), QColor(255, 0, 255)};
    return colours;
}

/// A strip of `rows` tiles of tileWidth x tileHeight (logical) stacked top to bottom, tile k in
/// tileColours()[k + firstColour], in `columns` equal columns, at the given device pixel ratio.
inline QPixmap strip(int tileWidth, int tileHeight, int rows, int firstColour = 0,
                     qreal ratio = 1.0, int columns = 1)
{
    QImage image(int(tileWidth * columns * ratio), int(tileHeight * rows * ratio),
                 QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            painter.fillRect(
                QRectF(column * tileWidth * ratio, row * tileHeight * ratio, tileWidth * ratio,
                       tileHeight * ratio),
                tileColours().at((row + firstColour + column * rows) % tileColours().size()));
    painter.end();
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

/// The index in tileColours() of the colour at a point, -1 for anything else.
inline int tileAt(const QImage &image, int x, int y)
{
    return int(tileColours().indexOf(image.pixelColor(x, y)));
}

/// The tile that a widget shows at its centre, -1 for none (the widget paints on black).
inline int shownTile(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    widget.render(&image);
    return tileAt(image, widget.width() / 2, widget.height() / 2);
}

inline void send(QWidget &widget, QEvent::Type type, int x, int y)
{
    const QPointF at(x, y);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

inline void press(QWidget &widget, int x, int y)
{
    send(widget, QEvent::MouseButtonPress, x, y);
}

inline void drag(QWidget &widget, int x, int y)
{
    send(widget, QEvent::MouseMove, x, y);
}

inline void release(QWidget &widget, int x, int y)
{
    send(widget, QEvent::MouseButtonRelease, x, y);
}

inline void enter(QWidget &widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), widget.mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(&widget, &event);
}

inline void leave(QWidget &widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &event);
}

/// Runs the event loop for a while (timers of the code under test fire in it).
inline void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace TileStrips
