// Regular series of time codes: the interval, the times and the text.
#include "timecode/timecodeseries.h"

#include "timecode/timecodeformatter.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;
using Unit = TimeCodeSeries::Unit;

namespace {

// One series from typed count to printed text. The name becomes part of the test name, so it may
// hold only letters, digits and underscores.
struct SeriesCase
{
    const char *name;
    qint64 rate;
    Unit unit;
    QString count; ///< as typed
    double start;  ///< seconds
    double end;
    QString expected;
    bool omitFrames = false;
};

class Series : public testing::TestWithParam<SeriesCase>
{
};

} // namespace

// Follows the whole path of a request: the typed count becomes a whole number, number and unit
// become a step at the rate, and the step fills the range with formatted lines.
TEST_P(Series, text_from_start_to_end)
{
    const SeriesCase &c = GetParam();
    TimeCodeFormatter formatter(c.rate, c.omitFrames);
    formatter.defaultTemplate(false);
    formatter.setWrapper(u"[x]"_s);
    const qint64 n = TimeCodeSeries::countFromText(c.count, QLocale::c());
    const std::optional<TimeCode> step = TimeCodeSeries::interval(c.rate, c.unit, n);
    QString text;
    // Without a step the text stays empty. A case that expects an empty text therefore passes
    // either because there is no step or because the series holds no times.
    if (step) {
        const Result<QString> made
            = TimeCodeSeries::text(formatter, TimeCode::fromSeconds(c.start),
                                   TimeCode::fromSeconds(c.end), *step, u"\n"_s);
        // Ends the test before an error result would be dereferenced.
        ASSERT_TRUE(made) << made.error().detail.toStdString();
        text = *made;
    }
    EXPECT_EQ(text, c.expected);
}

