/*
 * Drives find and replace at two levels: the search commands run straight on a small in-memory
 * target or a text field, and the find window is opened modally and worked with clicks and keys.
 * FindFixture ties the parts together: the options report through the common dialogs, those run on
 * a scripted runner, and the factory hands the same options to the window, so a test can read back
 * what the window saved and which messages came up. Checks inside an openFind callback run while
 * the window is up; those after the call see what it left behind. The layout tests at the end
 * build the window directly, without the fixture.
 */
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/nativelayoutmanager.h"
#include "controls/gui/qixtextarea.h"
#include "controls/gui/transcriptfield.h"
#include "window/gui/findwindow.h"
#include "window/gui/searchoptions.h"

#include "support/modaldialogs.h"
#include "support/shots.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A text with a selection, counting its edits.
class FakeTarget : public SearchTarget
{
public:
    QString text() const override { return m_text; }
    qsizetype selectionStart() const override { return m_start; }
    QString selectedText() const override { return m_text.mid(m_start, m_length); }
    bool isReadOnly() const override { return readOnly; }
    // Stores the range as given, with no clamping to the text; a length of 0 is a bare caret.
    void select(qsizetype start, qsizetype length) override
    {
        m_start = start;
        m_length = length;
    }
    void showSelection() override { ++shown; }
    // Leaves a caret just after the new text, so a following search starts past it. With "ab xx
    // ab" and the range 0, 2, putting "-" gives "- xx ab" with start 1 and length 0.
    void replaceSelection(const QString &text) override
    {
        m_text.replace(m_start, m_length, text);
        // Has to follow the replacement, which still needs the old start.
        m_start += text.size();
        m_length = 0;
        // Counts calls, not hits: a Replace All that puts the whole new text in one go counts as
        // 1.
        ++edits;
    }

    void setText(const QString &text) { m_text = text; }
    qsizetype start() const { return m_start; }
    qsizetype length() const { return m_length; }

    bool readOnly = false;
    int edits = 0;
    int shown = 0;

private:
    QString m_text;
    qsizetype m_start = 0;
    qsizetype m_length = 0;
};

// Makes the program's find window on the fixture's options.
class FindFactory : public DialogFactory
{
public:
    std::unique_ptr<FindOptionsDialog> createFindWindow() override
    {
        return std::make_unique<FindWindow>();
    }
    SearchOptions *searchOptions() override { return options; }
    void setSearchField(SearchOptions &search, TranscriptField *field) override
    {
        search.setField(field);
    }
    // Not owned, and null until FindFixture points it at its own options.
    SearchOptions *options = nullptr;
};

// The options with their messages through the common dialogs, on a scripted runner.
struct FindFixture
{
    // The factory keeps the address of this object's member, and the message callback below
    // captures this, so a fixture has to stay where it was built.
    FindFixture() { factory.options = &options; }

    /// "title|message" of every message so far.
    QStringList messages() const
    {
        QStringList shown;
        for (const MessageRequest &request : runner.messages())
            shown << request.title + u'|' + request.message;
        return shown;
    }

    /// Opens the find window on field (none: no field) and hands it to act once it shows.
    void openFind(TranscriptField *field, std::function<void(FindWindow *)> act)
    {
        // Registered before the window opens, because dlgSearchOptions runs it modally and comes
        // back only after it has closed.
        whenShown<FindWindow>([act = std::move(act)](FindWindow *window) {
            act(window);
            // Ends the modal run when act left the window open; without it the test would hang.
            // Cancel is used because it leaves the options as they were, so values set or saved
            // during act survive.
            if (window->isVisible())
                window->CancelButton_Action();
        });
        dialogs.dlgSearchOptions(field);
    }

    // Declaration order matters from here: members are built top down, and dialogs is given the
    // three above it, so they have to exist before it and outlive it.
    ScriptedDialogRunner runner;
    FindFactory factory;
    BugReportSources sources;
    DialogUtilities dialogs{runner, factory, sources};
    // The callback reaches dialogs only when a message is due. The message then lands in the
    // runner's list instead of on the screen; the explanation goes along, but messages() leaves it
    // out.
    SearchOptions options{
        [this](const QString &message, const QString &explanation, const QString &title) {
            dialogs.dlgDisplayMessage(message, explanation, title);
        }};
};

