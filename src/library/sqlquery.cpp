/*
 * Collects the parts of a SELECT through chainable setters and joins them only when the text is
 * requested, so the setters can run in any order and a later call replaces the earlier value.
 */
#include "library/sqlquery.h"

#include "base/util/textutilities.h"

using namespace Qt::StringLiterals;

namespace Qix {

SQLQuery SQLQuery::buildSelect(const QStringList &columns)
{
    SQLQuery query;
    query.selectColumns(columns);
    return query;
}

SQLQuery &SQLQuery::selectColumns(const QStringList &columns)
{
    m_action = u"SELECT"_s;
    m_columns = columns;
    return *this;
}

SQLQuery &SQLQuery::fromList(const QStringList &tables)
{
    m_fromNames = tables;
    return *this;
}

SQLQuery &SQLQuery::where(const QString &condition)
{
    m_whereCondition = condition;
    return *this;
}

QString SQLQuery::toString() const
{
    return m_action == u"SELECT"_s ? toSelectString() : QString();
}

QString SQLQuery::toSelectString() const
{
    // Several tables end up separated by commas, which SQL treats as a cross join, so the
    // condition has to relate them.
    const QString select = TextUtilities::formatString(u"SELECT {} FROM {}"_s, m_columns.join(u','),
                                                       m_fromNames.join(u','));
    if (m_whereCondition.isEmpty())
        return select;
    return TextUtilities::formatString(u"{} WHERE {}"_s, select, m_whereCondition);
}

} // namespace Qix
