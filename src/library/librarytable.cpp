/*
 * Moves rows between one SQL table and LibraryObject values, with the field list deciding column
 * order and conversions. Reads select rowid first and then the fields, and rowToObject relies on
 * those positions. Saves check the object, convert its values, and run one INSERT or UPDATE in a
 * transaction; the library announces the change only after the commit. Failed statements and
 * commits in a save are reported through the library, while read errors are just returned.
 */
#include "library/librarytable.h"

#include "base/logger.h"
#include "base/util/textutilities.h"
#include "library/librarydatabase.h"
#include "library/librarytransaction.h"
#include "library/sqlquery.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

Error databaseError(const QSqlError &error)
{
    return makeError(ErrorCode::IoError, error.text());
}

} // namespace

LibraryTable::LibraryTable(QString name, LibraryDatabase &library)
    : m_name(std::move(name))
    , m_library(library)
{}

LibraryTable::~LibraryTable() = default;

QSqlDatabase LibraryTable::db() const
{
    return m_library.db();
}

QStringList LibraryTable::allFieldNames() const
{
    // Puts rowid first, the layout in which rowToObject reads a query.
    QStringList names{u"rowid"_s};
    for (const auto &field : m_fields)
        names.append(field->name());
    return names;
}

const LibraryField *LibraryTable::getField(const QString &name) const
{
    for (const auto &field : m_fields) {
        if (field->name() == name)
            return field.get();
    }
    return nullptr;
}

QString LibraryTable::createStatement() const
{
    QStringList lines;
    for (const auto &field : m_fields)
        lines.append(u"  "_s + field->createStatement());
    // Columns appear in field order, indented by two spaces and separated by a comma and a line
    // feed.
    return u"create table "_s + m_name + u" (\n"_s + lines.join(u",\n"_s) + u"\n);"_s;
}

LibraryObject LibraryTable::newObject()
{
    return LibraryObject(*this);
}