// --- the commands on a small target ------------------------------------------------------------

enum class Command { FindNext, Replace, ReplaceAndFind, ReplaceAll };

// One row of the table below. Rows use designated initialisers, so they name just what differs
// from the defaults, but have to keep the order in which the fields are declared.
struct CommandCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and has
    // to be unique in the table.
    const char *name;
    QString text;
    // With the defaults, the caret stands at the start and nothing is selected.
    qsizetype start = 0;
    qsizetype length = 0;
    QString find;
    QString replace = {};
    // Run in this order on the same target and options, so a later command sees the selection and
    // text the earlier one left.
    QList<Command> commands = {Command::FindNext};
    bool caseSensitive = false;
    bool startAtTop = false;
    bool wrap = false;
    bool readOnly = false;
    // Expected:
    QString result = {};  ///< empty: the text unchanged
    qsizetype selectedStart = -1; ///< -1: the selection unchanged
    qsizetype selectedLength = 0;
    // In the form of FindFixture::messages(), in order of appearance; left empty, the row demands
    // that no message came.
    QStringList messages = {};
    int edits = 0;
};

// Found by GoogleTest through the argument's namespace; a failing row is then reported by its name
// instead of a dump of bytes.
void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

// GoogleTest builds a new fixture for every row, so no options, text or messages carry over
// between rows.
class SearchCommands : public testing::TestWithParam<CommandCase>
{
protected:
    FindFixture f;
    FakeTarget target;
};

} // namespace

TEST_P(SearchCommands, act_on_the_target_as_the_options_say)
{
    const CommandCase &c = GetParam();
    target.setText(c.text);
    // Places the selection directly on the target, before the options know it, as a user's own
    // selection would be.
    target.select(c.start, c.length);
    target.readOnly = c.readOnly;
    f.options.setTarget(&target);
    f.options.setFindString(c.find);
    f.options.setReplaceString(c.replace);
    f.options.setCaseSensitive(c.caseSensitive);
    // Set once ahead of the loop, not before each command, so rows with several commands show that
    // only the first one starts at the top.
    f.options.setStartAtTop(c.startAtTop);
    f.options.setWrap(c.wrap);
    for (Command command : c.commands) {
        switch (command) {
        case Command::FindNext:
            f.options.doFindNext();
            break;
        case Command::Replace:
            f.options.doReplace();
            break;
        case Command::ReplaceAndFind:
            f.options.doReplaceAndFind();
            break;
        case Command::ReplaceAll:
            f.options.doReplaceAll();
            break;
        }
    }
    // An empty result stands for an unchanged text, so a row cannot expect the text to become
    // empty.
    EXPECT_EQ(target.text(), c.result.isEmpty() ? c.text : c.result);
    // Rows that leave selectedStart at -1 make no claim about the selection, as the Replace All
    // rows that change text do.
    if (c.selectedStart >= 0) {
        EXPECT_EQ(target.start(), c.selectedStart);
        EXPECT_EQ(target.length(), c.selectedLength);
    }
    EXPECT_EQ(f.messages(), c.messages);
    EXPECT_EQ(target.edits, c.edits);
    // Checked for every row, though it has force just in those that switched the option on.
    EXPECT_FALSE(f.options.getStartAtTop()) << "start at top is used once";
}

// Patterns in the "title|message" form of FindFixture::messages(); arg() fills in the find text or
// the count.
const QString notFound = u"Text Not Found|The text \"%1\" was not found."_s;
const QString replaced = u"Replace All Results|Replaced %1 instances."_s;
const QString mismatch
    = u"Replace Text Warning|The selected text does not match the text to be replaced."_s;

