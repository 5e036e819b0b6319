/*
 * Formats values by a printf-like grammar and holds helpers for sizes, repetition, splitting and
 * comparison. SprintfList finds one specifier at a time, renders its value, mostly through
 * wholeOf, fixedNumber or radix, pads the result and splices it into the text, then searches on
 * behind it. Integers avoid the detour through double, so large ones keep all their digits.
 */
#include "base/util/stringutils.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Qix::StringUtils {

namespace {

constexpr qsizetype kMaxWidth = 65536;

// Bool and the character types count as integers too, so true prints as 1 under %d.
bool isIntegerVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Picks out values above the signed 64-bit maximum, which wholeOf must read with toULongLong to
// keep their magnitude.
bool isUnsignedBig(const QVariant &v)
{
    return (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong)
           && v.toULongLong() > quint64(std::numeric_limits<qint64>::max());
}

// A whole number as sign and magnitude, exact for integer values and rounded half away from
// zero for floating ones (a double is kept exact up to its own precision).
struct Whole
{
    bool negative = false;
    QString digits;
};

Whole wholeOf(const QVariant &v)
{
    Whole w;
    // Digits in a text stay exact too, beyond what a double holds.
    if (v.typeId() == QMetaType::QString) {
        // Text that parses as a signed 64-bit integer is handled as one, so "9007199254740993"
        // keeps its last digit. Other text falls through to the double branch, where "2.5" gives
        // 3.
        bool ok = false;
        const qint64 i = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return wholeOf(QVariant(i));
    }
    if (isUnsignedBig(v)) {
        w.digits = QString::number(v.toULongLong());
    } else if (isIntegerVariant(v)) {
        const qint64 i = v.toLongLong();
        w.negative = i < 0;
        // Subtracting in unsigned arithmetic also covers the lowest qint64, whose magnitude of
        // 2^63 has no signed counterpart.
        const quint64 mag = i < 0 ? quint64(0) - quint64(i) : quint64(i);
        w.digits = QString::number(mag);
    } else {
        const double d = std::round(v.toDouble());
        // These have no digits to split off; the text from QString::number already carries a minus
        // for negative infinity, so negative stays false.
        if (std::isnan(d) || std::isinf(d)) {
            w.digits = QString::number(d);
            return w;
        }
        w.negative = d < 0;
        w.digits = QString::number(std::fabs(d), 'f', 0);
    }
    if (w.digits == u"0"_s)
        w.negative = false;
    return w;
}

// The integer part digits (at least minDigits, zero-filled) plus the fraction digits.
QString fixedNumber(const QVariant &v, int precision, int minDigits, bool *negative)
{
    QString intDigits;
    QString frac;
    // Without decimals the value goes through wholeOf, which keeps integers exact and makes "%.0f"
    // of 2.5 print 3.
    if (precision == 0) {
        const Whole w = wholeOf(v);
        *negative = w.negative;
        intDigits = w.digits;
    } else {
        const double d = v.toDouble();
        QString s = QString::number(std::fabs(d), 'f', precision);
        const qsizetype dot = s.indexOf(u'.');
        intDigits = dot < 0 ? s : s.left(dot);
        frac = dot < 0 ? QString() : s.mid(dot + 1);
        // The sign is kept only if a nonzero digit survives rounding: -0.001 with two decimals
        // gives "0.00", not "-0.00".
        bool allZero = true;
        for (const QChar c : s)
            if (c.isDigit() && c != u'0')
                allZero = false;
        *negative = d < 0 && !allZero;
    }
    if (intDigits.size() < minDigits)
        intDigits = QString(minDigits - intDigits.size(), u'0') + intDigits;
    if (frac.isEmpty())
        return intDigits;
    return intDigits + QLocale().decimalPoint() + frac;
}

// A double outside the 64-bit range saturates; converting it directly is undefined.
quint64 doubleBits(double d)
{
    // This has to come first: NaN fails every comparison below and would reach the undefined
    // conversion at the end.
    if (std::isnan(d))
        return 0;
    if (d >= 18446744073709551616.0)
        return std::numeric_limits<quint64>::max();
    // Values from 2^63 up to 2^64 fit only the unsigned type, so they are converted without the
    // signed step.
    if (d >= 9223372036854775808.0)
        return quint64(d);
    if (d < -9223372036854775808.0)
        return quint64(std::numeric_limits<qint64>::min());
    // Going through qint64 gives negative values their two's complement bits, so -1.0 has all 64
    // bits set. Fractions are cut, not rounded as in wholeOf.
    return quint64(qint64(d));
}

QString radix(const QVariant &v, int base)
{
    const quint64 bits
        = isIntegerVariant(v) || isUnsignedBig(v) ? v.toULongLong() : doubleBits(v.toDouble());
    // Negative integers print as 64-bit two's complement whatever their own type: -1 in base 16
    // gives sixteen "f".
    if (isIntegerVariant(v) && v.toLongLong() < 0)
        return QString::number(quint64(v.toLongLong()), base);
    return QString::number(bits, base);
}

} // namespace

