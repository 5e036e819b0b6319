/*
 * Checks time codes as text: parsing into ticks and source, printing at different rates, and the
 * way back. Parsing sets the ticks at a base that belongs to the rate, and a rate code with a
 * minus sign means drop-frame. Printing rounds to the nearest frame, so the round trips allow an
 * error of about one frame, unless the value already lies on the frame grid or the text names an
 * existing frame. Failed parsing has its own rules: the value is reset, while the source and the
 * output arguments stay as they were.
 */
#include "timecode/timecode.h"

#include "support/printers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using Qix::TimeCode;

namespace {

// Drops the result of setTime, so unreadable text comes back as zero at base 600 and shows only
// through the values compared.
TimeCode parsed(const QString &text, qint64 rate)
{
    TimeCode tc;
    tc.setTime(text, rate);
    return tc;
}

} // namespace

// The expected ticks count at the expected base: one tick a frame at 30, 100 a frame at base 2997
// and 1000 at base 23976.
struct ParseCase
{
    const char *name;
    QString text;
    qint64 rate;
    qint64 ticks;
    qint64 base;
    QString source;
};

class ParseText : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseText, sets_ticks_at_the_frame_base_and_the_source)
{
    const ParseCase &c = GetParam();
    TimeCode tc;
    // A leftover source shows that successful parsing replaces it, even with an empty one when the
    // text names none.
    tc.setSource(u"previous"_s);
    EXPECT_TRUE(tc.setTime(c.text, c.rate));
    EXPECT_EQ(tc.ticks(), c.ticks);
    EXPECT_EQ(tc.base(), c.base);
    EXPECT_EQ(tc.getSource(), c.source);
}

// The rate decides about drop-frame, not the separator: both spellings of the hour give 107892
// frames × 100 ticks. Fields are taken as written, so 90 seconds in minute 0 are 2700 frames with
// no numbers skipped. A fourth field after a colon is ignored, and 1:2:3:4 gives 3723 s. At 1000
// the digits after the dot are a count, so .5 means 5 ms and the total is 1005. Only the word
// directly before the time becomes the source.
INSTANTIATE_TEST_SUITE_P(
    TimeCode, ParseText,
    testing::Values(
        ParseCase{"df_hour_semicolon", u"1:00:00;00"_s, -29, 10789200, 2997, {}},
        ParseCase{"df_hour_dot", u"1:00:00.00"_s, -29, 10789200, 2997, {}},
        ParseCase{"ndf_hour", u"1:00:00.00"_s, 29, 10800000, 2997, {}},
        ParseCase{"df_fields_not_carried", u"00:00:90;00"_s, -29, 270000, 2997, {}},
        ParseCase{"minutes_and_seconds", u"12:34"_s, 30, 754 * 30, 30, {}},
        ParseCase{"colon_is_no_frame_separator", u"1:2:3:4"_s, 30, 3723 * 30, 30, {}},
        ParseCase{"source_and_sign", u"cam1 -00:00:05.10"_s, 30, -160, 30, u"cam1"_s},
        ParseCase{"last_word_is_the_source", u"Cam A 01:02:03;04"_s, 30, 3723 * 30 + 4, 30, u"A"_s},
        ParseCase{"inside_brackets", u"[01:02:03.04]"_s, 30, 3723 * 30 + 4, 30, {}},
        ParseCase{"word_before_time", u"at 01:02"_s, 30, 62 * 30, 30, u"at"_s},
        ParseCase{"frames_as_written_in_ms", u"00:00:01.5"_s, 1000, 1005, 1000, {}},
        ParseCase{"ndf_minute_rounds_to_a_frame", u"00:00:59.28"_s, 29, 179800, 2997, {}},
        ParseCase{"film_hour", u"01:00:00.00"_s, 2398, 86400000, 23976, {}},
        ParseCase{"leading_zeros", u"0000001:00"_s, 30, 60 * 30, 30, {}}),
    [](const auto &info) { return std::string(info.param.name); });

