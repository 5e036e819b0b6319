/*
 * Keeps the library in an SQLite file and turns to a database in memory when that file cannot be
 * used. The constructor makes the table objects, then opens or creates the file; checkSchema()
 * decides whether an opened file is kept, replaced or left untouched. Connections are exchanged
 * only through connect() and dropConnection(), so code here asks db() for the current handle
 * instead of storing one. A newly created file is filled from the recent files, and load problems
 * go to the user through the services.
 */
#include "library/librarydatabase.h"

#include "base/applocations.h"
#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "base/util/textutilities.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_message.h"
#include "library/librarytransaction.h"
#include "library/libraryurl.h"
#include "transcript/documentservices.h"
#include "transcript/transcriptdocument.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <cstring>

#include <stdlib.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

const QString History = u"history"_s;

// Qt keeps connections in one registry for the whole process, found by name, so two libraries must
// not share a name. Relaxed order is enough, since only the uniqueness of the number matters.
QString nextConnectionBase()
{
    static QAtomicInteger<quint64> counter;
    return u"qixlibrary-%1"_s.arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

LibraryDatabase::LibraryDatabase(const std::optional<QString> &file, LibraryServices services,
                                 QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_connectionBase(nextConnectionBase())
{
    // The tables come first because opening a file reads the settings table and creating one
    // writes to it.
    defineTables();
    if (file && QFileInfo::exists(*file)) {
        // True also when checkSchema() refused the file and has already switched to memory and
        // told the user; a second notice here would repeat that.
        if (openFileDatabase(*file))
            return;
        notifyUser(LibraryLoadReason::OpenFailed);
    } else {
        // Stays empty when there is no path at all, and the message then has no "The system says"
        // paragraph.
        QString reason;
        if (createFileDatabase(file, &reason))
            return;
        notifyUser(LibraryLoadReason::CannotCreate, reason);
    }
    Logger::error(History, u"Cannot create database file. New history will not be saved."_s);
    createMemoryDatabase();
}

LibraryDatabase::~LibraryDatabase()
{
    dropConnection();
}

std::unique_ptr<LibraryDatabase> LibraryDatabase::loadDatabase(LibraryServices services)
{
    return std::make_unique<LibraryDatabase>(AppLocations::libraryDatabaseFile(),
                                             std::move(services));
}

// The schema that createDataTables() really runs. It splits the text at ";\n", so that pair may
// only stand between statements, and the text ends without a line break so that no empty piece
// follows the last table. Apart from the size of a medium, every column refuses NULL.
QString LibraryDatabase::schemaText()
{
    return u"create table setting (\n"
           "  key TEXT UNIQUE NOT NULL,\n"
           "  value TEXT NOT NULL\n"
           ");\n"
           "create table document (\n"
           "  filename TEXT NOT NULL,\n"
           "  url TEXT UNIQUE NOT NULL,\n"
           "  media_url TEXT NOT NULL,\n"
           "  last_opened TEXT NOT NULL,\n"
           "  trash INTEGER NOT NULL\n"
           ");\n"
           "create table media (\n"
           "  name TEXT NOT NULL,\n"
           "  url TEXT UNIQUE NOT NULL,\n"
           "  size INTEGER,\n"
           "  last_viewed TEXT NOT NULL,\n"
           "  trash INTEGER NOT NULL\n"
           ");\n"
           "create table job (\n"
           "  name TEXT NOT NULL,\n"
           "  media_url TEXT NOT NULL,\n"
           "  tool TEXT NOT NULL,\n"
           "  params TEXT NOT NULL,\n"
           "  completed_at TEXT NOT NULL,\n"
           "  media_duration REAL NOT NULL,\n"
           "  processing_time REAL NOT NULL,\n"
           "  transcript TEXT NOT NULL,\n"
           "  log TEXT NOT NULL,\n"
           "  trash INTEGER NOT NULL,\n"
           "  error INTEGER NOT NULL\n"
           ");"_s;
}

// Derived from the fields of the table objects, while new databases are made from schemaText(). A
// column changed in one place has to be changed in the other too.
QString LibraryDatabase::createDatabaseStatement() const
{
    return QStringList{m_settings->createStatement(), m_documents->createStatement(),
                       m_media->createStatement(), m_jobs->createStatement()}
        .join(u'\n');
}

// The false keeps this lookup from opening a closed connection as a side effect. Do not hold the
// handle across dropConnection(), which needs all handles gone.
QSqlDatabase LibraryDatabase::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

void LibraryDatabase::defineTables()
{
    m_settings = std::make_unique<SettingsTable>(u"setting"_s, *this);
    m_documents = std::make_unique<DocumentsTable>(u"document"_s, *this);
    m_media = std::make_unique<MediaTable>(u"media"_s, *this);
    m_jobs = std::make_unique<JobsTable>(u"job"_s, *this);
}

// Each call takes a new name, for example "qixlibrary-0-1" and then "qixlibrary-0-2" for the first
// library. After a failed open the name stays in m_connection, so that the next dropConnection()
// removes the entry from Qt's registry.
bool LibraryDatabase::connect(const QString &databaseName, QString *error)
{
    dropConnection();
    m_connection = m_connectionBase + u'-' + QString::number(++m_connections);
    QSqlDatabase database = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    database.setDatabaseName(databaseName);
    if (database.open())
        return true;
    *error = database.lastError().text();
    return false;
}

void LibraryDatabase::dropConnection()
{
    if (m_connection.isEmpty())
        return;
    {
        // The handle lives in a block of its own because removeDatabase() expects no QSqlDatabase
        // copy to be left; otherwise Qt warns that the connection is still in use.
        QSqlDatabase database = QSqlDatabase::database(m_connection, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

// The result tells whether the load has been dealt with, not whether the file is in use: after
// checkSchema() the library may be a replacement file or in memory. SQLite usually opens a file of
// any content and notices only at the first query, so a foreign file tends to fail in
// checkSchema() and not here.
bool LibraryDatabase::openFileDatabase(const QString &file)
{
    if (!QFileInfo::exists(file))
        return false;
    QString error;
    if (!connect(file, &error)) {
        Logger::error(History, u"Could not open database: "_s + error);
        return false;
    }
    checkSchema(file);
    return true;
}

// Gives the problems found, joined by "; ", or an empty text for a sound file. quick_check answers
// a sound file with the single row "ok", which is skipped. When the check itself fails, its error
// text is returned and so counts as damage.
QString LibraryDatabase::damage()
{
    QSqlQuery query(db());
    if (!query.exec(u"PRAGMA quick_check"_s))
        return query.lastError().text();
    QStringList found;
    while (query.next()) {
        const QString line = query.value(0).toString();
        if (line.compare(u"ok"_s, Qt::CaseInsensitive) != 0)
            found.append(line);
    }
    return found.join(u"; "_s);
}

// Gives the new path, or none when the file could not be moved. The connection to the file must be
// closed first.
std::optional<QString> LibraryDatabase::moveAside(const QString &file)
{
    // Its journals go with it: left beside a new library of the same name, SQLite would play
    // them back into it.
    QString aside = file + u".damaged"_s;
    // With "Library.db.damaged" taken, the next names tried are "Library.db.damaged-2" and
    // "Library.db.damaged-3". exists() follows links and is false for a dangling one, hence the
    // separate link test.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = file + u".damaged-"_s + QString::number(n);
    if (!QFile::rename(file, aside))
        return std::nullopt;
    // SQLite finds these files by the database's name plus a suffix, so they take the new name and
    // still belong to the moved file.
    for (const QString &journal : {u"-journal"_s, u"-wal"_s, u"-shm"_s}) {
        if (QFileInfo::exists(file + journal))
            QFile::rename(file + journal, aside + journal);
    }
    return aside;
}

// Decides by the "schema" setting what becomes of the file just opened. The current version is
// kept if it passes damage(), and is otherwise moved aside and replaced by a new library. With any
// other value the file stays where it is, the library goes on in memory and the user is told why.
void LibraryDatabase::checkSchema(const QString &file)
{
    // Only reads: a file that is not ours must come out of this exactly as it went in.
    const Result<QString> text = m_settings->get(u"schema"_s, u"0"_s);
    // Stays false both when the setting cannot be read and when its text is no number, so the two
    // cases end in the same branch below.
    bool isNumber = false;
    const qint64 version = text ? text->toLongLong(&isNumber) : 0;
    if (!text)
        Logger::debug(History, u"Schema not readable: "_s + text.error().detail);
    LibraryLoadReason reason;
    if (isNumber && version == SchemaVersion) {
        // A library with its schema row may still be damaged further in: writing on into it
        // would spread the damage. It is checked, and replaced by a new one when it fails.
        const QString found = damage();
        if (found.isEmpty())
            return;
        Logger::error(History, u"Library database is damaged: "_s + found.left(500));
        // The file must be closed before it is renamed, or SQLite would go on working with the
        // moved file and its old journal names.
        dropConnection();
        const std::optional<QString> aside = moveAside(file);
        if (!aside) {
            Logger::error(History,
                          u"Using a temp database. Changes will not be saved once QixNoterra "
                          u"quits."_s);
            createMemoryDatabase();
            notifyUser(LibraryLoadReason::OpenFailed);
            return;
        }
        Logger::error(History,
                      u"Moved the damaged library to "_s + QDir::toNativeSeparators(*aside));
        // Holds the system's words and hides the LibraryLoadReason of the same name. That outer
        // variable is not set in this branch, which is fine only because every path here returns
        // before it is read.
        QString reason;
        if (createFileDatabase(file, &reason)) {
            notifyUser(LibraryLoadReason::Damaged, QFileInfo(*aside).fileName());
            return;
        }
        Logger::error(History, u"Cannot create database file. New history will not be saved."_s);
        createMemoryDatabase();
        notifyUser(LibraryLoadReason::CannotCreate, reason);
        // A missing row gives the default "0" and a text such as "abc" gives no number; both mean
        // that the file is not a library.
        return;
    } else if (!isNumber || version == 0) {
        Logger::error(History, u"Database file does not appear to be a library database."_s);
        reason = LibraryLoadReason::NotALibrary;
    } else if (version < 0) {
        Logger::debug(History, TextUtilities::formatString(
                                   u"Found older schema {}. Migrating to schema {}."_s,
                                   QString::number(version), QString::number(SchemaVersion)));
        reason = LibraryLoadReason::OlderSchema;
    } else {
        Logger::error(History, TextUtilities::formatString(
                                   u"Library database is too new (v{}, expected v{})."_s,
                                   QString::number(version), QString::number(SchemaVersion)));
        reason = LibraryLoadReason::NewerSchema;
    }
    Logger::error(History,
                  u"Using a temp database. Changes will not be saved once QixNoterra quits."_s);
    // Connecting to memory first drops the connection to the refused file, so nothing later can
    // write into it.
    createMemoryDatabase();
    notifyUser(reason);
}

// Why nothing can be written into the folder, in the system's words (a full disk, a folder that
// is read-only); empty when a file can be written there after all.
static QString folderWriteProblem(const QString &folder)
{
    // mkstemp() replaces the six X in place, so this has to be a writable buffer, and afterwards
    // it holds the real name that unlink() needs.
    QByteArray probe = QFile::encodeName(folder + u"/.library-probe-XXXXXX"_s);
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // As much as a new library takes: creating a file may still succeed on a full disk.
    const QByteArray page(64 * 1024, '\0');
    // fsync() forces the data out, as a full disk may show itself only then. The error text is
    // taken before close() and unlink(), which could change errno.
    QString problem;
    if (::write(fd, page.constData(), size_t(page.size())) != page.size() || ::fsync(fd) != 0)
        problem = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    ::unlink(probe.constData());
    return problem;
}

// Leaves no connection open on failure, so the caller can go on to createMemoryDatabase(). A
// missing path fails without a log entry and leaves reason as it was.
bool LibraryDatabase::createFileDatabase(const std::optional<QString> &file, QString *reason)
{
    if (!file)
        return false;
    const Result<void> built = buildFileDatabase(*file);
    if (!built) {
        dropConnection();
        Logger::error(History, u"Could not create database: "_s + built.error().detail);
        if (reason) {
            // SQLite's own text is often general, such as "unable to open database file". The
            // probe can name the cause, such as a full disk, and the build error is used only when
            // the probe finds nothing.
            const QString system = folderWriteProblem(QFileInfo(*file).absolutePath());
            *reason = system.isEmpty() ? built.error().detail : system;
        }
        return false;
    }
    // Runs only for a library file just created, so an existing library is not filled again at
    // each start, and one in memory is not filled at all.
    addRecentFiles();
    return true;
}

Result<void> LibraryDatabase::buildFileDatabase(const QString &file)
{
    // The schema goes into a file of its own name first and becomes "Library.db" only when
    // complete, so an interrupted start never leaves a half-made library behind.
    const QString partial = file + u".partial"_s;
    const QString journal = partial + u"-journal"_s;
    // Remains of an interrupted start must go first: in an old partial file the tables could exist
    // already and "create table" would fail, and an old journal could be played into the new file.
    QFile::remove(partial);
    QFile::remove(journal);
    QString error;
    Result<void> made = connect(partial, &error)
                            ? createDataTables()
                            : Result<void>(makeError(ErrorCode::IoError, error));
    // Closing comes before the rename, so that the file is complete and no open connection knows
    // it by its old name. QFile::rename() does not overwrite, so a library that has appeared under
    // the final name in the meantime is kept and the build fails.
    dropConnection();
    if (made && !QFile::rename(partial, file))
        made = makeError(ErrorCode::IoError, u"cannot rename "_s + QFileInfo(partial).fileName()
                                                 + u" to "_s + QFileInfo(file).fileName());
    if (!made) {
        QFile::remove(partial);
        QFile::remove(journal);
        return made;
    }
    if (!connect(file, &error))
        return makeError(ErrorCode::IoError, error);
    return {};
}

// An SQLite database in memory lives only as long as its connection: any later connect() or
// dropConnection() discards its content.
void LibraryDatabase::createMemoryDatabase()
{
    m_inMemory = true;
    QString error;
    Result<void> made = connect(u":memory:"_s, &error)
                            ? createDataTables()
                            : Result<void>(makeError(ErrorCode::IoError, error));
    // Nothing is left to fall back to; every later query reports its own failure.
    if (!made)
        Logger::error(History, u"Could not create the in-memory library: "_s + made.error().detail);
}

Result<void> LibraryDatabase::createDataTables()
{
    // The driver runs one statement per call, so the schema goes in statement by statement,
    // all inside one transaction with the two settings rows.
    LibraryTransaction transaction(db());
    if (!transaction.isOpen())
        return makeError(ErrorCode::IoError, transaction.lastError());
    // Gives four pieces, one per table. The first three lose their semicolon in the split and the
    // last keeps it; SQLite accepts both forms.
    const QStringList statements = schemaText().split(u";\n"_s);
    for (const QString &statement : statements) {
        QSqlQuery query(db());
        if (!query.exec(statement))
            return makeError(ErrorCode::IoError, query.lastError().text());
    }
    // Written after the tables because the setting table must exist. A return before the commit
    // leaves an unfinished transaction, and for a file buildFileDatabase() then deletes the
    // partial file. checkSchema() looks for this row at the next start.
    if (Result<void> set = m_settings->set(u"schema"_s, QString::number(SchemaVersion)); !set)
        return set;
    if (Result<void> set = m_settings->set(u"minimumAppVersion"_s, MinimumAppVersion); !set)
        return set;
    return transaction.commit();
}

void LibraryDatabase::notifyUser(LibraryLoadReason reason, const QString &detail)
{
    if (m_services.loadErrors)
        m_services.loadErrors->notifyUser(reason, detail);
}

// Stops at the first failure. No transaction spans the three calls, so tables emptied before the
// failure are not restored here.
Result<void> LibraryDatabase::emptyTrash()
{
    if (Result<void> emptied = m_documents->emptyTrash(); !emptied)
        return emptied;
    if (Result<void> emptied = m_media->emptyTrash(); !emptied)
        return emptied;
    return m_jobs->emptyTrash();
}

// Listeners learn which table changed, not which row. Without a broadcaster nothing is sent.
void LibraryDatabase::notifyChange(const LibraryTable &table)
{
    if (!m_services.broadcaster)
        return;
    try {
        m_services.broadcaster->broadcastMessage(
            ZYL_Message(this, u"library.changed"_s, {table.name()}));
    } catch (const std::exception &error) {
        // The row is stored; a listener's failure must not look like a failed save.
        Logger::error(History,
                      u"library.changed listener failed: "_s + QString::fromUtf8(error.what()));
    }
}

void LibraryDatabase::addRecentFiles()
{
    if (!m_services.recentFiles)
        return;
    // The recent files are counted from 1, so the last index is countItems() itself.
    for (qsizetype n = 1; n <= m_services.recentFiles->countItems(); ++n) {
        if (const std::optional<QString> file = m_services.recentFiles->fileAt(n))
            addRecentFile(*file);
    }
}

// Passes over files that are gone or cannot be opened as a transcript. Rows that exist already
// stay as they are: when two documents use the same media file, the first one creates the media
// row and the second only refers to its URL.
void LibraryDatabase::addRecentFile(const QString &file)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile() || !m_services.documents)
        return;
    // Only the preferences are handed on; the other services stay empty for this background
    // reading.
    DocumentServices quiet{m_services.documents->preferences, nullptr, nullptr, nullptr, {}, {}};
    const auto opened = TranscriptDocument::openFile(info.absoluteFilePath(), quiet);
    if (!opened)
        return;
    const MediaReference media = opened.value()->media();
    // The document's modification time stands in for the unknown time of last use, for the
    // document and for its media alike.
    const QDateTime modified = info.lastModified();
    // Stays empty when the linked media file no longer exists or the reference is neither a file
    // nor a URL. The document is recorded even so.
    QString mediaURL;
    if (media.isKind("file")) {
        const std::optional<QString> mediaFile = media.getFile();
        if (mediaFile && QFileInfo(*mediaFile).isFile()) {
            const QFileInfo mediaInfo(*mediaFile);
            mediaURL = libraryURL(mediaInfo.absoluteFilePath());
            Result<MediaObject> row = m_media->getOrCreate(mediaURL);
            if (row && row->isNewObject()) {
                row->setName(mediaInfo.fileName());
                row->setSize(mediaInfo.size());
                row->setLastViewed(modified);
                row->save();
            }
        }
    } else if (media.isKind("url")) {
        mediaURL = media.url;
    }
    const QString url = libraryURL(info.absoluteFilePath());
    Result<DocumentObject> row = m_documents->getOrCreate(url);
    if (row && row->isNewObject()) {
        row->setFilename(info.fileName());
        row->setMediaURL(mediaURL);
        row->setLastOpened(modified);
        row->save();
    }
}

// A failure is only logged and not returned, so the caller cannot tell that the document is
// missing from the library.
void LibraryDatabase::addDocument(const TranscriptDocument *document)
{
    if (const Result<void> added = m_documents->addDocument(document); !added)
        Logger::error(History, u"Document not recorded: "_s + added.error().detail);
}

void LibraryDatabase::addMedia(const MediaReference *reference)
{
    if (const Result<void> added = m_media->addMedia(reference); !added)
        Logger::error(History, u"Media not recorded: "_s + added.error().detail);
}

// Shows the message, if there are dialogs, before logging it, and gives back a matching error that
// a failed save can return directly.
Error LibraryDatabase::reportSaveError(const QString &message)
{
    if (m_services.dialogs) {
        MessageRequest request;
        request.message = message;
        m_services.dialogs->runMessage(request);
    }
    Logger::error(History, message);
    return makeError(ErrorCode::IoError, message);
}

} // namespace Qix
