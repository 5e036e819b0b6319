/*
 * Checks how the syntax manager splits a text into lines, parses them into coloured runs and
 * styles them within a time budget. Work advances by calls to updateField(): the first parses, the
 * next starts styling, and a later call that finds no invalid line reaches Complete. Text and
 * style changes move that sequence back or restart it. The fixture joins a fake text that records
 * colours and redraw calls, a clock that advances by a set step, and a manager that makes one run
 * per "#".
 */
#include "controls/syntaxmanager.h"

#include "fakesyntaxtext.h"
#include "runsmanager.h"
#include "storage/logcapture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

using State = SyntaxManager::UpdateState;

// Each line holds exactly one "#", so each styled line leaves one run colour and the colours
// reveal the order of styling.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(u"line #%1"_s.arg(i));
    return lines.join(u'\n');
}

// A manager parsing on the main thread over a fake text, with a stepped clock.
class Syntax : public testing::Test
{
protected:
    Syntax() { text.text = u"a #\nb\nc #"_s; }
    // Parses (first call) and runs the first styling pass (second call).
    void parseAndStyle(qint64 budget = 200)
    {
        manager.updateField(budget);
        manager.updateField(budget);
    }
    // The line of each coloured position, in colouring order.
    QList<qint64> colouredLines() const
    {
        QList<qint64> lines;
        for (const FakeSyntaxText::Colour &c : text.colours) {
            if (c.argb == 0xFF0000FF)
                lines.append(manager.positionToLine(c.start));
        }
        return lines;
    }

    FakeSyntaxText text;
    SteppedClock clock;
    // Declared last because it refers to the text and the clock. Members are destroyed in reverse
    // order, so its destructor stops the worker while both still exist.
    RunsManager manager{text, &clock};
};

struct SplitCase
{
    const char *name;
    QString text;
    QList<qint64> offsets;
    // Lengths leave out the newline, but offsets count it: "a\nb\n" gives offsets 0, 2, 4 and
    // lengths 1, 1, 0.
    QList<qint64> lengths;
};

// Takes only the parameter interface besides the fixture; TestWithParam would bring in
// testing::Test a second time.
class Splits : public Syntax, public testing::WithParamInterface<SplitCase>
{
};

} // namespace

