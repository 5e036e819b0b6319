/*
 * Holds one row as JSON and converts a value at each access, through the field its table has under
 * that name. Construction and setData fill gaps with defaults, the setters change memory only, and
 * save hands the object to the table, which inserts or updates according to the id. The checked
 * calls return a Result; the typed reads built on them turn a failure into an empty value.
 */
#include "library/libraryobject.h"

#include "base/logger.h"
#include "library/libraryfield.h"
#include "library/librarytable.h"

using namespace Qt::StringLiterals;

namespace Qix {

LibraryObject::LibraryObject(LibraryTable &table)
    : m_table(&table)
{
    addDefaultValues();
}

LibraryObject::LibraryObject(LibraryTable &table, qint64 id, QJsonObject data)
    : m_table(&table)
    , m_rowID(id)
    , m_data(std::move(data))
{
    addDefaultValues();
}

void LibraryObject::setData(QJsonObject data)
{
    // The id is kept, so a later save rewrites the same row with the new data.
    m_data = std::move(data);
    addDefaultValues();
}

const std::vector<std::unique_ptr<LibraryField>> &LibraryObject::fields() const
{
    return m_table->fields();
}

void LibraryObject::addDefaultValues()
{
    for (const auto &field : fields()) {
        // Presence decides, not content: a null or empty text that is already there is not
        // replaced.
        if (m_data.contains(field->name()))
            continue;
        const QVariant value = field->getDefaultTavuValue();
        // A column without a default stays missing, and isValid fails until it gets a value.
        if (!value.isValid())
            continue;
        m_data.insert(field->name(), field->tavuToJson(value));
    }
}

bool LibraryObject::isValid() const
{
    // Looks for the keys only; unsuitable values are left to jsonToSql and the column's
    // constraints.
    for (const auto &field : fields()) {
        if (!m_data.contains(field->name()))
            return false;
    }
    return true;
}

Result<QJsonValue> LibraryObject::getJSONValue(const QString &name) const
{
    if (!m_table->getField(name))
        return makeError(ErrorCode::NotFound, u"Unknown field name: "_s + name);
    const auto found = m_data.constFind(name);
    if (found == m_data.constEnd())
        return makeError(ErrorCode::NotFound, u"Missing field data for: "_s + name);
    return QJsonValue(*found);
}

Result<QVariant> LibraryObject::getTavuValue(const QString &name) const
{
    const Result<QJsonValue> value = getJSONValue(name);
    if (!value)
        return value.error();
    // getField cannot give null here, as getJSONValue has already failed for an unknown name.
    return m_table->getField(name)->jsonToTavu(*value);
}

Result<void> LibraryObject::setFieldValue(const QString &name, const QVariant &value)
{
    const LibraryField *field = m_table->getField(name);
    if (!field)
        return makeError(ErrorCode::NotFound, u"Unknown field name: "_s + name);
    const QJsonValue json = field->tavuToJson(value);
    // Must come before the insert: QJsonObject::insert removes the key when it is given an
    // undefined value.
    if (json.isUndefined())
        return makeError(ErrorCode::InvalidInput, u"Invalid value for field: "_s + name);
    m_data.insert(name, json);
    return {};
}

Result<void> LibraryObject::save()
{
    return m_table->saveObject(*this);
}

QString LibraryObject::textValue(const QString &name) const
{
    // A failed read becomes an invalid QVariant, whose conversion gives the empty value; the other
    // typed reads rely on the same step.
    return getTavuValue(name).valueOr(QVariant()).toString();
}

qint64 LibraryObject::integerValue(const QString &name) const
{
    return getTavuValue(name).valueOr(QVariant()).toLongLong();
}

double LibraryObject::doubleValue(const QString &name) const
{
    return getTavuValue(name).valueOr(QVariant()).toDouble();
}

bool LibraryObject::booleanValue(const QString &name) const
{
    return getTavuValue(name).valueOr(QVariant()).toBool();
}

std::optional<QDateTime> LibraryObject::dateTimeValue(const QString &name) const
{
    const QDateTime value = getTavuValue(name).valueOr(QVariant()).toDateTime();
    if (!value.isValid())
        return std::nullopt;
    return value;
}

QJsonObject LibraryObject::objectValue(const QString &name) const
{
    return getTavuValue(name).valueOr(QVariant()).toJsonObject();
}

void LibraryObject::setValue(const QString &name, const QVariant &value)
{
    const Result<void> set = setFieldValue(name, value);
    // Nothing is returned to the caller, so a refusal shows only in the log and the old value
    // stays.
    if (!set)
        Logger::error(u"history"_s, set.error().detail);
}

} // namespace Qix
