/*
 * Converts the values of six column types between their stored, JSON and native forms. A read runs
 * through sqlToJson, whose result is kept in the row object, and then jsonToTavu, which gives the
 * value callers work with; a write runs back through tavuToJson and jsonToSql. Unsuitable input
 * mostly becomes the type's empty value. Refusals are the exception: date-time and JSON columns
 * answer undefined from tavuToJson, and JSON columns return an error from jsonToSql.
 */
#include "library/libraryfields.h"

#include "base/logger.h"
#include "base/util/dateutilities.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// SQLite hands back whatever a column holds: NULL, a number, text or a blob, whatever the
// declared type. Each reader takes what it can and gives its type's empty value otherwise.
QString columnText(const QVariant &column)
{
    if (column.isNull())
        return {};
    if (column.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(column.toByteArray());
    return column.toString();
}

// Serves stored columns, JSON numbers and native values alike, so that the integer conversions
// agree: NULL gives 0, 3.9 gives 3, -2.7 gives -2 and the text "12" gives 12.
qint64 columnInteger(const QVariant &column)
{
    if (column.isNull())
        return 0;
    if (column.typeId() == QMetaType::Double) {
        const double d = column.toDouble();
        // Out-of-range and NaN doubles have no integer; the cast would be undefined.
        if (!(d > -9.2e18 && d < 9.2e18))
            return 0;
        return qint64(d);
    }
    return column.toLongLong();
}

double columnDouble(const QVariant &column)
{
    return column.isNull() ? 0.0 : column.toDouble();
}

QString jsonText(const QJsonValue &value)
{
    // A string is taken as it is; the number 42 becomes "42", while null or an object becomes
    // empty text.
    if (value.isString())
        return value.toString();
    return value.toVariant().toString();
}

} // namespace

// --- text -------------------------------------------------------------------------------------

QString LibraryTextField::fieldType() const
{
    return u"TEXT"_s;
}

Result<QVariant> LibraryTextField::jsonToSql(const QJsonValue &value) const
{
    return QVariant(jsonText(value));
}

QJsonValue LibraryTextField::sqlToJson(const QVariant &column) const
{
    return columnText(column);
}

QVariant LibraryTextField::jsonToTavu(const QJsonValue &value) const
{
    return jsonText(value);
}

QJsonValue LibraryTextField::tavuToJson(const QVariant &value) const
{
    return value.toString();
}

// --- integer ----------------------------------------------------------------------------------

QString LibraryIntegerField::fieldType() const
{
    return u"INTEGER"_s;
}

Result<QVariant> LibraryIntegerField::jsonToSql(const QJsonValue &value) const
{
    // Goes through jsonToTavu so that a fraction is cut the same way as in a native read: 3.9 is
    // bound as 3.
    return QVariant(jsonToTavu(value).toLongLong());
}

QJsonValue LibraryIntegerField::sqlToJson(const QVariant &column) const
{
    return columnInteger(column);
}

QVariant LibraryIntegerField::jsonToTavu(const QJsonValue &value) const
{
    return columnInteger(value.toVariant());
}

QJsonValue LibraryIntegerField::tavuToJson(const QVariant &value) const
{
    return columnInteger(value);
}

// --- float ------------------------------------------------------------------------------------

QString LibraryFloatField::fieldType() const
{
    return u"REAL"_s;
}

Result<QVariant> LibraryFloatField::jsonToSql(const QJsonValue &value) const
{
    return QVariant(value.toVariant().toDouble());
}

QJsonValue LibraryFloatField::sqlToJson(const QVariant &column) const
{
    return columnDouble(column);
}

QVariant LibraryFloatField::jsonToTavu(const QJsonValue &value) const
{
    return columnDouble(value.toVariant());
}

QJsonValue LibraryFloatField::tavuToJson(const QVariant &value) const
{
    return columnDouble(value);
}

// --- boolean ----------------------------------------------------------------------------------

QString LibraryBooleanField::fieldType() const
{
    return u"INTEGER"_s;
}

Result<QVariant> LibraryBooleanField::jsonToSql(const QJsonValue &value) const
{
    // Binds 1 or 0, which is what lets the condition trash=TRUE in LibraryTable::deleteTrash match
    // a row.
    return QVariant(qint64(value.toVariant().toBool() ? 1 : 0));
}

