/*
 * Checks how loosely typed text becomes a time in two modes: frames counted as the last field, or
 * frames omitted so that the last field is seconds. The parameterized tests send tables of text
 * through convert(), which also checks that a rejected text left the held time alone. One table
 * starts from a new entry, the other from a given time that a plus or minus moves. The remaining
 * tests cover validation without side effects, tokens, overflow and the entry's rate.
 */
#include "timecode/timecodeentry.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Qix::TimeCode;
using Qix::TimeCodeEntry;

namespace {

const QString kFails = u"fails"_s;

// What the entry holds after converting text (or "fails" with the time unchanged).
QString convert(TimeCodeEntry &entry, const QString &text)
{
    const TimeCode before = entry.currentTime();
    if (!entry.Convert(text)) {
        // The same ticks at another base would be another time, so both parts are compared.
        EXPECT_EQ(entry.currentTime().ticks(), before.ticks());
        EXPECT_EQ(entry.currentTime().base(), before.base());
        return kFails;
    }
    // Frames are printed even when the entry omits them, so results in the omitted column still
    // end in a frame field such as .00.
    return entry.currentTime().toString(entry.rate());
}

} // namespace

struct EntryCase
{
    QString typed;
    QString framesCounted;
    // With frames omitted the last field is seconds: 1.5 gives 1 minute and 5 seconds, not 1
    // second and 5 frames.
    QString framesOmitted;
};

class TypedEntry : public testing::TestWithParam<EntryCase>
{
};

TEST_P(TypedEntry, reads_the_text_with_and_without_frames)
{
    const EntryCase &c = GetParam();
    TimeCodeEntry counted;
    EXPECT_EQ(convert(counted, c.typed), c.framesCounted) << c.typed.toStdString();
    TimeCodeEntry omitted;
    omitted.setOmitFrames(true);
    EXPECT_EQ(convert(omitted, c.typed), c.framesOmitted) << c.typed.toStdString();
}

// Unpunctuated digits split into pairs from the right, and an oversized field carries upward:
// 12345678 reads as 12 h 34 min 56 s 78 frames, and 78 frames at 30 are 2 s and 18 frames, hence
// 12:34:58.18. A trailing delimiter leaves the last field empty, so 190. is 1 min 90 s. Units
// override the mode: 5f is five frames in both columns. Illegal characters are ignored at the
// edges, as in x5, but reject the text between numbers, as in 1-2.
INSTANTIATE_TEST_SUITE_P(
    TimeCodeEntry, TypedEntry,
    testing::Values(EntryCase{u"4:3;2,1"_s, u"04:03:02.01"_s, u"04:03:02.00"_s},
                    EntryCase{u"4:3;2"_s, u"00:04:03.02"_s, u"04:03:02.00"_s},
                    EntryCase{u"1,2,3,4,5"_s, u"01:02:03.04"_s, u"01:02:03.00"_s},
                    EntryCase{u"3..."_s, u"03:00:00.00"_s, u"03:00:00.00"_s},
                    EntryCase{u"3.."_s, u"00:03:00.00"_s, u"03:00:00.00"_s},
                    EntryCase{u"..."_s, kFails, kFails},
                    EntryCase{u"1:30."_s, u"00:01:30.00"_s, u"01:30:00.00"_s},
                    EntryCase{u"1.5"_s, u"00:00:01.05"_s, u"00:01:05.00"_s},
                    EntryCase{u"1::2"_s, u"00:01:00.02"_s, u"01:00:02.00"_s},
                    EntryCase{u"1221"_s, u"00:00:12.21"_s, u"00:12:21.00"_s},
                    EntryCase{u"123405"_s, u"00:12:34.05"_s, u"12:34:05.00"_s},
                    EntryCase{u"123456."_s, u"12:34:56.00"_s, u"1234:56:00.00"_s},
                    EntryCase{u"1122.11"_s, u"00:11:22.11"_s, u"11:22:11.00"_s},
                    EntryCase{u"12345678"_s, u"12:34:58.18"_s, u"1234:57:18.00"_s},
                    EntryCase{u"0130"_s, u"00:00:02.00"_s, u"00:01:30.00"_s},
                    EntryCase{u"099"_s, u"00:00:03.09"_s, u"00:01:39.00"_s},
                    EntryCase{u"190."_s, u"00:02:30.00"_s, u"02:30:00.00"_s},
                    EntryCase{u"1+2"_s, u"00:00:01.02"_s, u"00:01:02.00"_s},
                    EntryCase{u"1-2"_s, kFails, kFails}, EntryCase{u"fred"_s, kFails, kFails},
                    EntryCase{u"[00:01:02.03]"_s, u"00:01:02.03"_s, u"00:01:02.00"_s},
                    EntryCase{u"[01:02.03]"_s, u"00:01:02.03"_s, u"01:02:03.00"_s},
                    EntryCase{u"[01:02:03.04]"_s, u"01:02:03.04"_s, u"01:02:03.00"_s},
                    EntryCase{u"01:[02]:03:04"_s, kFails, kFails},
                    EntryCase{u"1h"_s, u"01:00:00.00"_s, u"01:00:00.00"_s},
                    EntryCase{u"1h 30m15s"_s, u"01:30:15.00"_s, u"01:30:15.00"_s},
                    EntryCase{u"30m 1h"_s, u"01:30:00.00"_s, u"01:30:00.00"_s},
                    EntryCase{u"5f"_s, u"00:00:00.05"_s, u"00:00:00.05"_s},
                    EntryCase{u"1 h"_s, u"01:00:00.00"_s, u"01:00:00.00"_s},
                    EntryCase{u"1h 30"_s, u"01:00:00.00"_s, u"01:00:00.00"_s},
                    EntryCase{u"1H"_s, u"01:00:00.00"_s, u"01:00:00.00"_s},
                    EntryCase{u"1:2-"_s, u"00:00:01.02"_s, u"00:01:02.00"_s},
                    EntryCase{u"x5"_s, u"00:00:00.05"_s, u"00:00:05.00"_s},
                    EntryCase{u"1 2"_s, u"00:00:01.02"_s, u"00:01:02.00"_s},
                    EntryCase{u"1 : 2"_s, u"00:00:01.02"_s, u"00:01:02.00"_s},
                    EntryCase{u"h m"_s, kFails, kFails}, EntryCase{u""_s, kFails, kFails},
                    EntryCase{u"   "_s, kFails, kFails}, EntryCase{u"+"_s, kFails, kFails},
                    EntryCase{u"-"_s, kFails, kFails}, EntryCase{u"1\t2"_s, kFails, kFails}));

