/*
 * Scope guard for a database transaction, in which m_open alone decides whether the destructor
 * still has something to roll back.
 */
#pragma once

#include "base/result.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace Qix {

/// A transaction on one connection: begun on construction, rolled back on destruction unless
/// commit() succeeded.
class LibraryTransaction
{
public:
    explicit LibraryTransaction(QSqlDatabase db)
        : m_db(std::move(db))
        , m_open(m_db.transaction())
    {}
    ~LibraryTransaction()
    {
        if (m_open)
            m_db.rollback();
    }
    LibraryTransaction(const LibraryTransaction &) = delete;
    LibraryTransaction &operator=(const LibraryTransaction &) = delete;

    bool isOpen() const { return m_open; }
    QString lastError() const { return m_db.lastError().text(); }

    Result<void> commit()
    {
        // A failed commit leaves m_open set, so the destructor still rolls the work back.
        if (!m_open || !m_db.commit())
            return makeError(ErrorCode::IoError, m_db.lastError().text());
        m_open = false;
        return {};
    }
    void rollback()
    {
        if (m_open)
            m_db.rollback();
        m_open = false;
    }

private:
    // Must stay declared before m_open, whose initializer already calls transaction() on it.
    QSqlDatabase m_db;
    bool m_open;
};

} // namespace Qix