struct SecondsCase
{
    QString text;
    qint64 rate;
    double seconds;
};

class ParseSeconds : public testing::TestWithParam<SecondsCase>
{
};

// Both directions of the worked examples: the text lies within one frame of the seconds, and
// the seconds print as the text.
TEST_P(ParseSeconds, text_and_seconds_agree_within_a_frame)
{
    const SecondsCase &c = GetParam();
    EXPECT_NEAR(parsed(c.text, c.rate).getSeconds(), c.seconds,
                TimeCode::fpsErrorTolerance(c.rate));
    EXPECT_EQ(TimeCode::fromSeconds(c.seconds).toString(c.rate), c.text);
}

// 60 s × 29.97 is 1798.2, so frame 1798, which is 59 × 30 + 28. 600 s is exactly frame 17982, or
// 599 × 30 + 12.
INSTANTIATE_TEST_SUITE_P(TimeCode, ParseSeconds,
                         testing::Values(SecondsCase{u"00:00:59.28"_s, 29, 60.0},
                                         SecondsCase{u"00:09:59.12"_s, 29, 600.0},
                                         SecondsCase{u"10:11:08.13"_s, 29, 36705.14}));

TEST(ParseText, frames_of_the_worked_examples)
{
    // An hour has 54 minutes that skip two numbers each: 108000 - 108 = 107892.
    EXPECT_EQ(parsed(u"1:00:00;00"_s, -29).getFrames(-29), 107892);
    EXPECT_EQ(parsed(u"1:00:00.00"_s, -29).getFrames(-29), 107892);
    EXPECT_EQ(parsed(u"1:00:00.00"_s, 29).getFrames(29), 108000);
    EXPECT_EQ(parsed(u"00:09:59.12"_s, 29).getSeconds(), 600.0);
}

TEST(ParseText, unreadable_text_gives_zero_at_600_and_keeps_the_source)
{
    const QString huge = u"1"_s.repeated(40);
    // The first five hold no complete time code. The others have the right form, but one field, be
    // it hours, minutes, seconds or frames, is too large for 64 bits.
    for (const QString &text :
         {u""_s, u"no time here"_s, u"12"_s, u"12:"_s, u":30"_s, huge + u":00"_s, u"00:"_s + huge,
          u"00:00.00"_s.replace(u"00."_s, u"00."_s + huge), huge + u":00:00;00"_s,
          u"99999999999999999999:00:00.00"_s}) {
        // Starts from a value other than zero at 600, so that the reset can be seen.
        TimeCode tc(5, 30);
        tc.setSource(u"keep"_s);
        EXPECT_FALSE(tc.setTime(text, -29)) << text.toStdString();
        EXPECT_EQ(tc.ticks(), 0);
        EXPECT_EQ(tc.base(), 600);
        EXPECT_EQ(tc.getSource(), u"keep"_s);

        // The static parser leaves its output arguments alone on failure, so a caller's earlier
        // values survive.
        QString source = u"untouched"_s;
        bool negative = true;
        qint64 h = -1, m = -1, s = -1, f = -1;
        EXPECT_FALSE(TimeCode::parseTimeCodeString(text, source, negative, h, m, s, f));
        EXPECT_EQ(source, u"untouched"_s);
        EXPECT_EQ(h, -1);
    }
}

TEST(ParseText, fields_that_fit_but_whose_ticks_do_not_are_refused)
{
    // Hours fit 64 bits, the tick count at the frame base does not.
    TimeCode tc(5, 30);
    // 3 × 10^15 hours × 3600 × 30 is about 3.2 × 10^20 ticks, while 64 bits end near 9.2 × 10^18.
    EXPECT_FALSE(tc.setTime(u"3000000000000000:00:00.00"_s, 30));
    EXPECT_EQ(tc.ticks(), 0);
    EXPECT_EQ(tc.base(), 600);
    EXPECT_FALSE(tc.setTime(u"3000000000000000:00:00;00"_s, -29));
    EXPECT_FALSE(tc.setTime(u"300000000000000:00:00.00"_s, 29));
}

