#pragma once

#include <QString>

namespace Qix {

class FileSystem;

/// A file or folder of a FileSystem, by native path; a default-made item is "no item".
/// Cheap to copy; the file system must outlive it.
class FileItem
{
public:
    FileItem() = default;
    FileItem(FileSystem &fs, QString nativePath);

    bool isNull() const { return m_fs == nullptr || m_path.isEmpty(); }
    explicit operator bool() const { return !isNull(); }

    FileSystem *fileSystem() const { return m_fs; }
    const QString &nativePath() const { return m_path; }
    QString name() const;
    /// The containing folder; a null item above a volume root.
    FileItem parent() const;
    bool isFolder() const;
    bool exists() const;
    /// The entry called name inside this folder (it need not exist); null when name is not a
    /// single entry name.
    FileItem child(const QString &name) const;

private:
    FileSystem *m_fs = nullptr;
    QString m_path;
};

} // namespace Qix
