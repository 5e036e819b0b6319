/*
 * Checks TimeCode, a time held as a whole number of ticks and a base of ticks per second, and its
 * conversion to and from hours, minutes, seconds and frames at a given rate. A rate is a code, not
 * a speed: 29 and -29 both run at 29.97 frames per second but are labelled without and with drop
 * frame. Tables cover the rate values and both directions of the conversion, and a loop walks
 * through a full day of drop-frame labels. Further tests cover arithmetic, overflow, comparison,
 * media records and the printing of ticks at base 600.
 */
#include "timecode/avtimecodembs.h"
#include "timecode/mediaglobals.h"
#include "timecode/timecode.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using Qix::TimeCode;
using Qix::TimeCodeFields;

namespace {

// The limits that the overflow tests work up to.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Shortens the tables; the sign is a separate flag, and the other fields hold the size of the
// time.
TimeCodeFields hmsf(qint64 h, qint64 m, qint64 s, qint64 f, bool negative = false)
{
    return TimeCodeFields{h, m, s, f, negative};
}

} // namespace

namespace Qix {
// Must stand in Qix, the namespace of TimeCodeFields, and not in the unnamed one above, because
// GoogleTest looks it up by the argument's type.
void PrintTo(const TimeCodeFields &f, std::ostream *os)
{
    *os << (f.negative ? "-" : "") << f.hours << ':' << f.minutes << ':' << f.seconds << '.'
        << f.frames;
}
} // namespace Qix

TEST(TimeCodeValue, new_and_seconds_values_use_their_bases)
{
    // An empty value starts at base 600, while setting seconds switches to base 6000: 1.5 s is
    // 9000 ticks.
    TimeCode tc;
    EXPECT_EQ(tc.ticks(), 0);
    EXPECT_EQ(tc.base(), 600);
    EXPECT_EQ(tc.getSeconds(), 0.0);

    tc.setTime(1.5);
    EXPECT_EQ(tc.ticks(), 9000);
    EXPECT_EQ(tc.base(), 6000);

    const TimeCode minute = TimeCode::fromSeconds(60);
    EXPECT_EQ(minute.ticks(), 360000);
    EXPECT_EQ(minute.base(), 6000);

    // Halves round away from zero.
    tc.setTime(-0.5 / 6000.0);
    EXPECT_EQ(tc.ticks(), -1);
}

TEST(TimeCodeValue, refuses_a_base_of_zero_or_less_and_keeps_the_value)
{
    TimeCode tc(7, 30);
    tc.setSource(u"reel"_s);
    // After a refused call not only ticks and base but also the source must be as before.
    EXPECT_FALSE(tc.setTime(5, 0));
    EXPECT_FALSE(tc.setTime(5, -30));
    EXPECT_EQ(tc.ticks(), 7);
    EXPECT_EQ(tc.base(), 30);
    EXPECT_EQ(tc.getSource(), u"reel"_s);
}

TEST(TimeCodeValue, get_time_converts_between_bases)
{
    const TimeCode tc(600, 600);
    // One second is 30 ticks at base 30. A base of zero or less asks for no conversion and gives
    // the value's own ticks.
    EXPECT_EQ(tc.getTime(30), 30.0);
    EXPECT_EQ(tc.getTime(0), 600.0);
    EXPECT_EQ(TimeCode(-7, 3).getTime(-1), -7.0);
}

// What each per-rate function must return for one rate code.
struct RateRow
{
    qint64 rate;
    const char *name;
    // One frame lasts size / base seconds, so 2997 and 100 give 29.97 frames per second in whole
    // numbers.
    qint64 base;
    qint64 size;
    // The number of frame labels in a second, 30 at 29.97, as labels must be whole.
    qint64 maxFrame;
    double tolerance;
    double nominal;
};

class FrameRateTable : public testing::TestWithParam<RateRow>
{
};

