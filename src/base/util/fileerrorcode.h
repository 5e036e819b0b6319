#pragma once

#include "base/result.h"

QT_BEGIN_NAMESPACE
class QFileDevice;
QT_END_NAMESPACE

namespace Qix {

/// The code for a file that could not be opened, read or written: AccessDenied when the file
/// system refused, IoError for anything else.
ErrorCode fileErrorCode(const QFileDevice &file);

} // namespace Qix
