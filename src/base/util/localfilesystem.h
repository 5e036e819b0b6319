/*
 * Declares the FileSystem implementation for the real disk. It adds no state of its own, so each
 * answer comes from the disk or from the path text at the time of the call.
 */
#pragma once

#include "base/util/filesystem.h"

namespace Qix {

/// The real disk with POSIX paths; paths compare case-sensitively.
class LocalFileSystem : public FileSystem
{
public:
    QChar separator() const override;
    Qt::CaseSensitivity caseSensitivity() const override;
    bool isAbsolute(const QString &path) const override;
    bool exists(const QString &path) const override;
    bool isFolder(const QString &path) const override;
    QString parentPath(const QString &path) const override;
    QString name(const QString &path) const override;
    // Returns an empty string for an empty folder or a name such as "a/b".
    QString childPath(const QString &folder, const QString &name) const override;
    QStringList volumes() const override;
    QString workingFolder() const override;
    bool moveToTrash(const QString &path) override;
    bool remove(const QString &path) override;
    Result<QByteArray> readAll(const QString &path) const override;
    // Replaces the file as a whole on success; a failed write leaves the old content.
    Result<void> writeAllSafely(const QString &path, const QByteArray &data) override;
};

} // namespace Qix
