/*
 * Keeps a flat set of keys and values in memory and moves it to and from a text file with one
 * entry per line. read() replaces the entries with decoded text, set() changes them and raises the
 * changed flag, and write() returns at once unless that flag is up. toString() gives the written
 * form of a value, and both write() and the comparison in set() rely on it. The static conversions
 * go the other way, from a stored text or typed value to a double, integer or boolean. A file name
 * has to be set before read() or a write with changes, or these return an error.
 */
#include "storage/settings.h"

#include "base/privatefiles.h"
#include "base/util/boundedfile.h"
#include "base/util/fileerrorcode.h"
#include "base/util/filewrites.h"
#include "base/util/storageutilities.h"
#include "storage/numberkind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Qix {

#ifdef Q_OS_WIN
// write() opens the file without QIODevice::Text, so Qt translates nothing and the platform's
// ending has to be appended by hand.
static constexpr const char *LineEnding = "\r\n";
#else
static constexpr const char *LineEnding = "\n";
#endif

static ErrorCode openErrorCode(const QFile &file)
{
    // IoError is kept for a read that broke off after the file was opened.
    return file.exists() ? ErrorCode::AccessDenied : ErrorCode::NotFound;
}

// CR LF, LF and CR each end a line; a final line ending starts no further line.
static QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        // An empty line is kept as an empty string, so "a\n\nb" gives "a", "" and "b".
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// The decimals a pattern such as "-#.#####" allows, or -1 when it has no point.
static int patternDecimals(const QString &pattern)
{
    const qsizetype point = pattern.indexOf(u'.');
    if (point < 0)
        return -1;
    // "-#.#####" gives 5, while a pattern that ends in its point gives 0, which differs from the
    // -1 for no point: formatNumber() then still prints the separator.
    return int(pattern.mid(point + 1).count(u'#'));
}

static QString formatNumber(double value, const QString &pattern)
{
    // NaN and the infinities leave early, because the steps below would attach a decimal separator
    // to the word.
    if (std::isnan(value))
        return u"nan"_s;
    if (std::isinf(value))
        return value < 0 ? u"-inf"_s : u"inf"_s;
    const int decimals = patternDecimals(pattern);
    if (decimals < 0) {
        // std::round takes halves away from zero, so 2.5 becomes "3". A value such as -0.4 rounds
        // to negative zero, which the comparison replaces to avoid "-0".
        const double rounded = std::round(value);
        return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
    }
    // Works on the absolute value and puts the sign back at the end. With five decimals, -0.5
    // prints as "0.50000", the fraction shrinks to "5", the lone zero is dropped and the result is
    // "-.5"; 3 becomes "3." with its separator kept.
    QString digits = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype point = digits.indexOf(u'.');
    QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (whole == u"0"_s && fraction.isEmpty())
        return u"0"_s + QLocale().decimalPoint(); // zero, also a negative one rounded to it
    if (whole == u"0"_s)
        whole.clear();
    return (value < 0 ? u"-"_s : QString()) + whole + QLocale().decimalPoint() + fraction;
}

Settings::Settings()
    : m_doubleFormat(u"-#.#####"_s)
    , m_integerFormat(u"-#"_s)
{}

Settings::~Settings() = default;

bool Settings::exists(const QString &key) const
{
    return m_settings.hasKey(key);
}

Result<QVariant> Settings::get(const QString &key) const
{
    const std::optional<QVariant> value = m_settings.value(key);
    if (!value)
        return makeError(ErrorCode::NotFound, u"No setting \"%1\"."_s.arg(key));
    return *value;
}

QVariant Settings::getDefault(const QString &key, const QVariant &defaultValue) const
{
    return m_settings.value(key).value_or(defaultValue);
}

