#pragma once

#include "base/result.h"

#include <QJsonValue>
#include <QString>
#include <QVariant>

namespace Qix {

/// One column of a library table: its name, constraints, default and the conversions of its
/// values between the native form (QVariant holding QString, qint64, double, bool, QDateTime
/// or QJsonObject), the JSON form kept in a row object and the SQL form bound to or read from
/// the column. Made once per table and never changed afterwards.
class LibraryField
{
public:
    explicit LibraryField(QString name);
    virtual ~LibraryField();

    const QString &name() const { return m_name; }
    bool unique = false;
    bool allowNull = false;
    /// The default in native form; an invalid QVariant means the column has none.
    QVariant defaultTavuValue;

    /// "<name> <type>[ UNIQUE][ NOT NULL]".
    QString createStatement() const;
    /// The SQL type word.
    virtual QString fieldType() const;
    virtual QVariant getDefaultTavuValue() const;

    /// The value bound into an insert or update. InvalidInput when the JSON value cannot be
    /// stored in this column at all (only JSON columns refuse anything).
    virtual Result<QVariant> jsonToSql(const QJsonValue &value) const = 0;
    /// The JSON form of a selected column value. A NULL gives the type's empty value.
    virtual QJsonValue sqlToJson(const QVariant &column) const = 0;
    virtual QVariant jsonToTavu(const QJsonValue &value) const = 0;
    virtual QJsonValue tavuToJson(const QVariant &value) const = 0;

private:
    QString m_name;
};

} // namespace Qix
