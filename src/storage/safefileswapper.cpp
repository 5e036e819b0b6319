#include "storage/safefileswapper.h"

#include "base/logger.h"
#include "base/privatefiles.h"
#include "base/util/fileerrorcode.h"
#include "base/util/filewrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Qix {

static QByteArray nativeName(const QString &path)
{
    return QFile::encodeName(QDir::toNativeSeparators(path));
}

// lstat: a dangling link still takes the name.
static bool nameTaken(const QString &path)
{
    struct stat st;
    return ::lstat(nativeName(path).constData(), &st) == 0;
}

static QString lastSystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

static bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(nativeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

static SafeFileSwapper::DiskSteps &diskSteps()
{
    static SafeFileSwapper::DiskSteps s_steps = SafeFileSwapper::systemDiskSteps();
    return s_steps;
}

SafeFileSwapper::DiskSteps SafeFileSwapper::systemDiskSteps()
{
    DiskSteps steps;
    steps.syncFile = [](const QString &file) { return syncPath(file, O_RDONLY); };
    steps.rename = [](const QString &from, const QString &to) {
        return ::rename(nativeName(from).constData(), nativeName(to).constData()) == 0;
    };
    steps.syncFolder
        = [](const QString &folder) { return syncPath(folder, O_RDONLY | O_DIRECTORY); };
    return steps;
}

void SafeFileSwapper::setDiskSteps(DiskSteps steps)
{
    const DiskSteps system = systemDiskSteps();
    diskSteps() = DiskSteps{steps.syncFile ? steps.syncFile : system.syncFile,
                            steps.rename ? steps.rename : system.rename,
                            steps.syncFolder ? steps.syncFolder : system.syncFolder};
}

// Best effort: the old content back in a file that a failed write left half-written.
static bool writeBack(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = file.write(content) == content.size() && file.flush();
    file.close();
    return ok && file.error() == QFileDevice::NoError && diskSteps().syncFile(path);
}

SafeFileSwapper::SafeFileSwapper(const QString &targetFile)
{
    if (targetFile.isEmpty())
        return;
    QFileInfo info(targetFile);
    // Replace the file a link points to, not the link: the link is the user's own set-up.
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info = QFileInfo(info.symLinkTarget());
    m_targetFile = info.absoluteFilePath();
    // Swapping needs a new file beside the target; that also holds for a first save, so that the
    // name never shows a half-written file.
    const QFileInfo folder(info.absolutePath());
    if (folder.isDir() && folder.isWritable()) {
        m_method = Method::Swap;
        m_tempFile = getTemporaryFile(u"temp"_s);
    }
}

// ".<name>.<kind>", numbered ".<name>.<kind>-2" and on: hidden, and of no document's type, so
// that no file dialog, library or later save takes it for a document.
QRegularExpression SafeFileSwapper::intermediateNames(const QString &name)
{
    return QRegularExpression(
        u"^\\.%1\\.(temp|swap)(-\\d+)?$"_s.arg(QRegularExpression::escape(name)));
}

QString SafeFileSwapper::getTemporaryFile(const QString &suffix) const
{
    const QFileInfo info(m_targetFile);
    const QString name = info.fileName();
    const QDir folder = info.absoluteDir();
    for (qint64 counter = 1;; ++counter) {
        const QString candidate = counter < 2
                                      ? u".%1.%2"_s.arg(name, suffix)
                                      : u".%1.%2-%3"_s.arg(name, suffix, QString::number(counter));
        const QString path = folder.filePath(candidate);
        if (!nameTaken(path))
            return path;
    }
}

void SafeFileSwapper::removeStaleSiblings() const
{
    // The target now holds whole new content: what earlier replacements that died half-way
    // left beside it is of no use to anyone.
    const QFileInfo info(m_targetFile);
    const QRegularExpression sibling = intermediateNames(info.fileName());
    const QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!sibling.match(name).hasMatch())
            continue;
        const QString path = folder.filePath(name);
        struct stat st;
        if (::lstat(nativeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)
            && ::unlink(nativeName(path).constData()) != 0)
            Logger::warning(u"file"_s, u"Could not remove %1: %2"_s.arg(
                                           QDir::toNativeSeparators(path), lastSystemError()));
    }
}