// The comparison by text lets a number match the text that read() left: a stored "5" and a new 5
// are both written "5". It also means that a difference beyond the pattern's decimals is no
// change: with five decimals 0.123456 and 0.123457 are written alike, so the first one stays.
void Settings::set(const QString &key, const QVariant &value)
{
    const std::optional<QVariant> old = m_settings.value(key);
    if (old && (*old == value || toString(*old) == toString(value)))
        return;
    m_settings.setValue(key, value);
    m_dirty = true;
}

Result<void> Settings::read()
{
    const QString nativePath = QDir::toNativeSeparators(m_file);
    if (m_file.isEmpty())
        return makeError(ErrorCode::Failed, u"The settings store has no file."_s);
    if (!QFileInfo(m_file).isFile())
        return makeError(ErrorCode::NotFound, u"%1 does not exist."_s.arg(nativePath));
    const Result<QByteArray> read = BoundedFile::read(m_file, BoundedFile::SettingsMaxBytes);
    if (!read)
        return read.error();
    const QByteArray &data = read.value();

    // Lines are gathered in a local dictionary that replaces the members only at the end, so each
    // earlier error return leaves the entries and the flag as they were.
    Dictionary settings;
    for (const QString &line : splitLines(QString::fromUtf8(data))) {
        // The value ends at a second '=' and the rest of the line is ignored: "a=b=c" gives key
        // "a" and value "b". A line without '=' is a key with an empty value.
        const qsizetype first = line.indexOf(u'=');
        const QString key = first < 0 ? line : line.left(first);
        QString value;
        if (first >= 0) {
            const qsizetype second = line.indexOf(u'=', first + 1);
            value = second < 0 ? line.mid(first + 1) : line.mid(first + 1, second - first - 1);
        }
        // Decoding has to follow the split, otherwise an '=' produced by decoding would be taken
        // for a separator.
        settings.setValue(StorageUtilities::dfDecode(key), StorageUtilities::dfDecode(value));
    }
    m_settings = settings;
    m_dirty = false;
    return {};
}

Result<void> Settings::write()
{
    if (!m_dirty)
        return {};
    const QString nativePath = QDir::toNativeSeparators(m_file);
    if (m_file.isEmpty())
        return makeError(ErrorCode::Failed, u"The settings store has no file."_s);
    // In place, as the older design wrote it: the file is small and rewritten whole.
    QFile out(m_file);
    // Opening already empties the file, so from here until the end a failure leaves it incomplete;
    // the flag stays up and the entries in memory can be written again.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate,
                  PrivateFiles::newFilePermissions(m_file))) {
        return makeError(fileErrorCode(out),
                         u"Could not create %1: %2"_s.arg(nativePath, out.errorString()));
    }
    QByteArray bytes;
    for (const Dictionary::Entry &entry : m_settings) {
        const QString line = StorageUtilities::dfEncode(toString(entry.key)) + u'='
                             + StorageUtilities::dfEncode(toString(entry.value))
                             + QLatin1StringView(LineEnding);
        bytes += line.toUtf8();
    }
    if (const Result<void> written = FileWrites::writeAll(out, bytes); !written)
        return written;
    // Closing flushes what QFile still buffers, which can fail as well, so the error state is
    // looked at afterwards and the changed flag falls only then.
    out.close();
    if (out.error() != QFileDevice::NoError) {
        return makeError(ErrorCode::IoError,
                         u"Could not write %1: %2"_s.arg(nativePath, out.errorString()));
    }
    m_dirty = false;
    return {};
}

QString Settings::toString(const QVariant &value) const
{
    if (value.metaType() == QMetaType::fromType<SettingsColor>()) {
        // The alpha byte is left out: 0x00FF8000 is written as "255,128,0".
        const quint32 argb = value.value<SettingsColor>().argb;
        return u"%1,%2,%3"_s.arg((argb >> 16) & 255).arg((argb >> 8) & 255).arg(argb & 255);
    }
    switch (numberKind(value)) {
    case NumberKind::Signed:
        // Exact, also beyond the 53 bits a double holds.
        return QString::number(value.toLongLong());
    case NumberKind::Unsigned:
        return QString::number(value.toULongLong());
    case NumberKind::Floating:
        return formatNumber(value.toDouble(), m_doubleFormat);
    case NumberKind::None:
        break;
    }
    // QVariant's own text for a boolean is in lower case, so the capitalised words are given here.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? u"True"_s : u"False"_s;
    return value.toString();
}