// Speed and duration are worked out from base and size, while tolerance and nominal come from the
// table because they don't always follow from those two: at 2398 the tolerance is 1 / 23.98, not
// 1000 / 23976.
TEST_P(FrameRateTable, gives_every_per_rate_value)
{
    const RateRow &r = GetParam();
    EXPECT_EQ(TimeCode::frameRateAsString(r.rate), QString::fromLatin1(r.name));
    EXPECT_EQ(TimeCode::fpsFrameBase(r.rate), r.base);
    EXPECT_EQ(TimeCode::fpsFrameSize(r.rate), r.size);
    EXPECT_EQ(TimeCode::fpsMaxFrame(r.rate), r.maxFrame);
    EXPECT_DOUBLE_EQ(TimeCode::fpsFramesPerSecond(r.rate), double(r.base) / double(r.size));
    EXPECT_DOUBLE_EQ(TimeCode::fpsFrameDuration(r.rate), double(r.size) / double(r.base));
    EXPECT_EQ(TimeCode::fpsErrorTolerance(r.rate), r.tolerance);
    EXPECT_EQ(TimeCode::rateEnumToFrameRate(r.rate), r.nominal);
}

// A code that is not known gives the same numbers as 0, the undefined rate, and differs from it
// only in its name. Rates 2398 and 5994 have a nominal value of 30 as well.
INSTANTIATE_TEST_SUITE_P(
    TimeCode, FrameRateTable,
    testing::Values(RateRow{0, "undefined", 30, 1, 30, 0.0, 30},
                    RateRow{24, "24 fps", 24, 1, 24, 1.0 / 24, 24},
                    RateRow{25, "25 fps", 25, 1, 25, 1.0 / 25, 25},
                    RateRow{29, "29.97 fps NDF", 2997, 100, 30, 0.033366700033366704, 29.97},
                    RateRow{-29, "29.97 fps DF", 2997, 100, 30, 0.033366700033366704, 29.97},
                    RateRow{30, "30 fps", 30, 1, 30, 1.0 / 30, 30},
                    RateRow{48, "48 fps", 48, 1, 48, 1.0 / 48, 48},
                    RateRow{50, "50 fps", 50, 1, 50, 1.0 / 50, 50},
                    RateRow{60, "60 fps", 60, 1, 60, 1.0 / 60, 60},
                    RateRow{1000, "Milliseconds", 1000, 1, 1000, 1.0 / 1000, 1000},
                    RateRow{2398, "23.98 fps", 23976, 1000, 24, 0.041701417848206836, 30},
                    RateRow{5994, "59.94 fps", 5994, 100, 60, 0.016683350016683352, 30},
                    RateRow{7, "unknown", 30, 1, 30, 0.0, 30}),
    [](const auto &info) {
        // A minus sign is not allowed in a test name, and without the word the rates 29 and -29
        // would get the same one.
        return (info.param.rate < 0 ? "minus" : "") + std::to_string(std::abs(info.param.rate));
    });

// A time, the rate to split it at and the fields expected.
struct FieldsCase
{
    const char *name;
    TimeCode time;
    qint64 rate;
    TimeCodeFields fields;
};

class TimeToFields : public testing::TestWithParam<FieldsCase>
{
};

// The nearest frame is taken, not the last one begun: 24855 / 600 s is 41.425 s or 1242.75 frames
// at 30, which becomes frame 1243, that is 41 s and 13 frames.
TEST_P(TimeToFields, splits_at_the_nearest_frame)
{
    const FieldsCase &c = GetParam();
    EXPECT_EQ(c.time.fields(c.rate), c.fields);
}

