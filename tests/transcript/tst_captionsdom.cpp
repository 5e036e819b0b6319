/*
 * Tests how a transcript with time codes becomes caption records. Most of it is a table: each case
 * sets rates and options, parses one text and compares the records, written out as short strings,
 * together with the prologue, the text before the first code. Further tests cover durations,
 * numbering, parsing twice with one object and splitting off speakers. In parse() the out points
 * are worked out from the following code or the given end time; a plain parser that drives the
 * same object yields raw records.
 */
#include "transcript/captionsdom.h"
#include "transcript/transcriptparser.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace Qix;

namespace {

// "in>out speaker|text", in points at the source rate, out points at the target rate.
QStringList describe(const CaptionsDOM &dom, qint64 sourceRate, qint64 targetRate)
{
    QStringList out;
    for (const TimeRecord &r : dom.records()) {
        // An absent out point shows as "-", so a case can tell it apart from a time of zero.
        QString line = r.timeIN.toString(sourceRate) + u'>'
                       + (r.timeOUT ? r.timeOUT->toString(targetRate) : u"-"_s);
        line += u' ' + r.speaker + u'|' + r.text;
        out << line;
    }
    return out;
}

struct CaptionCase
{
    const char *name;
    QString text;
    bool outPoints;
    bool speakers;
    qint64 targetRate;
    // Without a value, parse() gets no end time and the last record stays open when out points are
    // on.
    std::optional<double> endSeconds;
    QStringList expected;
    // Has a default, so cases whose text starts with a code can leave it out.
    QString prologue = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CaptionCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const CaptionCase &c, std::ostream *os)
{
    *os << c.name;
}

class CaptionRecords : public testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionRecords, are_built_from_the_transcript)
{
    const CaptionCase &c = GetParam();
    CaptionsDOM dom;
    // The source rate is 30 throughout the table; out points follow the target rate of the case,
    // and describe prints both accordingly.
    dom.setSourceFPS(30);
    dom.setTargetFPS(c.targetRate);
    dom.setParseOutPoints(c.outPoints);
    dom.setParseSpeakers(c.speakers);
    std::optional<TimeCode> end;
    if (c.endSeconds)
        end = TimeCode::fromSeconds(*c.endSeconds);
    dom.parse(c.text, false, end);
    EXPECT_EQ(describe(dom, 30, c.targetRate), c.expected);
    EXPECT_EQ(dom.getPrologue(), c.prologue);
}

