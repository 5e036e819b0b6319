// The floating Shortcuts and Snippets windows in their shells, on a fake document window.
#include "input/gui/entersnippetwindow.h"
#include "input/gui/quickrefwindow.h"
#include "input/gui/shortcutlistbox.h"
#include "ui/gui/floatingwindows.h"

#include "shortcutguitesting.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// A shortcut set, the document window in front (or none), the shell the window fills.
struct ToolWindowFixture : ShortcutSet
{
    // The check reads the flag whenever the shell asks, so a test can start quitting long after
    // the shell was made.
    ToolWindowFixture()
    {
        shell.setQuittingCheck([this] { return quitting; });
        shell.setObjectName(u"Shell"_s);
    }

    // The callbacks look at the fixture's fields when they are called, so a test can take the
    // document window away between two commands.
    ShortcutWindowServices services()
    {
        ShortcutWindowServices s;
        s.shortcuts = &manager;
        s.frontWindow = [this]() -> QWidget * { return withWindow ? &window : nullptr; };
        s.edit = [this](QZ_Shortcut *shortcut) { edited.append(shortcut); };
        s.canEdit = [this] { return editorAvailable; };
        s.beep = [this] { ++beeps; };
        return s;
    }

    FakeDocumentWindow window;
    FloatingWindow shell{u"Tool"_s, QSize(240, 200)};
    bool withWindow = true;
    bool editorAvailable = true;
    bool quitting = false;
    int beeps = 0;
    // Holds a null entry for each time the editor was opened without a selection.
    QList<QZ_Shortcut *> edited;
};

class QuickRef : public testing::Test, public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        skip = add(shortcutOf(5, u"Skip"_s, 3.0, u"Tab"_s));
        // No name is given here, yet the list is expected to show this one as "Select Snippet".
        select = add(shortcutOf(51, QString()));
        // A snippet, there to show that this window leaves it out.
        add(shortcutOf(50, u"Interviewer"_s, u"{$TIME} Interviewer: "_s));
        quickRef = new QuickRefWindow(&shell, services());
    }

    // Selects by identity, not by row, so it works wherever the title sorts.
    void choose(const std::shared_ptr<QZ_Shortcut> &shortcut)
    {
        quickRef->ListBox1()->selectShortcut(shortcut.get());
    }

    std::shared_ptr<QZ_Shortcut> skip;
    std::shared_ptr<QZ_Shortcut> select;
    QuickRefWindow *quickRef = nullptr;
};

TEST_F(QuickRef, lists_the_commands_in_place_and_starts_with_do_it_disabled)
{
    EXPECT_EQ(titles(*quickRef->ListBox1()), (QStringList{u"Select Snippet"_s, u"Skip"_s}));
    EXPECT_FALSE(quickRef->PerformButton()->isEnabled());
    // These places go with the 240 by 200 shell of the fixture; another size there may need other
    // numbers here.
    EXPECT_EQ(quickRef->PerformButton()->geometry(), QRect(9, 176, 54, 19));
    EXPECT_EQ(quickRef->EditButton()->geometry(), QRect(76, 176, 54, 19));
    EXPECT_EQ(shell.minimumSize(), QSize(100, 100));
    choose(skip);
    EXPECT_TRUE(quickRef->PerformButton()->isEnabled());
    manager.remove(skip.get());
    // Removing alone tells the window nothing; the announcement rebuilds the rows, which drops the
    // selection and with it the button.
    manager.broadcastChange();
    EXPECT_FALSE(quickRef->PerformButton()->isEnabled()) << "its shortcut left the set";
}

TEST_F(QuickRef, do_it_runs_the_press_on_the_front_window_or_beeps)
{
    quickRef->doCommand();
    EXPECT_TRUE(window.ran.isEmpty());
    EXPECT_EQ(beeps, 0) << "no selection: nothing at all";

    choose(select);
    // The click has to end in the same command as a direct call of doCommand().
    quickRef->PerformButton()->click();
    ASSERT_EQ(window.ran.size(), 1);
    EXPECT_EQ(window.ran.first(), select) << "Select Snippet goes to the window like any command";
    EXPECT_TRUE(window.released.isEmpty()) << "only the press";

    withWindow = false;
    quickRef->doCommand();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(window.ran.size(), 1);
}

