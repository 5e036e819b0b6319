#pragma once

#include <QList>
#include <QMargins>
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

/// Where the next floating tool window goes: its content rectangle and its frame's margins
/// (title bar and borders) in, the placed content rectangle out. The frame's outer top goes to
/// nextTop and its outer right edge to the area's right edge, so the whole frame is on the
/// screen; nextTop moves down by the frame's height. A main screen narrower than 1100 makes the
/// window 180 wide. The frame stays within the area: one that would pass its bottom edge moves
/// up to it, one taller than the area is made as tall as the area.
QRect placeFloating(const QRect &available, const QRect &content, const QMargins &frame,
                    qint64 &nextTop);

} // namespace WindowGeometry
} // namespace Qix