// Some rows traced: "aaa" with "a" to "aa" gives six letters and a count of 3, since the inserted
// letters are not searched. "aaa" with "aa" has one hit at 0 and leaves the last letter, giving
// "ba". A Replace All with hits is one edit, with none it is no edit but still a message. In "abc
// abc abc" with the second word selected, start at top goes to 0 first, then, used up, the next
// find goes to 4. ReplaceAndFind on "ab xx ab" first makes "- xx ab", so its next hit is at 5, not
// 6.
INSTANTIATE_TEST_SUITE_P(
    Examples, SearchCommands,
    testing::Values(
        CommandCase{.name = "replace_all_never_rescans_what_it_put_in", .text = u"aaa"_s,
                    .find = u"a"_s, .replace = u"aa"_s, .commands = {Command::ReplaceAll},
                    .result = u"aaaaaa"_s, .messages = {replaced.arg(3)}, .edits = 1},
        CommandCase{.name = "replace_all_finds_no_overlaps", .text = u"aaa"_s, .find = u"aa"_s,
                    .replace = u"b"_s, .commands = {Command::ReplaceAll}, .result = u"ba"_s,
                    .messages = {replaced.arg(1)}, .edits = 1},
        CommandCase{.name = "replace_all_in_either_case_puts_the_replacement_as_typed",
                    .text = u"Ab ab AB"_s, .find = u"ab"_s, .replace = u"xY"_s,
                    .commands = {Command::ReplaceAll}, .result = u"xY xY xY"_s,
                    .messages = {replaced.arg(3)}, .edits = 1},
        CommandCase{.name = "replace_all_with_case_only_exact", .text = u"Ab ab AB"_s,
                    .find = u"ab"_s, .replace = u"X"_s, .commands = {Command::ReplaceAll},
                    .caseSensitive = true, .result = u"Ab X AB"_s,
                    .messages = {replaced.arg(1)}, .edits = 1},
        CommandCase{.name = "replace_all_finding_nothing_still_reports", .text = u"abc"_s,
                    .find = u"z"_s, .replace = u"y"_s, .commands = {Command::ReplaceAll},
                    .messages = {replaced.arg(0)}},
        CommandCase{.name = "replace_all_counts_without_grouping", .text = QString(1500, u'a'),
                    .find = u"a"_s, .replace = u"b"_s, .commands = {Command::ReplaceAll},
                    .result = QString(1500, u'b'), .messages = {replaced.arg(1500)}, .edits = 1},
        CommandCase{.name = "find_with_case_passes_case_only_matches", .text = u"xABCyabc"_s,
                    .find = u"abc"_s, .caseSensitive = true, .selectedStart = 5,
                    .selectedLength = 3},
        CommandCase{.name = "find_without_case_takes_the_first", .text = u"xABCyabc"_s,
                    .find = u"abc"_s, .selectedStart = 1, .selectedLength = 3},
        CommandCase{.name = "repeated_find_steps_over_the_selected_hit", .text = u"ab AB ab"_s,
                    .find = u"ab"_s, .commands = {Command::FindNext, Command::FindNext},
                    .selectedStart = 3, .selectedLength = 2},
        CommandCase{.name = "start_at_top_selects_the_first_then_continues",
                    .text = u"abc abc abc"_s, .start = 4, .length = 3, .find = u"abc"_s,
                    .commands = {Command::FindNext, Command::FindNext}, .startAtTop = true,
                    .selectedStart = 4, .selectedLength = 3},
        CommandCase{.name = "start_at_top_alone", .text = u"abc abc"_s, .start = 4,
                    .length = 3, .find = u"abc"_s, .startAtTop = true, .selectedStart = 0,
                    .selectedLength = 3},
        CommandCase{.name = "wrap_finds_the_one_selected_hit_again", .text = u"x abc y"_s,
                    .start = 2, .length = 3, .find = u"abc"_s, .wrap = true,
                    .selectedStart = 2, .selectedLength = 3},
        CommandCase{.name = "without_wrap_the_one_selected_hit_is_not_found",
                    .text = u"x abc y"_s, .start = 2, .length = 3, .find = u"abc"_s,
                    .selectedStart = 2, .selectedLength = 3,
                    .messages = {notFound.arg(u"abc"_s)}},
        CommandCase{.name = "not_found_quotes_the_find_text_as_typed", .text = u"abc"_s,
                    .start = 1, .find = u"Say \"Hi\""_s, .selectedStart = 1,
                    .selectedLength = 0, .messages = {notFound.arg(u"Say \"Hi\""_s)}},
        CommandCase{.name = "finds_across_lines", .text = u"one\ntwo\nthree"_s,
                    .find = u"TWO\nth"_s, .selectedStart = 4, .selectedLength = 6},
        CommandCase{.name = "replace_takes_a_selection_in_other_case", .text = u"x ABC y"_s,
                    .start = 2, .length = 3, .find = u"abc"_s, .replace = u"-"_s,
                    .commands = {Command::Replace}, .caseSensitive = true,
                    .result = u"x - y"_s, .edits = 1},
        CommandCase{.name = "replace_warns_when_the_selection_is_not_the_find_text",
                    .text = u"x abd y"_s, .start = 2, .length = 3, .find = u"abc"_s,
                    .replace = u"-"_s, .commands = {Command::Replace}, .selectedStart = 2,
                    .selectedLength = 3, .messages = {mismatch}},
        CommandCase{.name = "replace_and_find_goes_on_after_a_warning", .text = u"ab xx ab"_s,
                    .start = 3, .length = 2, .find = u"ab"_s, .replace = u"-"_s,
                    .commands = {Command::ReplaceAndFind}, .selectedStart = 6,
                    .selectedLength = 2, .messages = {mismatch}},
        CommandCase{.name = "replace_and_find_selects_the_next", .text = u"ab xx ab"_s,
                    .length = 2, .find = u"ab"_s, .replace = u"-"_s,
                    .commands = {Command::ReplaceAndFind}, .result = u"- xx ab"_s,
                    .selectedStart = 5, .selectedLength = 2, .edits = 1},
        CommandCase{.name = "read_only_finds_but_never_replaces", .text = u"ab ab"_s,
                    .length = 2, .find = u"ab"_s, .replace = u"-"_s,
                    .commands = {Command::Replace, Command::ReplaceAll, Command::FindNext},
                    .readOnly = true, .selectedStart = 3, .selectedLength = 2},
        CommandCase{.name = "an_empty_find_text_does_nothing_and_says_nothing",
                    .text = u"abc"_s, .start = 1, .find = QString(), .replace = u"-"_s,
                    .commands = {Command::FindNext, Command::Replace, Command::ReplaceAndFind,
                                 Command::ReplaceAll},
                    .selectedStart = 1, .selectedLength = 0}),
    [](const testing::TestParamInfo<CommandCase> &info) { return std::string(info.param.name); });

