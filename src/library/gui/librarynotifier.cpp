#include "library/gui/librarynotifier.h"

#include "library/gui/librarydatabasewindow.h"

namespace Qix {

LibraryNotifier::LibraryNotifier(std::function<LibraryDatabaseWindow *()> libraryWindow,
                                 QObject *parent)
    : QObject(parent)
    , m_libraryWindow(std::move(libraryWindow))
{}

void LibraryNotifier::addNotification(const QString &text)
{
    // Queued even on the main thread: the logger calls with its delivery lock held, and making
    // the window logs.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            LibraryDatabaseWindow::addNotification(m_libraryWindow ? m_libraryWindow() : nullptr,
                                                   text);
        },
        Qt::QueuedConnection);
}

} // namespace Qix
