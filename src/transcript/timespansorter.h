#pragma once

#include <QList>

namespace Qix {

class TranscriptTimeSpan;

/// Sorts lists of spans in place by character position or by time.
class TimeSpanSorter
{
public:
    enum SortField { ByOffset = 1, ByTime = 2 };

    void sortByOffset(QList<const TranscriptTimeSpan *> &spans);
    void sortByTime(QList<const TranscriptTimeSpan *> &spans);

    /// Negative, 0 or positive as a belongs before, with or after b under the current key;
    /// 0 for every pair when the key is neither ByOffset nor ByTime.
    int compare(const TranscriptTimeSpan &a, const TranscriptTimeSpan &b) const;

    int sortField() const { return m_sortField; }
    void setSortField(int field) { m_sortField = field; }

private:
    void sort(QList<const TranscriptTimeSpan *> &spans) const;

    int m_sortField = 0;
};

} // namespace Qix
