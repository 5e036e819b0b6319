#pragma once

#include "library/libraryfield.h"

namespace Qix {

// The six column types of the library tables. Each is a LibraryField with its own SQL type
// word and conversions; none has state of its own.

/// TEXT; every form is text.
class LibraryTextField : public LibraryField
{
public:
    using LibraryField::LibraryField;
    QString fieldType() const override;
    Result<QVariant> jsonToSql(const QJsonValue &value) const override;
    QJsonValue sqlToJson(const QVariant &column) const override;
    QVariant jsonToTavu(const QJsonValue &value) const override;
    QJsonValue tavuToJson(const QVariant &value) const override;
};

/// INTEGER; a 64-bit signed number in every form.
class LibraryIntegerField : public LibraryField
{
public:
    using LibraryField::LibraryField;
    QString fieldType() const override;
    Result<QVariant> jsonToSql(const QJsonValue &value) const override;
    QJsonValue sqlToJson(const QVariant &column) const override;
    QVariant jsonToTavu(const QJsonValue &value) const override;
    QJsonValue tavuToJson(const QVariant &value) const override;
};

/// REAL; a double in every form.
class LibraryFloatField : public LibraryField
{
public:
    using LibraryField::LibraryField;
    QString fieldType() const override;
    Result<QVariant> jsonToSql(const QJsonValue &value) const override;
    QJsonValue sqlToJson(const QVariant &column) const override;
    QVariant jsonToTavu(const QJsonValue &value) const override;
    QJsonValue tavuToJson(const QVariant &value) const override;
};

/// INTEGER 1 or 0 in SQL, true or false elsewhere; any stored number but 0 reads as true.
class LibraryBooleanField : public LibraryField
{
public:
    using LibraryField::LibraryField;
    QString fieldType() const override;
    Result<QVariant> jsonToSql(const QJsonValue &value) const override;
    QJsonValue sqlToJson(const QVariant &column) const override;
    QVariant jsonToTavu(const QJsonValue &value) const override;
    QJsonValue tavuToJson(const QVariant &value) const override;
};

/// TEXT of 25 characters, "2024-03-05T14:07:09+01:00", in SQL and JSON; a QDateTime at that
/// fixed offset natively. A text of another form reads as an invalid QDateTime with one ERROR
/// line in "history".
class LibraryDateTimeField : public LibraryField
{
public:
    using LibraryField::LibraryField;
    QString fieldType() const override;
    Result<QVariant> jsonToSql(const QJsonValue &value) const override;
    QJsonValue sqlToJson(const QVariant &column) const override;
    QVariant jsonToTavu(const QJsonValue &value) const override;
    QJsonValue tavuToJson(const QVariant &value) const override;
};

/// TEXT holding compact JSON in SQL, a JSON object elsewhere. A stored text that is not a JSON
/// object reads as an empty object with one ERROR line in "JSON field". The default is given
/// as JSON text ("{}") and parsed afresh for every new row.
class LibraryJSONField : public LibraryField
{
public:
    using LibraryField::LibraryField;
    QString fieldType() const override;
    QVariant getDefaultTavuValue() const override;
    Result<QVariant> jsonToSql(const QJsonValue &value) const override;
    QJsonValue sqlToJson(const QVariant &column) const override;
    QVariant jsonToTavu(const QJsonValue &value) const override;
    QJsonValue tavuToJson(const QVariant &value) const override;
};

} // namespace Qix
