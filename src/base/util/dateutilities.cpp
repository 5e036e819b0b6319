/*
 * Converts between Qt dates and two fixed-width texts. Writing assembles the fields by hand;
 * reading cuts them out at fixed positions through readInt and leaves it to QDate and QTime to
 * refuse impossible values. The length is tested before any field is read, so the positions always
 * exist.
 */
#include "base/util/dateutilities.h"

#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace Qix::DateUtilities {

static QString twoDigits(int v)
{
    // 7 gives "07", and 12 gives "012", cut to "12". Meant for 0 to 99.
    return (u"0"_s + QString::number(v)).right(2);
}

QString toISODate(const QDate &date)
{
    return QString::number(date.year()) + u'-' + twoDigits(date.month()) + u'-'
           + twoDigits(date.day());
}

QString toISODate(const QDateTime &date)
{
    return toISODate(date.date());
}

static bool readInt(const QString &text, qsizetype from, qsizetype count, int *out)
{
    bool ok = false;
    const QString field = text.mid(from, count);
    // Digits only: "+1" or " 1" are not numbers in these texts.
    for (const QChar c : field)
        if (c < u'0' || c > u'9')
            return false;
    *out = field.toInt(&ok);
    return ok;
}

Result<QDateTime> fromISODate(const QString &text)
{
    int y = 0;
    int m = 0;
    int d = 0;
    if (text.size() != 10 || !readInt(text, 0, 4, &y) || !readInt(text, 5, 2, &m)
        || !readInt(text, 8, 2, &d))
        return makeError(ErrorCode::InvalidInput, QString());
    // Digits alone are not enough: "2024-02-30" gets this far and is refused as no real date.
    const QDate date(y, m, d);
    if (!date.isValid())
        return makeError(ErrorCode::InvalidInput, QString());
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

QString toJavascriptString(const QDateTime &dateTime)
{
    const QString stamp = dateTime.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s);
    const int offset = dateTime.offsetFromUtc();
    // The sign is split off first, so the divisions work on a positive number: -12600 seconds
    // become "-", 12600 / 3600 = 3 and 210 % 60 = 30, written "-03:30".
    const int absolute = offset < 0 ? -offset : offset;
    return stamp + (offset < 0 ? u'-' : u'+') + u"%1"_s.arg(absolute / 3600, 2, 10, QChar(u'0'))
           + u':' + u"%1"_s.arg((absolute / 60) % 60, 2, 10, QChar(u'0'));
}

Result<QDateTime> fromJavascriptString(const QString &text)
{
    const auto bad = [] {
        return makeError(ErrorCode::InvalidInput,
                         u"Invalid format for Javascript datetime string"_s);
    };
    if (text.size() != 25)
        return bad();
    int f[8] = {};
    // Start and length of year, month, day, hour, minute, second, offset hours and offset minutes.
    const qsizetype at[8] = {0, 5, 8, 11, 14, 17, 20, 23};
    const qsizetype len[8] = {4, 2, 2, 2, 2, 2, 2, 2};
    for (int i = 0; i < 8; ++i)
        if (!readInt(text, at[i], len[i], &f[i]))
            return bad();
    int offset = f[6] * 3600 + f[7] * 60;
    // Only "-" here makes the offset negative; "-03:30" gives -(3 * 3600 + 30 * 60) = -12600
    // seconds.
    if (text.at(19) == u'-')
        offset = -offset;
    const QDate date(f[0], f[1], f[2]);
    const QTime time(f[3], f[4], f[5]);
    if (!date.isValid() || !time.isValid())
        return bad();
    return QDateTime(date, time, Qt::OffsetFromUTC, offset);
}

} // namespace Qix::DateUtilities