struct RelativeCase
{
    QString current;
    QString typed;
    QString framesCounted;
    QString framesOmitted;
};

class RelativeEntry : public testing::TestWithParam<RelativeCase>
{
};

TEST_P(RelativeEntry, moves_the_time_the_entry_holds)
{
    const RelativeCase &c = GetParam();
    for (bool omit : {false, true}) {
        TimeCodeEntry entry;
        TimeCode start;
        ASSERT_TRUE(start.setTime(c.current, 30));
        entry.setCurrentTime(start);
        entry.setOmitFrames(omit);
        // Validation comes before the conversion, so a relative text applied too early would show
        // here and again as a double move in the result.
        EXPECT_TRUE(entry.validate(c.typed));
        EXPECT_EQ(entry.currentTime().ticks(), start.ticks()) << "validate changed the time";
        EXPECT_EQ(convert(entry, c.typed), omit ? c.framesOmitted : c.framesCounted)
            << c.current.toStdString() << " then " << c.typed.toStdString();
    }
}

// From 01:01:00.00, -15 goes back 15 frames to 01:00:59.15, or 15 seconds to 01:00:45.00 when
// frames are omitted. The result may pass below zero. In h+5 the h without a number does not stop
// the plus from making the entry relative.
INSTANTIATE_TEST_SUITE_P(
    TimeCodeEntry, RelativeEntry,
    testing::Values(RelativeCase{u"00:01:00.00"_s, u"+1..."_s, u"01:01:00.00"_s, u"01:01:00.00"_s},
                    RelativeCase{u"01:00:00.00"_s, u"+1."_s, u"01:00:01.00"_s, u"01:01:00.00"_s},
                    RelativeCase{u"01:01:00.00"_s, u"-15"_s, u"01:00:59.15"_s, u"01:00:45.00"_s},
                    RelativeCase{u"01:00:00.00"_s, u"-15"_s, u"00:59:59.15"_s, u"00:59:45.00"_s},
                    RelativeCase{u"01:30:15.00"_s, u"+5m"_s, u"01:35:15.00"_s, u"01:35:15.00"_s},
                    RelativeCase{u"00:00:00.00"_s, u"-5s"_s, u"-00:00:05.00"_s, u"-00:00:05.00"_s},
                    RelativeCase{u"00:00:10.00"_s, u"h+5"_s, u"00:00:10.05"_s, u"00:00:15.00"_s}));

