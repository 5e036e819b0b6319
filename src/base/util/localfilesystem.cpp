/*
 * Answers the FileSystem questions from the real disk through Qt. Path questions such as
 * parentPath and childPath first clean the text, so a trailing slash or doubled separator does not
 * change the answer, and they return an empty string when there is no answer. Writing goes to a
 * temporary file that replaces the target only on commit, with the bytes sent by FileWrites so
 * that the system's reason for a failure survives.
 */
#include "base/util/localfilesystem.h"

#include "base/privatefiles.h"
#include "base/util/boundedfile.h"
#include "base/util/fileerrorcode.h"
#include "base/util/filewrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

namespace Qix {

// An error naming the file and what Qt says went wrong with it.
static Error fileError(ErrorCode code, const QString &path, const QFileDevice &file)
{
    return makeError(code, u"%1: %2"_s.arg(path, file.errorString()));
}

QChar LocalFileSystem::separator() const
{
    return u'/';
}

Qt::CaseSensitivity LocalFileSystem::caseSensitivity() const
{
    return Qt::CaseSensitive;
}

bool LocalFileSystem::isAbsolute(const QString &path) const
{
    return path.startsWith(u'/');
}

bool LocalFileSystem::exists(const QString &path) const
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool LocalFileSystem::isFolder(const QString &path) const
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Cleaning comes first because Qt would take "/docs/talk/" to lie in "/docs/talk"; cleaned, it
// gives "/docs". The root has no parent and gives an empty string, which ends a walk upward.
QString LocalFileSystem::parentPath(const QString &path) const
{
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty() || clean == u"/"_s)
        return {};
    const QString parent = QFileInfo(clean).absolutePath();
    return parent == clean ? QString() : parent;
}

QString LocalFileSystem::name(const QString &path) const
{
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

QString LocalFileSystem::childPath(const QString &folder, const QString &name) const
{
    // A slash would reach past one level, and a NUL would cut the path short in system calls.
    if (folder.isEmpty() || name.isEmpty() || name.contains(u'/') || name.contains(QChar(0)))
        return {};
    const QString base = QDir::cleanPath(folder);
    // The root already ends in a slash, so "/" and "docs" give "/docs", not "//docs".
    return base.endsWith(u'/') ? base + name : base + u'/' + name;
}

QStringList LocalFileSystem::volumes() const
{
    // The root is listed first, and the contains test keeps it and repeated mounts from appearing
    // twice.
    QStringList roots{u"/"_s};
    for (const QStorageInfo &info : QStorageInfo::mountedVolumes()) {
        if (info.isValid() && info.isReady() && !roots.contains(info.rootPath()))
            roots.append(info.rootPath());
    }
    return roots;
}

QString LocalFileSystem::workingFolder() const
{
    return QDir::currentPath();
}

bool LocalFileSystem::moveToTrash(const QString &path)
{
    return QFile::moveToTrash(path);
}

bool LocalFileSystem::remove(const QString &path)
{
    return QFile::remove(path);
}

Result<QByteArray> LocalFileSystem::readAll(const QString &path) const
{
    return BoundedFile::read(path, BoundedFile::DocumentMaxBytes);
}

Result<void> LocalFileSystem::writeAllSafely(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fileError(fileErrorCode(file), path, file);
    }
    if (const Result<void> written = FileWrites::writeAll(file, data); !written) {
        // The write went past QSaveFile's own error tracking, so the temporary file must be marked
        // for discarding here; the target keeps its old content.
        file.cancelWriting();
        return written;
    }
    if (!file.commit())
        return fileError(ErrorCode::IoError, path, file);
    // Runs only after the commit, when the new file stands at its final path.
    PrivateFiles::followFolder(path);
    return {};
}

} // namespace Qix
