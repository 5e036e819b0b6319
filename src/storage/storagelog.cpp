/*
 * Sends an error text to the "qix.storage" logging category as a critical message, prefixed with
 * its bracketed category.
 */
#include "storage/storagelog.h"

#include <QLoggingCategory>

namespace Qix::StorageLog {

Q_LOGGING_CATEGORY(logStorage, "qix.storage", QtWarningMsg)

void error(const QString &category, const QString &message)
{
    qCCritical(logStorage, "[%s] %s", qPrintable(category), qPrintable(message));
}

} // namespace Qix::StorageLog
