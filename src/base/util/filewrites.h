#pragma once

#include "base/result.h"

#include <QByteArrayView>

QT_BEGIN_NAMESPACE
class QFileDevice;
QT_END_NAMESPACE

namespace Qix {

/// Writing a file so that a failure names the system's own reason ("No space left on device"),
/// which Qt's buffered writes lose ("Unknown error").
namespace FileWrites {

/// Writes all of data to the open file through its descriptor, from where it stands; nothing
/// may be written to the same file through QIODevice::write, whose buffer this bypasses. IoError
/// "Could not write <file>: <reason>" on failure (AccessDenied when the system refused).
Result<void> writeAll(QFileDevice &file, QByteArrayView data);

} // namespace FileWrites
} // namespace Qix