TEST(ParseText, reports_where_the_time_code_lies)
{
    Qix::ParsedTimeCode p;
    ASSERT_TRUE(TimeCode::parseTimeCodeString(u"said [reel2 -1:02:03;04] then"_s, p));
    EXPECT_EQ(p.source, u"reel2"_s);
    EXPECT_TRUE(p.negative);
    EXPECT_EQ(p.hours, 1);
    EXPECT_EQ(p.minutes, 2);
    EXPECT_EQ(p.seconds, 3);
    EXPECT_EQ(p.frames, 4);
    // The match starts at its source word, after the bracket, and not at the digits. The length
    // covers "reel2 " with 6 characters and the signed time with 11.
    EXPECT_EQ(p.start, 6);
    EXPECT_EQ(p.length, 17);
}

TEST(ParseText, expression_is_shared_and_safe_to_use_from_two_threads)
{
    // Equal addresses show that one object serves all callers and is not built anew for each call.
    EXPECT_EQ(&TimeCode::parseExpression(), &TimeCode::parseExpression());
    EXPECT_TRUE(TimeCode::parseExpression().isValid());

    const auto work = [](qint64 offset, bool *ok) {
        for (qint64 i = 0; i < 20000; ++i) {
            // A drop-frame day has 24 × 107892 = 2589408 frames, so the remainder keeps the time
            // below 24 hours.
            const qint64 frames = (i * 7 + offset) % 2589408;
            // 100 ticks at 2997 are exactly one frame, which lets the result be compared for
            // equality and not just within a tolerance.
            const TimeCode tc(frames * 100, 2997);
            TimeCode back;
            back.setTime(tc.toString(-29), -29);
            if (back.ticks() != tc.ticks()) {
                *ok = false;
                return;
            }
        }
    };
    // Each thread writes its own flag, and both are read only after the joins, so no lock is
    // needed.
    bool ok1 = true;
    bool ok2 = true;
    std::thread t1(work, 0, &ok1);
    std::thread t2(work, 123457, &ok2);
    t1.join();
    t2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
}

// Round-trip times of the class's own suite (ticks at base 600) and their prints at four rates.
static const qint64 kRoundTripTicks[] = {0, 358200, -358200, 2160000, 3723900, 24855, 4721300};

struct PrintRow
{
    qint64 rate;
    // One text for each entry of kRoundTripTicks, in the same order; the test indexes both lists
    // together.
    std::vector<QString> texts;
};

class PrintRoundTrip : public testing::TestWithParam<PrintRow>
{
};

TEST_P(PrintRoundTrip, prints_the_worked_texts_and_parses_back_within_a_frame)
{
    const PrintRow &row = GetParam();
    for (size_t i = 0; i < std::size(kRoundTripTicks); ++i) {
        const TimeCode tc(kRoundTripTicks[i], 600);
        const QString text = tc.toString(row.rate, false, false, u'.');
        EXPECT_EQ(text, row.texts[i]);
        EXPECT_NEAR(parsed(text, row.rate).getSeconds(), tc.getSeconds(),
                    TimeCode::fpsErrorTolerance(row.rate))
            << text.toStdString();
    }
}

