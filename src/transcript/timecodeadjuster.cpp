/*
 * Collects the pieces that the parser reports, in order, and joins them on request. Plain text and
 * unreadable codes pass through as received; readable codes are shifted first and then printed.
 * Since each callback appends at once, tpEnd() has nothing left to flush.
 */
#include "transcript/timecodeadjuster.h"

#include "transcript/timecodeformatsource.h"
#include "transcript/transcriptparser.h"

namespace Qix {

TimecodeAdjuster::TimecodeAdjuster(const TimecodeFormatSource &format)
    : m_format(format)
{}

QString TimecodeAdjuster::getResult() const
{
    return m_result.join(QString());
}

void TimecodeAdjuster::tpEnd() {}

void TimecodeAdjuster::tpStart(const TranscriptParser &parser)
{
    if (m_outputFrameRate == 0)
        m_outputFrameRate = parser.frameRate();
    // Dropping the earlier pieces lets one adjuster serve several parses.
    m_result.clear();
}

void TimecodeAdjuster::tpTextRun(const QString &text)
{
    m_result.append(text);
}

void TimecodeAdjuster::tpTimeCode(TimeCode timeCode)
{
    if (m_adjustment)
        timeCode.add(*m_adjustment);
    m_result.append(timeCode.toFormattedString(m_format.getTimeCodeFormat(), m_outputFrameRate,
                                               m_format.getIncludeSourceName(),
                                               m_format.getOmitFrames()));
}

void TimecodeAdjuster::tpUnreadableTimeCode(const QString &text, TimeCode)
{
    m_result.append(text);
}

} // namespace Qix
