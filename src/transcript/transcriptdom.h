#pragma once

#include "transcript/transcripttimespan.h"

#include <QList>
#include <QString>

#include <deque>
#include <memory>

namespace Qix {

class TimeCode;
class TranscriptParser;

/// The time-span view of one transcript snapshot: the prologue (text before the first time
/// code) and one span per time code in text order. Filled once by TranscriptParser::parseDOM,
/// then only read. Positions are UTF-16 code units from the start of the whole text.
///
/// The DOM keeps a (shared, copy-on-write) copy of the scanned text, and its spans' texts are
/// views into it. Lookups return null when nothing matches. Returned pointers stay valid as
/// long as the DOM lives, also across a move (spans never move). Built on one thread, then
/// read by one thread at a time.
class TranscriptDOM
{
public:
    explicit TranscriptDOM(qint64 frameRate = 0);
    TranscriptDOM(TranscriptDOM &&) = default;
    TranscriptDOM &operator=(TranscriptDOM &&) = default;
    // The time-order cache points into this DOM's own spans.
    TranscriptDOM(const TranscriptDOM &) = delete;
    TranscriptDOM &operator=(const TranscriptDOM &) = delete;

    // --- building, in text order -----------------------------------------------------------

    /// Text between time codes: to the prologue before the first code, else to the last span.
    void tpTextRun(QStringView text);
    /// A time code's literal text and the position of its first character.
    void tpTimeCode(QStringView text, qsizetype offset);

    // --- reading ---------------------------------------------------------------------------

    qint64 frameRate() const { return m_frameRate; }
    const QString &prologue() const { return m_prologue; }
    /// The spans in text order (ascending offsetChars).
    const std::deque<TranscriptTimeSpan> &spans() const { return m_spans; }
    qsizetype spanCount() const { return qsizetype(m_spans.size()); }
    /// The spans ordered by time; cached until the span count changes.
    const QList<const TranscriptTimeSpan *> &spansByTime() const;

    /// The latest span at or before t; the earliest span when t is before all of them, and
    /// the last in time order when t is after all of them. Null only without spans.
    const TranscriptTimeSpan *getClosestSpan(const TimeCode &t) const;
    /// The first span in text order whose code starts after the position.
    const TranscriptTimeSpan *spanAfter(qsizetype position) const;
    /// The last span in text order whose code starts before the position.
    const TranscriptTimeSpan *spanBefore(qsizetype position) const;
    /// The earliest span later than t (spans equal to t are skipped).
    const TranscriptTimeSpan *spanAfter(const TimeCode &t) const;
    /// The latest span earlier than t (spans equal to t are skipped).
    const TranscriptTimeSpan *spanBefore(const TimeCode &t) const;

    /// The span whose time-code text covers the position (binary search).
    const TranscriptTimeSpan *timespanAtCharPos(qsizetype position) const;
    /// The span whose time-code text holds the selection (see timecodeContainsSelection).
    const TranscriptTimeSpan *timespanContainingSelection(qsizetype start, qsizetype length) const;
    /// The time of the span timespanAtCharPos finds.
    const TimeCode *timecodeAtCharPos(qsizetype position) const;
    /// The time of the span timespanContainingSelection finds.
    const TimeCode *timecodeContainingSelection(qsizetype start, qsizetype length) const;

private:
    friend class TranscriptParser;

    // The parser's fast path: runs and codes as slices of the scanned text, which the DOM
    // keeps instead of copying each piece.
    TranscriptDOM(qint64 frameRate, const QString &scanned);
    void addStoredRun(qsizetype start, qsizetype length);
    void addStoredCode(qsizetype start, qsizetype length, qsizetype offset);
    QString &store();

    // The span whose time-code text covers the position, found by binary search.
    const TranscriptTimeSpan *spanOnTimeCode(qsizetype position) const;

    qint64 m_frameRate = 0;
    mutable QList<const TranscriptTimeSpan *> m_spansByTime;
    QString m_prologue;
    std::deque<TranscriptTimeSpan> m_spans;
    // On the heap so that the spans' pointers to it survive a move of the DOM.
    std::unique_ptr<QString> m_store;
};

} // namespace Qix
