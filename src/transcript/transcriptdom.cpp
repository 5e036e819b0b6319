/*
 * Builds a list of spans from runs and codes fed in text order, then answers lookups by position
 * or by time. A code opens a new span and a later run goes to the newest span, so feeding out of
 * order would attach text to the wrong code. Position lookups read the spans as they were
 * appended. Time lookups go through a second list of pointers, sorted on first use and then kept,
 * so a const lookup may still write to the object.
 */
#include "transcript/transcriptdom.h"

#include "timecode/timecode.h"
#include "transcript/timespansorter.h"

namespace Qix {

TranscriptDOM::TranscriptDOM(qint64 frameRate)
    : m_frameRate(frameRate)
    , m_store(std::make_unique<QString>())
{}

TranscriptDOM::TranscriptDOM(qint64 frameRate, const QString &scanned)
    : m_frameRate(frameRate)
    , m_store(std::make_unique<QString>(scanned))
{}

QString &TranscriptDOM::store()
{
    if (!m_store) // moved from, then fed again
        m_store = std::make_unique<QString>();
    return *m_store;
}

void TranscriptDOM::tpTextRun(QStringView text)
{
    if (m_spans.empty())
        m_prologue += text;
    else
        m_spans.back().addContent(text);
}

void TranscriptDOM::tpTimeCode(QStringView text, qsizetype offset)
{
    // Appending to a deque leaves its existing elements in place, so span pointers already handed
    // out or cached stay valid.
    m_spans.push_back(TranscriptTimeSpan(m_frameRate, &store()));
    m_spans.back().addTime(text, offset);
}

void TranscriptDOM::addStoredRun(qsizetype start, qsizetype length)
{
    // The slice must lie within the stored text, because sliced() does not clamp start or length.
    if (m_spans.empty())
        m_prologue += QStringView(store()).sliced(start, length);
    else
        m_spans.back().addStoredContent(start, length);
}

void TranscriptDOM::addStoredCode(qsizetype start, qsizetype length, qsizetype offset)
{
    m_spans.push_back(TranscriptTimeSpan(m_frameRate, &store()));
    m_spans.back().setStoredTime(start, length, offset);
}

const QList<const TranscriptTimeSpan *> &TranscriptDOM::spansByTime() const
{
    // Spans are only ever appended, so an unchanged count means an unchanged set.
    if (m_spansByTime.size() == spanCount())
        return m_spansByTime;
    // The list is rebuilt whole, since an appended span can belong anywhere in time order.
    m_spansByTime.clear();
    m_spansByTime.reserve(spanCount());
    for (const TranscriptTimeSpan &span : m_spans)
        m_spansByTime.append(&span);
    TimeSpanSorter().sortByTime(m_spansByTime);
    return m_spansByTime;
}

const TranscriptTimeSpan *TranscriptDOM::getClosestSpan(const TimeCode &t) const
{
    const QList<const TranscriptTimeSpan *> &byTime = spansByTime();
    // With spans at 10, 20 and 30 seconds, 25 stops at 30 and steps back to 20, while 5 stops at
    // the first span and returns it, having nothing before it. Among equal times the first in
    // sorted order wins.
    for (qsizetype i = 0; i < byTime.size(); ++i) {
        const int c = byTime.at(i)->time().compare(t);
        if (c == 0)
            return byTime.at(i);
        if (c > 0)
            return byTime.at(i == 0 ? 0 : i - 1);
    }
    // Every span is earlier than t: the latest one is the closest at or before it.
    return byTime.isEmpty() ? nullptr : byTime.last();
}

const TranscriptTimeSpan *TranscriptDOM::spanAfter(qsizetype position) const
{
    // With codes starting at 0, 40 and 90, position 40 gives the one at 90.
    for (const TranscriptTimeSpan &span : m_spans) {
        if (span.offsetChars() > position)
            return &span;
    }
    return nullptr;
}

const TranscriptTimeSpan *TranscriptDOM::spanBefore(qsizetype position) const
{
    for (auto it = m_spans.rbegin(); it != m_spans.rend(); ++it) {
        if (it->offsetChars() < position)
            return &*it;
    }
    return nullptr;
}

const TranscriptTimeSpan *TranscriptDOM::spanAfter(const TimeCode &t) const
{
    // Time order makes the first later span the nearest in time, even where the text jumps back
    // and forth.
    for (const TranscriptTimeSpan *span : spansByTime()) {
        if (span->time().compare(t) > 0)
            return span;
    }
    return nullptr;
}

const TranscriptTimeSpan *TranscriptDOM::spanBefore(const TimeCode &t) const
{
    const QList<const TranscriptTimeSpan *> &byTime = spansByTime();
    for (auto it = byTime.crbegin(); it != byTime.crend(); ++it) {
        if ((*it)->time().compare(t) < 0)
            return *it;
    }
    return nullptr;
}

const TranscriptTimeSpan *TranscriptDOM::spanOnTimeCode(qsizetype position) const
{
    // The halving relies on ascending offsets and codes that do not overlap. A code at 40 with 13
    // characters covers 40 to 52, so 53 moves the search right. Without spans hi starts at -1 and
    // the loop is skipped.
    qsizetype lo = 0;
    qsizetype hi = spanCount() - 1;
    while (lo <= hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        const TranscriptTimeSpan &span = m_spans[size_t(mid)];
        if (position < span.offsetChars())
            hi = mid - 1;
        else if (position > span.offsetChars() + span.getTimeLengthChars() - 1)
            lo = mid + 1;
        else
            return &span;
    }
    return nullptr;
}

const TranscriptTimeSpan *TranscriptDOM::timespanAtCharPos(qsizetype position) const
{
    const TranscriptTimeSpan *span = spanOnTimeCode(position);
    return span && span->timecodeContainsCharPos(position) ? span : nullptr;
}

const TranscriptTimeSpan *TranscriptDOM::timespanContainingSelection(qsizetype start,
                                                                     qsizetype length) const
{
    // Only the start is searched for, so a selection that begins before a code and runs into it
    // finds nothing.
    const TranscriptTimeSpan *span = spanOnTimeCode(start);
    return span && span->timecodeContainsSelection(start, length) ? span : nullptr;
}

const TimeCode *TranscriptDOM::timecodeAtCharPos(qsizetype position) const
{
    const TranscriptTimeSpan *span = timespanAtCharPos(position);
    return span ? &span->time() : nullptr;
}

const TimeCode *TranscriptDOM::timecodeContainingSelection(qsizetype start, qsizetype length) const
{
    const TranscriptTimeSpan *span = timespanContainingSelection(start, length);
    return span ? &span->time() : nullptr;
}

} // namespace Qix
