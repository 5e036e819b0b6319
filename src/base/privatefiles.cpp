/*
 * Keeps folders and files to their owner by reading and changing POSIX mode bits. ensureFolder
 * makes or tightens a folder; newFilePermissions and followFolder then let the mode of a file's
 * folder decide the file's rights. Nothing is remembered between calls, so the mode is read from
 * disk each time.
 */
#include "base/privatefiles.h"

#include "base/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace Qix::PrivateFiles {

static constexpr mode_t OthersBits = S_IRWXG | S_IRWXO;

static bool statOf(const QString &path, struct stat &st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

static QString octal(mode_t mode)
{
    // The mask drops the file type bits: a folder's 040755 gives "0755".
    return u"0"_s + QString::number(mode & 07777, 8);
}

bool isPrivateFolder(const QString &folder)
{
    struct stat st;
    // stat follows links, so a link to a folder is judged by its target. A missing folder counts
    // as not private.
    return statOf(folder, st) && S_ISDIR(st.st_mode) && (st.st_mode & OthersBits) == 0;
}

bool restrictFile(const QString &file)
{
    struct stat st;
    const QByteArray native = QFile::encodeName(file);
    // lstat sees the link itself, so a link fails the plain-file test and its target keeps its
    // mode.
    if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if ((st.st_mode & OthersBits) == 0)
        return true;
    // Only group and other bits go: 0664 becomes 0600, 0755 becomes 0700.
    return ::chmod(native.constData(), st.st_mode & 07777 & ~OthersBits) == 0;
}

QFileDevice::Permissions newFilePermissions(const QString &file)
{
    if (isPrivateFolder(QFileInfo(file).absolutePath()))
        return FilePermissions;
    return FilePermissions | QFileDevice::ReadGroup | QFileDevice::WriteGroup
           | QFileDevice::ReadOther | QFileDevice::WriteOther;
}

void followFolder(const QString &file)
{
    if (isPrivateFolder(QFileInfo(file).absolutePath()))
        restrictFile(file);
}

bool ensureFolder(const QString &folder, const QString &category)
{
    const QFileInfo info(folder);
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        if (!QDir().mkpath(parent))
            return false;
        // Made private from the start: no moment in which others could look in.
        QDir().mkdir(info.absoluteFilePath(),
                     FilePermissions | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        // The answer comes from a fresh look at the disk, so a folder that another process made in
        // the meantime counts too.
        return QFileInfo(folder).isDir();
    }
    struct stat st;
    if (!statOf(folder, st) || !S_ISDIR(st.st_mode))
        return false;
    if ((st.st_mode & OthersBits) == 0)
        return true;
    const QByteArray native = QFile::encodeName(folder);
    // The owner's own bits are filled in as well: 0555 becomes 0700.
    if (::chmod(native.constData(), (st.st_mode & 07777 & ~OthersBits) | S_IRWXU) != 0) {
        Logger::warning(category, u"Could not make %1 private (it is %2)"_s.arg(
                                      QDir::toNativeSeparators(folder), octal(st.st_mode)));
        return true;
    }
    // st was read before the chmod, so this reports the old mode.
    Logger::warning(category, u"Made %1 private to its owner (it was %2)"_s.arg(
                                  QDir::toNativeSeparators(folder), octal(st.st_mode)));
    // Files made while the folder was open to others may be open to them too.
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        restrictFile(dir.filePath(name));
    return true;
}

} // namespace Qix::PrivateFiles
