/*
 * Reads the error the file object holds now, so ask before another operation changes it.
 */
#include "base/util/fileerrorcode.h"

#include <QFileDevice>

namespace Qix {

ErrorCode fileErrorCode(const QFileDevice &file)
{
    return file.error() == QFileDevice::PermissionsError ? ErrorCode::AccessDenied
                                                         : ErrorCode::IoError;
}

} // namespace Qix