// 597 s at 23.976 fps is 14313.67 frames, rounded to 14314, which is 596 × 24 + 10 and prints as
// 00:09:56.10. 41.425 s is 1242.75 frames at 30 but 1241.5 at 29.97, hence frame 13 in one row and
// 12 in the other.
INSTANTIATE_TEST_SUITE_P(
    TimeCode, PrintRoundTrip,
    testing::Values(
        PrintRow{30,
                 {u"00:00:00.00"_s, u"00:09:57.00"_s, u"-00:09:57.00"_s, u"01:00:00.00"_s,
                  u"01:43:26.15"_s, u"00:00:41.13"_s, u"02:11:08.25"_s}},
        PrintRow{2398,
                 {u"00:00:00.00"_s, u"00:09:56.10"_s, u"-00:09:56.10"_s, u"00:59:56.10"_s,
                  u"01:43:20.07"_s, u"00:00:41.09"_s, u"02:11:00.23"_s}},
        PrintRow{-29,
                 {u"00:00:00;00"_s, u"00:09:57;00"_s, u"-00:09:57;00"_s, u"01:00:00;00"_s,
                  u"01:43:26;15"_s, u"00:00:41;12"_s, u"02:11:08;25"_s}},
        PrintRow{1000,
                 {u"00:00:00.000"_s, u"00:09:57.000"_s, u"-00:09:57.000"_s, u"01:00:00.000"_s,
                  u"01:43:26.500"_s, u"00:00:41.425"_s, u"02:11:08.833"_s}}),
    [](const auto &info) {
        // A test name cannot contain a minus sign, so -29 becomes minus29.
        return (info.param.rate < 0 ? "minus" : "") + std::to_string(std::abs(info.param.rate));
    });

class RoundTripAtRate : public testing::TestWithParam<qint64>
{
};

TEST_P(RoundTripAtRate, every_suite_time_parses_back_within_a_frame)
{
    const qint64 rate = GetParam();
    for (qint64 ticks : kRoundTripTicks) {
        const TimeCode tc(ticks, 600);
        const QString text = tc.toString(rate);
        EXPECT_LE(std::fabs(parsed(text, rate).getSeconds() - tc.getSeconds()),
                  TimeCode::fpsErrorTolerance(rate))
            << text.toStdString() << " at " << rate;
    }
}

INSTANTIATE_TEST_SUITE_P(TimeCode, RoundTripAtRate,
                         testing::Values(30, 25, 24, 2398, -29, 29, 50, 48, 5994, 60, 1000));

struct StringCase
{
    QString text;
    qint64 rate;
};

class TextRoundTrip : public testing::TestWithParam<StringCase>
{
};

TEST_P(TextRoundTrip, text_prints_back_unchanged)
{
    const StringCase &c = GetParam();
    EXPECT_EQ(parsed(c.text, c.rate).toString(c.rate), c.text);
}

// Only labels that exist can print back unchanged. After 00:00:59;29 comes 00:01:00;02, while the
// tenth minute skips nothing and starts at ;00.
INSTANTIATE_TEST_SUITE_P(
    TimeCode, TextRoundTrip,
    testing::Values(StringCase{u"08:39:21;02"_s, -29}, StringCase{u"00:01:00;02"_s, -29},
                    StringCase{u"00:10:00;00"_s, -29}, StringCase{u"23:59:59;29"_s, -29},
                    StringCase{u"-00:09:59;29"_s, -29}, StringCase{u"01:23:45.15"_s, 29},
                    StringCase{u"00:00:41.425"_s, 1000}, StringCase{u"12:34:56.59"_s, 5994},
                    StringCase{u"12:34:56.23"_s, 2398}));