// Covers both ways of having no target: none was ever set, and the one that was set has been
// destroyed.
TEST(SearchOptionsField, without_a_field_every_command_is_a_quiet_no_op)
{
    FindFixture f;
    f.options.setFindString(u"a"_s);
    // False means no hit; here it comes without the "not found" message a real search would give.
    EXPECT_FALSE(f.options.doFindNext());
    f.options.doReplace();
    f.options.doReplaceAndFind();
    f.options.doReplaceAll();
    EXPECT_TRUE(f.runner.messages().isEmpty());

    // On the heap so that it can be destroyed in mid-test while the options still refer to it.
    auto field = std::make_unique<TranscriptField>();
    f.options.setField(field.get());
    EXPECT_NE(f.options.getField(), nullptr);
    field.reset();
    // The options must notice the field's end by themselves, since nobody calls setField again; a
    // plain pointer kept here would dangle in the commands that follow.
    EXPECT_EQ(f.options.getField(), nullptr) << "a closed window's text is no target";
    EXPECT_FALSE(f.options.doFindNext());
    f.options.doReplaceAll();
    EXPECT_TRUE(f.runner.messages().isEmpty());
}

TEST(SearchOptionsField, replace_all_on_a_long_transcript_is_undone_in_one_step)
{
    FindFixture f;
    TranscriptField field;
    QStringList lines;
    // Three spellings on each of 2000 lines make the 6000 hits. The search ignores case because
    // the option is left off.
    for (int i = 0; i < 2000; ++i)
        lines << u"[00:%1:00.00] Speaker %2: yes, Yes and YES"_s.arg(i % 60).arg(i % 3);
    const QString text = lines.join(u'\n');
    field.setPlainText(text);
    f.options.setField(&field);
    f.options.setFindString(u"yes"_s);
    f.options.setReplaceString(u"no"_s);
    f.options.doReplaceAll();
    EXPECT_EQ(f.messages(), QStringList{replaced.arg(6000)});
    EXPECT_FALSE(field.toPlainText().contains(u"yes"_s, Qt::CaseInsensitive));
    // The source lines contain no "no" of their own, so the count is that of the replacements.
    EXPECT_EQ(field.toPlainText().count(u"no"_s), 6000);
    // A single undo has to bring back all 6000 places; replacements made as separate undo steps
    // would fail the next check.
    field.undo();
    EXPECT_EQ(field.toPlainText(), text);
}

