#pragma once

#include "base/result.h"
#include "library/libraryfield.h"
#include "library/libraryobject.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace Qix {

class LibraryDatabase;

/// One table of the library: its name, its columns in order, its CREATE TABLE text, reading
/// rows into objects and writing objects back. The connection is looked up through the
/// library on every use, so a fallback to memory reaches every table at once. Each save runs
/// in a transaction of its own with every value bound. Main thread only.
class LibraryTable
{
public:
    using Fields = std::vector<std::unique_ptr<LibraryField>>;

    LibraryTable(QString name, LibraryDatabase &library);
    virtual ~LibraryTable();
    LibraryTable(const LibraryTable &) = delete;
    LibraryTable &operator=(const LibraryTable &) = delete;

    const QString &name() const { return m_name; }
    LibraryDatabase &library() const { return m_library; }
    QSqlDatabase db() const;
    const Fields &fields() const { return m_fields; }

    /// "rowid" and the column names in order: the column list of every select.
    QStringList allFieldNames() const;
    /// The first column of that name, or none.
    const LibraryField *getField(const QString &name) const;
    /// "create table <name> (\n  <column>,\n  <column>\n);" with no line end after ");".
    QString createStatement() const;

    /// A new object of the table's row class, not in the database.
    virtual LibraryObject newObject();
    /// The row with that rowid, or none. Failed with "Multiple hits for id=<id> in <name>"
    /// when several rows claim it.
    Result<std::optional<LibraryObject>> getRecordByID(qint64 id);
    /// A new object from the query's current row, whose columns are allFieldNames().
    LibraryObject rowToObject(const QSqlQuery &row);

    /// InvalidInput "Attempt to save invalid object" when a column has no value; otherwise
    /// createRecord for a new object, else updateRecord.
    Result<void> saveObject(LibraryObject &object);
    /// Inserts the row, sets the object's id, then announces "library.changed". A database
    /// error is rolled back, logged under "history" and shown; the object stays new.
    Result<void> createRecord(LibraryObject &object);
    /// Rewrites every column of the object's row, then announces "library.changed". NotFound,
    /// with a WARN line in "history", when the row has gone meanwhile; nothing is written then.
    Result<void> updateRecord(LibraryObject &object);

protected:
    template<typename Field> Field &addField(const QString &name)
    {
        auto field = std::make_unique<Field>(name);
        Field &ref = *field;
        m_fields.push_back(std::move(field));
        return ref;
    }

    /// Every row that meets the condition ("" for all), in the database's order; with a limit,
    /// at most that many. With column names, only those columns are read (the objects then
    /// lack the others and cannot be saved).
    Result<QList<LibraryObject>> select(const QString &condition = {},
                                        const QVariantList &values = {}, qsizetype limit = -1,
                                        const QStringList &columns = {});
    /// The one row that meets the condition; none for no row or several.
    Result<std::optional<LibraryObject>> selectOne(const QString &condition,
                                                   const QVariantList &values);
    /// The row whose column equals the text, else a new unsaved object carrying the text.
    Result<LibraryObject> findOrNew(const QString &column, const QString &value);
    /// Deletes the rows whose trash flag is set; announces nothing.
    Result<void> deleteTrash();

    // The row classes add no data, so query results convert to them directly.
    template<typename Row> static Result<QList<Row>> rowsAs(Result<QList<LibraryObject>> rows)
    {
        if (!rows)
            return rows.error();
        QList<Row> typed;
        typed.reserve(rows->size());
        for (LibraryObject &row : *rows)
            typed.append(Row(std::move(row)));
        return typed;
    }
    template<typename Row>
    static Result<std::optional<Row>> rowAs(Result<std::optional<LibraryObject>> row)
    {
        if (!row)
            return row.error();
        if (!*row)
            return std::optional<Row>();
        return std::optional<Row>(Row(std::move(**row)));
    }

private:
    LibraryObject rowToObject(const QSqlQuery &row, const std::vector<const LibraryField *> &fields,
                              const QJsonObject &shape);

    QString m_name;
    LibraryDatabase &m_library;
    Fields m_fields;
};

} // namespace Qix
