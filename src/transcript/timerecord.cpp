#include "transcript/timerecord.h"

#include <algorithm>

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
    // Letter case is ignored; a delimiter without letters (the usual ":") has no other case,
    // and the exact search is much faster.
    const bool hasLetters
        = std::any_of(delimiter.cbegin(), delimiter.cend(), [](QChar c) { return c.isLetter(); });
    const qsizetype at
        = text.indexOf(delimiter, 0, hasLetters ? Qt::CaseInsensitive : Qt::CaseSensitive);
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
