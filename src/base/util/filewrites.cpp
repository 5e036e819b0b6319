/*
 * Hands bytes straight to the file's descriptor and loops until none are left, so that errno still
 * holds the cause when an error is built.
 */
#include "base/util/filewrites.h"

#include <QDir>
#include <QFileDevice>

#include <cerrno>
#include <cstring>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Qix::FileWrites {

Result<void> writeAll(QFileDevice &file, QByteArrayView data)
{
    const QString name = QDir::toNativeSeparators(file.fileName());
    const int fd = file.handle();
    if (fd < 0)
        return makeError(ErrorCode::IoError, u"Could not write %1: it is not open"_s.arg(name));
    const char *at = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        // A signal stopped the call before any byte was taken, so the same range is tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A zero return sets no errno, so it is reported as a full disk instead of looping
            // forever.
            const int code = written < 0 ? errno : ENOSPC;
            return makeError(
                code == EACCES || code == EPERM ? ErrorCode::AccessDenied : ErrorCode::IoError,
                u"Could not write %1: %2"_s.arg(name, QString::fromLocal8Bit(std::strerror(code))));
        }
        // A write may be partial: if 4 of 10 bytes are taken, the next round starts 4 further on
        // with 6 left.
        at += written;
        left -= written;
    }
    return {};
}

} // namespace Qix::FileWrites
