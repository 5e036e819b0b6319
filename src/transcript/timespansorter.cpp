#include "transcript/timespansorter.h"

#include "transcript/transcripttimespan.h"

#include <algorithm>

namespace Qix {

void TimeSpanSorter::sortByOffset(QList<const TranscriptTimeSpan *> &spans)
{
    m_sortField = ByOffset;
    sort(spans);
}

void TimeSpanSorter::sortByTime(QList<const TranscriptTimeSpan *> &spans)
{
    m_sortField = ByTime;
    sort(spans);
}

int TimeSpanSorter::compare(const TranscriptTimeSpan &a, const TranscriptTimeSpan &b) const
{
    switch (m_sortField) {
    case ByOffset: {
        const qsizetype d = a.offsetChars() - b.offsetChars();
        return d < 0 ? -1 : (d > 0 ? 1 : 0);
    }
    case ByTime:
        return a.time().compare(b.time());
    default:
        return 0;
    }
}

void TimeSpanSorter::sort(QList<const TranscriptTimeSpan *> &spans) const
{
    // A merge sort: it stays in bounds even when times of different tick bases do not order
    // consistently, and it keeps spans of equal time in text order.
    std::stable_sort(spans.begin(), spans.end(),
                     [this](const TranscriptTimeSpan *a, const TranscriptTimeSpan *b) {
                         return compare(*a, *b) < 0;
                     });
}

} // namespace Qix
