/*
 * Gives the library tests a temporary settings folder, recorders for what the library reports, and
 * a second SQLite connection for looking at its file. LibraryFixture joins them: it redirects the
 * application data folder, listens for library.changed, and passes pointers to its own members
 * through services() to each library that load() or memory() makes. The fixture therefore has to
 * be declared before the library and outlive it. RawDatabase works beside the library, to prepare
 * a file before a start or to check what was stored.
 */
#pragma once

#include "base/appbroadcaster.h"
#include "base/applocations.h"
#include "base/gui/dialogrunner.h"
#include "library/librarydatabase.h"
#include "library/libraryurl.h"
#include "transcript/documenttesting.h"
#include "transcript/mediareference.h"
#include "transcript/transcriptdocument.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Records the load-error reasons and whether the memory library existed when each was shown.
class RecordingNotifier : public Qix::LibraryLoadErrorNotifier
{
public:
    void notifyUser(Qix::LibraryLoadReason reason, const QString &detail) override
    {
        reasons.append(reason);
        details.append(detail);
        // Asked during the callback, so the value records an order: true when the memory library
        // was open before the user was told, false when the notice came first.
        memoryAtNotice.append(memoryConnectionOpen());
    }

    // Looks through Qt's process-wide connection list, so a memory library of another fixture
    // still alive would count too. The false argument keeps the lookup from opening a closed
    // connection.
    static bool memoryConnectionOpen()
    {
        for (const QString &name : QSqlDatabase::connectionNames()) {
            if (name.startsWith(QStringLiteral("qixlibrary"))
                && QSqlDatabase::database(name, false).databaseName() == QStringLiteral(":memory:"))
                return true;
        }
        return false;
    }

    // The three lists grow together: entry i of each belongs to the same notice.
    QList<Qix::LibraryLoadReason> reasons;
    QStringList details;
    QList<bool> memoryAtNotice;
};

// The recent-files list as plain paths; an empty path is an entry that does not resolve.
class ListRecentFiles : public Qix::RecentFileList
{
public:
    qsizetype countItems() const override { return files.size(); }
    // Positions count from 1, so fileAt(1) reads files.at(0) and the last valid n is countItems().
    std::optional<QString> fileAt(qsizetype n) const override
    {
        const QString &file = files.at(n - 1);
        return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
    }
    QStringList files;
};

// Answers every message with its action button and keeps the requests.
class RecordingDialogs : public Qix::DialogRunner
{
public:
    Qix::DialogAnswer runMessage(const Qix::MessageRequest &request) override
    {
        messages.append(request.message);
        return Qix::DialogAnswer::Action;
    }
    std::optional<QString> runFileDialog(const Qix::FileDialogRequest &) override { return {}; }
    QStringList messages;
};

// Gives an empty array for a folder or a missing file, as neither can be opened for reading. An
// existing empty file still gives a 32-byte hash.
inline QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Runs SQL on a file of our own through a connection of its own (fixtures and checks).
class RawDatabase
{
public:
    // The object's address in the connection name keeps two RawDatabase objects alive at once
    // apart; addDatabase() would replace a connection of the same name.
    explicit RawDatabase(const QString &path)
        : m_name(QStringLiteral("raw-%1").arg(quintptr(this)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // SQLite creates a missing file but not its folder, so makeSettingsFolder() has to run
        // first for a file in there.
        db.open();
    }
    ~RawDatabase()
    {
        // The handle is a temporary that ends with this statement. Qt expects no handle in use
        // when removeDatabase() runs.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    }
    // A failed query and a query without rows both give an empty list.
    QList<QVariantList> rows(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        QList<QVariantList> result;
        if (!query.exec(sql))
            return result;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
            result.append(row);
        }
        return result;
    }
    QString text(const QString &sql)
    {
        const QList<QVariantList> all = rows(sql);
        return all.isEmpty() || all.first().isEmpty() ? QString() : all.first().first().toString();
    }

private:
    QString m_name;
};

// A redirected settings folder and the services of one library, with recorders.
struct LibraryFixture
{
    LibraryFixture()
    {
        Qix::AppLocations::setApplicationDataFolder(dir.path());
        // Registered before a library exists, so the changes announced while load() imports the
        // recent files are recorded too.
        broadcaster.addTypeListener(&changes, nullptr, QStringLiteral("library.changed"));
    }
    // The redirected root is process-wide and has to be undone before the temporary folder goes
    // away.
    ~LibraryFixture() { Qix::AppLocations::resetRoots(); }

    QString settingsFolder() const { return dir.filePath(QStringLiteral("QixNoterra")); }
    QString libraryPath() const { return settingsFolder() + QStringLiteral("/Library.db"); }
    void makeSettingsFolder() const { QDir().mkpath(settingsFolder()); }

    Qix::LibraryServices services()
    {
        Qix::LibraryServices s;
        s.broadcaster = &broadcaster;
        s.dialogs = &dialogs;
        s.loadErrors = &notices;
        s.recentFiles = &recents;
        s.documents = &documents.services;
        return s;
    }
    std::unique_ptr<Qix::LibraryDatabase> load()
    {
        return Qix::LibraryDatabase::loadDatabase(services());
    }
    std::unique_ptr<Qix::LibraryDatabase> memory()
    {
        auto s = services();
        // Without a path the library reports CannotCreate; a null notifier keeps that out of the
        // recorded notices.
        s.loadErrors = nullptr;
        return std::make_unique<Qix::LibraryDatabase>(std::nullopt, s);
    }

    // A saved transcript document in the temporary folder with the given media.
    QString writeDocument(const QString &name,
                          const std::function<Qix::MediaReference(const QString &)> &media = {})
    {
        const QString path = dir.filePath(name);
        Qix::TranscriptDocument document(documents.services);
        if (media)
            document.setMedia(media(path));
        // Set before save(), because the new document has no path yet and takes it from the
        // dialog's answer.
        documents.dialogs.saveAnswer = path;
        document.save();
        return path;
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
        return path;
    }
    Qix::MediaReference fileMedia(const QString &mediaFile, const QString &documentFile)
    {
        return Qix::MediaReference::newFileReference(mediaFile, documentFile,
                                                     documents.preferences);
    }

    QTemporaryDir dir;
    Qix::AppBroadcaster broadcaster;
    MessageRecorder changes;
    RecordingDialogs dialogs;
    RecordingNotifier notices;
    ListRecentFiles recents;
    DocumentTestServices documents;
};
