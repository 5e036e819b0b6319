/*
 * Checks how a parsed transcript is held as a prologue followed by spans, each with a time code
 * and the text after it, and how spans are found by time, by character position and by selection.
 * The fixture parses one text with four codes, and its tests compare span addresses, so they check
 * identity and not just equal content. Spans stay in text order while a separate cached list gives
 * time order; adding spans or moving the DOM must keep that list right. The last tests use spans
 * and the sorter without a parser.
 */
#include "transcript/timespansorter.h"
#include "transcript/transcriptdom.h"
#include "transcript/transcriptparser.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace Qix;

namespace {

// Three codes out of time order: 10 s, 5 s, 20 s, and a second 5 s.
class TranscriptDom : public testing::Test
{
protected:
    // Has to stay declared before dom, whose initializer reads it. The codes are 13 characters
    // long and start at 6, 24, 43 and 64; the whole text is 83 long.
    const QString text = u"intro [00:00:10.00] ten [00:00:05.00] five [00:00:20.00] twenty"
                         u" [00:00:05.00] again"_s;
    TranscriptDOM dom = parse(text);

    static TranscriptDOM parse(const QString &t)
    {
        TranscriptParser parser;
        parser.setFrameRate(30);
        parser.setRecognizeUnbracketedTimeCodes(false);
        return parser.parseDOM(t);
    }
    // The index counts in text order, so spans 1 and 3 are the two at 5 s.
    const TranscriptTimeSpan *span(int i) const { return &dom.spans()[size_t(i)]; }
    qsizetype offset(int i) const { return span(i)->offsetChars(); }
    static TimeCode seconds(double s) { return TimeCode::fromSeconds(s); }
};

TEST_F(TranscriptDom, keeps_text_order_and_sorts_by_time_on_demand)
{
    EXPECT_EQ(dom.prologue(), u"intro "_s);
    ASSERT_EQ(dom.spanCount(), 4);
    EXPECT_EQ(offset(0), text.indexOf(u"[00:00:10"_s));
    EXPECT_EQ(offset(2), text.indexOf(u"[00:00:20"_s));
    EXPECT_EQ(span(0)->content().toString(), u" ten "_s);
    EXPECT_EQ(span(3)->content().toString(), u" again"_s);
    EXPECT_DOUBLE_EQ(span(1)->time().getSeconds(), 5.0);

    const QList<const TranscriptTimeSpan *> &byTime = dom.spansByTime();
    ASSERT_EQ(byTime.size(), 4);
    EXPECT_EQ(byTime[0], span(1)); // equal times keep text order
    EXPECT_EQ(byTime[1], span(3));
    EXPECT_EQ(byTime[2], span(0));
    EXPECT_EQ(byTime[3], span(2));
    EXPECT_EQ(&dom.spansByTime(), &byTime); // the cached list itself
}

TEST_F(TranscriptDom, closest_span_is_the_latest_at_or_before)
{
    struct Case
    {
        double t;
        int expected;
    };
    // An exact hit gives the first of equal spans, while a time in a gap gives the last span
    // before it. Hence 5.0 finds span 1 but 7.0 finds span 3.
    const Case cases[] = {{0.0, 1},   // before all: the earliest
                          {5.0, 1},   // equal
                          {7.0, 3},   // between: the later of the two 5 s spans
                          {12.0, 0},  {20.0, 2},
                          {99.0, 2}}; // after all: the last
    for (const Case &c : cases)
        EXPECT_EQ(dom.getClosestSpan(seconds(c.t)), span(c.expected)) << c.t;
}

TEST_F(TranscriptDom, neighbours_by_position_and_by_time)
{
    // The qsizetype argument selects the lookup by position; a TimeCode selects the one by time.
    // Both are strict, so a span starting exactly at the given place is passed over.
    EXPECT_EQ(dom.spanAfter(qsizetype(0)), span(0));
    EXPECT_EQ(dom.spanAfter(offset(0)), span(1));
    EXPECT_EQ(dom.spanAfter(offset(3)), nullptr);
    EXPECT_EQ(dom.spanBefore(offset(1)), span(0));
    EXPECT_EQ(dom.spanBefore(offset(0)), nullptr);
    EXPECT_EQ(dom.spanBefore(text.size()), span(3));

    // Both 5 s spans are skipped in either direction.
    EXPECT_EQ(dom.spanAfter(seconds(5.0)), span(0));
    // Nothing is earlier than 5 s, and the other span at 5 s does not count as a neighbour.
    EXPECT_EQ(dom.spanBefore(seconds(5.0)), nullptr);
    // Of the two spans at 5 s, the one later in the text is nearer in time order.
    EXPECT_EQ(dom.spanBefore(seconds(10.0)), span(3));
    EXPECT_EQ(dom.spanAfter(seconds(20.0)), nullptr);
    EXPECT_EQ(dom.spanBefore(seconds(30.0)), span(2));
}

TEST_F(TranscriptDom, position_lookups_cover_only_the_code_text)
{
    // The code covers the half-open range from 24 to 37: position 36 still hits it, 37 belongs to
    // the content.
    const qsizetype first = offset(1);
    const qsizetype end = first + span(1)->getTimeLengthChars();
    EXPECT_EQ(span(1)->getTimeLengthPoints(), span(1)->getTimeLengthChars());
    struct Case
    {
        qsizetype position;
        const TranscriptTimeSpan *expected;
    };
    const Case cases[] = {{first, span(1)}, {end - 1, span(1)}, {end, nullptr},
                          {first - 1, nullptr}, {0, nullptr}, {-1, nullptr},
                          {offset(3), span(3)}, {text.size(), nullptr}};
    for (const Case &c : cases) {
        EXPECT_EQ(dom.timespanAtCharPos(c.position), c.expected) << c.position;
        const TimeCode *time = dom.timecodeAtCharPos(c.position);
        // Compares addresses: the lookup hands out the time stored in the span, not a copy.
        EXPECT_EQ(time, c.expected ? &c.expected->time() : nullptr) << c.position;
    }
}

TEST_F(TranscriptDom, selection_lookups)
{
    const qsizetype first = offset(2);
    const qsizetype length = span(2)->getTimeLengthChars();
    struct Case
    {
        const char *name;
        qsizetype start;
        qsizetype length;
        bool found;
    };
    // The code occupies 43 up to 56. A caret must lie strictly between the ends, but a selection
    // with a length may touch both. Starting at 44 with length 13 ends at 57, one past the end,
    // and finds nothing.
    const Case cases[] = {{"caret_at_start", first, 0, false},
                          {"caret_inside", first + 1, 0, true},
                          {"caret_after_end", first + length, 0, false},
                          {"whole_code", first, length, true},
                          {"first_character", first, 1, true},
                          {"runs_past_end", first + 1, length, false},
                          {"in_content", first + length + 1, 2, false}};
    for (const Case &c : cases) {
        EXPECT_EQ(dom.timespanContainingSelection(c.start, c.length), c.found ? span(2) : nullptr)
            << c.name;
        EXPECT_EQ(dom.timecodeContainingSelection(c.start, c.length) != nullptr, c.found)
            << c.name;
    }
}

TEST_F(TranscriptDom, time_order_cache_follows_new_spans)
{
    // Fills the cache first, so that the new span has to invalidate or update it.
    ASSERT_EQ(dom.spansByTime().size(), 4);
    // At 1 s this code is last in the text but first in time, which a stale order could not show.
    dom.tpTimeCode(u"[00:00:01.00]"_s, text.size());
    dom.tpTextRun(u" late"_s);
    const QList<const TranscriptTimeSpan *> &byTime = dom.spansByTime();
    ASSERT_EQ(byTime.size(), 5);
    EXPECT_EQ(byTime.front(), span(4));
    EXPECT_EQ(span(4)->content().toString(), u" late"_s);
}

TEST_F(TranscriptDom, moving_keeps_lookups_valid)
{
    // Fills the cache before the move. The pointers in it must then refer to the spans of the new
    // object.
    dom.spansByTime();
    const TranscriptDOM moved = std::move(dom);
    ASSERT_EQ(moved.spansByTime().size(), 4);
    EXPECT_EQ(moved.spansByTime().front(), &moved.spans()[1]);
    EXPECT_EQ(moved.getClosestSpan(seconds(12.0)), &moved.spans()[0]);
}

TEST_F(TranscriptDom, spans_keep_their_text_when_copied_or_fed_later)
{
    std::optional<TranscriptTimeSpan> copy;
    {
        // Destroyed at the end of this block, so the copied span must not depend on the DOM it
        // came from.
        const TranscriptDOM scratch = parse(text);
        copy = scratch.spans()[1];
    }
    EXPECT_EQ(copy->timeText().toString(), u"[00:00:05.00]"_s);
    EXPECT_EQ(copy->content().toString(), u" five "_s);
    copy->addContent(u"more"_s);
    EXPECT_EQ(copy->content().toString(), u" five more"_s);
    const TranscriptTimeSpan moved = std::move(*copy);
    EXPECT_EQ(moved.content().toString(), u" five more"_s);
    EXPECT_EQ(moved.offsetChars(), offset(1));

    // Without runs the scanned text is kept but no span has content; text fed afterwards
    // still lands on the last span only.
    TranscriptParser parser;
    parser.setParseTextRuns(false);
    TranscriptDOM bare = parser.parseDOM(text);
    bare.tpTextRun(u"x"_s);
    bare.tpTextRun(u"y"_s);
    EXPECT_TRUE(bare.spans()[2].content().isEmpty());
    EXPECT_EQ(bare.spans()[3].content().toString(), u"xy"_s);
    // Content added later must leave the span's own code text as it was.
    EXPECT_EQ(bare.spans()[3].timeText().toString(), u"[00:00:05.00]"_s);
}

TEST(TranscriptDomBasics, text_without_codes_is_all_prologue)
{
    TranscriptParser parser;
    const TranscriptDOM dom = parser.parseDOM(u"no codes here"_s);
    EXPECT_EQ(dom.prologue(), u"no codes here"_s);
    EXPECT_EQ(dom.spanCount(), 0);
    EXPECT_TRUE(dom.spansByTime().isEmpty());
    // With spans present this lookup falls back to the earliest one; with none there is nothing to
    // fall back to.
    EXPECT_EQ(dom.getClosestSpan(TimeCode()), nullptr);
    EXPECT_EQ(dom.spanAfter(qsizetype(0)), nullptr);
    EXPECT_EQ(dom.spanBefore(qsizetype(99)), nullptr);
    EXPECT_EQ(dom.spanAfter(TimeCode()), nullptr);
    EXPECT_EQ(dom.spanBefore(TimeCode::fromSeconds(9)), nullptr);
    EXPECT_EQ(dom.timespanAtCharPos(0), nullptr);
    EXPECT_EQ(dom.timecodeContainingSelection(1, 0), nullptr);

    const TranscriptDOM empty = parser.parseDOM(QString());
    EXPECT_TRUE(empty.prologue().isEmpty());
    EXPECT_EQ(empty.spanCount(), 0);
}

TEST(TranscriptDomBasics, leading_code_and_unreadable_code_text)
{
    TranscriptParser parser;
    TranscriptDOM dom = parser.parseDOM(u"[00:01] x"_s);
    EXPECT_TRUE(dom.prologue().isEmpty());
    ASSERT_EQ(dom.spanCount(), 1);
    EXPECT_EQ(dom.spans().front().offsetChars(), 0);

    // Text that cannot be read as a time still adds a span, with zero ticks.
    dom.tpTimeCode(u"not a time"_s, 20);
    EXPECT_EQ(dom.spans().back().time().ticks(), 0);
}

TEST(TranscriptTimeSpanBasics, add_time_drops_the_parsed_time)
{
    TranscriptTimeSpan span(25);
    span.addTime(u"[00:00:02.00]"_s, 4);
    // Reading the time here makes the span parse its first text, so the second addTime() has to
    // replace a value already in use.
    EXPECT_DOUBLE_EQ(span.time().getSeconds(), 2.0);
    span.addTime(u"[00:00:03.00]"_s, 4);
    EXPECT_DOUBLE_EQ(span.time().getSeconds(), 3.0);
    EXPECT_EQ(span.time().base(), 25);
    span.addContent(u"a"_s);
    span.addContent(u"b"_s);
    EXPECT_EQ(span.content().toString(), u"ab"_s);
}

TEST(TimeSpanSorterBasics, sorts_by_offset_and_by_time)
{
    TranscriptTimeSpan a(30), b(30), c(30);
    a.addTime(u"[00:00:03.00]"_s, 10);
    b.addTime(u"[00:00:01.00]"_s, 30);
    c.addTime(u"[00:00:02.00]"_s, 20);
    // Starts in neither expected order. The offsets 30, 10, 20 sort to a, c, b and the times 1, 3,
    // 2 sort to b, c, a.
    QList<const TranscriptTimeSpan *> list = {&b, &a, &c};
    TimeSpanSorter sorter;
    sorter.sortByOffset(list);
    EXPECT_EQ(list, (QList<const TranscriptTimeSpan *>{&a, &c, &b}));
    sorter.sortByTime(list);
    EXPECT_EQ(list, (QList<const TranscriptTimeSpan *>{&b, &c, &a}));
    sorter.setSortField(7);
    // a and b differ in both offset and time, yet with this field value neither is compared.
    EXPECT_EQ(sorter.compare(a, b), 0);
}

} // namespace
