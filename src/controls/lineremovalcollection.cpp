/*
 * Keeps the remaining lines as inclusive ranges that never overlap, since setRange() starts with
 * one and removeLine() only shrinks or splits it. Queries walk the list in order, and emptied
 * ranges stay in it but count as nothing.
 */
#include "controls/lineremovalcollection.h"

namespace Qix {

void LineRemovalCollection::setRange(qint64 startLine, qint64 endLine)
{
    m_ranges = {LineRange{startLine, endLine}};
}

bool LineRemovalCollection::contains(qint64 line) const
{
    for (const LineRange &range : m_ranges) {
        if (range.contains(line))
            return true;
    }
    return false;
}

qint64 LineRemovalCollection::count() const
{
    qint64 total = 0;
    for (const LineRange &range : m_ranges)
        total += range.count();
    return total;
}

bool LineRemovalCollection::isEmpty() const
{
    return nextLine() < 0;
}

qint64 LineRemovalCollection::nextLine() const
{
    for (const LineRange &range : m_ranges) {
        if (!range.isEmpty())
            return range.startLine;
    }
    return -1;
}

void LineRemovalCollection::removeLine(qint64 line)
{
    for (qsizetype i = 0; i < m_ranges.size(); ++i) {
        LineRange &range = m_ranges[i];
        if (!range.contains(line))
            continue;
        // This also handles a one-line range: removing 5 from 5..5 leaves 6..5, which is empty.
        if (line == range.startLine) {
            range.startLine = line + 1;
        } else if (line == range.endLine) {
            range.endLine = line - 1;
        } else {
            // Removing 4 from 0..9 leaves 0..3 in place and appends 5..9.
            const LineRange upper{line + 1, range.endLine};
            range.endLine = line - 1;
            m_ranges.append(upper); // may reallocate: range is not used after this
        }
        return;
    }
}

} // namespace Qix