// An hour holds 107892 frames at 29.97. Split by 30 without drop frame that is 59:56 and 12
// frames; with drop frame it is exactly 1:00:00. The drop-frame rows use base 2997, where a frame
// is 100 ticks: frame 1799 is the last of minute 0 and frame 1800 is labelled 1:00;02. Ten minutes
// have 10 × 1800 - 9 × 2 = 17982 frames. A negative time that rounds to frame 0 keeps its sign,
// and hours run on past 24.
INSTANTIATE_TEST_SUITE_P(
    TimeCode, TimeToFields,
    testing::Values(
        FieldsCase{"seconds_at_30", TimeCode(24855, 600), 30, hmsf(0, 0, 41, 13)},
        FieldsCase{"hour_at_ndf", TimeCode(3600, 1), 29, hmsf(0, 59, 56, 12)},
        FieldsCase{"hour_at_df", TimeCode(3600, 1), -29, hmsf(1, 0, 0, 0)},
        FieldsCase{"second_at_ndf_rounds_up", TimeCode(600, 600), 29, hmsf(0, 0, 1, 0)},
        FieldsCase{"negative_at_30", TimeCode(-597, 1), 30, hmsf(0, 9, 57, 0, true)},
        FieldsCase{"half_second_in_ms", TimeCode(1, 2), 1000, hmsf(0, 0, 0, 500)},
        FieldsCase{"tiny_negative_keeps_sign", TimeCode(-1, 6000), 30, hmsf(0, 0, 0, 0, true)},
        FieldsCase{"hours_beyond_a_day", TimeCode(100 * 3600, 1), 30, hmsf(100, 0, 0, 0)},
        // Drop frame: labels ;00 and ;01 are skipped except every tenth minute.
        FieldsCase{"df_last_frame_of_minute_0", TimeCode(179900, 2997), -29, hmsf(0, 0, 59, 29)},
        FieldsCase{"df_first_frame_of_minute_1", TimeCode(180000, 2997), -29, hmsf(0, 1, 0, 2)},
        FieldsCase{"df_last_frame_of_minute_1", TimeCode(359700, 2997), -29, hmsf(0, 1, 59, 29)},
        FieldsCase{"df_last_frame_of_minute_9", TimeCode(1798100, 2997), -29, hmsf(0, 9, 59, 29)},
        FieldsCase{"df_minute_10_keeps_00", TimeCode(1798200, 2997), -29, hmsf(0, 10, 0, 0)},
        FieldsCase{"df_minute_10_keeps_01", TimeCode(1798300, 2997), -29, hmsf(0, 10, 0, 1)},
        FieldsCase{"df_first_frame_of_minute_11", TimeCode(1978200, 2997), -29, hmsf(0, 11, 0, 2)},
        FieldsCase{"df_one_hour", TimeCode(10789200, 2997), -29, hmsf(1, 0, 0, 0)},
        FieldsCase{"df_end_of_hour_23", TimeCode(258940700, 2997), -29, hmsf(23, 59, 59, 29)},
        FieldsCase{"df_24_hours", TimeCode(258940800, 2997), -29, hmsf(24, 0, 0, 0)},
        FieldsCase{"df_negative_minute_1", TimeCode(-180000, 2997), -29, hmsf(0, 1, 0, 2, true)}),
    [](const auto &info) { return std::string(info.param.name); });

// The opposite direction: fields at a rate, and the ticks and base they must give.
struct SetFieldsCase
{
    const char *name;
    qint64 rate;
    TimeCodeFields fields;
    qint64 ticks;
    qint64 base;
};

class FieldsToTime : public testing::TestWithParam<SetFieldsCase>
{
};

// The base changes to that of the rate, while the source set beforehand must stay.
TEST_P(FieldsToTime, gives_ticks_at_the_frame_base)
{
    const SetFieldsCase &c = GetParam();
    TimeCode tc;
    tc.setSource(u"kept"_s);
    ASSERT_TRUE(tc.setFields(c.rate, c.fields.hours, c.fields.minutes, c.fields.seconds,
                             c.fields.frames, c.fields.negative));
    EXPECT_EQ(tc.ticks(), c.ticks);
    EXPECT_EQ(tc.base(), c.base);
    EXPECT_EQ(tc.getSource(), u"kept"_s);
}

// Ticks are the frame count times the frame size: a drop-frame hour is 107892 × 100 ticks, one
// without drop frame 108000 × 100. Fields above their usual range are not refused but added up, so
// 90 seconds at 30 give 2700 frames.
INSTANTIATE_TEST_SUITE_P(
    TimeCode, FieldsToTime,
    testing::Values(SetFieldsCase{"df_hour", -29, hmsf(1, 0, 0, 0), 10789200, 2997},
                    SetFieldsCase{"ndf_hour", 29, hmsf(1, 0, 0, 0), 10800000, 2997},
                    SetFieldsCase{"film_hour", 2398, hmsf(1, 0, 0, 0), 86400000, 23976},
                    SetFieldsCase{"5994_minute", 5994, hmsf(0, 1, 0, 0), 360000, 5994},
                    SetFieldsCase{"df_ten_minutes", -29, hmsf(0, 10, 0, 0), 1798200, 2997},
                    SetFieldsCase{"carries_seconds", 30, hmsf(0, 0, 90, 0), 2700, 30},
                    SetFieldsCase{"frames_equal_to_max_stay", 30, hmsf(0, 0, 0, 30), 30, 30},
                    SetFieldsCase{"carries_frames_in_one_step", 30, hmsf(0, 0, 0, 3001), 3001, 30},
                    SetFieldsCase{"negative", 25, hmsf(0, 0, 1, 5, true), -30, 25}),
    [](const auto &info) { return std::string(info.param.name); });

