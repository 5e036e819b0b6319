#pragma once

#include "library/librarytable.h"

namespace Qix {

/// The key/value table "setting" of the library ("schema", "minimumAppVersion"). Read and
/// written by key only; it has no row class and announces nothing.
class SettingsTable : public LibraryTable
{
public:
    SettingsTable(QString name, LibraryDatabase &library);

    /// The value stored for the key, or fallback when no single row has it.
    Result<QString> get(const QString &key, const QString &fallback) const;
    /// Stores the value, replacing the key's row.
    Result<void> set(const QString &key, const QString &value);

private:
    void defineFields();
};

} // namespace Qix
