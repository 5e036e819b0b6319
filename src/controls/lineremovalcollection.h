#pragma once

#include "controls/linerange.h"

#include <QList>

namespace Qix {

/// The set of line indexes still to be styled. Filled with one range over every line, then
/// emptied a line at a time; nextLine() hands out lines in a fixed order: removing a line
/// strictly inside a range appends the upper part at the end of the list, so after the visible
/// lines the lines above them come first, top down, then the lines below. Not locked: one
/// thread at a time.
class LineRemovalCollection
{
public:
    /// The set becomes exactly startLine..endLine (empty when endLine < startLine).
    void setRange(qint64 startLine, qint64 endLine);
    bool contains(qint64 line) const;
    qint64 count() const;
    bool isEmpty() const;
    /// The start of the first non-empty range in list order; -1 when the set is empty.
    qint64 nextLine() const;
    /// Removes one line; a line the set does not hold changes nothing.
    void removeLine(qint64 line);

    /// The ranges in list order, empty ones included (they stay until the next setRange).
    const QList<LineRange> &ranges() const { return m_ranges; }

private:
    QList<LineRange> m_ranges;
};

} // namespace Qix
