/*
 * Reads and writes single text settings with prepared statements on the library's connection,
 * bypassing the base class's row objects. A database failure comes back as IoError with the
 * driver's text, while an absent key yields the caller's fallback.
 */
#include "library/settingstable.h"

#include "base/util/textutilities.h"
#include "library/libraryfields.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace Qix {

SettingsTable::SettingsTable(QString name, LibraryDatabase &library)
    : LibraryTable(std::move(name), library)
{
    defineFields();
}

void SettingsTable::defineFields()
{
    // set() relies on this: INSERT OR REPLACE replaces a row only on a uniqueness conflict and
    // would otherwise add a second one.
    addField<LibraryTextField>(u"key"_s).unique = true;
    addField<LibraryTextField>(u"value"_s);
}

Result<QString> SettingsTable::get(const QString &key, const QString &fallback) const
{
    QSqlQuery query(db());
    query.setForwardOnly(true);
    if (!query.prepare(TextUtilities::formatString(u"SELECT value from {} where key=?"_s, name())))
        return makeError(ErrorCode::IoError, query.lastError().text());
    query.addBindValue(key);
    if (!query.exec())
        return makeError(ErrorCode::IoError, query.lastError().text());
    // next() is false both for no row and for a failed read; only lastError() tells them apart.
    if (!query.next()) {
        if (query.lastError().isValid())
            return makeError(ErrorCode::IoError, query.lastError().text());
        return fallback;
    }
    // Read before the next() below moves the query off this row.
    const QString value = query.value(0).toString();
    return query.next() ? fallback : value;
}

Result<void> SettingsTable::set(const QString &key, const QString &value)
{
    QSqlQuery query(db());
    if (!query.prepare(TextUtilities::formatString(
            u"INSERT OR REPLACE INTO {} (key, value) VALUES (?, ?)"_s, name())))
        return makeError(ErrorCode::IoError, query.lastError().text());
    query.addBindValue(key);
    query.addBindValue(value);
    if (!query.exec())
        return makeError(ErrorCode::IoError, query.lastError().text());
    return {};
}

} // namespace Qix
