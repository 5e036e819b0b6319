#pragma once

#include "base/result.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace Qix {

class LibraryField;
class LibraryTable;

/// One row of a library table in memory: the column values as a JSON object keyed by column
/// name, the row's SQLite rowid (-1 while it was never stored) and its table. Copies are
/// independent; the table must outlive every object of it. Row classes add typed accessors
/// and no data, so they convert to and from this class freely. Main thread only.
class LibraryObject
{
public:
    /// A new object of the table: id -1 and the columns' defaults.
    explicit LibraryObject(LibraryTable &table);
    /// An object read from the row with that id: the data as given, defaults for what it lacks.
    LibraryObject(LibraryTable &table, qint64 id, QJsonObject data);

    LibraryTable &table() const { return *m_table; }
    qint64 id() const { return m_rowID; }
    void setId(qint64 id) { m_rowID = id; }
    bool isNewObject() const { return m_rowID == -1; }

    const QJsonObject &data() const { return m_data; }
    /// Replaces the data, then fills in the defaults of missing columns.
    void setData(QJsonObject data);
    const std::vector<std::unique_ptr<LibraryField>> &fields() const;
    /// Fills each missing column that has a default; stored values are kept.
    void addDefaultValues();
    /// True when every column has a value.
    bool isValid() const;

    /// NotFound "Unknown field name: <name>" or "Missing field data for: <name>".
    Result<QJsonValue> getJSONValue(const QString &name) const;
    /// The column's native value (QString, qint64, double, bool, QDateTime or QJsonObject).
    Result<QVariant> getTavuValue(const QString &name) const;
    /// Changes the object only. NotFound "Unknown field name: <name>" for a name that is no
    /// column, InvalidInput for a value the column cannot hold; the data stays as it was.
    Result<void> setFieldValue(const QString &name, const QVariant &value);

    /// Inserts the row (new object) or rewrites it. A database error has already been shown
    /// and logged when the error comes back; the object then keeps its id.
    Result<void> save();

protected:
    // Typed reads for the row classes: a missing or unreadable column gives the empty value.
    QString textValue(const QString &name) const;
    qint64 integerValue(const QString &name) const;
    double doubleValue(const QString &name) const;
    bool booleanValue(const QString &name) const;
    /// None when the column is missing or does not hold a date-time text.
    std::optional<QDateTime> dateTimeValue(const QString &name) const;
    QJsonObject objectValue(const QString &name) const;
    /// Sets a column the row class knows it has.
    void setValue(const QString &name, const QVariant &value);

private:
    LibraryTable *m_table;
    qint64 m_rowID = -1;
    QJsonObject m_data;
};

} // namespace Qix