TEST_P(Splits, make_one_record_per_line)
{
    text.text = GetParam().text;
    manager.updateField(200);
    QList<qint64> offsets;
    QList<qint64> lengths;
    for (const LineRecord &record : manager.lineRecords()) {
        EXPECT_EQ(record.offsetChars, record.offsetPoints);
        offsets.append(record.offsetPoints);
        lengths.append(record.lengthPoints);
    }
    EXPECT_EQ(offsets, GetParam().offsets);
    EXPECT_EQ(lengths, GetParam().lengths);
    // After a parse every line still waits for styling, and an empty text also counts as one line.
    EXPECT_EQ(manager.invalidLines().count(), offsets.size());
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Splits,
    testing::Values(SplitCase{"empty", QString(), {0}, {0}},
                    SplitCase{"no_separator", u"abc"_s, {0}, {3}},
                    SplitCase{"separator_at_the_end", u"a\nb\n"_s, {0, 2, 4}, {1, 1, 0}},
                    SplitCase{"emoji_counts_two", u"\U0001F600x\ny"_s, {0, 4}, {3, 1}},
                    SplitCase{"carriage_return_stays_in_its_line", u"a\r\nb"_s, {0, 3}, {2, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Syntax, position_to_line_gives_boundaries_to_the_probed_line)
{
    text.text = u"a\nb\nc"_s; // offsets 0, 2, 4
    manager.updateField(200);
    const QList<std::pair<qint64, qint64>> cases
        = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {100, 2}};
    for (const auto &[position, line] : cases)
        EXPECT_EQ(manager.positionToLine(position), line) << position;

    text.text.clear();
    // The manager has to be told of the change; the next update then parses again instead of
    // styling the old lines.
    manager.handleTextChanged();
    manager.updateField(200);
    EXPECT_EQ(manager.positionToLine(7), 0);
}

TEST(SyntaxManagerStates, display_texts)
{
    EXPECT_EQ(SyntaxManager::stateDisplay(State::Invalid), u"Invalid"_s);
    EXPECT_EQ(SyntaxManager::stateDisplay(State::PendingThread), u"Pending Thread"_s);
    EXPECT_EQ(SyntaxManager::stateDisplay(State::ThreadOutdated), u"Thread Outdated"_s);
    EXPECT_EQ(SyntaxManager::stateDisplay(State::UpdatingLines), u"Updating Lines"_s);
    EXPECT_EQ(SyntaxManager::stateDisplay(State::Complete), u"Complete"_s);
    EXPECT_EQ(SyntaxManager::stateDisplay(static_cast<State>(7)), QString());
}

TEST_F(Syntax, a_main_thread_parse_styles_nothing_until_the_next_step)
{
    manager.updateField(200);
    EXPECT_EQ(manager.state(), State::PendingThread);
    EXPECT_TRUE(text.colours.isEmpty());
    EXPECT_EQ(text.suspendCalls, 0);

    manager.updateField(200);
    EXPECT_EQ(manager.state(), State::UpdatingLines);
    // The first pass resets all styles (the base's plain style is red), then colours the runs.
    ASSERT_FALSE(text.colours.isEmpty());
    EXPECT_EQ(text.colours.first(), (FakeSyntaxText::Colour{0, text.text.size(), 0xFFFF0000}));
    EXPECT_EQ(colouredLines(), (QList<qint64>{0, 2}));

    // The pass before styled all three lines, so this call finds none left and completes.
    manager.updateField(200);
    EXPECT_EQ(manager.state(), State::Complete);
    EXPECT_TRUE(manager.updateComplete());
}

TEST_F(Syntax, text_changes_move_the_state_back)
{
    manager.updateField(200);
    // The parsed lines have not been styled yet, so the change marks them as outdated; a second
    // change leaves that state as it is.
    manager.handleTextChanged();
    EXPECT_EQ(manager.state(), State::ThreadOutdated);
    manager.handleTextChanged();
    EXPECT_EQ(manager.state(), State::ThreadOutdated);

    manager.updateField(200); // a new parse instead of the stale one
    EXPECT_EQ(manager.launches, 2);
    EXPECT_EQ(manager.state(), State::PendingThread);
    EXPECT_TRUE(text.colours.isEmpty());

    manager.updateField(200);
    manager.updateField(200);
    ASSERT_EQ(manager.state(), State::Complete);
    // With everything styled there is no waiting parse to outdate, so the state goes back to
    // Invalid.
    manager.handleTextChanged();
    EXPECT_EQ(manager.state(), State::Invalid);
}

TEST_F(Syntax, a_pass_with_no_invalid_line_locks_and_logs_nothing)
{
    parseAndStyle();
    manager.updateField(200);
    ASSERT_EQ(manager.state(), State::Complete);
    // The first styling pass has already redrawn and perhaps logged, so the checks below compare
    // with these counts and not with zero.
    const qsizetype redraws = text.redrawCalls.size();
    const qsizetype logs = manager.logged.size();

    manager.setState(State::PendingThread); // asks the next pass to reset styles
    manager.updateField(200);
    EXPECT_EQ(text.redrawCalls.size(), redraws);
    EXPECT_EQ(text.suspendCalls, 1);
    EXPECT_EQ(manager.logged.size(), logs);
    EXPECT_EQ(text.clears, 0);
}

TEST_F(Syntax, the_styling_bracket_restores_redraw_undo_and_scroll)
{
    text.scroll = 12;
    // Moves the scroll position during the pass, so finding 12 at the end shows that the manager
    // kept the earlier value and put it back.
    text.onSuspend = [this] { text.scroll = 99; };
    parseAndStyle();
    // Redrawing goes off once and on once, in that order; the two zero counts below show that each
    // switch was undone.
    EXPECT_EQ(text.redrawCalls, (QList<bool>{false, true}));
    EXPECT_EQ(text.redrawOff, 0);
    EXPECT_EQ(text.suspended, 0);
    EXPECT_EQ(text.scroll, 12);
}

TEST_F(Syntax, no_budget_styles_every_line_visible_first)
{
    text.text = numberedLines(20);
    text.topLeft = manager.countCodepoints(numberedLines(10)) + 3; // inside line 10
    text.bottomRight = text.topLeft + 9;                           // inside line 11
    clock.step = 1000;                                             // any budget is spent at once
    // A budget of 0 means no limit: although each look at the clock costs 1000 ms, one pass styles
    // all 20 lines.
    manager.updateField(0);
    manager.updateField(0);
    QList<qint64> expected{10, 11};
    for (qint64 line = 0; line < 20; ++line) {
        if (line != 10 && line != 11)
            expected.append(line);
    }
    EXPECT_EQ(colouredLines(), expected);
    manager.updateField(0);
    EXPECT_EQ(manager.state(), State::Complete);
}

TEST_F(Syntax, a_budget_stops_after_the_line_that_spends_it)
{
    text.text = numberedLines(20);
    clock.step = 60; // each look at the clock takes 60 ms
    manager.updateField(200);
    manager.updateField(200);
    // Line 0 is visible; then the clock reads 60, 120, 180 (go on) and 240 (stop).
    EXPECT_EQ(colouredLines(), (QList<qint64>{0, 1, 2, 3}));
    // Four of the 20 lines are done, and the rest stay invalid for the next call.
    EXPECT_EQ(manager.invalidLines().count(), 16);
    EXPECT_EQ(manager.state(), State::UpdatingLines);

    // The clock now stands still, so the budget is never spent and one pass styles the remaining
    // 16 lines. A total of 20 colours shows that the first four were not styled again.
    clock.step = 0;
    manager.updateField(200);
    EXPECT_EQ(manager.invalidLines().count(), 0);
    EXPECT_EQ(colouredLines().size(), 20);
}

TEST_F(Syntax, runs_are_clamped_to_the_text_and_disabled_runs_colour_nothing)
{
    text.text = u"0123456789"_s;
    // The text covers 0 to 10. The run from -5 with length 8 ends at 3 and becomes {0, 3}; the one
    // from 8 with length 10 is cut to {8, 2}; the one starting at 12 lies wholly outside and
    // colours nothing.
    manager.runsOf = [](LineRecord &record) {
        record.addRun(SyntaxRun(-5, 8, 1));
        record.addRun(SyntaxRun(8, 10, 2));
        record.addRun(SyntaxRun(12, 3, 3));
        SyntaxRun off(4, 2, 4);
        off.enabled = false;
        record.addRun(off);
    };
    parseAndStyle();
    const QList<FakeSyntaxText::Colour> expected{{0, 10, 0xFFFF0000}, {0, 3, 1}, {8, 2, 2}};
    EXPECT_EQ(text.colours, expected);
}

TEST_F(Syntax, the_cached_length_outside_a_pass_is_logged_and_clamps_to_zero)
{
    LogCapture log;
    EXPECT_EQ(manager.getCachedFieldLength(), 0); // before the first pass: valid, 0
    EXPECT_EQ(log.countContaining(u"outside of .updateLines()"_s), 0);
    parseAndStyle();
    EXPECT_EQ(manager.getCachedFieldLength(), 0);
    // Clamping reads the cached length, so it logs the same error, which makes two in all. With a
    // length of 0 every position clamps to 0.
    EXPECT_EQ(manager.clampFieldPosition(5), 0);
    EXPECT_EQ(log.countContaining(u"ERROR [syntax] Do not call this method outside of "
                                  u".updateLines()"_s),
              2);
}

TEST_F(Syntax, statistics_of_a_main_thread_parse_are_flushed_after_it)
{
    // Has to be set before the parse, or the line about parsing would be missing from the log.
    manager.setLogStats(true);
    parseAndStyle();
    // Guards the indexed reads below, which would otherwise run past the end of a short log.
    ASSERT_GE(manager.logged.size(), 4);
    EXPECT_EQ(manager.logged[0], u"[flushed] Parsed field into 3 lines in 0ms"_s);
    EXPECT_EQ(manager.logged[1], u"Visible line range is 0..0"_s);
    EXPECT_TRUE(manager.logged[2].startsWith(u"Updated 3 lines (1 visible; 0 remaining) in "_s))
        << manager.logged[2].toStdString();
    EXPECT_TRUE(manager.logged[3].startsWith(u"- Performance: "_s));
    EXPECT_EQ(manager.logged.last(), u"- Includes resetting all styles"_s);
}

TEST_F(Syntax, a_style_change_parses_at_once_recolours_and_restyles_every_line)
{
    int recoloured = 0;
    manager.onUpdateRunStyles = [&] { ++recoloured; };
    // This single call parses, recolours the runs and makes the first styling pass, with no
    // updateField() in between.
    manager.handleStyleChanged();
    EXPECT_EQ(manager.launches, 1);
    EXPECT_EQ(recoloured, 1);
    EXPECT_EQ(manager.state(), State::UpdatingLines);
    EXPECT_EQ(colouredLines(), (QList<qint64>{0, 2}));
    EXPECT_EQ(manager.threadType(), SyntaxManager::UpdateThreadType::MainThread);

    // The lines are kept, but their run styles are updated again, so only the second counter
    // rises.
    manager.handleStyleChanged(); // the text is current: no new parse
    EXPECT_EQ(manager.launches, 1);
    EXPECT_EQ(recoloured, 2);
}

TEST_F(Syntax, deferred_lines_are_parsed_when_first_styled)
{
    // Set before the first update, so that the parse only splits the text and leaves each record
    // unparsed.
    manager.setThreadType(SyntaxManager::UpdateThreadType::MainThreadDeferredLines);
    manager.updateField(200);
    for (const LineRecord &record : manager.lineRecords())
        EXPECT_FALSE(record.parsed);
    // Styling parses each line it reaches, so the colours match those of a full parse.
    manager.updateField(200);
    for (const LineRecord &record : manager.lineRecords())
        EXPECT_TRUE(record.parsed);
    EXPECT_EQ(colouredLines(), (QList<qint64>{0, 2}));
}
