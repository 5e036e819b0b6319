/*
 * Makes library files with random or corrupted content and runs the library code over them.
 * writeRandomLibrary builds a SQLite file from values that often do not suit their columns, and
 * writeMutatedLibrary damages the bytes of such a file. readLibrary opens a file directly and
 * calls the readers, while loadLibrary goes through the normal loading path in a temporary data
 * folder. Both return the problems found, an empty list being a pass, and compare digests to show
 * that the file's bytes survived.
 */
#include "libraryfuzzing.h"

#include "base/applocations.h"
#include "library/librarydatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace LibraryFuzzing {

namespace {

// An unreadable file gives an empty array, which differs from the hash of an empty file.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QString randomText(QRandomGenerator &random, int length)
{
    QString text;
    text.reserve(length);
    // The upper bound is exclusive, so characters run from 1 to 0xd7fe: no NUL and no surrogate,
    // which keeps the text valid UTF-16.
    for (int i = 0; i < length; ++i)
        text.append(QChar(char16_t(random.bounded(1, 0xd7ff))));
    return text;
}

// Picks without regard to the column, so a date column may get a blob or an infinity. When
// allowNull is false, case 0 gives an empty string in place of NULL.
QVariant randomValue(QRandomGenerator &random, bool allowNull)
{
    switch (random.bounded(14)) {
    case 0:
        return allowNull ? QVariant() : QVariant(u""_s);
    case 1:
        return qint64(random.generate64());
    case 2:
        return std::numeric_limits<qint64>::min();
    case 3:
        return random.bounded(3) - 1;
    case 4:
        return (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-300, 300));
    case 5:
        return std::numeric_limits<double>::infinity();
    case 6: {
        QByteArray bytes(random.bounded(64), '\0');
        for (char &b : bytes)
            b = char(random.bounded(256));
        return bytes;
    }
    case 7:
        return QString(random.bounded(50000, 200000), u'x');
    case 8:
        return randomText(random, random.bounded(40));
    case 9:
        return QStringList{u"{"_s, u"[1,2]"_s, u"{\"a\":"_s, u"null"_s, u"{\"a\":1}"_s, u"\"x\""_s}
            .at(random.bounded(6));
    case 10:
        return QStringList{u"2024-03-05T14:07:09+01:00"_s, u"2024-13-45T99:99:99+99:99"_s,
                           u"xxxxxxxxxxxxxxxxxxxxxxxxx"_s, u"2024-03-05"_s,
                           u"9999-12-31T23:59:59-23:59"_s, u"0000-00-00T00:00:00+00:00"_s}
            .at(random.bounded(6));
    case 11:
        return QByteArray("\xff\xfe\xc3(\xa0\xa1", 6);
    case 12:
        return u"file:///kill/"_s + QString::number(random.bounded(5));
    default:
        return random.generateDouble();
    }
}

struct TableShape
{
    const char *name;
    // Must match the table's columns in number and order, since the insert statement names none
    // and binds by position.
    QStringList columns;
};

const QList<TableShape> &shapes()
{
    static const QList<TableShape> all{
        {"document", {u"filename"_s, u"url"_s, u"media_url"_s, u"last_opened"_s, u"trash"_s}},
        {"media", {u"name"_s, u"url"_s, u"size"_s, u"last_viewed"_s, u"trash"_s}},
        {"job",
         {u"name"_s, u"media_url"_s, u"tool"_s, u"params"_s, u"completed_at"_s, u"media_duration"_s,
          u"processing_time"_s, u"transcript"_s, u"log"_s, u"trash"_s, u"error"_s}}};
    return all;
}

