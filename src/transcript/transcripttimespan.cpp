#include "transcript/transcripttimespan.h"

namespace Qix {

TranscriptTimeSpan::TranscriptTimeSpan(qint64 frameRate)
    : m_frameRate(frameRate)
{}

void TranscriptTimeSpan::addTime(const QString &text, qsizetype offset)
{
    m_time = text;
    m_offsetChar = offset;
    m_timeCode.reset();
}

void TranscriptTimeSpan::addContent(const QString &text)
{
    m_content += text;
}

const TimeCode &TranscriptTimeSpan::time() const
{
    if (!m_timeCode) {
        TimeCode code;
        code.setTime(m_time, m_frameRate);
        m_timeCode = code;
    }
    return *m_timeCode;
}

bool TranscriptTimeSpan::timecodeContainsCharPos(qsizetype position) const
{
    return m_offsetChar <= position && position < m_offsetChar + getTimeLengthChars();
}

bool TranscriptTimeSpan::timecodeContainsSelection(qsizetype start, qsizetype length) const
{
    const qsizetype end = m_offsetChar + getTimeLengthChars();
    if (length == 0)
        return m_offsetChar < start && start < end;
    return m_offsetChar <= start && start + length <= end;
}

} // namespace Qix
