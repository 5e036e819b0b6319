#pragma once

#include "base/util/filesystem.h"

#include <QMap>
#include <QSet>

namespace Qix {

/// An in-memory tree with Windows-style paths ("C:\Docs\talk.mp4", roots "C:\") for tests.
/// Names compare without regard to letter case, as on Windows; entries keep the case they were
/// made with. Volumes are listed in the order they were first made.
class MemoryFileSystem : public FileSystem
{
public:
    /// Makes the folder and its missing parents.
    void addFolder(const QString &path);
    /// Makes or replaces a file, with its missing parent folders.
    void addFile(const QString &path, const QByteArray &data = {});
    /// Removes a file or a folder with everything inside it.
    void removeEntry(const QString &path);
    void setWorkingFolder(const QString &path) { m_workingFolder = path; }
    /// Whether moveToTrash succeeds (true by default); trashed files are listed in trashed().
    void setTrashAvailable(bool available) { m_trashAvailable = available; }
    /// Files that neither the trash nor remove() can take away.
    void setLocked(const QString &path, bool locked);
    /// Makes every write fail (the file keeps its old content).
    void setWritesFail(bool fail) { m_writesFail = fail; }
    const QStringList &trashed() const { return m_trashed; }

    QChar separator() const override;
    Qt::CaseSensitivity caseSensitivity() const override;
    bool isAbsolute(const QString &path) const override;
    bool exists(const QString &path) const override;
    bool isFolder(const QString &path) const override;
    QString parentPath(const QString &path) const override;
    QString name(const QString &path) const override;
    QString childPath(const QString &folder, const QString &name) const override;
    QStringList volumes() const override;
    QString workingFolder() const override;
    bool moveToTrash(const QString &path) override;
    bool remove(const QString &path) override;
    Result<QByteArray> readAll(const QString &path) const override;
    Result<void> writeAllSafely(const QString &path, const QByteArray &data) override;

private:
    struct Entry
    {
        QString path;
        bool folder = false;
        QByteArray data;
    };

    static QString normalized(const QString &path);
    static QString key(const QString &path);

    QMap<QString, Entry> m_entries;
    QStringList m_volumes;
    QSet<QString> m_locked;
    QStringList m_trashed;
    QString m_workingFolder;
    bool m_trashAvailable = true;
    bool m_writesFail = false;
};

} // namespace Qix