// Keeps one named SQLite connection for its lifetime. The name comes from the object's address, so
// two live objects cannot share one.
class Connection
{
public:
    explicit Connection(const QString &path)
        : m_name(u"fuzz-%1"_s.arg(quintptr(this)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~Connection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

} // namespace

void writeRandomLibrary(const QString &path, QRandomGenerator &random)
{
    QFile::remove(path);
    Connection connection(path);
    // db and query are declared after connection, so they are destroyed before it removes the
    // connection they use.
    QSqlDatabase db = connection.db();
    // About half the files get untyped columns without constraints, which take NULL and mismatched
    // values as they are; the others use the real schema.
    const bool loose = random.bounded(2) == 0;
    QSqlQuery query(db);
    if (loose) {
        query.exec(u"create table setting (key, value)"_s);
        for (const TableShape &shape : shapes())
            query.exec(u"create table "_s + QString::fromUtf8(shape.name) + u" ("_s
                       + shape.columns.join(u',') + u')');
    } else {
        for (const QString &statement : LibraryDatabase::schemaText().split(u";\n"_s))
            query.exec(statement);
    }
    // Both shapes claim schema 1, so the library is expected to accept the file; readLibrary
    // reports a fall back to memory as a problem.
    query.exec(u"insert into setting values ('schema', '1')"_s);
    db.transaction();
    for (const TableShape &shape : shapes()) {
        const int rows = random.bounded(12);
        QStringList marks;
        for (qsizetype i = 0; i < shape.columns.size(); ++i)
            marks.append(u"?"_s);
        for (int r = 0; r < rows; ++r) {
            QSqlQuery insert(db);
            insert.prepare(u"insert into "_s + QString::fromUtf8(shape.name) + u" values ("_s
                           + marks.join(u',') + u')');
            for (const QString &column : shape.columns)
                insert.addBindValue(randomValue(random, loose || column == u"size"_s));
            // A row the schema refuses is simply left out, so a table may end up with fewer rows
            // than the 0 to 11 chosen.
            insert.exec();
        }
    }
    db.commit();
}

void writeMutatedLibrary(const QString &path, QRandomGenerator &random)
{
    writeRandomLibrary(path, random);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return;
    const int edits = random.bounded(1, 40);
    for (int i = 0; i < edits; ++i)
        bytes[random.bounded(bytes.size())] = char(random.bounded(256));
    if (random.bounded(4) == 0)
        bytes.truncate(random.bounded(bytes.size()));
    if (random.bounded(8) == 0)
        bytes.append(bytes.left(random.bounded(bytes.size())));
    // Emptied first so that a truncated result does not keep the tail of the old file.
    file.resize(0);
    file.seek(0);
    file.write(bytes);
}

QStringList readLibrary(const QString &path)
{
    QStringList problems;
    const QByteArray before = digest(path);
    {
        // The inner scope closes the library before the file is hashed again.
        LibraryDatabase library(path, LibraryServices());
        if (library.isInMemory())
            problems.append(u"a schema-1 file fell back to memory"_s);
        QJsonArray page;
        QStringList urls{u"file:///kill/1"_s, QString(), u"\xff"_s};
        if (auto documents = library.documents().getAll()) {
            for (const DocumentObject &row : *documents) {
                page.append(row.exportToLibrary());
                urls.append(row.url());
                // The result is dropped; what counts is that converting a malformed date does not
                // bring the reader down.
                row.lastOpened();
            }
        }
        if (auto media = library.media().getAll()) {
            for (const MediaObject &row : *media) {
                page.append(row.exportToLibrary());
                urls.append(row.url());
                row.lastViewed();
                row.size();
            }
        }
        if (auto jobs = library.jobs().getAll()) {
            for (const JobObject &row : *jobs) {
                page.append(row.exportToLibrary());
                row.completedAt();
                row.params();
                library.jobs().getByID(row.id());
            }
        }
        if (auto listed = library.jobs().exportAllToLibrary())
            page.append(*listed);
        for (const QString &url : urls) {
            library.documents().getByURL(url);
            library.media().getByURL(url);
        }
        const QByteArray text = QJsonDocument(page).toJson(QJsonDocument::Compact);
        // Even an empty array serializes to [], so empty text means the conversion failed.
        if (text.isEmpty())
            problems.append(u"no page text"_s);
    }
    if (digest(path) != before)
        problems.append(u"reading changed the file"_s);
    return problems;
}

QStringList loadLibrary(const QString &path)
{
    QStringList problems;
    // Hash of the original, compared at the end with the copy, which is the file the loader opens
    // and may rename.
    const QByteArray before = digest(path);
    QTemporaryDir root;
    const QString folder = root.filePath(u"QixNoterra"_s);
    QDir().mkpath(folder);
    const QString library = folder + u"/Library.db"_s;
    QFile::copy(path, library);
    AppLocations::setApplicationDataFolder(root.path());
    {
        // A file that passes the schema check is the library even when pages further in are
        // damaged; those then fail their queries with the driver's message.
        std::unique_ptr<LibraryDatabase> loaded = LibraryDatabase::loadDatabase(LibraryServices());
        const auto rows = loaded->documents().getAll();
        if (!rows && rows.error().detail.trimmed().isEmpty())
            problems.append(u"a failed listing without a message"_s);
        // A failed listing is acceptable for a damaged file on disk as long as it has a message,
        // but the in-memory library does not read that file and must be able to list its rows.
        if (loaded->isInMemory() && !rows)
            problems.append(u"the memory library does not work: "_s + rows.error().detail);
    }
    AppLocations::resetRoots();
    // A file that passed the schema check but fails the database's own check is moved aside,
    // whole, and a new library takes its name.
    const QString aside = library + u".damaged"_s;
    // Without a .damaged file the original bytes are expected under Library.db. With one they are
    // expected there, since the Library.db beside it is then the new library.
    if (digest(QFileInfo::exists(aside) ? aside : library) != before)
        problems.append(u"loading changed the file"_s);
    return problems;
}

} // namespace LibraryFuzzing
