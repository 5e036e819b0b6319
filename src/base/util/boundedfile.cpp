/*
 * Opens a path without waiting, checks the opened descriptor, and reads its bytes up to a cap.
 * Both public functions go through openRegular, which hands back an open descriptor that they must
 * close. The checks look at the descriptor, not the path, so they hold for the very file that is
 * read even if the path is replaced meanwhile. Failures come back as errors with a text that names
 * the path.
 */
#include "base/util/boundedfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Qix::BoundedFile {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

Error systemError(const QString &path, int code)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(code));
    switch (code) {
    // ENOTDIR means that a part of the path before the last is not a folder, so nothing can exist
    // there either.
    case ENOENT:
    case ENOTDIR:
        return makeError(ErrorCode::NotFound, u"%1 does not exist."_s.arg(shown(path)));
    case EACCES:
    case EPERM:
        // One arg call fills both places, so a "%2" inside the path is not taken for a
        // placeholder.
        return makeError(ErrorCode::AccessDenied,
                         u"Could not open %1: %2"_s.arg(shown(path), reason));
    default:
        return makeError(ErrorCode::IoError, u"Could not open %1: %2"_s.arg(shown(path), reason));
    }
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

Error tooLarge(const QString &path, qint64 size, qint64 maxBytes)
{
    return makeError(
        ErrorCode::InvalidInput,
        u"%1 is too large to be read (%2 MB; no such file is larger than %3 MB)."_s.arg(
            shown(path), megabytes(size), megabytes(maxBytes)));
}

/// A descriptor of the opened regular file, or the reason; the caller closes it.
Result<int> openRegular(const QString &path, qint64 maxBytes)
{
    // Non-blocking: opening a pipe for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemError(path, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno.
        const int code = errno;
        ::close(fd);
        return systemError(path, code);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return makeError(ErrorCode::InvalidInput,
                         S_ISDIR(st.st_mode) ? u"%1 is a folder."_s.arg(shown(path))
                                             : u"%1 is not a regular file."_s.arg(shown(path)));
    }
    // A negative maxBytes turns the size check off; a file of exactly maxBytes passes.
    if (maxBytes >= 0 && st.st_size > maxBytes) {
        ::close(fd);
        return tooLarge(path, st.st_size, maxBytes);
    }
    return fd;
}

} // namespace

Result<void> checkRegularFile(const QString &path)
{
    const Result<int> fd = openRegular(path, -1);
    if (!fd)
        return fd.error();
    ::close(fd.value());
    return {};
}

Result<QByteArray> read(const QString &path, qint64 maxBytes)
{
    const Result<int> fd = openRegular(path, maxBytes);
    if (!fd)
        return fd.error();
    // Once open succeeds the QFile owns the descriptor and closes it on each return below; if open
    // fails it must be closed by hand.
    QFile file;
    if (!file.open(fd.value(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd.value());
        return makeError(ErrorCode::IoError,
                         u"Could not open %1: %2"_s.arg(shown(path), file.errorString()));
    }
    QByteArray data;
    // The size only saves reallocations; the loop decides how much is read.
    data.reserve(qsizetype(file.size()));
    // In pieces, counting: a file that grows while it is read stops at the cap too.
    char piece[64 * 1024];
    for (;;) {
        const qint64 got = file.read(piece, sizeof piece);
        if (got < 0)
            return makeError(ErrorCode::IoError,
                             u"Could not read %1: %2"_s.arg(shown(path), file.errorString()));
        if (got == 0)
            break;
        // Tested before appending, so data never grows beyond maxBytes.
        if (data.size() + got > maxBytes)
            return tooLarge(path, data.size() + got, maxBytes);
        data.append(piece, qsizetype(got));
    }
    return data;
}

} // namespace Qix::BoundedFile