TEST_F(QuickRef, return_enter_and_a_double_click_run_it_too)
{
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    choose(skip);
    QTest::keyClick(quickRef->ListBox1(), Qt::Key_Return);
    QTest::keyClick(quickRef->ListBox1(), Qt::Key_Enter);
    // Row 1 is "Skip", since "Select Snippet" sorts before it.
    const QRect row = quickRef->ListBox1()->visualItemRect(quickRef->ListBox1()->item(1));
    // QTest counts a double click only after a first click.
    QTest::mouseClick(quickRef->ListBox1()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(quickRef->ListBox1()->viewport(), Qt::LeftButton, {}, row.center());
    // Return, Enter and the double click make three; the single click before it only selects.
    EXPECT_EQ(window.ran.size(), 3);
    QTest::keyClick(quickRef->ListBox1(), Qt::Key_Up);
    EXPECT_EQ(quickRef->ListBox1()->getSelectedShortcut(), select) << "arrows move the selection";
}

TEST_F(QuickRef, an_unknown_command_or_one_that_left_the_set_only_beeps)
{
    auto unknown = add(shortcutOf(9999, u"From a newer version"_s));
    // The list was built before this shortcut was added, so without the announcement there would
    // be no row to select.
    manager.broadcastChange();
    choose(unknown);
    quickRef->doCommand();
    EXPECT_EQ(beeps, 1);

    // The editor's reset replaces the set and announces it only at Done.
    choose(skip);
    // Nothing is announced, so the rows still show shortcuts that the set no longer holds. The
    // command has to ask the set before it runs one.
    manager.reset();
    quickRef->doCommand();
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(window.ran.isEmpty());
    EXPECT_EQ(quickRef->ListBox1()->getSelectedShortcut(), skip) << "still shown, safely";
    // Paints the outdated rows once more; getting through it is the whole check.
    quickRef->ListBox1()->viewport()->grab();
}

TEST_F(QuickRef, edit_opens_the_editor_on_the_selection_and_is_off_without_one)
{
    quickRef->EditButton()->click();
    choose(skip);
    quickRef->EditButton()->click();
    // The first click came without a selection and passed null, the second passed the chosen
    // shortcut.
    EXPECT_EQ(edited, (QList<QZ_Shortcut *>{nullptr, skip.get()}));

    // Changed before a second window is made, as the fixture's own was built with the editor
    // available.
    editorAvailable = false;
    FloatingWindow other(u"Other"_s, QSize(240, 200));
    QuickRefWindow without(&other, services());
    EXPECT_FALSE(without.EditButton()->isEnabled());
}

TEST_F(QuickRef, its_close_box_hides_it_with_rows_and_selection_and_quitting_closes_it)
{
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    choose(skip);
    // close() returns false when the window refuses to close; here it is hidden instead and keeps
    // its contents.
    EXPECT_FALSE(shell.close());
    EXPECT_FALSE(shell.isVisible());
    shell.show();
    EXPECT_EQ(quickRef->ListBox1()->count(), 2);
    EXPECT_EQ(quickRef->ListBox1()->getSelectedShortcut(), skip);
    // The same close() now goes through, because the shell's check reads this flag.
    quitting = true;
    EXPECT_TRUE(shell.close());
}

class SnippetPicker : public testing::Test, public ToolWindowFixture
{
protected:
    void SetUp() override
    {
        // Both titles begin with "Int" and part at the fourth letter, so "int" finds this one and
        // "intr" the next.
        interviewer = add(shortcutOf(50, u"Interviewer"_s, u"{$TIME} Interviewer: "_s, u"F6"_s));
        introduction = add(shortcutOf(50, u"Introduction"_s, u"Hello."_s));
        add(shortcutOf(50, u"Respondent"_s, u"R: "_s));
        // A command, which must not turn up among the snippets.
        add(shortcutOf(3, u"Toggle"_s, qint64(0)));
        // Shown before the picker is made, so there is a real window for the focus to go back to.
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        picker = new EnterSnippetWindow(&shell, services());
    }

    ShortcutListBox *list() const { return picker->ListBox1(); }
    std::shared_ptr<QZ_Shortcut> selected() const { return list()->getSelectedShortcut(); }

    std::shared_ptr<QZ_Shortcut> interviewer;
    std::shared_ptr<QZ_Shortcut> introduction;
    EnterSnippetWindow *picker = nullptr;
};

TEST_F(SnippetPicker, lists_the_snippets_and_types_ahead_across_keys_within_half_a_second)
{
    EXPECT_EQ(titles(*list()), (QStringList{u"Interviewer"_s, u"Introduction"_s, u"Respondent"_s}));
    EXPECT_EQ(shell.minimumSize(), QSize(64, 64));
    picker->invoke(u"int"_s);
    EXPECT_TRUE(shell.isVisible());
    EXPECT_EQ(selected(), interviewer) << "the first in title order";
    // Typed soon after invoke(), so it adds to "int" instead of starting over.
    QTest::keyClicks(list(), u"r"_s);
    EXPECT_EQ(picker->typeAheadText(), u"intr"_s);
    EXPECT_EQ(selected(), introduction);
    // Asserted because the wait below ends only when the timer fires.
    ASSERT_TRUE(picker->TypeAheadTimer()->isActive());
    EXPECT_EQ(picker->TypeAheadTimer()->interval(), EnterSnippetWindow::TypeAheadMs);
    EXPECT_TRUE(picker->TypeAheadTimer()->isSingleShot());

    // Polls until the text is cleared; the long limit only matters on a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(picker->typeAheadText().isEmpty(), 10000);
    // The same key as before: had the old text stayed, the search would now be "intrr" and match
    // nothing.
    QTest::keyClicks(list(), u"r"_s);
    EXPECT_EQ(picker->typeAheadText(), u"r"_s) << "a pause starts a new search";
    EXPECT_EQ(selected()->name, u"Respondent"_s);
}

TEST_F(SnippetPicker, ignores_letter_case_and_keeps_the_first_row_when_nothing_matches)
{
    picker->invoke(u"INTR"_s);
    EXPECT_EQ(selected(), introduction);
    // Cleared so that the next invoke() has to select a row by itself.
    list()->selectShortcut(nullptr);
    picker->invoke(u"xyz"_s);
    EXPECT_EQ(selected(), interviewer) << "the first row, selected as it opened";
    picker->invoke(QString());
    // Holds only while the pause that clears the search has not yet passed since "xyz".
    EXPECT_EQ(picker->typeAheadText(), u"xyz"_s) << "an empty prefix leaves the search alone";
}

TEST_F(SnippetPicker, arrows_move_the_selection_the_other_moving_keys_do_nothing)
{
    picker->invoke(QString());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    EXPECT_EQ(selected(), interviewer);
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(selected(), introduction);
    // A plain list widget would move on these keys and finish on the first row after the last of
    // them, so staying on the middle row shows that they are swallowed.
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown, Qt::Key_PageUp})
        QTest::keyClick(list(), key);
    EXPECT_EQ(selected(), introduction);
    EXPECT_TRUE(picker->typeAheadText().isEmpty());
}

