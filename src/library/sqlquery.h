#pragma once

#include <QString>
#include <QStringList>

namespace Qix {

/// Builds the text of a SELECT from column names, table names and a condition with "?"
/// placeholders. It only assembles text: names go in as given, so callers pass the program's
/// own names only, and values are always bound by the caller.
class SQLQuery
{
public:
    SQLQuery() = default;

    static SQLQuery buildSelect(const QStringList &columns);
    template<typename... Names>
    static SQLQuery buildSelect(const QString &first, const Names &...rest)
    {
        return buildSelect(QStringList{first, QString(rest)...});
    }

    SQLQuery &selectColumns(const QStringList &columns);
    template<typename... Names> SQLQuery &from(const Names &...tables)
    {
        return fromList(QStringList{QString(tables)...});
    }
    SQLQuery &fromList(const QStringList &tables);
    SQLQuery &where(const QString &condition);

    /// "SELECT a,b FROM t[ WHERE c]"; empty until selectColumns has run.
    QString toString() const;
    QString toSelectString() const;

    const QString &action() const { return m_action; }

private:
    QString m_action;
    QStringList m_columns;
    QStringList m_fromNames;
    QString m_whereCondition;
};

} // namespace Qix
