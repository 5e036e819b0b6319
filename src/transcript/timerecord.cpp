#include "transcript/timerecord.h"

namespace Qix {

std::optional<TimeCode> TimeRecord::duration() const
{
    if (!timeOUT)
        return std::nullopt;
    TimeCode result = *timeOUT;
    result.subtract(timeIN);
    return result;
}

void TimeRecord::extractSpeaker(const QString &delimiter)
{
    if (delimiter.isEmpty())
        return;
    const qsizetype at = text.indexOf(delimiter, 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    speaker = text.left(at);
    text = text.mid(at + delimiter.size());
}

bool TimeRecord::hasNoText() const
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

} // namespace Qix
