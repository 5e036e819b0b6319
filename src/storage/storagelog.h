#pragma once

#include <QString>

namespace Qix::StorageLog {

/// Writes an ERROR line under the category ("typedict", "file") through the program's logger.
void error(const QString &category, const QString &message);

} // namespace Qix::StorageLog