// With a next code at 2.00, a record ends one target frame earlier: 1.29 at rate 30, 1.24 at 25
// and 1.999 at 1000. If the next record is blank, it is dropped and the one before ends exactly at
// 2.00. A blank first record stays, and so does one that has a speaker but no text. An end time of
// 4.5 seconds is 4.15 at rate 30, with no frame taken off. Once named, a speaker carries over to
// later records that name none. With out points off, blank records are kept.
INSTANTIATE_TEST_SUITE_P(Captions, CaptionRecords, testing::Values(
    CaptionCase{"no_codes_all_prologue", u"just text"_s, true, false, 30, 9.0, {},
                u"just text"_s},
    CaptionCase{"prologue_then_caption", u"intro [00:00:01.00] a"_s, false, false, 30,
                std::nullopt, {u"00:00:01.00>- | a"_s}, u"intro "_s},
    CaptionCase{"ends_one_frame_before_next", u"[00:00:01.00]a[00:00:02.00]b"_s, true, false,
                30, 10.0, {u"00:00:01.00>00:00:01.29 |a"_s, u"00:00:02.00>00:00:10.00 |b"_s}},
    CaptionCase{"one_millisecond_at_rate_1000", u"[00:00:01.00]a[00:00:02.00]b"_s, true,
                false, 1000, 10.0,
                {u"00:00:01.00>00:00:01.999 |a"_s, u"00:00:02.00>00:00:10.000 |b"_s}},
    CaptionCase{"target_rate_25", u"[00:00:01.00]a[00:00:02.00]b"_s, true, false, 25, 10.0,
                {u"00:00:01.00>00:00:01.24 |a"_s, u"00:00:02.00>00:00:10.00 |b"_s}},
    CaptionCase{"empty_record_ends_previous_exactly",
                u"[00:00:01.00]a[00:00:02.00] \n [00:00:03.00]c"_s, true, false, 30, 10.0,
                {u"00:00:01.00>00:00:02.00 |a"_s, u"00:00:03.00>00:00:10.00 |c"_s}},
    CaptionCase{"code_at_end_ends_previous", u"[00:00:01.00]a[00:00:02.00]"_s, true, false, 30,
                10.0, {u"00:00:01.00>00:00:02.00 |a"_s}},
    CaptionCase{"single_record_gets_end_time", u"[00:00:01.00]a"_s, true, false, 30, 4.5,
                {u"00:00:01.00>00:00:04.15 |a"_s}},
    CaptionCase{"first_record_stays_empty", u"[00:00:01.00][00:00:02.00]b"_s, true, false, 30,
                10.0, {u"00:00:01.00>00:00:01.29 |"_s, u"00:00:02.00>00:00:10.00 |b"_s}},
    CaptionCase{"two_empty_records_both_dropped",
                u"[00:00:01.00]a[00:00:02.00] [00:00:03.00]\t[00:00:04.00]d"_s, true, false, 30,
                10.0, {u"00:00:01.00>00:00:02.00 |a"_s, u"00:00:04.00>00:00:10.00 |d"_s}},
    CaptionCase{"three_empty_records_at_end_dropped",
                u"[00:00:01.00]a[00:00:02.00][00:00:03.00] [00:00:04.00]"_s, true, false, 30,
                10.0, {u"00:00:01.00>00:00:02.00 |a"_s}},
    CaptionCase{"decreasing_times_kept", u"[00:00:05.00]a[00:00:03.00]b"_s, true, false, 30,
                10.0, {u"00:00:05.00>00:00:02.29 |a"_s, u"00:00:03.00>00:00:10.00 |b"_s}},
    CaptionCase{"out_points_off_keeps_empties", u"[00:00:01.00]a[00:00:02.00] "_s, false,
                false, 30, 10.0, {u"00:00:01.00>- |a"_s, u"00:00:02.00>- | "_s}},
    CaptionCase{"missing_end_time_leaves_last_open", u"[00:00:01.00]a[00:00:02.00]b"_s, true,
                false, 30, std::nullopt, {u"00:00:01.00>00:00:01.29 |a"_s, u"00:00:02.00>- |b"_s}},
    CaptionCase{"speaker_before_first_delimiter", u"[00:00:01.00]Bob: hi: there [00:00:02.00]x"_s,
                false, true, 30, std::nullopt,
                {u"00:00:01.00>- Bob| hi: there "_s, u"00:00:02.00>- Bob|x"_s}},
    CaptionCase{"no_speaker_before_first_named",
                u"[00:00:01.00]a[00:00:02.00]Ann:b[00:00:03.00]c"_s, false, true, 30,
                std::nullopt,
                {u"00:00:01.00>- |a"_s, u"00:00:02.00>- Ann|b"_s, u"00:00:03.00>- Ann|c"_s}},
    CaptionCase{"speaker_only_record_is_not_empty",
                u"[00:00:01.00]Bob:[00:00:02.00]x"_s, true, true, 30, 10.0,
                {u"00:00:01.00>00:00:01.29 Bob|"_s, u"00:00:02.00>00:00:10.00 Bob|x"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CaptionsDom, durations_and_numbering)
{
    CaptionsDOM dom;
    dom.setSourceFPS(30);
    dom.setTargetFPS(30);
    dom.setParseOutPoints(true);
    // The times run 5, 3, 4 and are not sorted. The first record ends one frame before 3.00, which
    // is 2.29, and the last takes the end time: 6 less 4 gives 2 seconds.
    dom.parse(u"[00:00:05.00]a[00:00:03.00]b[00:00:04.00]c"_s, false, TimeCode::fromSeconds(6));
    ASSERT_EQ(dom.recordCount(), 3);
    EXPECT_EQ(dom.getNthRecord(1)->text, u"a"_s);
    EXPECT_EQ(dom.getNthRecord(3)->text, u"c"_s);
    // Numbers start at 1, so 0 and 4 lie outside three records and give a null pointer instead of
    // a wrong record.
    EXPECT_EQ(dom.getNthRecord(0), nullptr);
    EXPECT_EQ(dom.getNthRecord(4), nullptr);

    // 2.29 (2 s 29 frames) less 5 s: negative.
    const std::optional<TimeCode> d = dom.getNthRecord(1)->duration();
    ASSERT_TRUE(d);
    EXPECT_LT(d->getSeconds(), 0.0);
    EXPECT_NEAR(dom.getNthRecord(3)->duration()->getSeconds(), 2.0, 1e-9);

    TimeRecord bare;
    // Without an out point there is no duration at all, which differs from a duration of zero.
    EXPECT_FALSE(bare.duration());
}

TEST(CaptionsDom, parses_again_from_empty_with_the_same_options)
{
    CaptionsDOM dom;
    dom.setSourceFPS(30);
    dom.parse(u"p [00:00:01.00]a[00:00:02.00]b"_s, false, std::nullopt);
    ASSERT_EQ(dom.recordCount(), 2);
    // A second parse starts afresh: the two old records and the prologue "p " must not linger,
    // while the source rate set above still holds.
    dom.parse(u"[00:00:03.00]c"_s, false, std::nullopt);
    ASSERT_EQ(dom.recordCount(), 1);
    EXPECT_TRUE(dom.getPrologue().isEmpty());
    EXPECT_DOUBLE_EQ(dom.getNthRecord(1)->timeIN.getSeconds(), 3.0);

    // The open pattern only counts when asked for.
    dom.parse(u"01:02 a"_s, false, std::nullopt);
    EXPECT_EQ(dom.recordCount(), 0);
    dom.parse(u"01:02 a"_s, true, std::nullopt);
    EXPECT_EQ(dom.recordCount(), 1);
}

TEST(CaptionsDom, as_a_plain_parser_target_only_collects_records)
{
    // Out points and speakers belong to parse(); another scan driving the DOM gets raw records.
    CaptionsDOM dom;
    // Both options are switched on to show that they change nothing when a TranscriptParser fills
    // the object directly.
    dom.setParseSpeakers(true);
    dom.setParseOutPoints(true);
    TranscriptParser parser;
    parser.setFrameRate(30);
    parser.setTarget(&dom);
    parser.parse(u"[00:00:01.00]Bob: hi[00:00:02.00] "_s);
    // The blank second record is kept, since dropping it belongs to the out-point step of parse().
    ASSERT_EQ(dom.recordCount(), 2);
    EXPECT_EQ(dom.getNthRecord(1)->text, u"Bob: hi"_s);
    EXPECT_TRUE(dom.getNthRecord(1)->speaker.isEmpty());
    EXPECT_FALSE(dom.getNthRecord(1)->timeOUT);
}

TEST(TimeRecordBasics, speaker_extraction_and_blank_text)
{
    struct Case
    {
        QString text;
        QString delimiter;
        QString speaker;
        QString rest;
    };
    // The text is split at the first delimiter, which belongs to neither part. Spaces around it
    // stay, so "Ann X hi" with "x" gives "Ann " and " hi". Without a match, or with an empty
    // delimiter, the speaker is empty and the text untouched.
    const Case cases[] = {{u"Bob: hi"_s, u":"_s, u"Bob"_s, u" hi"_s},
                          {u"a::b"_s, u"::"_s, u"a"_s, u"b"_s},
                          {u"no delimiter"_s, u":"_s, QString(), u"no delimiter"_s},
                          {u"Ann X hi"_s, u"x"_s, u"Ann "_s, u" hi"_s}, // letter case ignored
                          {u"Bob: hi"_s, QString(), QString(), u"Bob: hi"_s}};
    for (const Case &c : cases) {
        TimeRecord r;
        r.text = c.text;
        r.extractSpeaker(c.delimiter);
        EXPECT_EQ(r.speaker, c.speaker) << c.text.toStdString();
        EXPECT_EQ(r.text, c.rest) << c.text.toStdString();
    }

    TimeRecord r;
    // A text of nothing but white space counts as no text, tabs and line breaks included; one
    // other character is enough to change that.
    EXPECT_TRUE(r.hasNoText());
    r.text = u" \t\r\n "_s;
    EXPECT_TRUE(r.hasNoText());
    r.text = u" x "_s;
    EXPECT_FALSE(r.hasNoText());
}

} // namespace
