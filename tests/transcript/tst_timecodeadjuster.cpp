/*
 * Parses short transcripts with a TimecodeAdjuster as the parser's target and compares the text it
 * rebuilds with the expected text. Settings go in before the scan: the format source at
 * construction, then the shift and output rate, then the parser's own rate and target. During the
 * scan the adjuster rewrites the codes and passes the other text through, and getResult() is read
 * once parse() has returned. A second test reuses one adjuster to show what carries over between
 * runs.
 */
#include "transcript/timecodeadjuster.h"
#include "transcript/timecodeformatsource.h"
#include "transcript/transcriptparser.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace Qix;

namespace {

// The fields are public so that a test can change the answers after an adjuster has been built on
// the object.
class FixedFormat : public TimecodeFormatSource
{
public:
    QString format = u"[x]"_s;
    bool includeSource = false;
    bool omitFrames = false;

    QString getTimeCodeFormat() const override { return format; }
    bool getIncludeSourceName() const override { return includeSource; }
    bool getOmitFrames() const override { return omitFrames; }
};

struct AdjustCase
{
    const char *name;
    QString text;
    qint64 parserRate;
    // 0 leaves the choice to the adjuster, which then takes the parser's rate.
    qint64 outputRate;
    // When empty, setAdjustment() is not called at all.
    std::optional<double> offsetSeconds;
    QString expected;
    bool omitFrames = false;
    bool includeSource = false;
    QString format = u"[x]"_s;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AdjustCase.
void PrintTo(const AdjustCase &c, std::ostream *os)
{
    *os << c.name;
}

class TimecodeAdjusting : public testing::TestWithParam<AdjustCase> {};

TEST_P(TimecodeAdjusting, rewrites_every_code)
{
    const AdjustCase &c = GetParam();
    FixedFormat format;
    format.format = c.format;
    format.omitFrames = c.omitFrames;
    format.includeSource = c.includeSource;
    TimecodeAdjuster adjuster(format);
    if (c.offsetSeconds)
        adjuster.setAdjustment(TimeCode::fromSeconds(*c.offsetSeconds));
    adjuster.setOutputFrameRate(c.outputRate);
    TranscriptParser parser;
    parser.setFrameRate(c.parserRate);
    parser.setTarget(&adjuster);
    parser.parse(c.text);
    EXPECT_EQ(adjuster.getResult(), c.expected);
}

// Worked values: 2.5 s at 30 is 2 s and 15 frames. Frame 15 of 30 is 12.5 frames at 25 and comes
// out as 13, while frame 29 is 24.17 and comes out as 24.
INSTANTIATE_TEST_SUITE_P(Adjuster, TimecodeAdjusting, testing::Values(
    AdjustCase{"no_codes_unchanged", u"plain\r\ntext\n"_s, 30, 30, 5.0, u"plain\r\ntext\n"_s},
    AdjustCase{"same_rate_rewraps", u"a 01:02:03.04 b\r\n(00:00:01.00)\n"_s, 30, 30,
               std::nullopt, u"a [01:02:03.04] b\r\n[00:00:01.00]\n"_s},
    AdjustCase{"omit_frames", u"01:02:03.04 x"_s, 30, 30, std::nullopt, u"[01:02:03] x"_s,
               true},
    AdjustCase{"shift_later", u"<00:00:05.00>"_s, 30, 30, 10.0, u"[00:00:15.00]"_s},
    AdjustCase{"shift_below_zero", u"[00:00:02.00] a [00:01:00.00]"_s, 30, 30, -7.0,
               u"[-00:00:05.00] a [00:00:53.00]"_s},
    AdjustCase{"zero_time_takes_the_offset", u"[00:00:00.00]"_s, 30, 30, 2.5,
               u"[00:00:02.15]"_s},
    AdjustCase{"output_rate_from_parser", u"[00:00:01.5]"_s, 1000, 0, std::nullopt,
               u"[00:00:01.005]"_s},
    AdjustCase{"rerate_30_to_25", u"[00:00:01.15] [00:10:00.29]"_s, 30, 25, std::nullopt,
               u"[00:00:01.13] [00:10:00.24]"_s},
    AdjustCase{"source_name_kept_when_asked", u"(Bob 00:01:02.00)"_s, 30, 30, std::nullopt,
               u"[Bob 00:01:02.00]"_s, false, true},
    AdjustCase{"source_name_dropped", u"(Bob 00:01:02.00)"_s, 30, 30, std::nullopt,
               u"[00:01:02.00]"_s},
    AdjustCase{"format_without_brackets", u"[00:00:03.00] x"_s, 30, 30, std::nullopt,
               u"TC 00:00:03.00 | x"_s, false, false, u"TC X |"_s},
    AdjustCase{"unreadable_code_kept_as_written",
               u"a [00:01.99999999999999999999] b 00:02"_s, 30, 30, 1.0,
               u"a [00:01.99999999999999999999] b [00:00:03.00]"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TimecodeAdjuster, reads_the_format_at_every_code_and_runs_again)
{
    // The format source changes between runs; the rate taken at the first run stays.
    FixedFormat format;
    TimecodeAdjuster adjuster(format);
    TranscriptParser parser;
    parser.setFrameRate(30);
    parser.setTarget(&adjuster);
    parser.parse(u"a [00:00:01.00]"_s);
    EXPECT_EQ(adjuster.getResult(), u"a [00:00:01.00]"_s);
    EXPECT_EQ(adjuster.outputFrameRate(), 30);

    format.format = u"{x}"_s;
    // At 1000 the fraction would print with three digits, as in 01.005 above, so the two digits
    // expected below show that 30 is still in use.
    parser.setFrameRate(1000);
    parser.parse(u"b [00:00:02.00]"_s);
    EXPECT_EQ(adjuster.getResult(), u"b {00:00:02.00}"_s);
}

} // namespace
