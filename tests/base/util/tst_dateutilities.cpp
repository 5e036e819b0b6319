/*
 * Checks the conversion of dates to and from two text forms: a plain ISO day, and a date and time
 * with a UTC offset. Writing returns a string; reading returns a result, with an error for text of
 * the wrong length or with impossible fields. Round trips tie both directions together.
 */
#include "base/util/dateutilities.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Qix::DateUtilities;

namespace {

TEST(IsoDate, writes_two_digit_month_and_day)
{
    EXPECT_EQ(toISODate(QDate(2024, 1, 1)), u"2024-01-01"_s);
    EXPECT_EQ(toISODate(QDateTime(QDate(2023, 12, 9), QTime(23, 59))), u"2023-12-09"_s);
    EXPECT_EQ(toISODate(QDate(999, 3, 4)), u"999-03-04"_s);
    // The year is written without padding, so the text has nine characters and the reader turns it
    // down.
    EXPECT_FALSE(fromISODate(toISODate(QDate(999, 3, 4))));
}

TEST(IsoDate, reads_local_midnight_and_rejects_bad_text)
{
    for (const QString &t : {u"2024-02-29"_s, u"2024/02/29"_s, u"2024.02.29"_s}) {
        const auto d = fromISODate(t);
        ASSERT_TRUE(d) << t.toStdString();
        EXPECT_EQ(d->date(), QDate(2024, 2, 29));
        EXPECT_EQ(d->time(), QTime(0, 0));
        EXPECT_EQ(d->timeSpec(), Qt::LocalTime);
    }
    // In turn: too short, too long, a letter in the month, no leap year, a day April lacks, and a
    // sign in place of a digit.
    for (const QString &t : {u"2024-02-2"_s, u"2024-02-291"_s, u"2024-0a-29"_s, u"2023-02-29"_s,
                             u"2024-04-31"_s, u"+024-02-29"_s}) {
        const auto d = fromISODate(t);
        ASSERT_FALSE(d) << t.toStdString();
        EXPECT_EQ(d.error().code, Qix::ErrorCode::InvalidInput);
        EXPECT_TRUE(d.error().detail.isEmpty());
    }
}

TEST(JavascriptDate, writes_the_offset_in_whole_minutes)
{
    const QDate day(2024, 3, 5);
    const QTime time(7, 8, 9);
    EXPECT_EQ(toJavascriptString(QDateTime(day, time, Qt::OffsetFromUTC, 5 * 3600 + 1800)),
              u"2024-03-05T07:08:09+05:30"_s);
    EXPECT_EQ(toJavascriptString(QDateTime(day, time, Qt::OffsetFromUTC, -3 * 3600)),
              u"2024-03-05T07:08:09-03:00"_s);
    EXPECT_EQ(toJavascriptString(QDateTime(day, time, Qt::UTC)), u"2024-03-05T07:08:09+00:00"_s);
    // The offset has room for hours and minutes only, so the 45 extra seconds are dropped.
    EXPECT_EQ(toJavascriptString(QDateTime(day, time, Qt::OffsetFromUTC, 3600 + 45)),
              u"2024-03-05T07:08:09+01:00"_s);
}

TEST(JavascriptDate, round_trips_fields_and_offset)
{
    // Offsets are in seconds: 19800 is +05:30. The last one, -09:30, checks that the sign covers
    // the minutes as well as the hours.
    for (const int offset : {0, 19800, -10800, 45 * 60, -(9 * 3600 + 30 * 60)}) {
        const QDateTime dt(QDate(1999, 12, 31), QTime(23, 59, 58), Qt::OffsetFromUTC, offset);
        const auto back = fromJavascriptString(toJavascriptString(dt));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->offsetFromUtc(), offset);
        EXPECT_EQ(back->date(), dt.date());
        EXPECT_EQ(back->time(), dt.time());
        // Comparing date-times compares moments, whatever their offsets, hence the separate checks
        // of offset and fields above.
        EXPECT_EQ(*back, dt);
    }
}

TEST(JavascriptDate, rejects_wrong_lengths_and_impossible_fields)
{
    for (const QString &t : {u"2024-03-05T07:08:09+05:3"_s, u"2024-03-05T07:08:09+05:300"_s,
                             u"2024-13-05T07:08:09+05:30"_s, u"2024-03-05T07:xx:09+05:30"_s}) {
        const auto r = fromJavascriptString(t);
        ASSERT_FALSE(r) << t.toStdString();
        EXPECT_EQ(r.error().detail, u"Invalid format for Javascript datetime string"_s);
    }
}

} // namespace
