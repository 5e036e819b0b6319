/*
 * Reads and writes a Dictionary as UTF-8 text with one key=value line per entry, and converts
 * numbers to and from locale-independent text. Loading runs from load through loadData, which
 * splits the raw text first and decodes each key and value afterwards; saving builds the bytes in
 * toData and hands them to the file in save or saveReplacing. The splitting relies on encode
 * leaving no bare equals sign or line break inside a key or value. Loaded values are stored as
 * texts, so a number needs stringToDouble or stringToInteger to come back.
 */
#include "storage/zyl_dictionaryfile.h"

#include "base/privatefiles.h"
#include "base/testresults.h"
#include "base/util/boundedfile.h"
#include "base/util/fileerrorcode.h"
#include "base/util/filewrites.h"
#include "base/util/storageutilities.h"
#include "storage/numberkind.h"
#include "storage/safefileswapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Qix {

static constexpr char16_t ByteOrderMark = 0xfeff;

#ifdef Q_OS_WIN
// Used for writing only; loadData accepts either ending on each platform, and a lone carriage
// return as well.
static constexpr const char *LineEnding = "\r\n";
#else
static constexpr const char *LineEnding = "\n";
#endif

ZYL_DictionaryFile::~ZYL_DictionaryFile() = default;

QString ZYL_DictionaryFile::decode(const QString &text)
{
    return StorageUtilities::dfDecode(text);
}

QString ZYL_DictionaryFile::encode(const QString &text)
{
    QString clean = text;
    clean.remove(QChar(ByteOrderMark));
    return StorageUtilities::dfEncode(clean);
}

QString ZYL_DictionaryFile::toString(const QVariant &value)
{
    // Whole numbers do not pass through double, which would round beyond 2^53; unsigned ones above
    // 2^63 - 1 would not fit a qint64.
    switch (numberKind(value)) {
    case NumberKind::Signed:
        return integerToString(value.toLongLong());
    case NumberKind::Unsigned:
        return QString::number(value.toULongLong());
    case NumberKind::Floating:
        return doubleToString(value.toDouble());
    case NumberKind::None:
        break;
    }
    return value.toString();
}

// A failed read or text refused as not UTF-8 returns before the first setValue, so the dictionary
// is then unchanged. On success the entries go into what it already holds; it is not emptied
// first.
Result<void> ZYL_DictionaryFile::load(Dictionary &dictionary, const QString &file)
{
    const QString nativePath = QDir::toNativeSeparators(file);
    // Only a regular file, and none larger than a document can be: a pipe or a device named
    // like a document would block or fill the memory.
    const Result<QByteArray> data = BoundedFile::read(file, BoundedFile::DocumentMaxBytes);
    if (!data)
        return data.error();
    const Result<void> loaded = loadData(dictionary, data.value());
    if (!loaded)
        return makeError(loaded.error().code, nativePath + u": "_s + loaded.error().detail);
    return loaded;
}

Result<void> ZYL_DictionaryFile::loadData(Dictionary &dictionary, const QByteArray &data)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The type must be QString, not auto: decode() returns a proxy that converts only when
    // assigned, and hasError() would otherwise be asked before any byte was decoded.
    QString text = utf8.decode(data);
    // Refused rather than read with replacement characters, which a later save would write
    // over the user's original text.
    if (utf8.hasError())
        return makeError(ErrorCode::InvalidInput, u"The file is not UTF-8 text."_s);
    text.remove(QChar(ByteOrderMark));

    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        const QStringView line = all.sliced(start, end - start);
        const qsizetype firstEquals = line.indexOf(u'=');
        // Without an equals sign the whole line is the key and the value is empty. Text from a
        // second equals sign on is ignored: "a=b=c" gives "a" and "b".
        QStringView key = line;
        QStringView value;
        if (firstEquals >= 0) {
            key = line.first(firstEquals);
            value = line.sliced(firstEquals + 1);
            const qsizetype secondEquals = value.indexOf(u'=');
            if (secondEquals >= 0)
                value = value.first(secondEquals);
        }
        dictionary.setValue(decode(key.toString()), decode(value.toString()));

        // Takes a CR LF pair as one break; otherwise the LF would count as a blank line of its
        // own.
        if (end < all.size() && all[end] == u'\r' && end + 1 < all.size() && all[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return {};
}

QByteArray ZYL_DictionaryFile::toData(const Dictionary &dictionary, Order order)
{
    struct Line
    {
        QString keyText;
        QVariant value;
    };
    QList<Line> lines;
    lines.reserve(dictionary.count());
    for (const Dictionary::Entry &entry : dictionary)
        lines.append(Line{toString(entry.key), entry.value});
    if (order == Order::Sorted) {
        // Letter case decides only between keys that are otherwise equal, so "A" comes before "a"
        // and both before "B". Identical key texts keep the dictionary's order.
        std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
            const int byText = a.keyText.compare(b.keyText, Qt::CaseInsensitive);
            return byText != 0 ? byText < 0 : a.keyText < b.keyText;
        });
    }
    QByteArray data;
    for (const Line &line : lines) {
        data += encode(line.keyText).toUtf8();
        data += '=';
        data += encode(toString(line.value)).toUtf8();
        data += LineEnding;
    }
    return data;
}

