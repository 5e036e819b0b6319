/*
 * Both directions share convert(), which alters only negative positions and those of an empty
 * text: with three characters, 7 stays 7 and -2 becomes 0.
 */
#include "controls/stringcounter.h"

#include <utility>

namespace Qix {

StringCounter::StringCounter(QString text)
    : m_text(std::move(text))
    , m_length(m_text.size())
{}

qint64 StringCounter::convert(qint64 position) const
{
    if (m_length == 0 || position < 0)
        return 0;
    return position;
}

qint64 StringCounter::characterToCodepoint(qint64 position) const
{
    return convert(position);
}

qint64 StringCounter::codepointToCharacter(qint64 position) const
{
    return convert(position);
}

} // namespace Qix