TEST_F(SnippetPicker, return_inserts_the_raw_snippet_hides_the_pop_up_and_focuses_the_text)
{
    picker->invoke(QString());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    EXPECT_TRUE(picker->isActive());
    QTest::keyClick(list(), Qt::Key_Return);
    ASSERT_EQ(window.inserted.size(), 1);
    // The text goes out with {$TIME} still in it, followed by the title; the picker expands
    // nothing.
    EXPECT_EQ(window.inserted.first(), (QStringList{u"{$TIME} Interviewer: "_s, u"Interviewer"_s}));
    EXPECT_FALSE(shell.isVisible());
    EXPECT_FALSE(picker->isActive());
    EXPECT_EQ(window.focused, 1);
    // The request was counted at once, but the focus itself may arrive only as events are handled,
    // hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(window.text->hasFocus(), 10000);
}

TEST_F(SnippetPicker, escape_hides_a_pop_up_and_keeps_a_palette_both_focus_the_text)
{
    // The shell was hidden before invoke(), which makes it a pop-up: Escape puts it away.
    picker->invoke(QString());
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_FALSE(shell.isVisible());
    EXPECT_TRUE(window.inserted.isEmpty());
    EXPECT_EQ(window.focused, 1);

    // Already showing when invoke() comes, so it counts as a palette and stays.
    shell.show();
    picker->invoke(QString());
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_TRUE(shell.isVisible()) << "it was showing before";
    EXPECT_EQ(window.focused, 2);

    shell.hide();
    picker->invoke(QString());
    EXPECT_FALSE(picker->wasVisible());
    // Moves right after showing are not yet taken for the user's; without this wait the move below
    // would not count.
    QTRY_VERIFY_WITH_TIMEOUT(picker->followsUserMoves(), 10000);
    shell.move(shell.pos() + QPoint(30, 20));
    EXPECT_TRUE(picker->wasVisible()) << "the user moved it: a palette now";
    // Inserts the first row, selected on opening, and leaves the shell up because it has become a
    // palette.
    picker->enterSnippet();
    EXPECT_TRUE(shell.isVisible());
    EXPECT_EQ(window.inserted.size(), 1);
}