TEST(SearchOptionsField, find_next_brings_a_hit_far_below_into_view)
{
    FindFixture f;
    TranscriptField field;
    // A fixed size of font and field makes sure that 301 lines do not fit in 200 pixels, so the
    // hit on the last line starts out of view.
    field.setFont(QFont(u"DejaVu Sans"_s, 12));
    field.resize(300, 200);
    QStringList lines(300, u"nothing here"_s);
    lines << u"the needle"_s;
    field.setPlainText(lines.join(u'\n'));
    field.show();
    // Scrolling and cursor positions are reliable only once the field is laid out on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    f.options.setField(&field);
    f.options.setFindString(u"needle"_s);
    ASSERT_TRUE(f.options.doFindNext());
    EXPECT_EQ(field.textCursor().selectedText(), u"needle"_s);
    // A value above 0 shows that the view scrolled at all; the next check shows that it scrolled
    // to the hit. cursorRect() is in viewport coordinates, so the two can be compared directly.
    EXPECT_GT(field.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(field.viewport()->rect().contains(field.cursorRect().center()));
}

// --- the find window ---------------------------------------------------------------------------

namespace {

// The enabled states of the three action buttons at one moment, comparable and printable so that
// whole sequences can be checked at once.
struct ButtonState
{
    bool findNext;
    bool replace;
    bool replaceAll;
    bool operator==(const ButtonState &) const = default;
};

// Copies the states out, so the result may be kept after the window is gone.
ButtonState buttons(FindWindow *window)
{
    return {window->FindNextButton()->isEnabled(), window->ReplaceButton()->isEnabled(),
            window->ReplaceAllButton()->isEnabled()};
}

// Has to live in the namespace of ButtonState for GoogleTest to find it.
void PrintTo(const ButtonState &s, std::ostream *os)
{
    *os << "{" << s.findNext << "," << s.replace << "," << s.replaceAll << "}";
}

class FindWindowTest : public testing::Test
{
protected:
    // The words give "one" at 0 and 8 and "two" at 4 and 12. The caret stands at 0, so the first
    // search for "two" selects 4.
    FindWindowTest() { field.setPlainText(u"one two one two"_s); }

    FindFixture f;
    TranscriptField field;
};

} // namespace

TEST_F(FindWindowTest, buttons_follow_the_find_text_and_the_field)
{
    std::vector<ButtonState> seen;
    f.openFind(&field, [&seen](FindWindow *window) {
        // Nothing has been typed and the options hold no find text yet, so this first snapshot has
        // every button off.
        seen.push_back(buttons(window));
        QTest::keyClick(window->FindText(), Qt::Key_O);
        seen.push_back(buttons(window));
        // The replacement text has no say: the buttons were on while it was empty and stay as they
        // are.
        window->ReplaceText()->setPlainText(u"x"_s);
        seen.push_back(buttons(window));
        window->FindText()->clear();
        seen.push_back(buttons(window));
    });
    const std::vector<ButtonState> editable = {
        {false, false, false}, {true, true, true}, {true, true, true}, {false, false, false}};
    EXPECT_EQ(seen, editable);

    field.setReadOnly(true);
    // Needed again because openFind cancelled the first window, so what was typed there never
    // reached the options.
    f.options.setFindString(u"one"_s);
    ButtonState readOnly{};
    f.openFind(&field, [&readOnly](FindWindow *window) { readOnly = buttons(window); });
    EXPECT_EQ(readOnly, (ButtonState{true, false, false})) << "only Find Next";

    // Starts as the opposite of what is expected, so a callback that never ran would fail the
    // check.
    ButtonState noField{true, true, true};
    f.openFind(nullptr, [&noField](FindWindow *window) { noField = buttons(window); });
    EXPECT_EQ(noField, (ButtonState{false, false, false}));
}

TEST_F(FindWindowTest, opening_loads_the_options_and_selects_the_find_text)
{
    f.options.setFindString(u"two"_s);
    f.options.setReplaceString(u"2"_s);
    f.options.setCaseSensitive(true);
    f.options.setWrap(true);
    f.openFind(&field, [](FindWindow *window) {
        EXPECT_EQ(window->windowTitle(), u"Find and Replace"_s);
        EXPECT_EQ(window->ReplaceText()->toPlainText(), u"2"_s);
        EXPECT_TRUE(window->CaseSensitive()->isChecked());
        // Not set above, so it shows the default, while the two boxes around it show loaded
        // values.
        EXPECT_FALSE(window->StartAtTop()->isChecked());
        EXPECT_TRUE(window->WrapAround()->isChecked());
        EXPECT_EQ(window->FindText()->textCursor().selectedText(), u"two"_s);
        // Focus arrives from the window system some time after showing, hence the wait instead of
        // a plain check.
        QTRY_VERIFY_WITH_TIMEOUT(window->FindText()->hasFocus(), 10000);
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // Equal minimum and maximum sizes leave nothing to drag.
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
    });
}

TEST_F(FindWindowTest, return_finds_and_alt_return_breaks_the_line)
{
    f.openFind(&field, [this](FindWindow *window) {
        window->FindText()->setPlainText(u"one"_s);
        // With all of "one" selected, a line break put in place of it leaves just "\n"; one added
        // beside it would leave "one" there too.
        window->FindText()->selectAll();
        QTest::keyClick(window->FindText(), Qt::Key_Return, Qt::AltModifier);
        EXPECT_EQ(window->FindText()->toPlainText(), u"\n"_s) << "in place of the selection";
        EXPECT_TRUE(window->isVisible());
        // A command saves the window's texts to the options, so a find text still empty there
        // shows that Alt+Return started none.
        EXPECT_TRUE(f.options.getFindString().isEmpty()) << "nothing ran";

        window->FindText()->setPlainText(u"two"_s);
        // Sent to the replacement field on purpose; the hit closes the window, so openFind has
        // nothing left to cancel.
        QTest::keyClick(window->ReplaceText(), Qt::Key_Return);
        EXPECT_FALSE(window->isVisible()) << "Return in the replacement text finds too";
    });
    // "two" first stands at 4 in "one two one two".
    EXPECT_EQ(field.textCursor().selectionStart(), 4);
    EXPECT_EQ(f.options.getFindString(), u"two"_s);
}

TEST_F(FindWindowTest, a_miss_keeps_the_window_with_the_text_saved)
{
    f.openFind(&field, [this](FindWindow *window) {
        window->FindText()->setPlainText(u"three"_s);
        window->FindNextButton()->click();
        EXPECT_TRUE(window->isVisible());
        // The text is saved before the search, so it is in the options even though the search
        // failed; the Cancel that openFind sends afterwards does not take it back.
        EXPECT_EQ(f.options.getFindString(), u"three"_s);
        EXPECT_EQ(f.messages(), QStringList{notFound.arg(u"three"_s)});
    });
}

TEST_F(FindWindowTest, replace_stays_and_replace_all_leaves)
{
    field.setPlainText(u"one two one"_s);
    QTextCursor cursor = field.textCursor();
    // Selects the first "one" with the anchor at 0 and the caret at 3. Replace acts only on a
    // selection that matches the find text; without this it would warn instead.
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    field.setTextCursor(cursor);
    f.openFind(&field, [this](FindWindow *window) {
        window->FindText()->setPlainText(u"one"_s);
        window->ReplaceText()->setPlainText(u"1"_s);
        window->ReplaceButton()->click();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(field.toPlainText(), u"1 two one"_s);
        // One "one" is left by now, at the end, and Replace All turns "1 two one" into "1 two 1".
        window->ReplaceAllButton()->click();
        EXPECT_FALSE(window->isVisible());
    });
    EXPECT_EQ(field.toPlainText(), u"1 two 1"_s);
    EXPECT_EQ(f.options.getReplaceString(), u"1"_s);
}

TEST_F(FindWindowTest, no_break_spaces_typed_in_the_window_are_searched_and_put_as_typed)
{
    const QChar nbsp(0x00A0);
    // The first "10 km" has an ordinary space and the second a no-break space, so a search that
    // treated them alike would change both.
    field.setPlainText(u"10 km, 10"_s + nbsp + u"km"_s);
    f.openFind(&field, [nbsp](FindWindow *window) {
        QTest::keyClicks(window->FindText(), u"10"_s + nbsp);
        QTest::keyClicks(window->ReplaceText(), u"12"_s + nbsp);
        window->ReplaceAllButton()->click();
    });
    EXPECT_EQ(f.options.getFindString(), u"10"_s + nbsp);
    EXPECT_EQ(f.options.getReplaceString(), u"12"_s + nbsp);
    // Compared as raw text because toPlainText() turns no-break spaces into ordinary ones, which
    // would hide the difference under test.
    EXPECT_EQ(field.document()->toRawText(), u"10 km, 12"_s + nbsp + u"km"_s);
}

TEST_F(FindWindowTest, cancel_escape_and_the_window_managers_close_keep_the_options)
{
    f.options.setFindString(u"one"_s);
    // Three ways to leave without saving: the button, Escape pressed in a control other than the
    // texts, and a close of the window itself.
    const std::vector<std::function<void(FindWindow *)>> leaves = {
        [](FindWindow *window) { window->CancelButton()->click(); },
        [](FindWindow *window) { QTest::keyClick(window->CaseSensitive(), Qt::Key_Escape); },
        [](FindWindow *window) { window->close(); },
    };
    for (const auto &leave : leaves) {
        bool hidden = false;
        f.openFind(&field, [&](FindWindow *window) {
            // Both changes are made in the window alone; none of the three ways out may carry them
            // into the options.
            window->FindText()->setPlainText(u"other"_s);
            window->StartAtTop()->setChecked(true);
            leave(window);
            // Read inside the callback, because openFind cancels a window that is still open and
            // would hide a way out that did not work.
            hidden = !window->isVisible();
        });
        EXPECT_TRUE(hidden);
        EXPECT_EQ(f.options.getFindString(), u"one"_s);
        EXPECT_FALSE(f.options.getStartAtTop());
    }
    EXPECT_FALSE(field.textCursor().hasSelection()) << "nothing searched";

    f.openFind(&field, [](FindWindow *window) {
        window->FindText()->setPlainText(u"other"_s);
        window->StartAtTop()->setChecked(true);
        // Unlike the three ways above, this button saves the window's state, yet it does not
        // search. That is why start at top is still set afterwards: no search has used it up.
        window->DontFindButton()->click();
        EXPECT_FALSE(window->isVisible());
    });
    EXPECT_EQ(f.options.getFindString(), u"other"_s) << "Close saves";
    EXPECT_TRUE(f.options.getStartAtTop());
    EXPECT_TRUE(f.runner.messages().isEmpty()) << "without searching";
}

TEST_F(FindWindowTest, alt_n_and_alt_p_focus_a_text_and_select_all_of_it)
{
    f.options.setFindString(u"one"_s);
    f.options.setReplaceString(u"uno"_s);
    f.openFind(&field, [](FindWindow *window) {
        QTRY_VERIFY_WITH_TIMEOUT(window->FindText()->hasFocus(), 10000);
        QTest::keyClick(window->FindText(), Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(window->ReplaceText()->hasFocus(), 10000);
        EXPECT_EQ(window->ReplaceText()->textCursor().selectedText(), u"uno"_s);
        // Drops the selection made on opening and puts the caret after the first letter, so the
        // full selection checked below can come only from Alt+N.
        window->FindText()->setSelectionRange(1, 0);
        QTest::keyClick(window->ReplaceText(), Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(window->FindText()->hasFocus(), 10000);
        EXPECT_EQ(window->FindText()->textCursor().selectedText(), u"one"_s);
    });
}

TEST_F(FindWindowTest, tab_walks_the_controls_in_order)
{
    // With an empty find text the three action buttons would be disabled, and the walk below would
    // skip them.
    f.options.setFindString(u"one"_s);
    QStringList order;
    f.openFind(&field, [&order](FindWindow *window) {
        QWidget *at = window->FindText();
        for (int i = 0; i < 10; ++i) {
            order << at->objectName();
            at = at->nextInFocusChain();
            // Steps over what Tab passes by, such as labels and disabled controls. The focus chain
            // is a ring with FindText in it, so the loop ends.
            while (at->focusPolicy() == Qt::NoFocus || !at->isEnabled())
                at = at->nextInFocusChain();
        }
    });
    EXPECT_EQ(order, (QStringList{u"FindText"_s, u"ReplaceText"_s, u"CaseSensitive"_s,
                                  u"StartAtTop"_s, u"WrapAround"_s, u"FindNextButton"_s,
                                  u"ReplaceButton"_s, u"ReplaceAllButton"_s, u"CancelButton"_s,
                                  u"DontFindButton"_s}));
}

TEST(FindWindowLayout, places_every_control_in_dialog_units)
{
    // Two different units, so that a mix-up of the horizontal and the vertical one shows. FindText
    // at {60, 7, 180, 36} has to come out at x 120, y 21, 360 wide and 108 high.
    FindWindow window(FindWindow::DialogUnits{2.0, 3.0});
    const struct
    {
        QWidget *control;
        QRect dlu;
    } table[] = {
        {window.FindLabel(), {7, 10, 50, 8}},        {window.FindText(), {60, 7, 180, 36}},
        {window.FindNextButton(), {247, 7, 50, 14}}, {window.ReplaceButton(), {247, 25, 50, 14}},
        {window.ReplaceAllButton(), {247, 43, 50, 14}}, {window.ReplaceLabel(), {7, 53, 50, 8}},
        {window.ReplaceText(), {60, 50, 180, 36}},  {window.CaseSensitive(), {60, 93, 80, 10}},
        {window.StartAtTop(), {60, 110, 80, 10}},   {window.CancelButton(), {247, 107, 50, 14}},
        {window.WrapAround(), {60, 127, 80, 10}},   {window.DontFindButton(), {247, 125, 50, 14}},
    };
    for (const auto &row : table) {
        // Adds the control's name to failures, which would otherwise not tell which row of the
        // table they come from.
        SCOPED_TRACE(row.control->objectName().toStdString());
        // Checks the stored units apart from the pixels below, so a wrong table entry and a wrong
        // conversion can be told apart.
        const NativeLayoutManager::DluRect stored = window.layoutManager().getControlDLU(row.control);
        EXPECT_EQ(QRect(int(stored.left), int(stored.top), int(stored.width), int(stored.height)),
                  row.dlu);
        EXPECT_EQ(row.control->x(), row.dlu.x() * 2);
        EXPECT_EQ(row.control->y(), row.dlu.y() * 3);
        EXPECT_EQ(row.control->width(), row.dlu.width() * 2);
        // The buttons take the native height of 23 pixels when they show, keeping their top.
        if (!qobject_cast<KV_PushButton *>(row.control)) {
            EXPECT_EQ(row.control->height(), row.dlu.height() * 3);
        }
    }
    // The window's inner size is 304 by 146 units, here 608 by 438 pixels.
    EXPECT_EQ(window.size(), QSize(304 * 2, 146 * 3));
}

TEST(FindWindowLayout, takes_its_units_from_the_system_font)
{
    FindWindow window;
    const double h = window.layoutManager().hDLU();
    const double v = window.layoutManager().vDLU();
    // Guards the comparisons below: with units of 0, a window of no size would pass them.
    ASSERT_GT(h, 0);
    ASSERT_GT(v, 0);
    // The font's units need not be whole numbers, so a few pixels are allowed for rounding.
    EXPECT_NEAR(window.width(), 304 * h, 3);
    EXPECT_NEAR(window.height(), 146 * v, 3);
    // Renders it as the user sees it; with QIX_SHOT_DIR set the picture is kept there.
    window.FindText()->setPlainText(u"needle"_s);
    window.ReplaceText()->setPlainText(u"thread"_s);
    window.WrapAround()->setChecked(true);
    // grab() renders the window without it having to be shown.
    const QImage picture = window.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    keepShot(picture, u"findwindow.png"_s);
}
