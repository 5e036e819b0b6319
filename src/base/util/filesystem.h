#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Qix {

/// The file system as the path helpers see it, so they can run over the real disk or over an
/// in-memory tree (where Windows paths can be tested on any machine). Paths are native paths.
class FileSystem
{
public:
    virtual ~FileSystem() = default;

    /// The separator of native paths ("/" here, "\" for a Windows-style tree).
    virtual QChar separator() const = 0;
    /// How two native paths of this file system compare.
    virtual Qt::CaseSensitivity caseSensitivity() const = 0;

    /// Whether path names a place without a working folder to resolve it against.
    virtual bool isAbsolute(const QString &path) const = 0;
    virtual bool exists(const QString &path) const = 0;
    virtual bool isFolder(const QString &path) const = 0;
    /// The containing folder, or the empty text above a volume root.
    virtual QString parentPath(const QString &path) const = 0;
    /// The last path component ("C:" for the root of C:, empty for "/").
    virtual QString name(const QString &path) const = 0;
    /// The path of the entry called name inside folder (links resolved when they exist);
    /// the empty text when name cannot be a single entry.
    virtual QString childPath(const QString &folder, const QString &name) const = 0;
    /// Volume roots in the platform's order.
    virtual QStringList volumes() const = 0;
    /// The folder used when no base item is given.
    virtual QString workingFolder() const = 0;

    /// Moves a file to the trash; false (and the file untouched) when that is not possible.
    virtual bool moveToTrash(const QString &path) = 0;
    /// Deletes a file for good.
    virtual bool remove(const QString &path) = 0;

    virtual Result<QByteArray> readAll(const QString &path) const = 0;
    /// Replaces the file's content so that it holds either the old or the new bytes.
    virtual Result<void> writeAllSafely(const QString &path, const QByteArray &data) = 0;
};

} // namespace Qix
