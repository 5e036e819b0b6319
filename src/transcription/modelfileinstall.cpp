/*
 * Installs a model file by renaming it or by copying it through a partial file. install() checks
 * both names and tries the rename for a move; a copy, or a move across file systems, goes on to
 * copyInto(). That function writes in chunks, checks the size and renames last, so the final name
 * does not show a half-written file.
 */
#include "transcription/modelfileinstall.h"

#include "base/logger.h"
#include "base/privatefiles.h"
#include "base/util/boundedfile.h"
#include "base/util/filewrites.h"
#include "transcription/modeldownload.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace Qix::ModelFileInstall {

// 1,048,576 bytes, the step for both progress and cancelling: a source of 2,500,000 bytes is read
// as 1,048,576, 1,048,576 and 402,848.
static constexpr qint64 ChunkBytes = 1 << 20;

static Result<void> copyInto(const QString &source, const QString &destination,
                             const std::atomic_bool &cancelled,
                             const std::function<void(qint64, qint64)> &progress)
{
    if (const Result<void> regular = BoundedFile::checkRegularFile(source); !regular)
        return makeError(regular.error().code, u"cannot read "_s + regular.error().detail);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return makeError(ErrorCode::IoError,
                         u"cannot read "_s + source + u": "_s + in.errorString());
    // NewOnly: a file of that name is a download or another import being written.
    QFile out(ModelDownload::partialFileName(destination));
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  PrivateFiles::newFilePermissions(out.fileName())))
        return makeError(ErrorCode::IoError,
                         u"cannot write "_s + out.fileName() + u": "_s + out.errorString());
    // Defined only after the open succeeded, so a partial file that belongs to someone else is not
    // removed. Returns the error it was given, so that each failure can clean up and return in one
    // statement.
    const auto abandon = [&](Error error) {
        out.close();
        out.remove();
        return error;
    };
    const qint64 total = in.size();
    qint64 done = 0;
    QByteArray buffer;
    while (!in.atEnd()) {
        // Tested once per chunk, so a cancel that comes after the last chunk no longer stops the
        // install.
        if (cancelled)
            return abandon(makeError(ErrorCode::Cancelled, u"cancelled"_s));
        buffer = in.read(ChunkBytes);
        // An empty read counts as a failure only when an error is set; without one, nothing is
        // written and the loop tests for the end again.
        if (buffer.isEmpty() && in.error() != QFileDevice::NoError)
            return abandon(makeError(ErrorCode::IoError,
                                     u"cannot read "_s + source + u": "_s + in.errorString()));
        if (const Result<void> written = FileWrites::writeAll(out, buffer); !written)
            return abandon(written.error());
        done += buffer.size();
        if (progress)
            progress(done, total);
    }
    // Writes are buffered, so a full disk may show only here; close() returns no result to test.
    if (!out.flush())
        return abandon(makeError(ErrorCode::IoError, u"cannot write "_s + out.fileName() + u": "_s
                                                         + out.errorString()));
    out.close();
    // The size is asked for again instead of using total, to notice a source that grew or shrank
    // during the copy.
    if (done != in.size())
        return abandon(makeError(ErrorCode::IoError, source + u" changed while it was copied"_s));
    // install() checked this before the copy, but a long copy leaves time for the name to be
    // taken.
    if (QFileInfo::exists(destination))
        return abandon(makeError(ErrorCode::Failed, destination + u" exists already"_s));
    if (!out.rename(destination))
        return abandon(makeError(ErrorCode::IoError, u"cannot rename "_s + out.fileName() + u": "_s
                                                         + out.errorString()));
    return {};
}

Result<void> install(const QString &source, const QString &destination, Method method,
                     const std::atomic_bool &cancelled,
                     const std::function<void(qint64, qint64)> &progress)
{
    if (!QFileInfo(source).isFile())
        return makeError(ErrorCode::NotFound, source + u" is not a file"_s);
    // exists() follows links and is false for a link whose target is gone, so isSymLink() is
    // needed to see that name as taken. The check must precede the move, since a POSIX rename
    // replaces an existing file.
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
        return makeError(ErrorCode::Failed, destination + u" exists already"_s);
    if (method == Method::Move) {
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(source).toStdString(),
                                QFile::encodeName(destination).toStdString(), error);
        if (!error) {
            // A rename counts no bytes, so 1 of 1 simply reports it complete.
            if (progress)
                progress(1, 1);
            return {};
        }
        // Only a rename across file systems falls through to the copy; any other error ends the
        // move.
        if (error != std::errc::cross_device_link)
            return makeError(ErrorCode::IoError, u"cannot move "_s + source + u": "_s
                                                     + QString::fromLocal8Bit(error.message()));
    }
    if (Result<void> copied = copyInto(source, destination, cancelled, progress); !copied)
        return copied;
    if (method == Method::Move && !QFile::remove(source)) {
        // The model is installed; only the copy left behind is the user's to delete.
        Logger::warning(u"models"_s,
                        u"Installed "_s + destination + u" but cannot delete "_s + source);
    }
    return {};
}

} // namespace Qix::ModelFileInstall
