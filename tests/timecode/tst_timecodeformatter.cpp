/*
 * Checks how a formatter prints a time code through a template of percent directives and then
 * places the result in a wrapper text. A formatter prints no time until it is given a template,
 * either by setTemplate or by defaultTemplate, which builds one from the rate and the frame
 * setting. The helpers standard() and oneTwoThreeFour() supply a ready formatter and a time whose
 * fields all differ, so swapped fields would show.
 */
#include "timecode/timecode.h"
#include "timecode/timecodeformatter.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Qix::TimeCode;
using Qix::TimeCodeFormatter;

namespace {

// 1 h 2 min 3 s and frame 4 (4 ms at rate 1000) at the rate.
TimeCode oneTwoThreeFour(qint64 rate, bool negative = false)
{
    TimeCode tc;
    tc.setFields(rate, 1, 2, 3, 4, negative);
    return tc;
}

TimeCodeFormatter standard(qint64 rate, bool omitFrames = false, bool withSource = false)
{
    TimeCodeFormatter f(rate, omitFrames);
    f.defaultTemplate(withSource);
    return f;
}

} // namespace

class DefaultTemplateAtRate : public testing::TestWithParam<qint64>
{
};

TEST_P(DefaultTemplateAtRate, prints_like_the_time_code_itself)
{
    const qint64 rate = GetParam();
    const TimeCode tc = oneTwoThreeFour(rate);
    // Only -29 puts a semicolon before the frames and only 1000 prints three digits; the other
    // rates, 0 included, share the plain form.
    const QString expected = rate == -29    ? u"01:02:03;04"_s
                             : rate == 1000 ? u"01:02:03.004"_s
                                            : u"01:02:03.04"_s;
    EXPECT_EQ(standard(rate).format(tc), expected);
    EXPECT_EQ(standard(rate).format(tc), tc.toString(rate, false, false, u'.'));
    EXPECT_EQ(standard(rate, true).format(tc), u"01:02:03"_s);
}

INSTANTIATE_TEST_SUITE_P(TimeCodeFormatter, DefaultTemplateAtRate,
                         testing::Values(24, 25, 29, -29, 30, 48, 50, 60, 1000, 2398, 5994, 0));

TEST(TimeCodeFormatter, sign_source_and_wrapper)
{
    EXPECT_EQ(standard(30).format(oneTwoThreeFour(30, true)), u"-01:02:03.04"_s);
    // One tick of 6000 per second is shorter than a frame at 30, which takes 200 ticks, so the
    // fields are all zero but the sign is still printed.
    EXPECT_EQ(standard(30).format(TimeCode(-1, 6000)), u"-00:00:00.00"_s);

    TimeCode reel = oneTwoThreeFour(30);
    reel.setSource(u"reel_001"_s);
    EXPECT_EQ(standard(30, false, true).format(reel), u"reel_001 01:02:03.04"_s);
    // A time without a source prints no leading space either.
    EXPECT_EQ(standard(30, false, true).format(oneTwoThreeFour(30)), u"01:02:03.04"_s);
    EXPECT_EQ(standard(30, false, false).format(reel), u"01:02:03.04"_s);

    // The first x of either case gives way to the time and a later x stays as text. A wrapper
    // without an x hides the time, while an empty one leaves it bare.
    const struct
    {
        QString wrapper;
        QString expected;
    } wrappers[] = {{u"[x]"_s, u"[01:02:03.04]"_s},
                    {u"[X]"_s, u"[01:02:03.04]"_s},
                    {u"x and x"_s, u"01:02:03.04 and x"_s},
                    {u"--"_s, u"--"_s},
                    {u""_s, u"01:02:03.04"_s}};
    for (const auto &w : wrappers) {
        TimeCodeFormatter f = standard(30);
        f.setWrapper(w.wrapper);
        EXPECT_EQ(f.format(oneTwoThreeFour(30)), w.expected) << w.wrapper.toStdString();
        EXPECT_EQ(f.format_raw(oneTwoThreeFour(30)), u"01:02:03.04"_s);
    }
}

