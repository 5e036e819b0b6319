#pragma once

#include "media/remotecommand.h"

#include <QList>
#include <QVariant>

namespace Qix {

/// One command to run: an action id of the command table with variant parameters (nil,
/// integer, real, text). Shortcuts, pedals and the document window build and pass these; the
/// media provider takes the numeric RemoteCommand that toRemoteCommand makes.
class ActionCommand
{
public:
    explicit ActionCommand(qint64 id = 0)
        : m_command(id)
    {}

    qint64 getCommand() const { return m_command; }
    const QList<QVariant> &params() const { return m_params; }
    qsizetype countParams() const { return m_params.size(); }

    void addParam(const QVariant &value) { m_params.append(value); }
    /// The parameter at the index from 0; the empty text beyond the last one (and, logged, for
    /// a negative index).
    QVariant getParam(qsizetype index) const;
    /// getParam read as a number, so a missing parameter gives 0.
    double getParamAsNumber(qsizetype index) const;
    /// Grows the list with empty texts up to the index, then replaces the parameter there. A
    /// negative index is logged and changes nothing.
    void setParam(qsizetype index, const QVariant &value);
    /// The actions that last while their trigger is held: 7, 15 and 25.
    bool isTemporary() const;

    /// The command for the media provider: the id and every parameter read as a number.
    RemoteCommand toRemoteCommand() const;

private:
    qint64 m_command;
    QList<QVariant> m_params;
};

} // namespace Qix
