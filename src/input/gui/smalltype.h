#pragma once

#include <QFont>
#include <QWidget>

namespace Qix {

/// The smaller type of the shortcut windows' lists, hints and help: 11 points, or the
/// control's own size where the system's type is smaller already (smaller type must not come
/// out larger than the rest and be cut off).
inline void useSmallType(QWidget *control)
{
    constexpr qreal points = 11;
    QFont font = control->font();
    // A size in pixels (tests) is taken as it is.
    if (font.pointSizeF() > points) {
        font.setPointSizeF(points);
        control->setFont(font);
    }
}

} // namespace Qix