TEST(PrintText, drop_frame_uses_a_semicolon_and_other_forms)
{
    // Drop-frame printing overrides the separator passed in, whereas the comma further down is
    // kept at 30.
    EXPECT_EQ(parsed(u"01:00:36.03"_s, -29).toString(-29, false, false, u'.'), u"01:00:36;03"_s);

    const TimeCode t = TimeCode::fromSeconds(41.425);
    EXPECT_EQ(t.toString(1000), u"00:00:41.425"_s);
    // Leaving out the frames cuts the time to whole seconds.
    EXPECT_EQ(t.toString(1000, false, true), u"00:00:41"_s);
    EXPECT_EQ(TimeCode::fromSeconds(360000).toString(30), u"100:00:00.00"_s);
    EXPECT_EQ(t.toString(30, false, false, u','), u"00:00:41,13"_s);

    TimeCode cam = parsed(u"cam1 -00:00:05.10"_s, 30);
    EXPECT_EQ(cam.toString(30, true), u"cam1 -00:00:05.10"_s);
    EXPECT_EQ(cam.toString(30, false), u"-00:00:05.10"_s);

    // The frame field has three digits at 1000, so 4 is padded to 004.
    EXPECT_EQ(TimeCode::formatTimeCode(u"r", false, 1, 2, 3, 4, 1000, u'.', false),
              u"r 01:02:03.004"_s);
}

TEST(PrintText, formatted_string_replaces_the_first_x_in_either_case)
{
    const TimeCode t = TimeCode::fromSeconds(41.425);
    EXPECT_EQ(t.toFormattedString(u"[x]", 30, false, false), u"[00:00:41.13]"_s);
    EXPECT_EQ(t.toFormattedString(u"X or x", 30, false, false), u"00:00:41.13 or x"_s);
    // Without an x there is no place for the time, and the template comes back as it is.
    EXPECT_EQ(t.toFormattedString(u"--", 30, false, false), u"--"_s);
}

TEST(TimeCodeText, clone_at_rate_lies_on_the_frame_grid)
{
    TimeCode tc(24855, 600);
    tc.setSource(u"reel"_s);
    const TimeCode clone = tc.cloneAtRate(30);
    // 24855 / 600 is 41.425 s, or 1242.75 frames at 30 fps, so the clone moves to frame 1243.
    EXPECT_EQ(clone.ticks(), 1243);
    EXPECT_EQ(clone.base(), 30);
    EXPECT_EQ(clone.getSource(), u"reel"_s);

    const TimeCode df = TimeCode(3600, 1).cloneAtRate(-29);
    EXPECT_EQ(df.ticks(), 10789200);
    EXPECT_EQ(df.base(), 2997);
}

TEST(TimeCodeText, helpers)
{
    EXPECT_EQ(TimeCode::smpteToDottedTime(u"01:00:00;00"), u"01:00:00.00"_s);
    EXPECT_EQ(TimeCode::smpteToDottedTime(u"01:00:00:00"), u"01:00:00.00"_s);
    EXPECT_EQ(TimeCode::smpteToDottedTime(u"00:01:02"), u"00:01:02"_s);
    // With four fields the last separator becomes a dot and the others colons. Three fields have
    // no frames, and five are no time code, so neither gets a dot.
    EXPECT_EQ(TimeCode::smpteToDottedTime(u"1;2;3;4"), u"1:2:3.4"_s);
    EXPECT_EQ(TimeCode::smpteToDottedTime(u"1;2;3;4;5"), u"1:2:3:4:5"_s);

    EXPECT_EQ(TimeCode(9000, 6000).propertyString(), u"9000/6000 (1.500)"_s);
    EXPECT_EQ(TimeCode(-600, 600).propertyString(), u"-600/600 (-1.000)"_s);

    // Collects the digits and skips everything else. A number too large for 64 bits stops at the
    // maximum and does not wrap around.
    EXPECT_EQ(TimeCode::calcFieldValue(u"1h30"), 130);
    EXPECT_EQ(TimeCode::calcFieldValue(u"none"), 0);
    EXPECT_EQ(TimeCode::calcFieldValue(u"9"_s.repeated(30)), std::numeric_limits<qint64>::max());

    TimeCode tc;
    // Blanks, tabs and line breaks become underscores, which keeps the source one word. Parsing
    // takes just the last word before a time, so a source with spaces would not survive printing
    // and reading back.
    tc.setSource(u"Camera one\tA\nB\rC"_s);
    EXPECT_EQ(tc.getSource(), u"Camera_one_A_B_C"_s);
}