struct TemplateCase
{
    // Becomes part of the test's name, so it must be unique in the table.
    const char *name;
    QString templ;
    qint64 hours;
    QString expected;
};

class TemplateDirectives : public testing::TestWithParam<TemplateCase>
{
};

TEST_P(TemplateDirectives, apply_to_the_fields)
{
    const TemplateCase &c = GetParam();
    TimeCodeFormatter f(30, false);
    f.setTemplate(c.templ);
    TimeCode tc;
    tc.setFields(30, c.hours, 2, 3, 4, false);
    EXPECT_EQ(f.format(tc), c.expected);
}

// A digit sets the minimum width, so %3m prints 002 while 123 hours stay whole under %2h. Of
// several digits the last counts: %21h has width 1. Zero is no width, so %0h prints 0h. An unknown
// letter prints as itself, and an unfinished directive at the end prints nothing.
INSTANTIATE_TEST_SUITE_P(
    TimeCodeFormatter, TemplateDirectives,
    testing::Values(TemplateCase{"compact", u"%2h%2m%2s%f"_s, 1, u"01020304"_s},
                    TemplateCase{"widths", u"%1h:%3m"_s, 1, u"1:002"_s},
                    TemplateCase{"later_digit_wins", u"%21h"_s, 1, u"1"_s},
                    TemplateCase{"literals", u"%%%x%0h"_s, 1, u"%x0h"_s},
                    TemplateCase{"upper_case_and_dangling", u"T%H%"_s, 1, u"T01"_s},
                    TemplateCase{"dangling_width", u"%h%2"_s, 1, u"01"_s},
                    TemplateCase{"no_source", u"%p/%h"_s, 1, u"/01"_s},
                    TemplateCase{"wide_hours_kept", u"%2h"_s, 123, u"123"_s},
                    TemplateCase{"empty", u""_s, 1, u""_s},
                    TemplateCase{"upper_source_letter", u"%P|%S"_s, 1, u"|03"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TimeCodeFormatter, constructed_only_prints_nothing_but_the_wrapper)
{
    TimeCodeFormatter f(30, false);
    f.setWrapper(u"[x]"_s);
    // No template was set, so the wrapper closes around empty text.
    EXPECT_EQ(f.format(oneTwoThreeFour(30)), u"[]"_s);
}

TEST(TimeCodeFormatter, clone_is_independent_and_rate_changes_keep_templates)
{
    TimeCodeFormatter f = standard(-29, false, true);
    f.setWrapper(u"(x)"_s);
    TimeCodeFormatter copy = f.clone();
    copy.setWrapper(QString());
    // Clearing the copy's wrapper must not reach the formatter it came from.
    EXPECT_EQ(f.format(oneTwoThreeFour(-29)), u"(01:02:03;04)"_s);
    EXPECT_EQ(copy.format(oneTwoThreeFour(-29)), u"01:02:03;04"_s);
    EXPECT_EQ(copy.sourceTemplate(), u"%p %-%2h:%2m:%2s;%2f"_s);

    // Only defaultTemplate turns the rate into templates; fields follow the current rate.
    copy.setRate(30);
    EXPECT_EQ(copy.templateText(), u"%-%2h:%2m:%2s;%2f"_s);
    // 3723 s is 1 h 2 min 3 s. The semicolon survives the rate change until defaultTemplate
    // rebuilds the template.
    EXPECT_EQ(copy.format(TimeCode(3723 * 30 + 4, 30)), u"01:02:03;04"_s);
    copy.defaultTemplate(false);
    EXPECT_EQ(copy.format(TimeCode(3723 * 30 + 4, 30)), u"01:02:03.04"_s);
}

TEST(TimeCodeFormatter, prints_what_the_text_parser_read)
{
    // Parsing and printing at one rate must give back the same text, including the semicolon at
    // -29.
    for (const auto &[text, rate] :
         {std::pair{u"01:23:45.15"_s, qint64(29)}, std::pair{u"02:10:33;24"_s, qint64(-29)}}) {
        TimeCode tc;
        tc.setTime(text, rate);
        EXPECT_EQ(standard(rate).format(tc), text);
    }
}