// The drop-frame labels of every frame over a full day, checked against an independent label
// counter, and every label turned back into its frame.
TEST(DropFrame, labels_and_frames_round_trip_over_24_hours)
{
    qint64 h = 0, m = 0, s = 0, f = 0;
    // 107892 is the number of drop-frame labels in an hour: 108000 less 2 for each of the 54
    // minutes that are not a tenth.
    const qint64 framesPerDay = 24 * 107892;
    for (qint64 n = 0; n < framesPerDay; ++n) {
        const TimeCode tc(n * 100, 2997);
        const TimeCodeFields got = tc.fields(-29);
        if (got != hmsf(h, m, s, f)) {
            ADD_FAILURE() << "frame " << n << " labelled " << testing::PrintToString(got);
            // Stops at the first difference, as the counter would go on disagreeing and report up
            // to 2.5 million failures.
            return;
        }
        TimeCode back;
        back.setFields(-29, got.hours, got.minutes, got.seconds, got.frames, false);
        if (back.ticks() != n * 100) {
            ADD_FAILURE() << "frame " << n << " came back as " << back.ticks() / 100;
            return;
        }
        // Next label: ;00 and ;01 do not exist at the start of a minute that is not a tenth.
        if (++f == 30) {
            f = 0;
            if (++s == 60) {
                s = 0;
                if (++m == 60) {
                    m = 0;
                    ++h;
                }
                // After 0:59;29 the counter goes to minute 1 and frame 2. A new hour has m back at
                // 0, so it starts at frame 0.
                if (m % 10 != 0)
                    f = 2;
            }
        }
    }
    // The day after the last frame is hour 24; labels do not start again at zero.
    EXPECT_EQ(TimeCode(framesPerDay * 100, 2997).fields(-29), hmsf(24, 0, 0, 0));
}

TEST(DropFrame, negative_times_mirror_positive_ones)
{
    // Picked at the label jumps: 1799 and 1800 lie around the start of minute 1, 17982 starts
    // minute 10 and 107891 is the last frame of the hour.
    for (qint64 n : {1, 1799, 1800, 17982, 17983, 107891}) {
        const TimeCodeFields positive = TimeCode(n * 100, 2997).fields(-29);
        TimeCodeFields negative = TimeCode(-n * 100, 2997).fields(-29);
        EXPECT_TRUE(negative.negative);
        // The sign takes part in the comparison, so it is cleared before the other fields are
        // compared.
        negative.negative = false;
        EXPECT_EQ(negative, positive) << n;
        TimeCode back;
        back.setFields(-29, positive.hours, positive.minutes, positive.seconds, positive.frames,
                       true);
        EXPECT_EQ(back.ticks(), -n * 100);
    }
}

TEST(TimeCodeFrames, get_frames_truncates_where_fields_round)
{
    // One second is 29.97 frames, which getFrames() cuts to 29 while fields() above rounds it to
    // 30. Negative times are cut toward zero too.
    EXPECT_EQ(TimeCode(600, 600).getFrames(29), 29);
    EXPECT_EQ(TimeCode(-600, 600).getFrames(29), -29);
    EXPECT_EQ(TimeCode(24855, 600).getFrames(30), 1242);
    EXPECT_EQ(TimeCode(3600, 1).getFrames(-29), 107892);
}

