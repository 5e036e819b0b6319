/*
 * Filters the application's events and emits a signal only when a palette change really flips the
 * appearance.
 */
#include "base/gui/darkmodewatcher.h"

#include "base/gui/colorgroup.h"

#include <QEvent>

namespace Qix {

DarkModeWatcher::DarkModeWatcher(QObject *application, QObject *parent)
    : QObject(parent)
    , m_dark(ColorGroup::isDarkMode())
{
    if (application)
        application->installEventFilter(this);
}

bool DarkModeWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationPaletteChange) {
        const bool dark = ColorGroup::isDarkMode();
        // Many palette changes keep the appearance; comparing with the stored state keeps those
        // silent.
        if (dark != m_dark) {
            m_dark = dark;
            emit darkModeChanged(dark);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Qix
