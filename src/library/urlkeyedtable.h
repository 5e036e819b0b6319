#pragma once

#include "library/librarytable.h"

namespace Qix {

/// A table whose rows are keyed by the unique URL text of their file (documents and media),
/// with Row as its row class.
template<typename Row> class UrlKeyedTable : public LibraryTable
{
public:
    using LibraryTable::LibraryTable;

    LibraryObject newObject() override { return Row(LibraryObject(*this)); }

    Result<std::optional<Row>> getByURL(const QString &url)
    {
        return rowAs<Row>(selectOne(QStringLiteral("url = ?"), {url}));
    }
    /// The row of the URL, or a new unsaved object that carries it.
    Result<Row> getOrCreate(const QString &url)
    {
        Result<LibraryObject> row = findOrNew(QStringLiteral("url"), url);
        if (!row)
            return row.error();
        return Row(std::move(*row));
    }
    /// Every row, trashed ones included, in the database's order.
    Result<QList<Row>> getAll() { return rowsAs<Row>(select()); }
    Result<void> emptyTrash() { return deleteTrash(); }
};

} // namespace Qix
