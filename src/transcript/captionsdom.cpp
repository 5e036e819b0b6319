#include "transcript/captionsdom.h"

#include "base/qixassert.h"
#include "transcript/transcriptparser.h"

#include <QScopeGuard>

namespace Qix {

void CaptionsDOM::parse(const QString &text, bool recognizeUnbracketed,
                        const std::optional<TimeCode> &endTime)
{
    TranscriptParser parser;
    parser.setRecognizeUnbracketedTimeCodes(recognizeUnbracketed);
    parser.setFrameRate(m_sourceFPS);
    parser.setTarget(this);
    {
        // While the records are made their texts are at hand: the blank test and the speaker
        // split happen then, rather than in later passes over every text.
        m_collecting = true;
        const auto done = qScopeGuard([this] { m_collecting = false; });
        parser.parse(text);
    }
    // Out points are computed on the full texts (blank flags taken before the split).
    if (m_parseOutPoints)
        parseOutPoints(endTime);
    if (m_parseSpeakers)
        parseSpeakers();
}

TimeRecord *CaptionsDOM::getNthRecord(qsizetype n)
{
    QIX_ASSERT(n >= 1 && n <= m_records.size(), return nullptr);
    return &m_records[n - 1];
}

const TimeRecord *CaptionsDOM::getNthRecord(qsizetype n) const
{
    QIX_ASSERT(n >= 1 && n <= m_records.size(), return nullptr);
    return &m_records.at(n - 1);
}

void CaptionsDOM::tpStart(const TranscriptParser &)
{
    m_records.clear();
    m_prologue.clear();
    m_currentTimeCode.reset();
    m_currentTextRuns.clear();
    m_blank.clear();
}

void CaptionsDOM::tpTextRun(const QString &text)
{
    m_currentTextRuns.append(text);
}

void CaptionsDOM::tpTimeCode(TimeCode timeCode)
{
    tpFlushRecord();
    m_currentTimeCode = std::move(timeCode);
    m_currentTextRuns.clear();
}

void CaptionsDOM::tpEnd()
{
    tpFlushRecord();
}

void CaptionsDOM::tpFlushRecord()
{
    // A record usually has one run: share it rather than copy it through join().
    const QString joined = m_currentTextRuns.size() == 1 ? m_currentTextRuns.first()
                                                         : m_currentTextRuns.join(QString());
    if (!m_currentTimeCode) {
        if (m_records.isEmpty())
            m_prologue = joined;
        return;
    }
    TimeRecord record;
    record.timeIN = *m_currentTimeCode;
    record.text = joined;
    if (m_collecting) {
        m_blank.append(record.hasNoText());
        if (m_parseSpeakers)
            record.extractSpeaker(m_speakerDelimiter);
    }
    m_records.append(std::move(record));
    // Each code makes one record; a further flush without a new code adds nothing.
    m_currentTimeCode.reset();
    m_currentTextRuns.clear();
}

void CaptionsDOM::parseOutPoints(const std::optional<TimeCode> &endTime)
{
    const qint64 frame = TimeCode::fpsFrameSize(m_targetFPS);
    const qsizetype count = m_records.size();
    // An empty record marks where the caption before it ends and is then dropped. A run of
    // empty records is dropped whole: the caption before the run ends at the first of them.
    QIX_ASSERT(m_blank.size() == count, return );
    QList<bool> removed(count, false);
    for (qsizetype i = 1; i < count; ++i) {
        TimeRecord &prev = m_records[i - 1];
        const TimeRecord &cur = m_records.at(i);
        if (m_blank.at(i)) {
            if (!removed.at(i - 1))
                prev.timeOUT = cur.timeIN;
            removed[i] = true;
        } else if (!removed.at(i - 1)) {
            TimeCode out = cur.timeIN.cloneAtRate(m_targetFPS);
            out.subtract(frame);
            prev.timeOUT = out;
        }
    }
    // Compacted in one pass: removing one by one would be quadratic with many empty records.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (removed.at(i))
            continue;
        if (kept != i)
            m_records[kept] = std::move(m_records[i]);
        ++kept;
    }
    m_records.resize(kept);
    // Without an end time (no media) the last caption keeps no out point.
    if (!m_records.isEmpty() && !m_records.last().timeOUT && endTime)
        m_records.last().timeOUT = *endTime;
}

void CaptionsDOM::parseSpeakers()
{
    // Each record's own speaker was split off when it was made; records without one carry the
    // last named speaker.
    QString current;
    for (TimeRecord &record : m_records) {
        if (!record.speaker.isEmpty())
            current = record.speaker;
        else
            record.speaker = current;
    }
}

} // namespace Qix