TEST(TimeCodeArithmetic, add_adopts_the_base_of_a_zero_time_and_truncates_otherwise)
{
    TimeCode zero;
    zero.setSource(u"cam"_s);
    // Adding to zero ticks takes over the other's base and ticks, so nothing is lost in a
    // conversion; the source is kept.
    zero.add(TimeCode(90, 30));
    EXPECT_EQ(zero.ticks(), 90);
    EXPECT_EQ(zero.base(), 30);
    EXPECT_EQ(zero.getSource(), u"cam"_s);

    TimeCode five(5, 600);
    // A value that is not zero keeps its base: 90 ticks at 30 become 1800 at 600, and 5 are added.
    five.add(TimeCode(90, 30));
    EXPECT_EQ(five.ticks(), 1805);
    EXPECT_EQ(five.base(), 600);

    TimeCode one(1, 600);
    // 1/6000 s is a tenth of a tick at base 600 and is cut to nothing.
    one.add(TimeCode(1, 6000));
    EXPECT_EQ(one.ticks(), 1);

    TimeCode zeroSub(0, 600);
    // Subtracting from zero does not take over the other base, unlike adding: 5 s at base 600 are
    // 3000 ticks.
    zeroSub.subtract(TimeCode(150, 30));
    EXPECT_EQ(zeroSub.ticks(), -3000);
    EXPECT_EQ(zeroSub.base(), 600);

    TimeCode fields(0, 600);
    // Here the base of the rate is taken over, as the value is still zero.
    fields.addFields(30, 0, 0, 1, 0, false);
    EXPECT_EQ(fields.ticks(), 30);
    EXPECT_EQ(fields.base(), 30);
}

