/*
 * Turns typed text into a time. Convert peels off a sign, tokenize splits the rest into tokens,
 * and one of two converters builds the time: ConvertNamedFields as soon as a single unit letter is
 * present, ConvertDelimitedFields otherwise. The result then replaces, is added to or is
 * subtracted from m_currentTime. m_tokenStrings and m_tokenTypes run in parallel, index by index,
 * and the converters read whatever the last tokenize left in them, so tokenize must come first.
 */
#include "timecode/timecodeentry.h"

#include <QtNumeric>

using namespace Qt::StringLiterals;

namespace Qix {

// Decimal value of a number token; nothing when it does not fit 64 bits.
static std::optional<qint64> numberValue(const QString &digits)
{
    qint64 value = 0;
    for (QChar c : digits) {
        // The tokenizer puts only 0 to 9 into a Digit token, so the subtraction yields 0 to 9.
        // Both steps are checked, since a long digit run can overflow in either.
        if (qMulOverflow(value, qint64(10), &value)
            || qAddOverflow(value, qint64(c.unicode() - u'0'), &value))
            return std::nullopt;
    }
    return value;
}

bool TimeCodeEntry::Convert(QStringView text)
{
    QChar sign;
    QStringView body = text;
    // The search stops at the first digit, so only a sign ahead of the number counts, and whatever
    // stands before it is dropped: "[-5f" leaves "5f". In "1-2" the minus stays in the body,
    // becomes an Illegal token between two numbers and makes Convert refuse the text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'+' || c == u'-') {
            sign = c;
            body = text.mid(i + 1);
            break;
        }
        if (c >= u'0' && c <= u'9')
            break;
    }

    tokenize(body);
    if (hasIllegalTokens())
        return false;
    const std::optional<TimeCode> t
        = includesNamedFields() ? ConvertNamedFields() : ConvertDelimitedFields();
    if (!t)
        return false;
    if (sign == u'+')
        return m_currentTime.add(*t);
    if (sign == u'-')
        return m_currentTime.subtract(*t);
    m_currentTime = *t;
    return true;
}

bool TimeCodeEntry::validate(QStringView text)
{
    // Only the time is put back; the token lists keep the tokens of the text just checked.
    const TimeCode kept = m_currentTime;
    const bool ok = Convert(text);
    m_currentTime = kept;
    return ok;
}

void TimeCodeEntry::tokenize(QStringView text)
{
    m_tokenStrings.clear();
    m_tokenTypes.clear();
    bool previousDigit = false;
    for (QChar c : text) {
        const CharClass cls = getCharClass(c);
        switch (cls) {
        case Digit:
            if (previousDigit) {
                m_tokenStrings.last().append(c);
            } else {
                m_tokenStrings.append(QString(c));
                m_tokenTypes.append(Digit);
            }
            previousDigit = true;
            break;
        // A space ends a digit run without leaving a token, so "12 30" gives two numbers while "1
        // h" still has its number directly before its unit.
        case Space:
            previousDigit = false;
            break;
        default:
            m_tokenStrings.append(QString(c));
            m_tokenTypes.append(cls);
            previousDigit = false;
            break;
        }
    }
    // Stray characters are forgiven at the edges only; one left in the middle makes
    // hasIllegalTokens true. Both lists shrink together to stay aligned.
    while (!m_tokenTypes.isEmpty() && m_tokenTypes.first() == Illegal) {
        m_tokenTypes.removeFirst();
        m_tokenStrings.removeFirst();
    }
    while (!m_tokenTypes.isEmpty() && m_tokenTypes.last() == Illegal) {
        m_tokenTypes.removeLast();
        m_tokenStrings.removeLast();
    }
}

TimeCodeEntry::CharClass TimeCodeEntry::getCharClass(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return Digit;
    switch (c.unicode()) {
    case u'h':
    case u'H':
    case u'm':
    case u'M':
    case u's':
    case u'S':
    case u'f':
    case u'F':
        return Unit;
    case u'+':
    case u'.':
    case u',':
    case u':':
    case u';':
    case u'&':
        return Delimiter;
    case u' ':
        return Space;
    default:
        return Illegal;
    }
}

bool TimeCodeEntry::hasIllegalTokens() const
{
    return m_tokenTypes.contains(Illegal);
}

bool TimeCodeEntry::includesNamedFields() const
{
    return m_tokenTypes.contains(Unit);
}

std::optional<TimeCode> TimeCodeEntry::ConvertNamedFields() const
{
    qint64 fields[4] = {0, 0, 0, 0}; // hours, minutes, seconds, frames
    bool found = false;
    // Each unit takes the number token just before it. A number without a unit is passed over, so
    // "1:30m" is 30 minutes, and a repeated unit overwrites the earlier value.
    for (qsizetype i = 1; i < m_tokenTypes.size(); ++i) {
        if (m_tokenTypes[i] != Unit || m_tokenTypes[i - 1] != Digit)
            continue;
        const std::optional<qint64> value = numberValue(m_tokenStrings[i - 1]);
        if (!value)
            return std::nullopt;
        switch (m_tokenStrings[i].front().toLower().unicode()) {
        case u'h':
            fields[0] = *value;
            break;
        case u'm':
            fields[1] = *value;
            break;
        case u's':
            fields[2] = *value;
            break;
        default:
            fields[3] = *value;
            break;
        }
        found = true;
    }
    if (!found)
        return std::nullopt;
    TimeCode tc;
    if (!tc.setFields(m_rate, fields[0], fields[1], fields[2], fields[3], false))
        return std::nullopt;
    return tc;
}

std::optional<TimeCode> TimeCodeEntry::ConvertDelimitedFields() const
{
    QList<qint64> values;
    // Starting as true, together with the isEmpty test below, lets leading delimiters add nothing:
    // ":30" gives just 30. Later gaps count as zero, so "1::2" becomes 1, 0, 2 and "1:" becomes 1,
    // 0.
    bool lastWasNumber = true;
    for (qsizetype i = 0; i < m_tokenTypes.size(); ++i) {
        if (m_tokenTypes[i] == Digit) {
            const std::optional<qint64> value = numberValue(m_tokenStrings[i]);
            if (!value)
                return std::nullopt;
            values.append(*value);
            lastWasNumber = true;
        } else if (m_tokenTypes[i] == Delimiter) {
            if (!lastWasNumber && !values.isEmpty())
                values.append(0);
            lastWasNumber = false;
        }
    }
    if (values.isEmpty())
        return std::nullopt;
    if (!lastWasNumber)
        values.append(0);

    const qsizetype needed = m_omitFrames ? 3 : 4;
    // Splits only the first value, two digits at a time, until there are enough fields. "1221"
    // becomes 12, 21, and "123456789" becomes 123, 45, 67, 89, the surplus staying in the hours.
    while (values.size() < needed && values.first() >= 100) {
        const qint64 v = values.first();
        values[0] = v % 100;
        values.prepend(v / 100);
    }
    // Missing fields are the larger ones: a lone "5" is 5 frames, or 5 seconds when frames are
    // omitted.
    while (values.size() < needed)
        values.prepend(0);

    TimeCode tc;
    if (!tc.setFields(m_rate, values[0], values[1], values[2], needed == 4 ? values[3] : 0, false))
        return std::nullopt;
    return tc;
}

QString TimeCodeEntry::validCharacters()
{
    static const QString characters = u"1234567890hmsf+.,:;& "_s;
    return characters;
}

} // namespace Qix
