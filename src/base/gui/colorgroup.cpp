/*
 * Picks the light or dark colour by comparing the lightness of two palette colours.
 */
#include "base/gui/colorgroup.h"

#include <QGuiApplication>
#include <QPalette>

namespace Qix {

QColor ColorGroup::resolved() const
{
    return resolved(isDarkMode());
}

// Equal lightness counts as light, because the comparison is strict.
bool ColorGroup::isDarkMode(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness()
           < palette.color(QPalette::WindowText).lightness();
}

bool ColorGroup::isDarkMode()
{
    return isDarkMode(QGuiApplication::palette());
}

} // namespace Qix
