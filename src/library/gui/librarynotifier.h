#pragma once

#include "base/lognotifier.h"

#include <QObject>

#include <functional>

namespace Qix {

class LibraryDatabaseWindow;

/// The logger's NOTIFY entries for the library window. The logger may write from any thread:
/// each text is queued to this object's thread (the main one) and there shown in the run's
/// library window, which the first one makes, or kept until its page is ready.
class LibraryNotifier : public QObject, public LogNotifier
{
    Q_OBJECT

public:
    /// libraryWindow: the run's library window, made and shown on first use; none while the
    /// program has no library yet.
    explicit LibraryNotifier(std::function<LibraryDatabaseWindow *()> libraryWindow,
                             QObject *parent = nullptr);

    void addNotification(const QString &text) override;

private:
    std::function<LibraryDatabaseWindow *()> m_libraryWindow;
};

} // namespace Qix
