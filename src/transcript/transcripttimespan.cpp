/*
 * Holds a span as two index ranges, one for the time text and one for the content, over a string
 * reached through m_store: the span's own string or one handed in by the private constructor.
 * addTime and addContent append text to that string and then record its range, while setStoredTime
 * and addStoredContent work on text already in it. Copying gathers both texts into a fresh own
 * store; moving goes through takeFrom, which has to re-aim the pointer. The parsed time is a cache
 * that time() fills and setStoredTime drops.
 */
#include "transcript/transcripttimespan.h"

namespace Qix {

TranscriptTimeSpan::TranscriptTimeSpan(qint64 frameRate)
    : m_frameRate(frameRate)
{}

TranscriptTimeSpan::TranscriptTimeSpan(qint64 frameRate, QString *store)
    : m_store(store)
    , m_frameRate(frameRate)
{}

TranscriptTimeSpan::TranscriptTimeSpan(const TranscriptTimeSpan &other)
    : m_frameRate(other.m_frameRate)
    , m_offsetChar(other.m_offsetChar)
    , m_timeCode(other.m_timeCode)
{
    // A copy never shares the other span's store: it may outlive it.
    m_ownStore = other.timeText().toString();
    // The time text goes first and the content right behind it, so "[01:02]" and " Hi" become
    // "[01:02] Hi" with the time at 0, length 7, and the content at 7, length 3.
    m_ownStore.append(other.content());
    m_timeLength = other.m_timeLength;
    m_contentStart = m_timeLength;
    m_contentLength = other.m_contentLength;
}

TranscriptTimeSpan &TranscriptTimeSpan::operator=(const TranscriptTimeSpan &other)
{
    if (this != &other) {
        TranscriptTimeSpan copy(other); // over its own store, which takeFrom then adopts
        takeFrom(copy);
    }
    return *this;
}

TranscriptTimeSpan::TranscriptTimeSpan(TranscriptTimeSpan &&other) noexcept
{
    takeFrom(other);
}

TranscriptTimeSpan &TranscriptTimeSpan::operator=(TranscriptTimeSpan &&other) noexcept
{
    if (this != &other)
        takeFrom(other);
    return *this;
}

void TranscriptTimeSpan::takeFrom(TranscriptTimeSpan &other) noexcept
{
    // Must be known before the pointer is taken over: a plain copy of it would leave this span
    // looking into the other object's member string.
    const bool own = other.m_store == &other.m_ownStore;
    m_ownStore = std::move(other.m_ownStore);
    m_store = own ? &m_ownStore : other.m_store;
    m_timeStart = other.m_timeStart;
    m_timeLength = other.m_timeLength;
    m_contentStart = other.m_contentStart;
    m_contentLength = other.m_contentLength;
    m_frameRate = other.m_frameRate;
    m_offsetChar = other.m_offsetChar;
    m_timeCode = std::move(other.m_timeCode);
    // The moved-from span is left empty over its own store.
    other.m_ownStore.clear();
    other.m_store = &other.m_ownStore;
    other.m_timeStart = other.m_timeLength = other.m_contentStart = other.m_contentLength = 0;
}

void TranscriptTimeSpan::addTime(QStringView text, qsizetype offset)
{
    const QString copy = text.toString(); // text may be a view into the store itself
    const qsizetype start = m_store->size();
    m_store->append(copy);
    setStoredTime(start, copy.size(), offset);
}

void TranscriptTimeSpan::addContent(QStringView text)
{
    const QString copy = text.toString();
    const qsizetype start = m_store->size();
    m_store->append(copy);
    addStoredContent(start, copy.size());
}

void TranscriptTimeSpan::setStoredTime(qsizetype start, qsizetype length, qsizetype offset)
{
    m_timeStart = start;
    m_timeLength = length;
    m_offsetChar = offset;
    m_timeCode.reset();
}

void TranscriptTimeSpan::addStoredContent(qsizetype start, qsizetype length)
{
    if (length <= 0)
        return;
    // A first piece is just a range over the store, so no characters are copied.
    if (m_contentLength == 0) {
        m_contentStart = start;
        m_contentLength = length;
        return;
    }
    // With content at 7, length 3, a piece that starts at 10 merely lengthens the range.
    if (m_contentStart + m_contentLength == start) {
        m_contentLength += length;
        return;
    }
    // Not adjoining: move the content to the end of the store, then add the new piece.
    QString joined = content().toString();
    // The joined text is a separate string because appending may reallocate the store under the
    // views. The old characters stay where they are, so ranges held by other spans over the same
    // store keep their meaning.
    joined.append(QStringView(*m_store).sliced(start, length));
    m_contentStart = m_store->size();
    m_contentLength = joined.size();
    m_store->append(joined);
}

QStringView TranscriptTimeSpan::content() const
{
    return QStringView(*m_store).sliced(m_contentStart, m_contentLength);
}

QStringView TranscriptTimeSpan::timeText() const
{
    return QStringView(*m_store).sliced(m_timeStart, m_timeLength);
}

const TimeCode &TranscriptTimeSpan::time() const
{
    if (!m_timeCode) {
        TimeCode code;
        code.setTime(timeText(), m_frameRate);
        m_timeCode = code;
    }
    return *m_timeCode;
}

bool TranscriptTimeSpan::timecodeContainsCharPos(qsizetype position) const
{
    return m_offsetChar <= position && position < m_offsetChar + m_timeLength;
}

bool TranscriptTimeSpan::timecodeContainsSelection(qsizetype start, qsizetype length) const
{
    const qsizetype end = m_offsetChar + m_timeLength;
    // For a code at 10 with length 7, carets 11 to 16 count while 10 and 17 do not; a selection
    // from 10 with length 7 still fits.
    if (length == 0)
        return m_offsetChar < start && start < end;
    return m_offsetChar <= start && start + length <= end;
}

} // namespace Qix
