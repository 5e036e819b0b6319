/*
 * Compares the hand-written scanner with the shared regular expression, which serves as the
 * reference. Each text goes through both, and both results are brought into one structure of
 * position, length and captured parts, so that a single comparison covers everything. Chosen texts
 * exercise particular edge cases, and random ones look for combinations nobody listed. The last
 * test feeds very long input to the scanner alone.
 */
#include "timecode/timecode.h"
#include "timecode/timecodescanner.h"

#include "support/printers.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Qix::TimeCode;
using Qix::TimeCodeScanner;

namespace {

// What the shared expression captures, as text, for comparison with the scanner.
struct Groups
{
    // These defaults are the result for no match. Both helpers return them untouched, so two
    // misses compare equal.
    bool found = false;
    qsizetype start = -1;
    qsizetype length = 0;
    QString source, sign, hours, minutes, seconds, frames;

    friend bool operator==(const Groups &, const Groups &) = default;
};

// GoogleTest finds this function through the type of its argument and prints mismatches with it,
// so it has to stay in the same namespace as Groups.
void PrintTo(const Groups &g, std::ostream *os)
{
    *os << (g.found ? "match@" : "none") << g.start << '+' << g.length
        << " src=" << g.source.toStdString() << " sign=" << g.sign.toStdString() << ' '
        << g.hours.toStdString() << '|' << g.minutes.toStdString() << '|' << g.seconds.toStdString()
        << '|' << g.frames.toStdString();
}

Groups byExpression(const QString &text, qsizetype from)
{
    Groups g;
    const QRegularExpressionMatch m = TimeCode::parseExpression().match(text, from);
    if (!m.hasMatch())
        return g;
    g.found = true;
    g.start = m.capturedStart(0);
    g.length = m.capturedLength(0);
    // The numbers count opening parentheses in the shared expression, so a group inserted there
    // shifts those after it. Groups 1, 4 and 8 are not compared. A group that took no part gives a
    // null string, which equals an empty one.
    g.source = m.captured(2);
    g.sign = m.captured(3);
    g.hours = m.captured(5);
    g.minutes = m.captured(6);
    g.seconds = m.captured(7);
    g.frames = m.captured(9);
    return g;
}

Groups byScanner(const QString &text, qsizetype from)
{
    Groups g;
    const TimeCodeScanner::Match m = TimeCodeScanner::find(text, from);
    if (!m.found)
        return g;
    // An empty span stands for an absent part and becomes a null string, as with an absent group
    // of the expression.
    const auto cut = [&](TimeCodeScanner::Span s) {
        return s.size() > 0 ? text.mid(s.start, s.size()) : QString();
    };
    g.found = true;
    g.start = m.start;
    g.length = m.end - m.start;
    g.source = cut(m.source);
    // The scanner reports the sign as a flag only, so it is turned back into the text the
    // expression would capture.
    g.sign = m.negative ? u"-"_s : QString();
    g.hours = cut(m.hours);
    g.minutes = cut(m.minutes);
    g.seconds = cut(m.seconds);
    g.frames = cut(m.frames);
    return g;
}

} // namespace

TEST(TimeCodeScanner, agrees_with_the_expression_on_chosen_texts)
{
    // No expected results are listed, since the expression supplies them. Among the cases are a
    // non-breaking space, a digit outside ASCII, a surrogate pair and a run of digits too long for
    // 64 bits.
    const QString texts[] = {u""_s,
                             u"01:02"_s,
                             u"1:2:3:4"_s,
                             u"1:2:"_s,
                             u"1:2:x"_s,
                             u"1::2"_s,
                             u"a 1:2"_s,
                             u"ab  \t-01:02:03;04"_s,
                             u"a -b 1:2"_s,
                             u"a 5 01:02:03"_s,
                             u"12 01:02"_s,
                             u"Cam A 01:02:03;04"_s,
                             u"[01:02:03.04]"_s,
                             u"x-1:2.3"_s,
                             u"--1:2"_s,
                             u"-:1:2"_s,
                             u"1:2;"_s,
                             u"1:2.x"_s,
                             u"1:2..3"_s,
                             u"_a_ 9:9"_s,
                             u"caf\u00e9 1:2"_s,
                             u"\u00e9t\u00e9 1:2"_s,
                             u"r\u00a01:2"_s,
                             u"r\v1:2"_s,
                             u"r\f\r\n1:02:03"_s,
                             u"1111111111111111111111111111111111111:2"_s,
                             u"w\U0001F600 1:2"_s,
                             u"a\u0660:1:2"_s,
                             u"no time at all"_s,
                             u"3:"_s,
                             u"a b c"_s,
                             u"00:00:00:00;00"_s};
    for (const QString &text : texts)
        EXPECT_EQ(byScanner(text, 0), byExpression(text, 0)) << text.toStdString();
}

// Random texts from the characters that matter to the expression.
TEST(TimeCodeScanner, agrees_with_the_expression_on_random_texts)
{
    // Repeated characters are drawn more often: a colon is three times as likely as any one digit.
    // The size less one leaves out the terminating zero.
    static const char16_t alphabet[] = u"0123456789:::;;..--  \t\nab_Z[]\u00e9\u00a0";
    const qsizetype letters = std::size(alphabet) - 1;
    // The fixed seed gives the same texts in every run, so a mismatch can be reproduced.
    QRandomGenerator random(20241219);
    for (int i = 0; i < 200000; ++i) {
        const int length = random.bounded(18);
        QString text;
        for (int k = 0; k < length; ++k)
            text.append(QChar(alphabet[random.bounded(letters)]));
        // The start lies in the first third of the text: with 17 characters it is at most 16 / 3 =
        // 5. An empty text starts at 0, because there is no range to draw from.
        const qsizetype from = length ? random.bounded(length) / 3 : 0;
        const Groups expected = byExpression(text, from);
        const Groups got = byScanner(text, from);
        // Stops at the first mismatch, as one faulty rule could otherwise report thousands.
        if (got != expected) {
            EXPECT_EQ(got, expected) << '"' << text.toStdString() << "\" from " << from;
            return;
        }
    }
}

TEST(TimeCodeScanner, long_runs_without_a_time_code_are_found_to_have_none)
{
    EXPECT_FALSE(TimeCodeScanner::find(u"7"_s.repeated(200000)).found);
    EXPECT_FALSE(TimeCodeScanner::find(u"w"_s.repeated(200000) + u" 12"_s).found);
    EXPECT_TRUE(TimeCodeScanner::find(u"1:"_s.repeated(100000)).found);
    // The source word of 100,000 letters belongs to the match, hence a start of 0.
    const TimeCodeScanner::Match m = TimeCodeScanner::find(u"ab"_s.repeated(50000) + u" 1:2"_s);
    EXPECT_TRUE(m.found);
    EXPECT_EQ(m.start, 0);
}
