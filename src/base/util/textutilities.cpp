/*
 * Converts between text and other forms: filled patterns, colours, hexadecimal numbers, slugs and
 * file names with a new extension. Colours hold alpha in the top byte of the value but last in the
 * text, so colorToTextRGBA and textToColor reorder the bytes. textToColor reads each pair of
 * digits through hexToInteger and turns its error into 0.
 */
#include "base/util/textutilities.h"

#include "base/logger.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Qix::TextUtilities {

QString coreStringFormat(const QString &pattern, const QStringList &values)
{
    // n placeholders give n + 1 pieces, and a value can follow each piece but the last: "{}-{}"
    // with only "a" gives "a-".
    const QStringList pieces = pattern.split(u"{}"_s);
    QString out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        out += pieces.at(i);
        if (i + 1 < pieces.size() && i < values.size())
            out += values.at(i);
    }
    return out;
}

static QString hexByte(quint32 v)
{
    // The mask lets callers pass a shifted colour without clearing the higher bytes; the width of
    // 2 keeps the leading zero, so 10 gives "0a".
    return u"%1"_s.arg(v & 0xffu, 2, 16, QChar(u'0'));
}

QString colorToTextRGB(quint32 color)
{
    return u"#"_s + hexByte(color >> 16) + hexByte(color >> 8) + hexByte(color);
}

QString colorToTextRGBA(quint32 color)
{
    // For example 0x80112233 becomes "#11223380".
    return colorToTextRGB(color) + hexByte(color >> 24);
}

quint32 textToColor(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(u'#'))
        t.remove(0, 1);
    if (t.size() == 6)
        t += u"00"_s;
    if (t.size() != 8)
        return 0;
    quint32 bytes[4] = {};
    for (int i = 0; i < 4; ++i) {
        const Result<qint64> v = hexToInteger(t.mid(i * 2, 2));
        if (!v)
            return 0;
        bytes[i] = quint32(*v);
    }
    // Text order is red, green, blue, alpha; the value holds alpha in the top byte.
    return (bytes[3] << 24) | (bytes[0] << 16) | (bytes[1] << 8) | bytes[2];
}

Result<qint64> hexToInteger(const QString &text)
{
    const QString t = text.toLower();
    // Sixteen digits fill 64 bits exactly, so the shifts below lose nothing.
    if (t.isEmpty() || t.size() > 16)
        return makeError(ErrorCode::InvalidInput, u"not a hexadecimal number: %1"_s.arg(text));
    quint64 value = 0;
    for (const QChar c : t) {
        const int digit = u"0123456789abcdef"_s.indexOf(c);
        if (digit < 0)
            return makeError(ErrorCode::InvalidInput, u"not a hexadecimal number: %1"_s.arg(text));
        value = (value << 4) | quint64(digit);
    }
    // Sixteen digits with the top bit set come out negative: "ffffffffffffffff" gives -1.
    return qint64(value);
}

QString slugify(const QString &text)
{
    static const QRegularExpression blankOrPunct(u"[\\s\\p{P}]"_s,
                                                 QRegularExpression::UseUnicodePropertiesOption);
    QString s = text.trimmed().toLower();
    // Each character is replaced singly, so "a, b" becomes "a--b".
    s.replace(blankOrPunct, u"-"_s);
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s.at(from) == u'-')
        ++from;
    while (to > from && s.at(to - 1) == u'-')
        --to;
    return s.mid(from, to - from);
}

// Logs and returns the same text, like a failed assertion anywhere else in the program.
static Error assertionFailed(const QString &message)
{
    const QString text = u"Assertion error: "_s + message;
    Logger::error(u"assert"_s, text);
    return makeError(ErrorCode::InvalidInput, text);
}

Result<QString> changeExtension(const QString &name, const QString &extension)
{
    if (extension.isEmpty())
        return assertionFailed(u"extension cannot be blank"_s);
    if (extension.contains(u'.'))
        return assertionFailed(u"extension cannot contain dots"_s);
    // "a.tar.gz" with "zip" gives "a.tar.zip", while "name" is a single piece and gains ".zip".
    QStringList pieces = name.split(u'.');
    if (pieces.size() == 1)
        pieces.append(extension);
    else
        pieces.last() = extension;
    return pieces.join(u'.');
}

} // namespace Qix::TextUtilities