TEST(TimeCodeArithmetic, refuses_to_overflow_and_keeps_the_value)
{
    TimeCode big(kMax - 1, 1);
    // Going past the limit is refused, while reaching it exactly is allowed.
    EXPECT_FALSE(big.add(2));
    EXPECT_EQ(big.ticks(), kMax - 1);
    EXPECT_TRUE(big.add(1));
    EXPECT_EQ(big.ticks(), kMax);

    TimeCode small(kMin + 1, 1);
    EXPECT_FALSE(small.subtract(2));
    EXPECT_EQ(small.ticks(), kMin + 1);

    // The other value's time does not fit this base.
    TimeCode fine(1, 1000000);
    EXPECT_FALSE(fine.add(TimeCode(kMax / 2, 1)));
    EXPECT_EQ(fine.ticks(), 1);
    EXPECT_FALSE(fine.subtract(TimeCode(kMax / 2, 1)));
    EXPECT_EQ(fine.ticks(), 1);

    TimeCode most(kMin, 1);
    // The lowest 64-bit value has no positive counterpart, so its sign can't be turned.
    EXPECT_FALSE(most.toggleNegative());
    EXPECT_EQ(most.ticks(), kMin);

    TimeCode seconds(5, 30);
    EXPECT_FALSE(seconds.setTime(1e300));
    EXPECT_FALSE(seconds.setTime(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(seconds.ticks(), 5);

    TimeCode fields(5, 30);
    EXPECT_FALSE(fields.setFields(30, kMax / 1000, 0, 0, 0, false));
    EXPECT_FALSE(fields.setFields(-29, kMax / 1000, 0, 0, 0, false));
    // Here the frame count still fits: kMax / 200000 hours at 108000 frames each is about half of
    // kMax. Only the step from frames to ticks, times 100, overflows, so that multiplication needs
    // a check of its own.
    EXPECT_FALSE(fields.setFields(29, kMax / 200000, 0, 0, 0, false));
    EXPECT_FALSE(fields.setFields(30, 0, 0, kMax, kMax, false));
    EXPECT_FALSE(fields.addFields(30, kMax / 1000, 0, 0, 0, false));
    // One check after the whole row of refusals is enough, since a value changed by one of them
    // would not come back by itself.
    EXPECT_EQ(fields.ticks(), 5);
    EXPECT_EQ(fields.base(), 30);
}

TEST(TimeCodeArithmetic, huge_times_split_and_count_without_wrapping)
{
    const TimeCode huge(kMax, 1);
    const TimeCodeFields f = huge.fields(1000);
    EXPECT_FALSE(f.negative);
    EXPECT_GT(f.hours, 0);
    // A frame count beyond 64 bits stops at the limit. On the negative side it stops at -kMax, not
    // kMin, so that it can still be negated.
    EXPECT_EQ(huge.getFrames(1000), kMax);
    EXPECT_EQ(TimeCode(kMin, 1).getFrames(1000), -kMax);
    const TimeCodeFields n = TimeCode(kMin, 1).fields(-29);
    EXPECT_TRUE(n.negative);
    // The fields carry the size and the flag the sign, so even for the lowest value no field may
    // turn negative.
    EXPECT_GE(n.hours, 0);
    EXPECT_LT(n.frames, 30);
}

TEST(TimeCodeCompare, compares_across_bases_and_by_frame)
{
    EXPECT_EQ(TimeCode(600, 600).compare(TimeCode(6000, 6000)), 0);
    EXPECT_TRUE(TimeCode(600, 600).equals(TimeCode(6000, 6000)));
    EXPECT_EQ(TimeCode(601, 600).compare(TimeCode(1, 1)), 1);
    EXPECT_EQ(TimeCode(-1, 600).compare(TimeCode(0, 1)), -1);

    const TimeCode a = TimeCode::fromSeconds(1.0);
    const TimeCode b = TimeCode::fromSeconds(1.010);
    // 1.010 s is 30.3 frames at rate 30, the same frame as 1 s; in milliseconds it is 1010 against
    // 1000.
    EXPECT_EQ(a.compareAtRate(b, 30), 0);
    EXPECT_EQ(a.compareAtRate(b, 1000), -1);
    EXPECT_EQ(b.compareAtRate(a, 1000), 1);
}

TEST(TimeCodeMediaRecord, maps_record_rates_and_sets_the_time)
{
    Qix::AVTimeCodeMBS record;
    // No record and a record without a rate both give -1, which here means no rate and is not a
    // drop-frame code.
    EXPECT_EQ(TimeCode::AVTimeCodeFrameRate(nullptr), -1);
    EXPECT_EQ(TimeCode::AVTimeCodeFrameRate(&record), -1);
    // 30 frames in a second stand for 29.97, and the flag picks the drop-frame code. A count that
    // is not known, such as 23, gives 30.
    record.frameQuanta = 30;
    record.tcFlag = 1;
    EXPECT_EQ(TimeCode::AVTimeCodeFrameRate(&record), -29);
    record.tcFlag = 0;
    EXPECT_EQ(TimeCode::AVTimeCodeFrameRate(&record), 29);
    record.frameQuanta = 23;
    EXPECT_EQ(TimeCode::AVTimeCodeFrameRate(&record), 30);
    record.frameQuanta = 50;
    EXPECT_EQ(TimeCode::AVTimeCodeFrameRate(&record), 50);

    TimeCode tc(5, 30);
    tc.setSource(u"old"_s);
    record = {};
    // An empty record sets the value back to zero at base 600 and clears the source, so nothing of
    // the old time remains.
    tc.setTime(record);
    EXPECT_EQ(tc.ticks(), 0);
    EXPECT_EQ(tc.base(), 600);
    EXPECT_TRUE(tc.getSource().isEmpty());

    record.frameQuanta = 25;
    record.frameNumber = 1234;
    tc.setSource(u"old"_s);
    // With no time code text in the record, its frame number gives the time: 1234 frames at 25.
    tc.setTime(record);
    EXPECT_EQ(tc.ticks(), 1234);
    EXPECT_EQ(tc.base(), 25);
    EXPECT_TRUE(tc.getSource().isEmpty());

    record.frameQuanta = 30;
    record.tcFlag = 1;
    record.timecode = u"cam 01:00:00;00"_s;
    // frameNumber still holds 1234 from the step above, so this also shows that the text wins over
    // it. One drop-frame hour is 107892 × 100 ticks, and the word before the time is not taken as
    // the source.
    tc.setTime(record);
    EXPECT_EQ(tc.ticks(), 10789200);
    EXPECT_EQ(tc.base(), 2997);
    EXPECT_TRUE(tc.getSource().isEmpty());

    // A damaged record with a negative rate reads as no time code, not as the old value.
    record = {};
    record.frameQuanta = -25;
    record.frameNumber = 99;
    tc.setTime(record);
    EXPECT_EQ(tc.ticks(), 0);
    EXPECT_EQ(tc.base(), 600);
}

TEST(MediaGlobals, prints_base_600_ticks_at_30_fps)
{
    EXPECT_EQ(Qix::MediaGlobals::toSMPTE(0), u"00:00:00.00"_s);
    // 2196620 ticks are 3661 s and 20 ticks, and 20 ticks at base 600 are one frame at 30. The
    // sign is not printed, so a negative time reads the same, and hours may take more than two
    // digits.
    EXPECT_EQ(Qix::MediaGlobals::toSMPTE(2196620), u"01:01:01.01"_s);
    EXPECT_EQ(Qix::MediaGlobals::toSMPTE(-2196620), u"01:01:01.01"_s);
    EXPECT_EQ(Qix::MediaGlobals::toSMPTE(600LL * 3600 * 123), u"123:00:00.00"_s);
}
