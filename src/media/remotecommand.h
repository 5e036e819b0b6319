#pragma once

#include <QList>

namespace Qix {

/// One command for a provider: an action id with numeric parameters. The command table's own
/// command type converts to this.
struct RemoteCommand
{
    int actionId = 0;
    QList<double> params;

    /// Parameter i, 0 when missing.
    double param(qsizetype i) const { return i >= 0 && i < params.size() ? params.at(i) : 0.0; }

    friend bool operator==(const RemoteCommand &, const RemoteCommand &) = default;
};

} // namespace Qix
