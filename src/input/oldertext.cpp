/*
 * Reads a leading integer digit by digit, giving 0 where the value would overflow.
 */
#include "input/oldertext.h"

#include <limits>

namespace Qix::OlderText {

qint64 toInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Gathered as a negative number, whose range reaches one further than the positive one.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        // Tests before multiplying, since signed overflow is undefined. At -922337203685477580 a
        // further 8 still fits, while a 9 returns 0.
        if (value < (lowest + digit) / 10)
            return 0;
        value = value * 10 - digit;
        digits = true;
    }
    if (!digits)
        return 0;
    if (negative)
        return value;
    // The lowest value has no positive counterpart: 9223372036854775808 reads as 0, but is kept
    // with a minus sign.
    return value == lowest ? 0 : -value;
}

} // namespace Qix::OlderText
