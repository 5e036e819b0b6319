#pragma once

#include <QDateTime>
#include <QString>

namespace Qix {

/// Receives every accepted log entry (the status window implements this). Called on the thread
/// that logged, possibly a worker: an implementation that touches widgets must queue the entry.
/// It must not block waiting for another thread that logs.
class LogWindow
{
public:
    virtual ~LogWindow();
    virtual void log(const QDateTime &time, const QString &levelName, const QString &category,
                     const QString &message)
        = 0;
};

} // namespace Qix
