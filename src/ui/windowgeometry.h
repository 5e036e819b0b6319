#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace Qix {

/// Window placement rules over screen rectangles (full bounds, in screen coordinates; they may
/// be negative). The GUI hands in QGuiApplication::screens(); tests hand in their own.
namespace WindowGeometry {

/// Whether a saved content rectangle may be applied: true when, on one screen, its left or right
/// edge and its top or bottom edge lie within that screen's span, ends included. No screen: false.
bool isWindowOnScreen(const QList<QRect> &screens, qint64 left, qint64 top, qint64 width,
                      qint64 height);
/// The index of the first screen that holds the point (its right and bottom edges excluded).
std::optional<qsizetype> screenContaining(const QList<QRect> &screens, qint64 x, qint64 y);
/// "left,top,width,height" of a content rectangle.
QString windowPosition(const QRect &content);

/// Where the next floating tool window goes: its content rectangle, frame-top offset and frame
/// height in, the placed content rectangle out; nextTop (the outer top of the next window) moves
/// down by the frame's height. A main screen narrower than 1100 makes the window 180 wide.
QRect placeFloating(const QRect &available, const QRect &content, int frameTopOffset,
                    int frameHeight, qint64 &nextTop);

} // namespace WindowGeometry
} // namespace Qix