TEST_F(SnippetPicker, placing_restoring_and_showing_the_window_are_no_user_moves)
{
    // As the window manager restores "uistate.json": the saved place, then shown.
    shell.setGeometry(QRect(200, 150, 260, 220));
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    // Waits until moves would count, so that placing and showing are over before the check that
    // neither made it a palette.
    QTRY_VERIFY_WITH_TIMEOUT(picker->followsUserMoves(), 10000);
    EXPECT_FALSE(picker->wasVisible());
    list()->selectShortcut(introduction.get());
    picker->InsertButton()->click();
    EXPECT_EQ(window.inserted.size(), 1);
    EXPECT_FALSE(shell.isVisible()) << "opened from the Tools menu, not moved by the user";
}

TEST_F(SnippetPicker, without_a_document_window_or_a_selection_it_only_dismisses)
{
    withWindow = false;
    picker->invoke(QString());
    // Without a document window there is nothing to insert into; unlike the command window, the
    // picker does not beep.
    picker->enterSnippet();
    EXPECT_FALSE(shell.isVisible());
    EXPECT_EQ(beeps, 0);
    withWindow = true;
    picker->invoke(QString());
    list()->selectShortcut(nullptr);
    EXPECT_FALSE(picker->InsertButton()->isEnabled());
    // Called directly, because the disabled button could not get here.
    picker->enterSnippet();
    EXPECT_FALSE(shell.isVisible());
    EXPECT_TRUE(window.inserted.isEmpty());
    // Only the second round had a window to give the focus to.
    EXPECT_EQ(window.focused, 1);
}

TEST_F(SnippetPicker, is_active_only_while_showing_with_the_focus_in_its_list)
{
    picker->invoke(QString());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    EXPECT_TRUE(picker->isActive());
    // The button is in the same showing window, so this tells focus in the list from focus in the
    // window.
    picker->InsertButton()->setFocus();
    EXPECT_FALSE(picker->isActive());
    list()->setFocus();
    EXPECT_TRUE(picker->isActive());
    shell.hide();
    EXPECT_FALSE(picker->isActive());
}

TEST_F(SnippetPicker, edit_opens_the_snippet_editor_on_the_selection)
{
    // "intr" goes past "Interviewer" to "Introduction", so the editor must get the second row, not
    // the first.
    picker->invoke(u"intr"_s);
    picker->EditButton()->click();
    EXPECT_EQ(edited, (QList<QZ_Shortcut *>{introduction.get()}));
}

} // namespace