// An empty column list reads all fields, and names the table lacks are ignored. A negative limit
// means no limit. The values fill the condition's placeholders in order.
Result<QList<LibraryObject>> LibraryTable::select(const QString &condition,
                                                  const QVariantList &values, qsizetype limit,
                                                  const QStringList &columns)
{
    // Follows the order of m_fields, not that of columns. The SELECT list is built from this same
    // vector, which keeps names and result positions in step.
    std::vector<const LibraryField *> read;
    for (const auto &field : m_fields) {
        if (columns.isEmpty() || columns.contains(field->name()))
            read.push_back(field.get());
    }
    QStringList names{u"rowid"_s};
    for (const LibraryField *field : read)
        names.append(field->name());
    QSqlQuery query(db());
    // Rows are visited once, in order, so Qt need not cache those already passed.
    query.setForwardOnly(true);
    const QString text = SQLQuery::buildSelect(names).from(m_name).where(condition).toString();
    if (!query.prepare(text))
        return databaseError(query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return databaseError(query.lastError());
    QList<LibraryObject> rows;
    // Every row's data starts as a copy of one object that holds the keys already.
    QJsonObject shape;
    for (const LibraryField *field : read)
        shape.insert(field->name(), QJsonValue());
    // The limit is tested before next(), so with limit 2 a third row is never fetched, and with
    // limit 0 none is.
    while ((limit < 0 || rows.size() < limit) && query.next())
        rows.append(rowToObject(query, read, shape));
    // next() returns false at the end and on a failure alike; without this test a broken read
    // would pass for a complete, shorter list.
    if (query.lastError().isValid())
        return databaseError(query.lastError());
    return rows;
}

Result<std::optional<LibraryObject>> LibraryTable::selectOne(const QString &condition,
                                                             const QVariantList &values)
{
    // The driver cannot count a result, so a second step tells one row from several.
    Result<QList<LibraryObject>> rows = select(condition, values, 2);
    if (!rows)
        return rows.error();
    // No match and several matches both give none; only a single match gives an object.
    if (rows->size() != 1)
        return std::optional<LibraryObject>();
    return std::optional<LibraryObject>(rows->first());
}

Result<std::optional<LibraryObject>> LibraryTable::getRecordByID(qint64 id)
{
    Result<QList<LibraryObject>> rows = select(u"rowid = ?"_s, {id}, 2);
    if (!rows)
        return rows.error();
    if (rows->size() > 1)
        return makeError(ErrorCode::InvalidInput,
                         TextUtilities::formatString(u"Multiple hits for id={} in {}"_s,
                                                     QString::number(id), m_name));
    // An absent row is an empty success, so callers can tell it from a database error.
    if (rows->isEmpty())
        return std::optional<LibraryObject>();
    return std::optional<LibraryObject>(rows->first());
}

// The query must have selected rowid and then every field in table order, as allFieldNames lists
// them.
LibraryObject LibraryTable::rowToObject(const QSqlQuery &row)
{
    std::vector<const LibraryField *> all;
    for (const auto &field : m_fields)
        all.push_back(field.get());
    return rowToObject(row, all, {});
}

LibraryObject LibraryTable::rowToObject(const QSqlQuery &row,
                                        const std::vector<const LibraryField *> &fields,
                                        const QJsonObject &shape)
{
    // The row classes hold no data of their own, so the typed wrappers make them from this.
    QJsonObject data = shape;
    // Position 0 is the rowid, so field i is at i + 1: the first field is read from value(1).
    for (size_t i = 0; i < fields.size(); ++i)
        data[fields[i]->name()] = fields[i]->sqlToJson(row.value(int(i) + 1));
    return LibraryObject(*this, row.value(0).toLongLong(), std::move(data));
}

Result<void> LibraryTable::saveObject(LibraryObject &object)
{
    if (!object.isValid())
        return makeError(ErrorCode::InvalidInput, u"Attempt to save invalid object"_s);
    // An id of -1 means never stored and leads to an INSERT; any other id leads to an UPDATE of
    // that row.
    return object.isNewObject() ? createRecord(object) : updateRecord(object);
}

Result<void> LibraryTable::createRecord(LibraryObject &object)
{
    QStringList columns;
    QStringList marks;
    QVariantList values;
    // Converts everything before the transaction opens, so a refused value returns early with
    // nothing to undo.
    for (const auto &field : m_fields) {
        Result<QVariant> value = field->jsonToSql(object.data().value(field->name()));
        if (!value)
            return value.error();
        columns.append(field->name());
        marks.append(u"?"_s);
        values.append(*value);
    }
    LibraryTransaction transaction(db());
    if (!transaction.isOpen())
        return makeError(ErrorCode::IoError, transaction.lastError());
    QSqlQuery query(db());
    // Fields a and b of table t give "INSERT INTO t (a,b) VALUES (?,?)". Names go into the text as
    // they are, so they must be valid SQL identifiers; values are bound.
    const QString text = u"INSERT INTO "_s + m_name + u" ("_s + columns.join(u',') + u") VALUES ("_s
                         + marks.join(u',') + u')';
    bool ok = query.prepare(text);
    for (const QVariant &value : values)
        query.addBindValue(value);
    ok = ok && query.exec();
    // Read right after the insert, because SQLite remembers only the connection's latest rowid and
    // another insert would replace it.
    const qint64 rowID = ok ? query.lastInsertId().toLongLong() : -1;
    // The commit is tried only after a successful exec; a failure of either one takes the same
    // path below.
    Result<void> committed
        = ok ? transaction.commit() : Result<void>(databaseError(query.lastError()));
    // The object still has id -1 at this point, so saving it again tries another INSERT.
    if (!committed) {
        transaction.rollback();
        return m_library.reportSaveError(TextUtilities::formatString(
            u"Error adding {} to Library: {}"_s, m_name, committed.error().detail));
    }
    // Listeners that look the row up by id find it.
    object.setId(rowID);
    // Comes after the commit, so listeners are told only of a row that is really stored.
    m_library.notifyChange(*this);
    return {};
}

Result<void> LibraryTable::updateRecord(LibraryObject &object)
{
    QStringList assignments;
    QVariantList values;
    for (const auto &field : m_fields) {
        Result<QVariant> value = field->jsonToSql(object.data().value(field->name()));
        if (!value)
            return value.error();
        assignments.append(field->name() + u"=?"_s);
        values.append(*value);
    }
    // The id goes last because its placeholder does: "UPDATE t SET a=?,b=? WHERE rowid=?" takes a,
    // b and then the id.
    values.append(object.id());
    LibraryTransaction transaction(db());
    if (!transaction.isOpen())
        return makeError(ErrorCode::IoError, transaction.lastError());
    QSqlQuery query(db());
    bool ok = query.prepare(u"UPDATE "_s + m_name + u" SET "_s + assignments.join(u',')
                            + u" WHERE rowid=?"_s);
    for (const QVariant &value : values)
        query.addBindValue(value);
    ok = ok && query.exec();
    const QString id = QString::number(object.id());
    // SQLite counts a matched row even if its values stay the same, so 0 means that no row has
    // this id.
    if (ok && query.numRowsAffected() == 0) {
        // The row was deleted meanwhile (an emptied trash): inserting it again would bring
        // back what the user threw away.
        const QString message = TextUtilities::formatString(
            u"Object #{} is no longer in {}; it was not updated."_s, id, m_name);
        Logger::warning(u"history"_s, message);
        return makeError(ErrorCode::NotFound, message);
    }
    Result<void> committed
        = ok ? transaction.commit() : Result<void>(databaseError(query.lastError()));
    // The object keeps its id and data, so the caller can save it again.
    if (!committed) {
        transaction.rollback();
        return m_library.reportSaveError(
            TextUtilities::formatString(u"Error updating object #{} in {} to library: {}"_s, id,
                                        m_name, committed.error().detail));
    }
    m_library.notifyChange(*this);
    return {};
}

// The column name becomes part of the SQL text, while the value is bound. A new object exists in
// memory only, with the value and the defaults set, until the caller saves it.
Result<LibraryObject> LibraryTable::findOrNew(const QString &column, const QString &value)
{
    Result<std::optional<LibraryObject>> found = selectOne(column + u" = ?"_s, {value});
    if (!found)
        return found.error();
    if (*found)
        return std::move(**found);
    LibraryObject object = newObject();
    if (Result<void> set = object.setFieldValue(column, value); !set)
        return set.error();
    return object;
}

// Needs a table with a trash column; without one the statement fails and the error is returned. A
// single DELETE is atomic in SQLite, so no LibraryTransaction is opened. No change is announced
// from here.
Result<void> LibraryTable::deleteTrash()
{
    QSqlQuery query(db());
    if (!query.exec(TextUtilities::formatString(u"DELETE FROM {} WHERE trash=TRUE"_s, m_name)))
        return databaseError(query.lastError());
    return {};
}

} // namespace Qix