// Takes an optional sign, digits, and one separator with more digits, and stops at the first other
// character. "12 px" gives 12, "-,5" gives -0.5 and "1,234.5" gives 1.234, because the comma
// already counts as the decimal separator.
double Settings::textToDouble(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool negative = false;
    if (i < n && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    QString number;
    bool digits = false;
    // isDigit() also accepts digits of other scripts; the bound on the code keeps to ASCII.
    while (i < n && t.at(i).isDigit() && t.at(i).unicode() < 128) {
        number += t.at(i++);
        digits = true;
    }
    if (i < n && (t.at(i) == u'.' || t.at(i) == u',')) {
        ++i;
        QString fraction;
        while (i < n && t.at(i).isDigit() && t.at(i).unicode() < 128)
            fraction += t.at(i++);
        // A separator with no digits after it adds nothing, so "3." as formatNumber() writes it
        // reads as 3, and a lone "." still counts as no number.
        if (!fraction.isEmpty()) {
            number += u'.' + fraction;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = (number.startsWith(u'.') ? u"0"_s + number : number).toDouble(&ok);
    if (!ok)
        return 0;
    return negative ? -value : value;
}

qint64 Settings::textToInteger(const QString &text)
{
    // Digit by digit: through a double, whole numbers beyond 2^53 would lose their last digits.
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    constexpr quint64 max = quint64(std::numeric_limits<qint64>::max());
    // The negative side reaches one further than the positive: 9223372036854775808 against
    // 9223372036854775807.
    const quint64 limit = negative ? max + 1 : max;
    quint64 magnitude = 0;
    for (; i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9'; ++i) {
        const quint64 digit = t.at(i).unicode() - u'0';
        // Tests before multiplying, so the magnitude cannot overflow. With 922337203685477580
        // gathered and the positive limit, a next digit 7 still fits, while 8 makes the right side
        // 922337203685477579 and the result is held at the limit.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (!negative)
        return qint64(magnitude);
    // The lowest qint64 has no positive counterpart, so it is returned directly instead of by
    // negation.
    return magnitude == max + 1 ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
}

bool Settings::textToBoolean(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    return textToDouble(t) != 0;
}

double Settings::valueToDouble(const QVariant &value)
{
    // Text goes through textToDouble(), because QVariant's own conversion would refuse a decimal
    // comma or trailing characters.
    if (value.typeId() == QMetaType::QString)
        return textToDouble(value.toString());
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : textToDouble(value.toString());
}

qint64 Settings::valueToInteger(const QVariant &value)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    // Integer kinds are returned without passing through a double, which keeps all their digits;
    // an unsigned value too large for qint64 is held at its maximum.
    switch (numberKind(value)) {
    case NumberKind::Signed:
        return value.toLongLong();
    case NumberKind::Unsigned:
        return value.toULongLong() > quint64(max) ? max : qint64(value.toULongLong());
    case NumberKind::Floating:
    case NumberKind::None:
        break;
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::QString)
        return textToInteger(value.toString());
    // Held at the ends of the range, as a text beyond them is.
    const double d = std::trunc(valueToDouble(value));
    // NaN has to leave first: it fails both range tests below, and casting it to an integer is
    // undefined.
    if (std::isnan(d))
        return 0;
    // As a double this literal is 2^63, one above the largest qint64, so ">=" stops every value
    // whose cast would overflow upwards.
    if (d >= 9223372036854775807.0)
        return max;
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(d);
}

bool Settings::valueToBoolean(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // "True" read as a number would give 0, so text needs its own route.
    if (value.typeId() == QMetaType::QString)
        return textToBoolean(value.toString());
    return valueToDouble(value) != 0;
}

} // namespace Qix
