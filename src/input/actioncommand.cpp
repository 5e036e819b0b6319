#include "input/actioncommand.h"

#include "base/qixassert.h"
#include "input/paramvalue.h"

#include <limits>

namespace Qix {

QVariant ActionCommand::getParam(qsizetype index) const
{
    QIX_ASSERT(index >= 0, return QVariant(QString()));
    if (index >= m_params.size())
        return QVariant(QString());
    return m_params.at(index);
}

double ActionCommand::getParamAsNumber(qsizetype index) const
{
    return paramToNumber(getParam(index));
}

void ActionCommand::setParam(qsizetype index, const QVariant &value)
{
    QIX_ASSERT(index >= 0, return );
    // Indexes are small (the receivers use 0 and 1); a wild one must not grow a huge list.
    QIX_ASSERT(index <= m_params.size() + 64, return );
    while (m_params.size() < index + 1)
        m_params.append(QVariant(QString()));
    m_params[index] = value;
}

bool ActionCommand::isTemporary() const
{
    return m_command == 7 || m_command == 15 || m_command == 25;
}

RemoteCommand ActionCommand::toRemoteCommand() const
{
    RemoteCommand command;
    // Ids beyond int are none of the table's; they still reach the provider as an unknown id.
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    constexpr qint64 intMin = std::numeric_limits<int>::min();
    command.actionId = m_command > intMax || m_command < intMin ? -1 : int(m_command);
    command.params.reserve(m_params.size());
    for (const QVariant &param : m_params)
        command.params.append(paramToNumber(param));
    return command;
}

} // namespace Qix