Result<void> ZYL_DictionaryFile::save(const Dictionary &dictionary, const QString &file,
                                      Order order)
{
    const QString nativePath = QDir::toNativeSeparators(file);
    QFile out(file);
    // The old content is gone once this open succeeds; the permissions matter only when the file
    // is created.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate,
                  PrivateFiles::newFilePermissions(file))) {
        return makeError(fileErrorCode(out),
                         u"Could not create %1: %2"_s.arg(nativePath, out.errorString()));
    }
    const QByteArray data = toData(dictionary, order);
    const Result<void> written = FileWrites::writeAll(out, data);
    // Closing flushes what is still buffered, so an error such as a full disk may show only now;
    // hence the second check below.
    out.close();
    if (!written)
        return written;
    if (out.error() != QFileDevice::NoError)
        return makeError(ErrorCode::IoError,
                         u"Could not write %1: %2"_s.arg(nativePath, out.errorString()));
    return {};
}

Result<void> ZYL_DictionaryFile::saveReplacing(const Dictionary &dictionary, const QString &file,
                                               Order order)
{
    return SafeFileSwapper::saveData(file, toData(dictionary, order));
}

QString ZYL_DictionaryFile::integerToString(qint64 value)
{
    return QString::number(value);
}

QString ZYL_DictionaryFile::doubleToString(double value)
{
    if (std::isnan(value))
        return u"nan"_s;
    if (std::isinf(value))
        return value > 0 ? u"inf"_s : u"-inf"_s;
    // 'f' formatting ignores the locale and rounds to six decimals.
    QString text = QString::number(value, 'f', 6);
    // Stops at the decimal point, so the zeros of a whole part stay: 10 goes from "10.000000" to
    // "10.".
    while (text.endsWith(u'0'))
        text.chop(1);
    // The sign is set aside to find the zero before the point: -0.5 becomes "-0.5" above and ends
    // as "-.5".
    const bool negative = text.startsWith(u'-');
    QString digits = negative ? text.mid(1) : text;
    if (digits.startsWith(u"0."_s))
        digits.remove(0, 1);
    if (digits == u"."_s)
        return u"0."_s; // also what rounds to zero; a lone "." or "-." would say little
    return negative ? u'-' + digits : digits;
}

namespace {

// The digits are views into the parsed text, which must outlive this object.
struct NumberPrefix
{
    bool negative = false;
    QStringView integerDigits;
    QStringView fractionDigits;
    enum Special { None, Infinity, NotANumber } special = None;
};

// Reads the number a text begins with and ignores the rest: "12abc" gives 12, and "1e5" gives 1
// because exponents are not read. Only a point starts the fraction, so "1,5" gives 1.
NumberPrefix numberPrefix(QStringView text)
{
    NumberPrefix number;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        number.negative = text[i] == u'-';
        ++i;
    }
    const auto digitsFrom = [&text](qsizetype from) {
        qsizetype to = from;
        while (to < text.size() && text[to] >= u'0' && text[to] <= u'9')
            ++to;
        return text.sliced(from, to - from);
    };
    number.integerDigits = digitsFrom(i);
    i += number.integerDigits.size();
    if (i < text.size() && text[i] == u'.')
        number.fractionDigits = digitsFrom(i + 1);
    if (number.integerDigits.isEmpty() && number.fractionDigits.isEmpty()) {
        const QStringView rest = text.sliced(i);
        if (rest.startsWith(u"inf", Qt::CaseInsensitive))
            number.special = NumberPrefix::Infinity;
        else if (rest.startsWith(u"nan", Qt::CaseInsensitive))
            number.special = NumberPrefix::NotANumber;
    }
    return number;
}

} // namespace

