#include "transcript/documentbackups.h"

#include "base/logger.h"
#include "base/privatefiles.h"
#include "storage/dictionary.h"
#include "storage/safefileswapper.h"
#include "storage/zyl_dictionaryfile.h"
#include "transcript/filebackendversion2.h"
#include "transcript/qzdocument.h"
#include "transcript/transcriptdocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

DocumentBackups::DocumentBackups(const QString &folder, const QDateTime &runStart)
    : m_folder(
        QFileInfo(folder.isEmpty() ? QZDocument::getBackupFolder() : folder).absoluteFilePath())
    , m_runStart(runStart)
    , m_ticks([] { return QDateTime::currentMSecsSinceEpoch(); })
{}

QString DocumentBackups::newBackupFile() const
{
    const QDir dir(m_folder);
    qint64 tick = m_ticks();
    QString path;
    do {
        path = dir.absoluteFilePath(QString::number(tick++) + u".qixntr"_s);
        // A link takes its name even when it points nowhere: writing would go through it.
    } while (QFileInfo::exists(path) || QFileInfo(path).isSymLink() || m_owned.contains(path));
    return path;
}

// Only a plain file may be written as a backup: a link or anything else that took the name
// would have the document written through it, somewhere outside the backups.
static bool isWritableBackup(const QString &path)
{
    const QFileInfo info(path);
    return !info.isSymLink() && (!info.exists() || info.isFile());
}

Result<void> DocumentBackups::backupDocument(TranscriptDocument &document)
{
    if (!PrivateFiles::ensureFolder(m_folder, u"backup"_s)) {
        Logger::error(u"backup"_s, u"Cannot create QixNoterra backups folder."_s);
        return makeError(ErrorCode::IoError,
                         u"Cannot create the backups folder %1"_s.arg(m_folder));
    }
    if (!document.backupFile().isEmpty() && !isWritableBackup(document.backupFile())) {
        Logger::warning(u"backup"_s, u"Not writing through %1, which is no plain file; the backup "
                                     u"goes to a new file"_s.arg(document.backupFile()));
        m_owned.remove(document.backupFile());
        document.setBackupFile(QString());
    }
    if (document.backupFile().isEmpty())
        document.setBackupFile(newBackupFile());
    m_owned.insert(document.backupFile());
    const Result<void> written = document.writeVersion2(document.backupFile(), true);
    if (!written)
        Logger::error(u"backup"_s, u"Could not write the backup of "_s + document.title() + u": "_s
                                       + written.error().detail);
    return written;
}

// The intermediate files that an interrupted replacement of a backup left beside it; the
// backup itself always held a whole copy, so they are of no further use.
static void removeIntermediates(const QString &backup)
{
    // Both the hidden names of today's replacements and the "-temp"/"-swap" names of earlier
    // versions: in the program's own backup folder neither can be a file of the user's.
    const QFileInfo info(backup);
    const QRegularExpression current = SafeFileSwapper::intermediateNames(info.fileName());
    const QRegularExpression earlier(u"^%1-(temp|swap)(-\\d+)?\\.%2$"_s.arg(
        QRegularExpression::escape(info.completeBaseName()),
        QRegularExpression::escape(info.suffix())));
    const QDir dir = info.absoluteDir();
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (current.match(name).hasMatch() || earlier.match(name).hasMatch())
            QFile::remove(dir.absoluteFilePath(name));
    }
}

void DocumentBackups::removeBackup(TranscriptDocument &document)
{
    const QString file = document.backupFile();
    if (file.isEmpty())
        return;
    if (QFileInfo::exists(file) && !QFile::remove(file)) {
        Logger::error(u"backup"_s, u"Could not remove the backup "_s + file);
        return;
    }
    removeIntermediates(file);
    m_owned.remove(file);
    document.setBackupFile(QString());
}

bool DocumentBackups::isBackupFile(const QString &path) const
{
    // Half-written or intermediate files of an interrupted safe replacement are not backups.
    static const QRegularExpression swapping(u"-(temp|swap)(-\\d+)?$"_s);
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    return info.isFile() && !info.isSymLink() && !swapping.match(info.completeBaseName()).hasMatch()
           && (suffix.compare(u"qixntr"_s, Qt::CaseInsensitive) == 0
               || suffix.compare(u"ntr"_s, Qt::CaseInsensitive) == 0);
}

bool DocumentBackups::inBackupFolder(const QString &path) const
{
    // Canonical paths: no link in the folder's path or the file's makes the two look alike.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty()
           && QFileInfo(canonical).absolutePath() == QFileInfo(m_folder).canonicalFilePath();
}

QStringList DocumentBackups::getBackupFiles() const
{
    const QDir dir(m_folder);
    QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                              QDir::Time | QDir::Reversed);
    QStringList files;
    for (const QFileInfo &info : entries) {
        const QString path = info.absoluteFilePath();
        if (!isBackupFile(path) || m_owned.contains(path))
            continue;
        if (info.lastModified() >= m_runStart)
            continue;
        files.append(path);
    }
    return files;
}

QList<DocumentBackups::Backup> DocumentBackups::describeBackups() const
{
    QList<Backup> backups;
    for (const QString &file : getBackupFiles()) {
        Backup backup{file, QFileInfo(file).fileName(), QFileInfo(file).lastModified()};
        // Only the name is wanted: a damaged or foreign file still lists by its file name.
        Dictionary entries;
        if (ZYL_DictionaryFile().load(entries, file)) {
            const QString name = entries.lookup(u"backup.name"_s, QString()).toString();
            if (!name.isEmpty())
                backup.name = name;
        }
        backups.append(backup);
    }
    return backups;
}

Result<std::unique_ptr<TranscriptDocument>> DocumentBackups::recover(const QString &backupFile,
                                                                     DocumentServices &services)
{
    const QString path = QFileInfo(backupFile).absoluteFilePath();
    // The recovered document takes the file over as its backup and deletes it once saved or
    // closed, so only plain files of the backup folder qualify.
    if (!isBackupFile(path) || !inBackupFolder(path))
        return makeError(ErrorCode::NotFound, u"No such backup: %1"_s.arg(path));
    Result<std::unique_ptr<TranscriptDocument>> opened = TranscriptDocument::openWithBackend(
        path, std::make_unique<FileBackendVersion2>(), services);
    if (!opened)
        return opened.error();
    std::unique_ptr<TranscriptDocument> document = std::move(opened.value());
    document->forgetFile();
    document->setBackupFile(path);
    m_owned.insert(path);
    document->setDirty(true, true);
    return document;
}

Result<void> DocumentBackups::discard(const QString &backupFile)
{
    const QString path = QFileInfo(backupFile).absoluteFilePath();
    if (m_owned.contains(path))
        return makeError(ErrorCode::AccessDenied, u"The backup belongs to an open document"_s);
    if (!isBackupFile(path) || !inBackupFolder(path))
        return makeError(ErrorCode::NotFound, u"No such backup: %1"_s.arg(path));
    QFile file(path);
    if (!file.remove())
        return makeError(ErrorCode::IoError, file.errorString());
    removeIntermediates(path);
    return {};
}

} // namespace Qix
