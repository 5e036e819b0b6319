/*
 * Decides window positions by arithmetic on rectangles alone, without touching a window. The two
 * screen tests work over a list of screens and treat the far edges differently. placeFloating
 * stacks tool windows down the right edge of one area, carrying its progress from call to call in
 * the caller's nextTop.
 */
#include "ui/windowgeometry.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix::WindowGeometry {

static bool within(qint64 value, qint64 from, qint64 span)
{
    return value >= from && value <= from + span;
}

bool isWindowOnScreen(const QList<QRect> &screens, qint64 left, qint64 top, qint64 width,
                      qint64 height)
{
    const qint64 right = left + width;
    const qint64 bottom = top + height;
    for (const QRect &s : screens) {
        // Edges are tested, not overlap, and both directions must hold on the same screen. On a
        // screen from 0 to 1920, a right edge at 1920 still counts.
        const bool across = within(left, s.x(), s.width()) || within(right, s.x(), s.width());
        const bool down = within(top, s.y(), s.height()) || within(bottom, s.y(), s.height());
        if (across && down)
            return true;
    }
    return false;
}

std::optional<qsizetype> screenContaining(const QList<QRect> &screens, qint64 x, qint64 y)
{
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect &s = screens.at(i);
        if (x >= s.x() && x < qint64(s.x()) + s.width() && y >= s.y()
            && y < qint64(s.y()) + s.height())
            return i;
    }
    return std::nullopt;
}

QString windowPosition(const QRect &content)
{
    return u"%1,%2,%3,%4"_s.arg(content.x()).arg(content.y()).arg(content.width()).arg(
        content.height());
}

QRect placeFloating(const QRect &available, const QRect &content, const QMargins &frame,
                    qint64 &nextTop)
{
    // 0 means that no window has been placed yet, so a caller starts a new column by passing 0.
    if (nextTop == 0)
        nextTop = available.y();
    QRect placed = content;
    if (available.width() < 1100)
        placed.setWidth(180);
    // On a short screen the column reaches the bottom edge: a frame taller than the area
    // shrinks to it, and the frames below the edge move up onto the screen, over the others.
    const int frameHeight = frame.top() + frame.bottom();
    if (frameHeight + placed.height() > available.height())
        placed.setHeight(std::max(1, available.height() - frameHeight));
    const qint64 lowestTop
        = qint64(available.y()) + available.height() - frameHeight - placed.height();
    // With an area of top 25 and height 875, a frame of 22 and content 300 high, lowestTop is 578.
    // The outer tops are then 25, 347 and, instead of 669, 578.
    const qint64 outerTop = std::max<qint64>(available.y(), std::min(nextTop, lowestTop));
    placed.moveTop(int(outerTop) + frame.top());
    placed.moveLeft(available.x() + available.width() - frame.right() - placed.width());
    nextTop += frameHeight + placed.height();
    return placed;
}

} // namespace Qix::WindowGeometry