// The end counts when a step lands on it; otherwise the series stops before it, as 0, 10, 20 for
// an end of 25. A drop-frame minute is 1798 frames, or 59 × 30 + 28, hence 00:00:59;28. Two of
// them are 3596 frames, and the two numbers skipped at minute 1 make the label 3598, or
// 00:01:59;28. Ten-frame steps at 30 fps reach frames 0, 10, 20 and 30, so three lines share
// second 0 once frames are left out. The count of 9 × 10^18 fits 64 bits, but its frames do not.
INSTANTIATE_TEST_SUITE_P(
    TimeCodeSeries, Series,
    testing::Values(
        SeriesCase{"every_ten_seconds_to_thirty", TimeCode::Rate30, Unit::Seconds, u"10"_s, 0, 30,
                   u"[00:00:00.00]\n[00:00:10.00]\n[00:00:20.00]\n[00:00:30.00]\n"_s},
        SeriesCase{"start_is_end", TimeCode::Rate30, Unit::Seconds, u"10"_s, 5, 5,
                   u"[00:00:05.00]\n"_s},
        SeriesCase{"an_end_between_steps", TimeCode::Rate30, Unit::Seconds, u"10"_s, 0, 25,
                   u"[00:00:00.00]\n[00:00:10.00]\n[00:00:20.00]\n"_s},
        SeriesCase{"a_fraction_is_dropped", TimeCode::Rate30, Unit::Seconds, u"2.9"_s, 0, 5,
                   u"[00:00:00.00]\n[00:00:02.00]\n[00:00:04.00]\n"_s},
        SeriesCase{"half", TimeCode::Rate30, Unit::Seconds, u"0.5"_s, 0, 5, QString()},
        SeriesCase{"zero", TimeCode::Rate30, Unit::Seconds, u"0"_s, 0, 5, QString()},
        SeriesCase{"negative", TimeCode::Rate30, Unit::Seconds, u"-1"_s, 0, 5, QString()},
        SeriesCase{"a_word", TimeCode::Rate30, Unit::Seconds, u"ten"_s, 0, 5, QString()},
        SeriesCase{"nothing_typed", TimeCode::Rate30, Unit::Seconds, QString(), 0, 5, QString()},
        SeriesCase{"an_end_before_the_start", TimeCode::Rate30, Unit::Seconds, u"1"_s, 5, 4,
                   QString()},
        SeriesCase{"minutes_at_drop_frame", TimeCode::Rate2997Drop, Unit::Minutes, u"1"_s, 0, 121,
                   u"[00:00:00;00]\n[00:00:59;28]\n[00:01:59;28]\n"_s},
        SeriesCase{"frames_without_frames_printed", TimeCode::Rate30, Unit::Frames, u"10"_s, 0, 1,
                   u"[00:00:00]\n[00:00:00]\n[00:00:00]\n[00:00:01]\n"_s, true},
        SeriesCase{"a_count_beyond_any_time", TimeCode::Rate30, Unit::Minutes, u"1e30"_s, 0, 5,
                   QString()},
        SeriesCase{"a_label_that_does_not_fit", TimeCode::Rate30, Unit::Minutes,
                   u"9000000000000000000"_s, 0, 5, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TimeCodeSeriesInterval, counts_labels_at_the_document_rate)
{
    // A missing step becomes -1, which matches none of the expected counts, so the check fails
    // without dereferencing an empty optional.
    const auto frames = [](qint64 rate, Unit unit, qint64 n) {
        const std::optional<TimeCode> step = TimeCodeSeries::interval(rate, unit, n);
        return step ? step->getFrames(rate) : -1;
    };
    // Drop-frame skips two numbers in each minute except every tenth: 1800 - 2 = 1798 for one
    // minute, 18000 - 9 × 2 = 17982 for ten.
    EXPECT_EQ(frames(TimeCode::Rate2997Drop, Unit::Minutes, 1), 1798);
    EXPECT_EQ(frames(TimeCode::Rate2997Drop, Unit::Minutes, 10), 17982);
    EXPECT_EQ(frames(TimeCode::Rate2997Drop, Unit::Seconds, 600), 17982) << "seconds carry";
    EXPECT_EQ(frames(TimeCode::Rate30, Unit::Minutes, 1), 1800);
    // A second is a second of labels, so it counts 30 frames at 29.97 and lasts slightly longer
    // than a real second.
    EXPECT_EQ(frames(TimeCode::Rate2997, Unit::Seconds, 1), 30);
    EXPECT_EQ(frames(TimeCode::Rate5994, Unit::Seconds, 1), 60);
    EXPECT_EQ(frames(TimeCode::Rate23976, Unit::Seconds, 1), 24);
    // 30 frames × 100 / 2997 is about 1.001 s.
    EXPECT_NEAR(TimeCodeSeries::interval(TimeCode::Rate2997, Unit::Frames, 30)->getSeconds(), 1.001,
                1e-5);
}

TEST(TimeCodeSeriesTimes, each_time_is_one_step_product_from_the_start_without_drift)
{
    // A frame of 29.97 is no whole number of ticks at the start's base of 6000.
    const TimeCode start = TimeCode::fromSeconds(0.5);
    const TimeCode step = *TimeCodeSeries::interval(TimeCode::Rate2997, Unit::Frames, 1);
    const Result<QList<TimeCode>> times
        = TimeCodeSeries::times(start, TimeCode::fromSeconds(1000.5), step);
    ASSERT_TRUE(times);
    // The step is 100 / 2997 s, so 29970 steps are exactly 1000 s, and the start makes one more.
    ASSERT_EQ(times->size(), 29971);
    const double last = 0.5 + 29970 * step.getSeconds();
    // The tolerance is one tick. A step rounded to 200 ticks instead of 200.2 would fall a full
    // second short by the end.
    EXPECT_NEAR(times->last().getSeconds(), last, 1.0 / 6000) << "no rounding piled up";
    EXPECT_EQ(times->first().ticks(), start.ticks());
}

TEST(TimeCodeSeriesTimes, a_stepless_or_endless_series_ends_at_once)
{
    // A step of zero or less never reaches the end. It gives an empty list and no error, unlike a
    // series that is too long.
    const TimeCode start = TimeCode::fromSeconds(0);
    EXPECT_TRUE(
        TimeCodeSeries::times(start, TimeCode::fromSeconds(60), TimeCode(0, 600))->isEmpty());
    EXPECT_TRUE(
        TimeCodeSeries::times(start, TimeCode::fromSeconds(60), TimeCode(-5, 600))->isEmpty());

    // A millisecond every step over 2,000 s: two million codes.
    const TimeCode ms = *TimeCodeSeries::interval(TimeCode::RateMilliseconds, Unit::Frames, 1);
    const Result<QList<TimeCode>> many
        = TimeCodeSeries::times(start, TimeCode::fromSeconds(2000), ms);
    ASSERT_FALSE(many);
    EXPECT_EQ(many.error().detail, u"The series would hold more than 1,000,000 timecodes."_s);
    TimeCodeFormatter formatter(TimeCode::RateMilliseconds, false);
    formatter.defaultTemplate(false);
    // Passes the failure on instead of returning the text of a shortened series.
    EXPECT_FALSE(TimeCodeSeries::text(formatter, start, TimeCode::fromSeconds(2000), ms, u"\n"_s));
    // Exactly the limit is still a series.
    const Result<QList<TimeCode>> limit
        = TimeCodeSeries::times(start, TimeCode::fromSeconds(999.999), ms);
    ASSERT_TRUE(limit);
    // 999.999 s is 999,999 steps of a millisecond, and the start itself makes it 1,000,000.
    EXPECT_EQ(limit->size(), TimeCodeSeries::MaximumCount);
}

TEST(TimeCodeSeriesCount, reads_numbers_as_the_locale_writes_them)
{
    EXPECT_EQ(TimeCodeSeries::countFromText(u"2,9"_s, QLocale(QLocale::German)), 2);
    EXPECT_EQ(TimeCodeSeries::countFromText(u" 12 "_s, QLocale::c()), 12);
    // The fraction is cut toward zero; rounding down would give -3.
    EXPECT_EQ(TimeCodeSeries::countFromText(u"-2.9"_s, QLocale::c()), -2);
    // Trailing letters spoil the whole number, so the digits before them are not used.
    EXPECT_EQ(TimeCodeSeries::countFromText(u"10s"_s, QLocale::c()), 0);
    EXPECT_EQ(TimeCodeSeries::countFromText(u"nan"_s, QLocale::c()), 0);
}
