/*
 * Tracks windows in a single list whose order stands for their front-to-back order. Adding a
 * window installs an event filter on it, and that filter moves the window to index 0 on show and
 * activate events, so the order follows the user. Entries hold weak pointers; the listing methods
 * drop the dead ones before they read, which is why pruning is const and the list mutable.
 */
#include "app/appwindowlist.h"

#include "app/documentwindow.h"

#include <QEvent>

namespace Qix {

AppWindowList::AppWindowList(QObject *parent)
    : QObject(parent)
{}

void AppWindowList::add(QWidget *window, Kind kind)
{
    // A window tracked already keeps its first kind and its place.
    if (!window || indexOf(window) >= 0)
        return;
    m_entries.prepend(Entry{window, kind});
    window->installEventFilter(this);
}

qsizetype AppWindowList::indexOf(const QWidget *window) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).window == window)
            return i;
    }
    return -1;
}

void AppWindowList::prune() const
{
    m_entries.removeIf([](const Entry &entry) { return entry.window.isNull(); });
}

void AppWindowList::bringToFront(QWidget *window)
{
    const qsizetype index = indexOf(window);
    // Index 0 is in front already and -1 means untracked; neither moves anything. In A, B, C,
    // index 2 gives C, A, B.
    if (index > 0)
        m_entries.move(index, 0);
}

QList<QWidget *> AppWindowList::windows() const
{
    prune();
    QList<QWidget *> result;
    for (const Entry &entry : m_entries)
        result.append(entry.window.data());
    return result;
}

QList<DocumentWindow *> AppWindowList::documentWindows() const
{
    prune();
    QList<DocumentWindow *> result;
    for (const Entry &entry : m_entries) {
        if (entry.kind == Kind::Document) {
            if (auto *window = qobject_cast<DocumentWindow *>(entry.window.data()))
                result.append(window);
        }
    }
    return result;
}

QList<QWidget *> AppWindowList::visibleAppWindows() const
{
    prune();
    QList<QWidget *> result;
    for (const Entry &entry : m_entries) {
        const bool main = entry.kind == Kind::Document || entry.kind == Kind::AppWindow;
        if (main && entry.window->isVisible())
            result.append(entry.window.data());
    }
    return result;
}

bool AppWindowList::isDocumentKind(const QWidget *window) const
{
    const qsizetype index = indexOf(window);
    return index >= 0 && m_entries.at(index).kind != Kind::Tool;
}

AppWindowList::Kind AppWindowList::kindOf(const QWidget *window) const
{
    const qsizetype index = indexOf(window);
    return index < 0 ? Kind::Tool : m_entries.at(index).kind;
}

bool AppWindowList::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowActivate:
        if (auto *widget = qobject_cast<QWidget *>(watched))
            bringToFront(widget);
        break;
    default:
        break;
    }
    // Passed on rather than consumed, so the window still gets its own show and activation events.
    return QObject::eventFilter(watched, event);
}

} // namespace Qix