QString SprintfList(const QString &format, const QVariantList &values)
{
    // The groups are 2 pad, 3 minus, 4 width, 5 precision with its dot, and 6 conversion; the code
    // below reads them by number.
    static const QRegularExpression specifier(
        u"(%)(0|/s|'.)?(-)?(\\d*)(\\.\\d+)?([%bcdeufosxX])"_s);
    QString text = format;
    qsizetype from = 0;
    for (qsizetype index = 0;; ++index) {
        const QRegularExpressionMatch m = specifier.match(text, from);
        if (!m.hasMatch())
            return text;
        if (index >= values.size())
            return text;
        const QVariant &value = values.at(index);
        const QString padFlag = m.captured(2);
        // The last character of the flag does the padding, so "'*" fills with "*".
        const QChar pad = padFlag.isEmpty() ? u' ' : padFlag.back();
        const bool left = m.hasCaptured(3) && !m.captured(3).isEmpty();
        // A field wider than any caller needs would only exhaust memory: it is held to the cap.
        qsizetype width = m.captured(4).isEmpty() ? 0 : m.captured(4).toLongLong();
        width = qBound(qsizetype(0), width, kMaxWidth);
        // The default is six decimals; mid(1) drops the dot, so ".2" reads as 2.
        const int precision = m.captured(5).isEmpty() ? 6 : m.captured(5).mid(1).toInt();
        const QChar conv = m.captured(6).front();

        QString out;
        switch (conv.unicode()) {
        case u'b':
            out = radix(value, 2);
            break;
        case u'o':
            out = radix(value, 8);
            break;
        case u'x':
            out = radix(value, 16);
            break;
        case u'X':
            out = radix(value, 16).toUpper();
            break;
        case u'c':
            // Only the low byte is used, so 321 gives the character 65, "A". The width is then
            // cleared, which means %c is not padded.
            out = QString(QChar(char16_t(uchar(value.toLongLong()))));
            width = 0;
            break;
        case u's':
            out = value.toString();
            break;
        case u'u':
            out = wholeOf(value).digits;
            break;
        case u'd':
        case u'f': {
            const int decimals = conv == u'd' ? 0 : precision;
            bool negative = false;
            int minDigits = 1;
            if (pad == u'0') {
                // The zeros come from the number itself, so the sign stays in front.
                const qsizetype fill = width - (wholeOf(value).negative ? 1 : 0);
                // One place is given up for a minus sign: "%05d" of -42 asks for 4 digits and ends
                // as "-0042".
                minDigits = int(qBound(qsizetype(1), fill, kMaxWidth));
            }
            out = fixedNumber(value, decimals, minDigits, &negative);
            if (negative)
                out.prepend(u'-');
            // The width covers just the part before the decimal separator. "%6.2f" of 3.14159 is
            // widened to 9, which puts five blanks before "3.14"; with zero padding fixedNumber
            // has already produced "000003.14".
            if (conv == u'f' && decimals > 0 && pad != u'0')
                width += decimals + 1;
            break;
        }
        case u'e': {
            const double d = value.toDouble();
            QString s = QString::number(d, 'e', precision);
            const qsizetype e = s.indexOf(u'e');
            if (e >= 0) {
                // The exponent is rebuilt with a sign and at least two digits, so 1234.5 with two
                // decimals gives "1.23e+03". Infinity and NaN contain no "e" and skip this.
                const int exponent = s.mid(e + 1).toInt();
                s = s.left(e + 1) + (exponent < 0 ? u'-' : u'+')
                    + u"%1"_s.arg(std::abs(exponent), 2, 10, QChar(u'0'));
            }
            s.replace(u'.', QLocale().decimalPoint());
            out = s;
            break;
        }
        case u'%':
            break;
        }

        // The width is a minimum; longer output is not cut.
        if (out.size() < width) {
            const QString fill(width - out.size(), pad);
            out = left ? out + fill : fill + out;
        }
        // The match offsets belong to the text before the splice. The start stays valid
        // afterwards, because nothing in front of it changes.
        text = text.left(m.capturedStart()) + out + text.mid(m.capturedEnd());
        from = m.capturedStart() + out.size();
    }
}