Result<void> SafeFileSwapper::swap()
{
    if (m_targetFile.isEmpty())
        return makeError(ErrorCode::InvalidInput, u"No file to replace was given."_s);
    if (m_method != Method::Swap)
        return {};
    if (m_swapped)
        return makeError(ErrorCode::Failed, u"%1 was already replaced."_s.arg(m_targetFile));

    const QByteArray temp = nativeName(m_tempFile);
    const QByteArray target = nativeName(m_targetFile);
    struct stat tempStat;
    if (::lstat(temp.constData(), &tempStat) != 0 || !S_ISREG(tempStat.st_mode))
        return makeError(ErrorCode::NotFound, u"The new content of %1 was not written to %2."_s.arg(
                                                  m_targetFile, m_tempFile));
    // The rename below only protects the old content if the new one is on disk before it.
    if (!diskSteps().syncFile(m_tempFile))
        return makeError(ErrorCode::IoError,
                         u"Could not flush %1 to disk: %2"_s.arg(m_tempFile, lastSystemError()));

    QString swapFile;
    struct stat targetStat;
    if (::lstat(target.constData(), &targetStat) == 0) {
        if (S_ISDIR(targetStat.st_mode))
            return makeError(ErrorCode::InvalidInput,
                             u"%1 is a folder, not a file."_s.arg(m_targetFile));
        // The replacement keeps the old file's permissions, a private file stays private.
        if (S_ISREG(targetStat.st_mode))
            ::chmod(temp.constData(), targetStat.st_mode & 07777);
        // The old content also stands under the swap name while the new one moves in. The target
        // name itself is never vacated: rename() replaces it in one step.
        swapFile = getTemporaryFile(u"swap"_s);
        if (::link(target.constData(), nativeName(swapFile).constData()) != 0)
            swapFile.clear();
    }

    if (!diskSteps().rename(m_tempFile, m_targetFile)) {
        const QString reason = lastSystemError();
        if (!swapFile.isEmpty())
            ::unlink(nativeName(swapFile).constData());
        return makeError(ErrorCode::IoError,
                         u"Could not replace %1: %2"_s.arg(m_targetFile, reason));
    }
    m_swapped = true;
    // Makes the new name durable; some file systems cannot sync a folder, which is no failure.
    diskSteps().syncFolder(QFileInfo(m_targetFile).absolutePath());

    if (!swapFile.isEmpty()) {
        ::unlink(nativeName(swapFile).constData());
        if (nameTaken(swapFile))
            Logger::error(u"file"_s, u"intermediate file exists after file swap is complete!"_s);
    }
    removeStaleSiblings();
    return {};
}

Result<void> SafeFileSwapper::saveData(const QString &file, const QByteArray &data)
{
    SafeFileSwapper swapper(file);
    if (swapper.targetFile().isEmpty())
        return makeError(ErrorCode::InvalidInput, u"No file to write was given."_s);

    // Written in place, the file can only be mended by writing its old content back.
    std::optional<QByteArray> oldContent;
    if (swapper.method() == Method::Direct && QFileInfo(swapper.target()).isFile()) {
        QFile old(swapper.target());
        if (old.open(QIODevice::ReadOnly)) {
            oldContent = old.readAll();
            if (old.error() != QFileDevice::NoError)
                oldContent.reset();
        }
    }

    QFile out(swapper.target());
    // The temporary name was free when it was chosen; NewOnly refuses whatever took it since.
    const QIODevice::OpenMode mode = swapper.method() == Method::Swap
                                         ? QIODevice::WriteOnly | QIODevice::NewOnly
                                         : QIODevice::WriteOnly | QIODevice::Truncate;
    // A new file in an owner-only folder is for the owner alone; elsewhere the usual rights.
    // (A replaced file keeps its own rights, see swap().)
    if (!out.open(mode, PrivateFiles::newFilePermissions(swapper.target()))) {
        return makeError(fileErrorCode(out),
                         u"Could not create %1: %2"_s.arg(out.fileName(), out.errorString()));
    }
    // Through the descriptor: a full disk is then told as the system tells it.
    const Result<void> written = FileWrites::writeAll(out, data);
    out.close();
    // Written in place, the content must reach the disk here; a swap syncs it before renaming.
    const bool synced
        = !written || swapper.method() == Method::Swap || diskSteps().syncFile(swapper.target());
    const QString syncReason = synced ? QString() : lastSystemError();
    if (!written || !synced || out.error() != QFileDevice::NoError) {
        QString detail = !written ? written.error().detail
                                  : u"Could not write %1: %2"_s.arg(
                                      swapper.target(), !synced ? syncReason : out.errorString());
        // A half-written temporary file is of no use to anyone; the target is untouched.
        if (swapper.method() == Method::Swap)
            QFile::remove(swapper.target());
        else if (oldContent && !writeBack(swapper.target(), *oldContent))
            detail += u"; its earlier content could not be written back"_s;
        return makeError(ErrorCode::IoError, detail);
    }
    const Result<void> swapped = swapper.swap();
    // The caller still holds the data; a temporary file per failed attempt would only pile up.
    if (!swapped && swapper.method() == Method::Swap)
        QFile::remove(swapper.target());
    return swapped;
}

} // namespace Qix
