/*
 * Converts between dictionary entries and escaped key=value text, and gives numbers a fixed text
 * form that can be read back. encode takes raw line breaks and equals signs out of keys and
 * values, so format can use both as separators, and parse splits on the raw characters before
 * decode restores the escaped ones. load reads the whole file first and then stores the pairs in
 * line order.
 */
#include "transcript/version2lines.h"

#include "storage/dictionary.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Qix::Version2Lines {

QString encode(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            // The escape ends in a slash, not a second backslash, so a backslash followed by the
            // letter n is written "\/n" and decodes to those two characters again, not to a line
            // feed.
            out += u"\\/"_s;
            break;
        case u'=':
            out += u"\\e"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        // Dropped here just as parse drops it on reading, so the mark does not pass through the
        // format.
        case 0xFEFF:
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString decode(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            // Stays null when the pair is no known escape; the backslash is then kept and the next
            // character is handled on its own turn. A backslash at the very end takes the same
            // path.
            QChar replaced;
            if (next == u'n')
                replaced = u'\n';
            else if (next == u'r')
                replaced = u'\r';
            else if (next == u'e')
                replaced = u'=';
            else if (next == u'/')
                replaced = u'\\';
            if (!replaced.isNull()) {
                out += replaced;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString integerToString(qint64 value)
{
    return QString::number(value);
}

QString doubleToString(double value)
{
    if (!std::isfinite(value))
        return u"0."_s;
    // Six decimals are always written, so the zero stripping below stops at the point at the
    // latest: "123456.000000" becomes "123456.".
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    // The sign is set aside so that the leading zero can be found: -0.5 goes from "-0.5" through
    // "0.5" and ".5" to "-.5".
    bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    if (text.startsWith(u"0.") && text.size() > 2)
        text.remove(0, 1);
    // A tiny negative such as -0.0000001 rounds to "-0.000000"; without this it would come out as
    // "-0.".
    if (text == u"0.")
        negative = false;
    return negative ? u'-' + text : text;
}

double stringToDouble(const QString &text)
{
    // Accepts both ".5" and "123456.", the forms doubleToString writes. There is no exponent part,
    // so "1e5" reads as 1, and "12abc" reads as 12.
    static const QRegularExpression number(u"^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))"_s);
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    const double value = match.captured(1).toDouble();
    return std::isfinite(value) ? value : 0;
}

qint64 stringToInteger(const QString &text)
{
    const double value = std::trunc(stringToDouble(text));
    // Converting a double outside the 64-bit range is undefined in C++, so values from 9.2e18,
    // just under 2^63, are pinned to the limits before the cast.
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

QList<QPair<QString, QString>> parse(const QByteArray &content)
{
    QString text = QString::fromUtf8(content);
    text.remove(QChar(0xFEFF));
    QList<QPair<QString, QString>> entries;
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    while (lineStart < size) {
        qsizetype end = lineStart;
        while (end < size && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        const QStringView line = QStringView(text).mid(lineStart, end - lineStart);
        // The split comes before decoding, so an equals sign escaped inside a key is not taken for
        // the separator.
        const qsizetype firstEquals = line.indexOf(u'=');
        QString key, value;
        if (firstEquals < 0) {
            key = decode(line.toString());
        } else {
            key = decode(line.left(firstEquals).toString());
            // The value ends at a second raw "=": "a=b=c" gives key "a" and value "b". A line
            // without any "=" is a key with an empty value, and a blank line gives an entry with
            // both empty.
            const qsizetype secondEquals = line.indexOf(u'=', firstEquals + 1);
            const qsizetype valueEnd = secondEquals < 0 ? line.size() : secondEquals;
            value = decode(line.mid(firstEquals + 1, valueEnd - firstEquals - 1).toString());
        }
        entries.append({key, value});
        // CR LF ends one line, as do CR and LF alone.
        if (end < size && text.at(end) == u'\r' && end + 1 < size && text.at(end + 1) == u'\n')
            ++end;
        // After a final line break this equals size, so the loop ends without an extra empty
        // entry.
        lineStart = end + 1;
    }
    return entries;
}

QByteArray format(const Dictionary &entries, bool sorted)
{
    QStringList keys = entries.keys();
    // Compares code units, so "B" sorts before "a"; unsorted output keeps the order in which
    // keys() returns them.
    if (sorted)
        keys.sort(Qt::CaseSensitive);
    QString text;
    for (const QString &key : keys) {
        text += encode(key);
        text += u'=';
        text += encode(entries.lookup(key, QVariant()).toString());
        text += u'\n';
    }
    return text.toUtf8();
}

Result<void> load(Dictionary &entries, const QString &file)
{
    if (!QFileInfo(file).isFile())
        return makeError(ErrorCode::NotFound, u"No such file: %1"_s.arg(file));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return makeError(ErrorCode::IoError, in.errorString());
    const QByteArray content = in.readAll();
    // readAll has no failure result of its own and may return just part of the data, so the error
    // state is checked before any entry is stored. A failed load thus leaves the dictionary as it
    // was.
    if (in.error() != QFileDevice::NoError)
        return makeError(ErrorCode::IoError, in.errorString());
    for (const auto &[key, value] : parse(content))
        entries.setValue(key, value);
    return {};
}

} // namespace Qix::Version2Lines
