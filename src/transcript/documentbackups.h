#pragma once

#include "base/result.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Qix {

class TranscriptDocument;
struct DocumentServices;

/// Automatic backups of open documents: one "qixntr" file per dirty document in the backup
/// folder (owner-only), named by a tick count, replaced safely on every backup and removed when
/// the document is saved or closed. Only plain files count: a link or anything else in the
/// folder is never listed, recovered or written through. Backups older than this run's start are left-overs of a run
/// that ended without saving; they can be listed, recovered into a new document or discarded.
/// Main thread only.
class DocumentBackups
{
public:
    struct Backup
    {
        QString file;
        /// The title of the document it was made from ("backup.name"), else the file name.
        QString name;
        QDateTime modified;
    };

    /// folder: the backup folder (created when missing; empty: the settings folder's "Backups").
    /// runStart: backups last written before it are left-overs.
    DocumentBackups(const QString &folder, const QDateTime &runStart);

    QString folder() const { return m_folder; }
    QDateTime runStart() const { return m_runStart; }
    /// Milliseconds for new backup names; the wall clock by default (tests give a counter).
    void setTickSource(std::function<qint64()> ticks) { m_ticks = std::move(ticks); }

    /// Writes (or rewrites) the document's backup.
    Result<void> backupDocument(TranscriptDocument &document);
    /// Deletes the document's backup when it has one.
    void removeBackup(TranscriptDocument &document);

    /// Left-over backup files, oldest first; never the backup of a document open in this run.
    QStringList getBackupFiles() const;
    QList<Backup> describeBackups() const;
    bool hasBackups() const { return !getBackupFiles().isEmpty(); }

    /// A new untitled, dirty document with the backup's content. The backup file stays and
    /// becomes the new document's own backup, so nothing is lost until it is saved or closed.
    Result<std::unique_ptr<TranscriptDocument>> recover(const QString &backupFile,
                                                        DocumentServices &services);
    /// Deletes a left-over backup.
    Result<void> discard(const QString &backupFile);

private:
    QString newBackupFile() const;
    bool isBackupFile(const QString &path) const;
    bool inBackupFolder(const QString &path) const;

    QString m_folder;
    QDateTime m_runStart;
    std::function<qint64()> m_ticks;
    QSet<QString> m_owned;
};

} // namespace Qix
