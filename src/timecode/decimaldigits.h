#pragma once

#include <QtGlobal>

namespace Qix {

/// Writes at least minDigits (at most 20) decimal digits of the magnitude of value to out and
/// returns the end; the sign is the caller's. Printing time codes is hot, so no QString here.
inline char16_t *writeDecimalDigits(char16_t *out, qint64 value, int minDigits)
{
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    char16_t digits[24];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n < minDigits && n < 20)
        digits[n++] = u'0';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

} // namespace Qix
