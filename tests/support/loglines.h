#pragma once

#include "base/logwindow.h"

#include <QStringList>

// A log destination that keeps every entry as "LEVEL [category] message". It does not attach
// itself: the test hands it to Logger::setLogWindow (storage/logcapture.h is the one that does).
class LogLines : public Qix::LogWindow
{
public:
    void log(const QDateTime &, const QString &levelName, const QString &category,
             const QString &message) override
    {
        lines << levelName + QStringLiteral(" [") + category + QStringLiteral("] ") + message;
    }
    QStringList lines;
};