QJsonValue LibraryBooleanField::sqlToJson(const QVariant &column) const
{
    // NULL counts as 0 and so reads as false; a stored 2 reads as true and is written back as 1.
    return columnInteger(column) != 0;
}

QVariant LibraryBooleanField::jsonToTavu(const QJsonValue &value) const
{
    return value.toVariant().toBool();
}

QJsonValue LibraryBooleanField::tavuToJson(const QVariant &value) const
{
    return value.toBool();
}

// --- date-time --------------------------------------------------------------------------------

QString LibraryDateTimeField::fieldType() const
{
    return u"TEXT"_s;
}

Result<QVariant> LibraryDateTimeField::jsonToSql(const QJsonValue &value) const
{
    // The text is bound unparsed, so a malformed one is noticed only when jsonToTavu reads it.
    return QVariant(jsonText(value));
}

QJsonValue LibraryDateTimeField::sqlToJson(const QVariant &column) const
{
    return columnText(column);
}

QVariant LibraryDateTimeField::jsonToTavu(const QJsonValue &value) const
{
    const Result<QDateTime> parsed = DateUtilities::fromJavascriptString(jsonText(value));
    // The failure is logged because this signature cannot return an error;
    // LibraryObject::dateTimeValue turns the invalid date into none.
    if (!parsed) {
        Logger::error(u"history"_s, name() + u": "_s + parsed.error().detail);
        return QDateTime();
    }
    return *parsed;
}

QJsonValue LibraryDateTimeField::tavuToJson(const QVariant &value) const
{
    const QDateTime dateTime = value.toDateTime();
    // Undefined signals a refusal: LibraryObject::setFieldValue answers InvalidInput and keeps the
    // old value, so an invalid date does not clear the column.
    if (!dateTime.isValid())
        return QJsonValue(QJsonValue::Undefined);
    return DateUtilities::toJavascriptString(dateTime);
}

// --- JSON -------------------------------------------------------------------------------------

QString LibraryJSONField::fieldType() const
{
    return u"TEXT"_s;
}

QVariant LibraryJSONField::getDefaultTavuValue() const
{
    // No default must stay an invalid variant. An empty object would count as a default, and
    // addDefaultValues would fill in a column that should be reported as missing.
    if (!defaultTavuValue.isValid())
        return {};
    return QJsonDocument::fromJson(defaultTavuValue.toString().toUtf8()).object();
}

Result<QVariant> LibraryJSONField::jsonToSql(const QJsonValue &value) const
{
    // A missing key arrives as undefined and fails here too, like null, an array or text.
    // LibraryTable converts the values before it opens a transaction, so the refusal leaves the
    // database untouched.
    if (!value.isObject())
        return makeError(ErrorCode::InvalidInput,
                         u"Column "_s + name() + u" holds no JSON object"_s);
    return QVariant(
        QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
}

QJsonValue LibraryJSONField::sqlToJson(const QVariant &column) const
{
    QJsonParseError error;
    // NULL is replaced by "{}" so that it reads as an empty object without the error line that
    // empty text would cause.
    const QJsonDocument document = QJsonDocument::fromJson(
        column.isNull()                            ? QByteArrayLiteral("{}")
        : column.typeId() == QMetaType::QByteArray ? column.toByteArray()
                                                   : column.toString().toUtf8(),
        &error);
    // Both tests are needed: "[1]" parses without error yet is an array. Either failure still
    // yields an object, so one bad value does not stop a whole select.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const QString reason
            = error.error != QJsonParseError::NoError ? error.errorString() : u"not an object"_s;
        Logger::error(u"JSON field"_s, u"Could not load JSON from database: "_s + reason);
        return QJsonObject();
    }
    return document.object();
}

QVariant LibraryJSONField::jsonToTavu(const QJsonValue &value) const
{
    return value.toObject();
}

QJsonValue LibraryJSONField::tavuToJson(const QVariant &value) const
{
    // Both native object types are taken, but text is refused, even "{}". That is why
    // getDefaultTavuValue parses the default's text before it gets here.
    if (value.typeId() == QMetaType::QJsonObject)
        return value.toJsonObject();
    if (value.typeId() == QMetaType::QVariantMap)
        return QJsonObject::fromVariantMap(value.toMap());
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace Qix
