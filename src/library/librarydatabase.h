#pragma once

#include "base/result.h"
#include "library/documentstable.h"
#include "library/jobstable.h"
#include "library/libraryservices.h"
#include "library/mediatable.h"
#include "library/settingstable.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

namespace Qix {

/// The library of the run: "Library.db" in the settings folder, opened, or created with its
/// schema, or replaced by an in-memory database after telling the user why. A file that fails
/// the check is never written, moved or deleted. Every insert or update of a row is announced
/// as "library.changed" with the table's name. One named connection per library; main thread
/// only.
class LibraryDatabase : public QObject, public LibraryRecorder
{
    Q_OBJECT

public:
    static constexpr qint64 SchemaVersion = 1;
    static inline const QString MinimumAppVersion = QStringLiteral("3.0.0.358");

    /// Opens or creates file; none (no settings folder) or any failure falls back to memory.
    LibraryDatabase(const std::optional<QString> &file, LibraryServices services,
                    QObject *parent = nullptr);
    ~LibraryDatabase() override;

    /// The library on AppLocations::libraryDatabaseFile(); always usable.
    static std::unique_ptr<LibraryDatabase> loadDatabase(LibraryServices services);

    /// The 31 lines of the four CREATE TABLE statements, LF-joined.
    static QString schemaText();
    /// The tables' own CREATE TABLE texts joined by LF; equals schemaText().
    QString createDatabaseStatement() const;

    QSqlDatabase db() const;
    /// True after a fallback: nothing written lasts beyond the run.
    bool isInMemory() const { return m_inMemory; }

    SettingsTable &settings() { return *m_settings; }
    DocumentsTable &documents() { return *m_documents; }
    MediaTable &media() { return *m_media; }
    JobsTable &jobs() { return *m_jobs; }

    /// Deletes the trashed rows of document, media and job, in that order.
    Result<void> emptyTrash();
    /// Broadcasts "library.changed" with the table's name.
    void notifyChange(const LibraryTable &table);
    /// Records every entry of the recent-files list.
    void addRecentFiles();
    /// Records one transcript document file and its media file, unless already there.
    void addRecentFile(const QString &file);

    void addDocument(const TranscriptDocument *document) override;
    void addMedia(const MediaReference *reference) override;

    /// Shows and logs a failed insert or update; the error to hand back.
    Error reportSaveError(const QString &message);
    QDateTime now() const { return m_services.now(); }

private:
    void defineTables();
    bool openFileDatabase(const QString &file);
    /// reason: why it could not, for the user.
    bool createFileDatabase(const std::optional<QString> &file, QString *reason = nullptr);
    Result<void> buildFileDatabase(const QString &file);
    void createMemoryDatabase();
    Result<void> createDataTables();
    void checkSchema(const QString &file);
    /// PRAGMA quick_check of the open file; empty when it passes, else what it found.
    QString damage();
    /// Moves a damaged library (with its journals) aside; the name it has now, or none.
    std::optional<QString> moveAside(const QString &file);
    bool connect(const QString &databaseName, QString *error);
    void dropConnection();
    void notifyUser(LibraryLoadReason reason, const QString &detail = {});

    LibraryServices m_services;
    QString m_connectionBase;
    QString m_connection;
    int m_connections = 0;
    bool m_inMemory = false;
    std::unique_ptr<SettingsTable> m_settings;
    std::unique_ptr<DocumentsTable> m_documents;
    std::unique_ptr<MediaTable> m_media;
    std::unique_ptr<JobsTable> m_jobs;
};

} // namespace Qix