double ZYL_DictionaryFile::stringToDouble(const QString &text)
{
    const NumberPrefix number = numberPrefix(text);
    if (number.special == NumberPrefix::Infinity)
        return number.negative ? -std::numeric_limits<double>::infinity()
                               : std::numeric_limits<double>::infinity();
    if (number.special == NumberPrefix::NotANumber)
        return std::numeric_limits<double>::quiet_NaN();
    if (number.integerDigits.isEmpty() && number.fractionDigits.isEmpty())
        return 0;
    // Fills in the part that doubleToString leaves out: ".5" becomes "0.5" and "123456." becomes
    // "123456.0".
    QByteArray normal = number.negative ? "-" : "";
    normal += number.integerDigits.isEmpty() ? QByteArray("0") : number.integerDigits.toLatin1();
    normal += '.';
    normal += number.fractionDigits.isEmpty() ? QByteArray("0") : number.fractionDigits.toLatin1();
    // QByteArray::toDouble reads the C locale's form only.
    return normal.toDouble();
}

// The fraction is dropped, so "-3.9" gives -3. Text without whole digits gives 0, "nan" included,
// while infinities and overflowing numbers give the nearest end of the range.
qint64 ZYL_DictionaryFile::stringToInteger(const QString &text)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const NumberPrefix number = numberPrefix(text);
    if (number.special == NumberPrefix::Infinity)
        return number.negative ? min : max;
    // Read digit by digit: through a double, integers beyond 2^53 would lose their last digits.
    const quint64 limit = number.negative ? quint64(max) + 1 : quint64(max);
    quint64 magnitude = 0;
    for (const QChar c : number.integerDigits) {
        const quint64 digit = c.unicode() - u'0';
        // Tests before multiplying, so magnitude never passes limit. For 9223372036854775808 the
        // last step has magnitude 922337203685477580 and digit 8: the positive limit allows
        // 922337203685477579 and clamps, the negative one allows 922337203685477580 and takes the
        // digit.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (!number.negative)
        return qint64(magnitude);
    // 2^63 has no positive qint64 to negate, so the minimum is returned directly.
    return magnitude == quint64(max) + 1 ? min : -qint64(magnitude);
}

QString ZYL_DictionaryFile::localeDecimal()
{
    return QLocale().decimalPoint().left(1);
}

bool ZYL_DictionaryFile::doubleRoundTrip(double value)
{
    // Compares exactly, so a value that needs more than six decimals fails: one third comes back
    // as 0.333333. A NaN fails too, since it equals nothing.
    return stringToDouble(doubleToString(value)) == value;
}

bool ZYL_DictionaryFile::integerRoundTrip(qint64 value)
{
    return stringToInteger(integerToString(value)) == value;
}

void ZYL_DictionaryFile::testSuite(TestResults &results)
{
    const QString prefix = u"ZYL_DictionaryFile: "_s;
    // The doubles cover a dropped leading zero, a negative fraction and a whole value that ends in
    // a bare point.
    results.assertTrue(prefix + u"0.5"_s, doubleRoundTrip(0.5));
    results.assertTrue(prefix + u"-100.25"_s, doubleRoundTrip(-100.25));
    results.assertTrue(prefix + u"123456."_s, doubleRoundTrip(123456));
    results.assertTrue(prefix + u"5"_s, integerRoundTrip(5));
    results.assertTrue(prefix + u"-1"_s, integerRoundTrip(-1));
}

} // namespace Qix