TEST(TimeCodeEntry, validate_leaves_the_time_alone_whatever_the_answer)
{
    TimeCodeEntry entry;
    entry.setCurrentTime(TimeCode(123, 30));
    EXPECT_TRUE(entry.validate(u"1:00"));
    EXPECT_FALSE(entry.validate(u"1-2"));
    EXPECT_TRUE(entry.validate(u"+5m"));
    EXPECT_EQ(entry.currentTime().ticks(), 123);
    EXPECT_EQ(entry.currentTime().base(), 30);
}

TEST(TimeCodeEntry, tokens_trim_illegal_edges_only)
{
    TimeCodeEntry entry;
    // The brackets and x at the edges go and the space yields no token. Delimiters have type 1,
    // numbers 2 and units 3.
    entry.tokenize(u"[12 :3h]x");
    EXPECT_EQ(entry.tokenStrings(), (QList<QString>{u"12"_s, u":"_s, u"3"_s, u"h"_s}));
    EXPECT_EQ(entry.tokenTypes(), (QList<qint64>{2, 1, 2, 3}));
    entry.tokenize(u"1[2");
    EXPECT_TRUE(entry.hasIllegalTokens());
    EXPECT_EQ(TimeCodeEntry::validCharacters(), u"1234567890hmsf+.,:;& "_s);
    EXPECT_EQ(TimeCodeEntry::getCharClass(u'\t'), TimeCodeEntry::Illegal);
    EXPECT_EQ(TimeCodeEntry::getCharClass(u'F'), TimeCodeEntry::Unit);
    EXPECT_EQ(TimeCodeEntry::getCharClass(u'&'), TimeCodeEntry::Delimiter);
}

TEST(TimeCodeEntry, huge_numbers_fail_without_changing_the_time)
{
    const QString huge = u"9"_s.repeated(30);
    // Nineteen nines already exceed the signed 64-bit maximum of about 9.22e18. Eighteen nines
    // fit, but at 30 frames per second an hour is 108000 ticks and a minute 1800, so the last two
    // texts overflow when multiplied.
    for (const QString &text :
         {huge, u"1:"_s + huge, huge + u"h"_s, u"+"_s + huge + u"s"_s, u"9"_s.repeated(19),
          u"999999999999999999h"_s, u"1:"_s + u"9"_s.repeated(18) + u":0:0"_s}) {
        TimeCodeEntry entry;
        entry.setCurrentTime(TimeCode(77, 30));
        EXPECT_FALSE(entry.Convert(text)) << text.toStdString();
        EXPECT_EQ(entry.currentTime().ticks(), 77);
    }
}

TEST(TimeCodeEntry, relative_entry_that_would_overflow_fails)
{
    TimeCodeEntry entry;
    // Five seconds at base 30 are 150 ticks, and only 10 remain below the maximum.
    entry.setCurrentTime(TimeCode(std::numeric_limits<qint64>::max() - 10, 30));
    EXPECT_FALSE(entry.Convert(u"+5s"));
    EXPECT_EQ(entry.currentTime().ticks(), std::numeric_limits<qint64>::max() - 10);
}

TEST(TimeCodeEntry, fields_are_read_at_the_entry_rate)
{
    TimeCodeEntry entry;
    entry.setRate(-29);
    // Drop-frame counting skips 2 frame numbers in 54 of the hour's 60 minutes, leaving 108000 -
    // 108 = 107892 frames. At base 2997 a tick is a hundredth of a frame, hence 10789200.
    ASSERT_TRUE(entry.Convert(u"1:00:00;00"));
    EXPECT_EQ(entry.currentTime().ticks(), 10789200);
    EXPECT_EQ(entry.currentTime().base(), 2997);
    entry.setRate(1000);
    // The digits after the point count milliseconds and are no decimal fraction: 1 s and 5 ms make
    // 1005 ticks, not 1500.
    ASSERT_TRUE(entry.Convert(u"1.5"));
    EXPECT_EQ(entry.currentTime().ticks(), 1005);
}
