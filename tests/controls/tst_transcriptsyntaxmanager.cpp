#include "controls/transcriptsyntaxmanager.h"

#include "colouringsettings.h"
#include "fakesyntaxtext.h"
#include "transcript/transcriptdom.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

class TranscriptColouring : public testing::Test, protected ColouringSettings
{
protected:
    // Parses on the worker, then runs passes until every line is styled.
    void colour(const QString &transcript)
    {
        text.text = transcript;
        manager.handleTextChanged();
        restyle();
    }
    void restyle()
    {
        text.colours.clear();
        manager.updateField(0);
        for (int i = 0; i < 5000 && manager.getThreadProcessing(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        manager.updateField(0);
    }
    QList<FakeSyntaxText::Colour> runColours() const
    {
        QList<FakeSyntaxText::Colour> runs;
        for (const FakeSyntaxText::Colour &c : text.colours) {
            if (c.argb != 0xFFFF0000)
                runs.append(c);
        }
        return runs;
    }

    FakeSyntaxText text;
    TranscriptSyntaxManager manager{text, &window, preferences};
};

struct RunCase
{
    const char *name;
    QString transcript;
    QList<FakeSyntaxText::Colour> runs;
};

class TranscriptRuns : public TranscriptColouring, public testing::WithParamInterface<RunCase>
{
};

} // namespace

TEST_P(TranscriptRuns, cover_exactly_the_time_codes)
{
    colour(GetParam().transcript);
    EXPECT_EQ(runColours(), GetParam().runs);
    for (const LineRecord &record : manager.lineRecords())
        EXPECT_TRUE(record.parsed);
}

static const quint32 Blue = 0xFF0000B0;

INSTANTIATE_TEST_SUITE_P(
    Controls, TranscriptRuns,
    testing::Values(
        RunCase{"one_code_after_a_word", u"a [01:02:03.04] hello\nno code here"_s, {{2, 13, Blue}}},
        RunCase{"two_codes_on_a_line", u"[00:01] x [00:02]"_s, {{0, 7, Blue}, {10, 7, Blue}}},
        RunCase{"code_at_a_line_start", u"first\n[00:05] second"_s, {{6, 7, Blue}}},
        RunCase{"emoji_before_a_code", u"x\n\U0001F600 ok [00:07]"_s, {{8, 7, Blue}}},
        RunCase{"source_name_inside_the_brackets", u"(Bob 01:02) hi"_s, {{0, 11, Blue}}},
        RunCase{"no_codes", u"just words\n\nmore"_s, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TranscriptColouring, each_pass_that_resets_gives_the_plain_style_first)
{
    colour(u"a [00:01]"_s);
    EXPECT_EQ(text.clears, 1);
    EXPECT_TRUE(text.colours.size() == 1);
}

TEST_F(TranscriptColouring, colouring_off_disables_the_runs_and_on_again_needs_no_parse)
{
    preferences.setTimecodeColoring(false);
    colour(u"a [00:01]\nb [00:02]"_s);
    EXPECT_TRUE(runColours().isEmpty());
    for (const LineRecord &record : manager.lineRecords()) {
        ASSERT_EQ(record.runs.size(), 1);
        EXPECT_FALSE(record.runs.first().enabled);
    }
    manager.queue.dequeueTail();

    preferences.setTimecodeColoring(true);
    text.colours.clear();
    manager.handleStyleChanged();
    EXPECT_EQ(runColours(), (QList<FakeSyntaxText::Colour>{{2, 7, Blue}, {12, 7, Blue}}));
    EXPECT_FALSE(manager.queue.dequeueTail()); // no new parse
}

TEST_F(TranscriptColouring, light_and_dark_take_their_member_of_the_named_colour)
{
    preferences.setTimecodeColorName(u"red"_s);
    colour(u"[00:01]"_s);
    EXPECT_EQ(runColours(), (QList<FakeSyntaxText::Colour>{{0, 7, namedRunColor("red")}}));

    appearance.dark = true;
    text.colours.clear();
    const int clears = text.clears;
    manager.handleStyleChanged();
    EXPECT_EQ(text.clears, clears + 1); // the plain colour of the new appearance
    EXPECT_EQ(runColours(), (QList<FakeSyntaxText::Colour>{{0, 7, namedRunColor("red", true)}}));
    EXPECT_NE(namedRunColor("red"), namedRunColor("red", true));
}

TEST_F(TranscriptColouring, the_queue_keeps_only_the_newest_parse)
{
    for (int i = 1; i <= 5; ++i)
        colour(QString(i, u'x') + u" [00:0%1]"_s.arg(i));
    const std::optional<std::shared_ptr<TranscriptDOM>> newest = manager.queue.dequeueTail();
    ASSERT_TRUE(newest && *newest);
    ASSERT_EQ((*newest)->spanCount(), 1);
    EXPECT_EQ((*newest)->spans().front().offsetChars(), 6);
    EXPECT_EQ(manager.queue.count(), 0);
}

TEST_F(TranscriptColouring, the_documents_settings_decide_what_counts_as_a_code)
{
    window.document.setTimecodeAllowUnbracketed(false);
    colour(u"at 01:02 and [01:03]"_s);
    EXPECT_EQ(runColours(), (QList<FakeSyntaxText::Colour>{{13, 7, Blue}}));

    window.document.setTimecodeAllowUnbracketed(true);
    colour(u"at 01:02 and [01:03]"_s);
    EXPECT_EQ(runColours().size(), 2);
}

TEST_F(TranscriptColouring, settings_in_force_at_the_launch_hold_for_that_parse)
{
    window.document.setTimecodeAllowUnbracketed(true);
    manager.setDebugThreadDelay(100);
    text.text = u"at 01:02"_s;
    manager.handleTextChanged();
    manager.updateField(0); // launches; the worker sleeps before parsing
    window.document.setTimecodeAllowUnbracketed(false);
    for (int i = 0; i < 5000 && manager.getThreadProcessing(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    manager.updateField(0);
    EXPECT_EQ(runColours(), (QList<FakeSyntaxText::Colour>{{3, 5, Blue}}));
}

TEST_F(TranscriptColouring, without_its_window_the_preferences_settings_apply)
{
    preferences.setTimecodeAllowUnbracketed(false);
    auto window = std::make_unique<TestTranscriptWindow>(services);
    window->document.setTimecodeAllowUnbracketed(true);
    FakeSyntaxText field;
    TranscriptSyntaxManager orphan(field, window.get(), preferences);
    orphan.setThreadType(SyntaxManager::UpdateThreadType::MainThread);
    window.reset();
    field.text = u"01:02 [01:03]"_s;
    orphan.updateField(0);
    orphan.updateField(0);
    QList<FakeSyntaxText::Colour> runs = field.colours;
    runs.removeIf([](const FakeSyntaxText::Colour &c) { return c.argb == 0xFFFF0000; });
    EXPECT_EQ(runs, (QList<FakeSyntaxText::Colour>{{6, 7, Blue}}));
}

TEST(TranscriptSyntaxManager, run_colours_are_opaque)
{
    EXPECT_EQ(TranscriptSyntaxManager::runColor(0x000000B0), 0xFF0000B0u);
    EXPECT_EQ(TranscriptSyntaxManager::runColor(0xFF123456), 0x00123456u);
}
