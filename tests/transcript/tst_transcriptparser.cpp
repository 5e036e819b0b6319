/*
 * Checks how transcript lines are split into time codes and the text between them. The parser has
 * two ways of giving its result: parse() makes callbacks on a target, recorded here as a list of
 * strings, and parseDOM() returns a tree of spans. Tables of cases fix what each search pattern
 * accepts, and further tests check that the pieces join up to the input again, that both ways
 * agree, and that offsets count UTF-16 units. The last group covers the list operations, some of
 * which work on the transcript kept from an earlier call.
 */
#include "transcript/transcriptparser.h"
#include "transcript/transcriptparsertarget.h"

#include "storage/logcapture.h"
#include "support/printers.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace Qix;

namespace {

// Records every callback as text; codes print with their source at the parser's rate.
class RecordingTarget : public TranscriptParserTarget
{
public:
    QStringList events;
    QList<TimeCode> codes;
    qint64 rate = 0;

    void tpStart(const TranscriptParser &parser) override
    {
        // Taken at the start because tpTimeCode() needs it to print the codes that follow.
        rate = parser.frameRate();
        events << u"start"_s;
    }
    void tpTextRun(const QString &text) override { events << u"run:"_s + text; }
    void tpTimeCode(TimeCode code) override
    {
        // The second argument asks for the source name, so "(Bob 00:01:02.03)" is recorded as
        // "code:Bob 00:01:02.03".
        events << u"code:"_s + code.toString(rate, true);
        // Kept beside the printed form so that tests can compare exact ticks and rates.
        codes << code;
    }
    void tpEnd() override { events << u"end"_s; }
};

// The DOM of a one-line text as alternating pieces: "T:" text, "C:" matched code.
QStringList pieces(const QString &text, bool open)
{
    TranscriptParser parser;
    parser.setRecognizeUnbracketedTimeCodes(open);
    const TranscriptDOM dom = parser.parseDOM(text);
    QStringList out;
    // Empty text is left out here and below, so two adjacent codes give two "C:" entries in a row.
    if (!dom.prologue().isEmpty())
        out << u"T:"_s + dom.prologue();
    for (const TranscriptTimeSpan &span : dom.spans()) {
        out << u"C:"_s + span.timeText().toString();
        if (!span.content().isEmpty())
            out << u"T:"_s + span.content().toString();
    }
    return out;
}

struct PatternCase
{
    const char *name;
    // True also recognizes codes without brackets.
    bool open;
    QString text;
    QStringList expected;
};

void PrintTo(const PatternCase &c, std::ostream *os)
{
    *os << c.name;
}

// Instantiated twice below, once for each setting of the search pattern.
class TranscriptPatterns : public testing::TestWithParam<PatternCase> {};

TEST_P(TranscriptPatterns, split_text_into_runs_and_codes)
{
    const PatternCase &c = GetParam();
    EXPECT_EQ(pieces(c.text, c.open), c.expected);
}

// With brackets required, the first field has one or two digits and later fields have two. Three
// or more digits are taken as hours only when minutes and seconds follow, so "[100:00]" is text
// and "[100:00:00.00]" is a code. A source name is a single word, hyphens allowed. The opening and
// closing brackets must both be there but may be of different kinds.
INSTANTIATE_TEST_SUITE_P(Bracketed, TranscriptPatterns, testing::Values(
    PatternCase{"bare_code_is_text", false, u"01:02:03"_s, {u"T:01:02:03"_s}},
    PatternCase{"unclosed_is_text", false, u"[01:02:03"_s, {u"T:[01:02:03"_s}},
    PatternCase{"brackets_need_not_match", false, u"[01:02:03.04)"_s, {u"C:[01:02:03.04)"_s}},
    PatternCase{"source_name", false, u"(Bob 01:02)"_s, {u"C:(Bob 01:02)"_s}},
    PatternCase{"hyphenated_source", false, u"<cam-2  01:02>"_s, {u"C:<cam-2  01:02>"_s}},
    PatternCase{"two_word_source_is_text", false, u"[Bob Smith 01:02]"_s,
                {u"T:[Bob Smith 01:02]"_s}},
    PatternCase{"one_digit_later_field_is_text", false, u"[1:2]"_s, {u"T:[1:2]"_s}},
    PatternCase{"one_digit_first_field", false, u"[1:02]"_s, {u"C:[1:02]"_s}},
    PatternCase{"three_digit_first_field_is_text", false, u"[123:45]"_s, {u"T:[123:45]"_s}},
    PatternCase{"three_digit_hours", false, u"[100:00:00.00]"_s, {u"C:[100:00:00.00]"_s}},
    PatternCase{"four_digit_hours_with_source", false, u"x(Bob 1234:05:06;07)"_s,
                {u"T:x"_s, u"C:(Bob 1234:05:06;07)"_s}},
    PatternCase{"three_digit_hours_need_seconds", false, u"[100:00]"_s, {u"T:[100:00]"_s}},
    PatternCase{"negative_three_digit_hours", false, u"[-100:00:01]"_s, {u"C:[-100:00:01]"_s}},
    PatternCase{"negative", false, u"[-00:00:05.00]"_s, {u"C:[-00:00:05.00]"_s}},
    PatternCase{"adjacent_codes", false, u"[00:01][00:02]"_s, {u"C:[00:01]"_s, u"C:[00:02]"_s}},
    PatternCase{"greedy_fields", false, u"[00:01:02:03.5]"_s, {u"C:[00:01:02:03.5]"_s}},
    PatternCase{"code_at_both_ends", false, u"[00:01] mid {00:02}"_s,
                {u"C:[00:01]"_s, u"T: mid "_s, u"C:{00:02}"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

// Without the need for brackets, a match can begin inside a run of digits: "123:45" leaves "1" as
// text and reads "23:45". In "[123:45]" the opening bracket is then cut off from the code and goes
// to the text, while the closing one stays with the code. The pattern does not check field ranges,
// as "78:90:12" shows. A word before a bare code is plain text, not a source name.
INSTANTIATE_TEST_SUITE_P(Open, TranscriptPatterns, testing::Values(
    PatternCase{"bare_code", true, u"01:02:03"_s, {u"C:01:02:03"_s}},
    PatternCase{"runs_around", true, u"x 1:02:03;15 y"_s,
                {u"T:x "_s, u"C:1:02:03;15"_s, u"T: y"_s}},
    PatternCase{"three_digits_leave_one", true, u"123:45"_s, {u"T:1"_s, u"C:23:45"_s}},
    PatternCase{"extra_digit_is_text", true, u"12:34:567"_s, {u"C:12:34:56"_s, u"T:7"_s}},
    PatternCase{"bracket_lost_to_run", true, u"[123:45]"_s, {u"T:[1"_s, u"C:23:45]"_s}},
    PatternCase{"three_digit_hours", true, u"at 100:00:00.00 on"_s,
                {u"T:at "_s, u"C:100:00:00.00"_s, u"T: on"_s}},
    PatternCase{"three_digit_hours_after_a_word", true, u"x100:00:00"_s,
                {u"T:x"_s, u"C:100:00:00"_s}},
    // A run of digits that the code before took a part of is read as it always was.
    PatternCase{"digits_after_a_code", true, u"12:34:5678:90:12"_s,
                {u"C:12:34:56"_s, u"C:78:90:12"_s}},
    PatternCase{"word_before_is_text", true, u"Bob 01:02"_s, {u"T:Bob "_s, u"C:01:02"_s}},
    PatternCase{"unclosed_code", true, u"[01:02"_s, {u"C:[01:02"_s}},
    PatternCase{"word_on_previous_line_is_text", true, u"hello\n01:02:03.04"_s,
                {u"T:hello\n"_s, u"C:01:02:03.04"_s}},
    PatternCase{"greedy_fields", true, u"[00:01:02:03.5]"_s, {u"C:[00:01:02:03.5]"_s}},
    PatternCase{"non_ascii_around", true, u"é😀 00:01 ü"_s,
                {u"T:é😀 "_s, u"C:00:01"_s, u"T: ü"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

struct ScanCase
{
    const char *name;
    QStringList lines;
    // Placed between lines, not after the last. Four lines "a", "", "b", "" therefore give three
    // runs that end in the delimiter, and the empty last line gives none.
    QString delimiter;
    QStringList expected;
};

void PrintTo(const ScanCase &c, std::ostream *os)
{
    *os << c.name;
}

class TranscriptCallbackScan : public testing::TestWithParam<ScanCase> {};

TEST_P(TranscriptCallbackScan, reports_in_text_order)
{
    const ScanCase &c = GetParam();
    RecordingTarget target;
    TranscriptParser parser;
    parser.setFrameRate(30);
    parser.setTarget(&target);
    parser.parse(c.lines, c.delimiter);
    EXPECT_EQ(target.events, c.expected);
}

// Runs never extend over a line end: after a code the delimiter is a run of its own, and "x" on
// the next line is another. Codes with two fields are minutes and seconds, so "01:02" is recorded
// as 00:01:02.00. A code whose fraction has too many digits to read is still reported, with a time
// of zero.
INSTANTIATE_TEST_SUITE_P(Transcript, TranscriptCallbackScan, testing::Values(
    ScanCase{"empty_text", {QString()}, QString(), {u"start"_s, u"end"_s}},
    ScanCase{"no_lines", {}, u"\n"_s, {u"start"_s, u"end"_s}},
    ScanCase{"no_codes_one_run", {u"just words"_s}, QString(),
             {u"start"_s, u"run:just words"_s, u"end"_s}},
    ScanCase{"no_codes_one_run_per_line", {u"a"_s, QString(), u"b"_s, QString()}, u"\r\n"_s,
             {u"start"_s, u"run:a\r\n"_s, u"run:\r\n"_s, u"run:b\r\n"_s, u"end"_s}},
    ScanCase{"delimiter_after_code_is_a_run", {u"[00:00:01.00]"_s, u"x"_s}, u"\n"_s,
             {u"start"_s, u"code:00:00:01.00"_s, u"run:\n"_s, u"run:x"_s, u"end"_s}},
    ScanCase{"source_name_is_read", {u"(Bob 00:01:02.03) hi"_s}, QString(),
             {u"start"_s, u"code:Bob 00:01:02.03"_s, u"run: hi"_s, u"end"_s}},
    ScanCase{"previous_line_word_is_no_source", {u"hello\n01:02:03.04"_s}, QString(),
             {u"start"_s, u"run:hello\n"_s, u"code:01:02:03.04"_s, u"end"_s}},
    ScanCase{"word_before_open_code_is_no_source", {u"at 01:02"_s}, QString(),
             {u"start"_s, u"run:at "_s, u"code:00:01:02.00"_s, u"end"_s}},
    ScanCase{"unreadable_code_counts_as_zero", {u"[00:01.99999999999999999999]"_s}, QString(),
             {u"start"_s, u"code:00:00:00.00"_s, u"end"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

// Whatever the program prints, at any hour, reads back as the same time: stamped with the
// default template, without frames, or unbracketed where the open pattern is on.
TEST(TranscriptParser, printed_codes_read_back_at_any_hour)
{
    struct Form
    {
        // The letter x marks where the code goes; the rest is printed as it stands.
        const char *templ;
        bool omitFrames;
        bool open;
    };
    const Form forms[] = {{"[x]", false, false}, {"[x]", true, false}, {"[x]", false, true},
                          {"x", false, true},    {"x", true, true}};
    for (const qint64 rate : {qint64(24), qint64(25), TimeCode::Rate2997Drop, qint64(30)}) {
        // The values sit on both sides of the steps from two to three and from three to four
        // digits, where the patterns change how they read hours.
        for (const qint64 hours : {0, 9, 99, 100, 999, 1000}) {
            for (const bool negative : {false, true}) {
                TimeCode code;
                ASSERT_TRUE(code.setFields(rate, hours, 59, 58, 7, negative));
                for (const Form &form : forms) {
                    const QString printed = code.toFormattedString(QString::fromLatin1(form.templ),
                                                                   rate, false, form.omitFrames);
                    TimeCode expected;
                    // Printing without frames loses the 7 frames, so the time read back is
                    // expected at frame 0.
                    ASSERT_TRUE(expected.setFields(rate, hours, 59, 58, form.omitFrames ? 0 : 7,
                                                   negative));
                    TranscriptParser parser;
                    parser.setFrameRate(rate);
                    parser.setRecognizeUnbracketedTimeCodes(form.open);
                    const TranscriptDOM dom = parser.parseDOM(u"said "_s + printed + u" then"_s);
                    ASSERT_EQ(dom.spanCount(), 1) << printed.toStdString();
                    const TranscriptTimeSpan &span = dom.spans().front();
                    // "said " has five characters. For a negative time without brackets this also
                    // proves that the minus sign belongs to the match.
                    EXPECT_EQ(span.offsetChars(), 5) << printed.toStdString();
                    EXPECT_EQ(span.timeText().toString().trimmed(), printed);
                    EXPECT_EQ(span.time().compareAtRate(expected, rate), 0)
                        << printed.toStdString() << " read as "
                        << span.time().toString(rate).toStdString();
                }
            }
        }
    }
}

TEST(TranscriptParser, runs_and_codes_rebuild_the_joined_lines)
{
    // Mixes a bracketed code, a bare one that counts only with the open pattern, a source name, an
    // empty line and a character of two UTF-16 units, which shifts the offsets after it.
    const QStringList lines = {u"intro [00:00:01.00] a"_s, u"01:00 b 😀 (x 00:03)"_s, QString(),
                               u"[00:04]"_s, u"tail"_s};
    const QString delimiter = u"\n"_s;
    for (const bool open : {false, true}) {
        TranscriptParser parser;
        parser.setRecognizeUnbracketedTimeCodes(open);
        const TranscriptDOM dom = parser.parseDOM(lines, delimiter);
        QString rebuilt = dom.prologue();
        const QString joined = lines.join(delimiter);
        for (const TranscriptTimeSpan &span : dom.spans()) {
            // Offsets refer to the joined text, delimiters included, not to the line the code is
            // on.
            EXPECT_EQ(joined.mid(span.offsetChars(), span.getTimeLengthChars()),
                      span.timeText().toString());
            rebuilt += span.timeText();
            rebuilt += span.content();
        }
        // Nothing may be lost or reported twice: prologue, codes and contents in order must give
        // the input back.
        EXPECT_EQ(rebuilt, joined) << "open " << open;
    }
}

TEST(TranscriptParser, both_scans_agree_on_random_text)
{
    // Digits, separators, brackets, words, line ends, a surrogate pair and a lone surrogate.
    const QString alphabet = u"0123456789:::;.-[](){}<> ab\n\n\xE9"_s + u"😀"_s + QChar(0xDC01);
    // The fixed seed gives the same texts in each run, so a failing round can be repeated.
    QRandomGenerator random(5);
    // Lines with a lone surrogate make the parser log an error, which would flood the output over
    // this many rounds.
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int size = random.bounded(60);
        // Picks single UTF-16 units, so the two halves of the emoji can land apart and add more
        // lone surrogates.
        for (int i = 0; i < size; ++i)
            text += alphabet.at(random.bounded(alphabet.size()));
        // Splitting at the same character that the parser gets as delimiter makes its joined text
        // equal to this one, so offsets can be checked against it directly.
        const QStringList lines = text.split(u'\n');
        for (const bool open : {false, true}) {
            RecordingTarget target;
            TranscriptParser parser;
            parser.setFrameRate(25);
            parser.setRecognizeUnbracketedTimeCodes(open);
            parser.setTarget(&target);
            parser.parse(lines, u"\n"_s);
            const TranscriptDOM dom = parser.parseDOM(lines, u"\n"_s);

            QString rebuilt = dom.prologue();
            for (const TranscriptTimeSpan &span : dom.spans()) {
                ASSERT_EQ(text.mid(span.offsetChars(), span.getTimeLengthChars()),
                          span.timeText().toString());
                rebuilt += span.timeText();
                rebuilt += span.content();
            }
            ASSERT_EQ(rebuilt, text) << "round " << round;
            // The target is still set while parseDOM() runs, so the counts agree only if that call
            // does not report to it as well.
            ASSERT_EQ(target.codes.size(), dom.spanCount()) << "round " << round;
            for (qsizetype i = 0; i < target.codes.size(); ++i) {
                // Ticks have a meaning only together with their rate, so both are compared.
                EXPECT_EQ(target.codes[i].ticks(), dom.spans()[size_t(i)].time().ticks());
                EXPECT_EQ(target.codes[i].base(), dom.spans()[size_t(i)].time().base());
            }
        }
    }
    qInstallMessageHandler(previous);
}

TEST(TranscriptParser, dom_offsets_count_utf16_units_across_lines)
{
    TranscriptParser parser;
    TranscriptDOM dom = parser.parseDOM({u"ab"_s, u"[00:01]"_s}, u"\n"_s);
    EXPECT_EQ(dom.prologue(), u"ab\n"_s);
    ASSERT_EQ(dom.spanCount(), 1);
    EXPECT_EQ(dom.spans().front().offsetChars(), 3);

    // A character outside the BMP is two UTF-16 units, as the text control counts it.
    dom = parser.parseDOM({u"😀"_s, u"é[00:01]"_s}, u"\r\n"_s);
    ASSERT_EQ(dom.spanCount(), 1);
    // Two units for the emoji, two for the line end and one for the accented letter make 5.
    EXPECT_EQ(dom.spans().front().offsetChars(), 5);
}

TEST(TranscriptParser, text_runs_can_be_suppressed)
{
    RecordingTarget target;
    TranscriptParser parser;
    parser.setFrameRate(25);
    // Codes are still found and reported; just the text between them is left out.
    parser.setParseTextRuns(false);
    parser.setTarget(&target);
    parser.parse(u"a [00:00:01.00] b [00:00:02.00] c"_s);
    EXPECT_EQ(target.events, (QStringList{u"start"_s, u"code:00:00:01.00"_s,
                                          u"code:00:00:02.00"_s, u"end"_s}));

    // The setting holds for the DOM as well: its prologue and contents stay empty though the text
    // has both.
    const TranscriptDOM dom = parser.parseDOM(u"a [00:00:01.00] b"_s);
    EXPECT_TRUE(dom.prologue().isEmpty());
    ASSERT_EQ(dom.spanCount(), 1);
    EXPECT_TRUE(dom.spans().front().content().isEmpty());
    EXPECT_EQ(dom.frameRate(), 25);
}

TEST(TranscriptParser, scans_without_a_target_and_keeps_lines)
{
    TranscriptParser parser;
    // No target has been set, so the scan has nobody to report to and must still run through.
    parser.parse({u"a"_s, u"[00:01]"_s}, u"\n"_s);
    // The lines are kept as given, without the delimiter added.
    EXPECT_EQ(parser.lines(), (QStringList{u"a"_s, u"[00:01]"_s}));
    EXPECT_EQ(parser.lineDelimiter(), u"\n"_s);
}

TEST(TranscriptParser, codes_are_read_at_the_parser_rate)
{
    RecordingTarget target;
    TranscriptParser parser;
    parser.setFrameRate(1000);
    parser.setTarget(&target);
    parser.parse(u"[00:00:01.5] [-00:00:02.250]"_s);
    ASSERT_EQ(target.codes.size(), 2);
    // The digits after the point are a count of frames, not a decimal fraction: at 1000 per
    // second, "01.5" is 1000 + 5 ticks, not 1500.
    EXPECT_EQ(target.codes[0].ticks(), 1005);
    EXPECT_EQ(target.codes[0].base(), 1000);
    // The sign covers the whole code: -(2 * 1000 + 250).
    EXPECT_EQ(target.codes[1].ticks(), -2250);
}

TEST(TranscriptParser, a_throwing_target_ends_the_scan)
{
    class Throwing : public RecordingTarget
    {
    public:
        // Replaces the recording version, so the code at which the scan stops leaves no entry of
        // its own.
        void tpTimeCode(TimeCode) override { throw std::runtime_error("stop"); }
    } target;
    TranscriptParser parser;
    parser.setTarget(&target);
    // The exception passes through parse() to the caller, and the events below show that neither
    // the remaining text nor tpEnd() is reported after it.
    EXPECT_THROW(parser.parse(u"a [00:01] b"_s), std::runtime_error);
    EXPECT_EQ(target.events, (QStringList{u"start"_s, u"run:a "_s}));
}

TEST(TranscriptParser, damaged_utf16_is_scanned_unchanged)
{
    // A lone surrogate (e.g. from a damaged file) must not upset the matcher.
    const QString text = u"a"_s + QChar(0xD800) + u" [00:01] "_s + QChar(0xDC00) + u"b"_s;
    TranscriptParser parser;
    // The damaged characters lie outside the brackets, so the code between them should still be
    // found.
    parser.setRecognizeUnbracketedTimeCodes(false);
    LogCapture log;
    const TranscriptDOM dom = parser.parseDOM(text);
    // Logged once per damaged line and scan; clean lines are not.
    parser.parse(QStringList{u"clean"_s, text, text}, u"\n"_s);
    // One error comes from parseDOM() above and two from the damaged lines of this scan.
    EXPECT_EQ(log.lines(), QStringList(3, u"ERROR [parser] transcript is not UTF-8"_s));
    EXPECT_EQ(dom.prologue(), text.left(3));
    ASSERT_EQ(dom.spanCount(), 1);
    EXPECT_EQ(dom.spans().front().offsetChars(), 3);
    // The code starts at 3 and is 7 long, so the content begins at 10 and keeps the second lone
    // surrogate.
    EXPECT_EQ(dom.spans().front().content().toString(), text.mid(10));

    // A surrogate pair split between two lines is searched as two damaged lines.
    const QStringList split = {u"a\U0001F600"_s.chopped(1), u"\U0001F600"_s.mid(1) + u"[00:01]b"_s};
    const TranscriptDOM splitDom = parser.parseDOM(split, QString());
    // Each line is damaged by itself, but joining them brings the two halves of the pair together
    // again.
    EXPECT_EQ(splitDom.prologue(), u"a\U0001F600"_s);
    ASSERT_EQ(splitDom.spanCount(), 1);
    EXPECT_EQ(splitDom.spans().front().offsetChars(), 3);
    EXPECT_EQ(splitDom.spans().front().content().toString(), u"b"_s);
}

TEST(TranscriptParser, search_pattern_follows_the_setting)
{
    TranscriptParser parser;
    EXPECT_TRUE(parser.getSearchPattern().isValid());
    // Bare codes are recognized unless the setting is turned off.
    EXPECT_TRUE(parser.getSearchPattern().match(u"01:02"_s).hasMatch());
    parser.setRecognizeUnbracketedTimeCodes(false);
    // The pattern is fetched anew after the change; an object obtained before is not what is
    // tested here.
    EXPECT_FALSE(parser.getSearchPattern().match(u"01:02"_s).hasMatch());
    EXPECT_TRUE(parser.getSearchPattern().match(u"[01:02]"_s).hasMatch());
}

// --- list operations ------------------------------------------------------------------------

TEST(TranscriptParserLists, offsets_and_lengths_in_pairs)
{
    TranscriptParser parser;
    // The list is flat, with an offset followed by its length for each code: 2 and 7 for
    // "[00:01]", then 12 and 5 for "00:02".
    EXPECT_EQ(parser.parseOffsets_DEPRECATED(u"a [00:01] b 00:02"_s),
              (QList<qint64>{2, 7, 12, 5}));
    // Takes no text and works on the transcript kept from the call before.
    EXPECT_EQ(parser.parseTranscriptOffsets_OLD(), (QList<qint64>{2, 7, 12, 5}));
    EXPECT_EQ(parser.parseTranscriptOffsets_MBS(), (QList<qint64>{2, 7, 12, 5}));
    // The byte-order mark is dropped before the search.
    LogCapture log;
    // The offset is 0, not 1, because it counts in the text without the mark, the same text that
    // transcript() returns.
    EXPECT_EQ(parser.parseOffsets_DEPRECATED(u"\uFEFF[00:01]"_s), (QList<qint64>{0, 7}));
    EXPECT_EQ(parser.transcript(), u"[00:01]"_s);
    EXPECT_EQ(log.lines(),
              QStringList{u"WARN [parser] Don't call parseTranscriptOffsets anymore!"_s});
}

TEST(TranscriptParserLists, text_time_codes_carry_place_and_time)
{
    TranscriptParser parser;
    const QList<TextTimeCode> codes = parser.parseToTimeCodes(u"x [00:00:02.00] y 00:03"_s, 30);
    ASSERT_EQ(codes.size(), 2);
    EXPECT_EQ(codes[0].getOffset(), 2);
    // The length includes both brackets.
    EXPECT_EQ(codes[0].getLength(), 13);
    EXPECT_DOUBLE_EQ(codes[0].getSeconds(), 2.0);
    EXPECT_EQ(codes[1].getOffset(), 18);
    EXPECT_DOUBLE_EQ(codes[1].getSeconds(), 3.0);

    // Ungreedy matching takes as little as the pattern allows.
    const QList<TextTimeCode> lazy = parser.parseTranscriptTimeCodesMBS(30);
    // The first match stops after "[00:00". The rest, ":02.00]", has no two fields joined by a
    // colon and so yields no further code.
    ASSERT_EQ(lazy.size(), 2);
    EXPECT_EQ(lazy[0].getLength(), 6); // "[00:00": one field pair is enough
    EXPECT_EQ(lazy[1].getOffset(), 18);
}

struct SelectionCase
{
    qint64 start;
    qint64 length;
    bool inside;
};

TEST(TranscriptParserLists, text_time_code_selection_is_strictly_inside)
{
    TextTimeCode code;
    // Reads 7 characters from offset 2, which is "[00:01]", at 30 frames per second.
    code.setTimeFromLocation(u"a [00:01] b"_s, 2, 7, 30);
    EXPECT_DOUBLE_EQ(code.getSeconds(), 1.0);
    // The code covers 2 up to 9, and a selection must start after 2 and end before 9. So 3+5 ends
    // at 8 and counts, while 3+6 ends at 9 and does not. Even a selection of the whole code would
    // fail, unlike in the DOM lookup by selection.
    const SelectionCase cases[] = {{2, 0, false}, {3, 0, true}, {3, 5, true}, {3, 6, false},
                                   {9, 0, false}, {1, 3, false}};
    for (const SelectionCase &c : cases)
        EXPECT_EQ(code.containsSelection(c.start, c.length), c.inside) << c.start << "+" << c.length;

    // A stretch outside the text reads as no time code.
    code.setTimeFromLocation(u"[00:01]"_s, 40, 7, 30);
    // The offset is stored as given although the text is shorter, and the one second read earlier
    // is replaced by zero.
    EXPECT_EQ(code.getOffset(), 40);
    EXPECT_EQ(code.ticks(), 0);
}

TEST(TranscriptParserLists, normalize_and_validate)
{
    // Marks are removed wherever they stand, not just at the front.
    EXPECT_EQ(TranscriptParser::normalizeTranscript(u"\uFEFFa\uFEFFb"_s), u"ab"_s);

    LogCapture log;
    TranscriptParser::validateTranscript(u"clean"_s);
    TranscriptParser::validateTranscript(u"\uFEFFbom"_s);
    TranscriptParser::validateTranscript(QString(QChar(0xDC00)));
    // Three calls give two entries, since clean text logs nothing. Validation reports problems
    // through the log and does not throw for these inputs.
    EXPECT_EQ(log.lines(), (QStringList{u"ERROR [parsing] Transcript contains a BOM character"_s,
                                        u"ERROR [parsing] Transcript is not UTF-8"_s}));
}

} // namespace