QString formatSize(qint64 bytes)
{
    double x = double(bytes);
    // The test is strict, so exactly 1024 prints as "1024 bytes". Negative counts also end here.
    if (!(x > 1024))
        return QString::number(bytes) + u" bytes"_s;
    static const char *const units[] = {"KB", "MB", "GB", "TB"};
    x /= 1024;
    int unit = 0;
    // Stops at TB, so larger sizes only grow in number, as in "2048.0 TB".
    while (unit < 3 && x > 1024) {
        x /= 1024;
        ++unit;
    }
    QString n = QString::number(x, 'f', 1);
    n.replace(u'.', QLocale().decimalPoint());
    return n + u' ' + QString::fromLatin1(units[unit]);
}

Result<QString> Repeat(const QString &text, qint64 count)
{
    if (text.isEmpty() || count <= 0)
        return QString();
    // Far below what QString can address, and more than any caller ever asks for.
    constexpr qint64 maxChars = qint64(1) << 28;
    // Dividing avoids the overflow that count * size could cause, and the test above rules out a
    // zero size. For 3 characters the highest count is 89478485.
    if (count > maxChars / text.size())
        return makeError(
            ErrorCode::InvalidInput,
            u"repeat count %1 is too large for a text of %2 characters"_s.arg(count).arg(
                text.size()));
    return text.repeated(qsizetype(count));
}

Result<QStringList> SplitByRegExIncludingMatch(const QString &text, const QString &pattern)
{
    const QRegularExpression re(pattern);
    if (!re.isValid())
        return makeError(ErrorCode::InvalidInput,
                         u"bad pattern %1: %2"_s.arg(pattern, re.errorString()));
    return SplitByRegExIncludingMatch(text, re);
}

QStringList SplitByRegExIncludingMatch(const QString &text, const QRegularExpression &re)
{
    if (!re.isValid())
        return {text};
    QStringList pieces;
    qsizetype f = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The start f stays put, so the text around an empty match remains one piece.
        if (m.capturedLength() == 0)
            continue;
        pieces.append(text.mid(f, m.capturedStart() - f));
        pieces.append(m.captured());
        f = m.capturedEnd();
    }
    // The tail is added even when empty, which keeps the 2k + 1 count: "a1b22" split at "\d+"
    // gives "a", "1", "b", "22" and "".
    pieces.append(text.mid(f));
    return pieces;
}

bool StartsWith(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

bool ContainsB(const QString &text, const QString &part)
{
    if (part.isEmpty())
        return true;
    // Comparing encoded bytes means no normalisation: a precomposed accented letter does not match
    // its base letter plus a combining accent.
    return text.toUtf8().contains(part.toUtf8());
}

} // namespace Qix::StringUtils
