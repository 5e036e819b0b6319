// The editing manager through the managed controls: typing groups, Edit commands, read-only
// controls, the owner's first word, menus, the registry and drags between controls.
#include "managedtexttesting.h"

#include "base/gui/menuitemlookup.h"
#include "support/printers.h"
#include "ui/gui/menuregistry.h"
#include "ui/menuitem.h"
#include "ui/menumodel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTesting;
using namespace Qt::StringLiterals;

namespace {

// Supplies the suffix GoogleTest puts after the test name in suites that vary only by kind.
// Suffixes must be unique and hold only letters, digits and underscores.
std::string kindOf(const testing::TestParamInfo<ControlKind> &info)
{
    return kindName(info.param);
}

// --- typing groups ------------------------------------------------------------------------

// "abc" is typed, then the step, then "d".
struct GroupCase
{
    // Becomes the end of the generated test name, so it must be unique among the cases and a valid
    // identifier part.
    const char *name;
    // Runs with "abc" typed and the caret behind it. It has to leave the caret at the end again,
    // because every case expects "abcd" after the "d".
    std::function<void(const ManagedControl &)> step;
    // Either 1 or 2: the test reads 2 as "undo leaves abc" and anything else as "undo leaves
    // nothing".
    qint64 entries; // steps in the history afterwards
};

// Pairs a kind of control with a case, so that each of the twelve steps is tried in an area and in
// a field.
class TypingGroups : public testing::TestWithParam<std::tuple<ControlKind, GroupCase>>
{
};

// Builds the table from two small factories, one for a single key and one for a pair of keys, and
// from separate lambdas where keys are not enough.
QList<GroupCase> groupCases()
{
    // The returned step copies the key and the modifiers. It runs long after this function has
    // returned, so a capture by reference would dangle.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](const ManagedControl &c) { c.key(k, m); };
    };
    // Away and back, so that "d" lands at the end.
    const auto keys = [](Qt::Key away, Qt::Key back, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [=](const ManagedControl &c) {
            c.key(away, m);
            c.key(back, m);
        };
    };
    return {
        {"arrows_end_it", keys(Qt::Key_Left, Qt::Key_Right), 2},
        {"home_and_end_end_it", keys(Qt::Key_Home, Qt::Key_End), 2},
        {"end_ends_it", key(Qt::Key_End), 2},
        {"page_down_ends_it", key(Qt::Key_PageDown), 2},
        {"control_arrows_end_it", keys(Qt::Key_Left, Qt::Key_Right, Qt::ControlModifier), 2},
        {"click_ends_it", [](const ManagedControl &c) { c.click(3); }, 2},
        {"escape_records_nothing", key(Qt::Key_Escape), 1},
        {"function_key_records_nothing", key(Qt::Key_F5), 1},
        {"control_letter_records_nothing", key(Qt::Key_G, Qt::ControlModifier), 1},
        {"selection_change_alone_keeps_it", [](const ManagedControl &c) { c.select(3, 0); }, 1},
        {"copy_ends_it",
         [](const ManagedControl &c) {
             // An empty selection at 3 is a caret at the end of "abc", which gives the copy
             // nothing to take.
             c.select(3, 0);
             c.manager().handleEditCopy(); // nothing selected: no step, the group still ends
         },
         2},
        {"set_selection_range_ends_it",
         [](const ManagedControl &c) {
             // Only the area is driven through setSelectionRange. For a field this case ends the
             // group directly with finishTyping, so there it checks the manager and not a
             // selection call.
             if (c.area())
                 c.area()->setSelectionRange(3, 0);
             else
                 c.manager().finishTyping();
         },
         2},
    };
}

} // namespace

// The number of history steps shows whether "d" joined the group of "abc" or began its own. The
// undo then confirms it through the text: with two steps it removes only "d", with one step it
// removes all of "abcd".
TEST_P(TypingGroups, end_where_the_caret_is_moved)
{
    const auto &[kind, c] = GetParam();
    ManagedControl control(kind);
    control.type(u"abc"_s);
    c.step(control);
    control.type(u"d"_s);
    EXPECT_EQ(control.text(), u"abcd"_s);
    EXPECT_EQ(control.history().countActions(), c.entries);
    control.undo();
    EXPECT_EQ(control.text(), c.entries == 2 ? u"abc"_s : QString());
}

// Combine forms the full product: two kinds times twelve steps gives 24 tests.
INSTANTIATE_TEST_SUITE_P(Controls, TypingGroups,
                         testing::Combine(testing::Values(ControlKind::Area, ControlKind::Field),
                                          testing::ValuesIn(groupCases())),
                         [](const auto &info) {
                             return kindName(std::get<0>(info.param)) + "_"
                                    + std::get<1>(info.param).name;
                         });

// Runs each test below once for an area and once for a field. Where the two differ on purpose, the
// test asks control.kind(), control.area() or GetParam().
class Managed : public testing::TestWithParam<ControlKind>
{
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() may be used in
    // a member initializer. Each test gets a new control and so an empty history.
    ManagedControl control{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Controls, Managed, testing::Values(ControlKind::Area, ControlKind::Field),
                         kindOf);

TEST_P(Managed, control_backspace_and_delete_are_recorded)
{
    // The caret goes to 7, right behind "two", so there is a word on either side for the two keys
    // to delete.
    control.setText(u"one two three"_s);
    control.select(7, 0);
    control.key(Qt::Key_Backspace, Qt::ControlModifier);
    control.key(Qt::Key_Delete, Qt::ControlModifier);
    // 13 is the length of "one two three". The exact remainder is left open, as the word
    // boundaries are not what is tested here.
    EXPECT_EQ(control.text().size() < 13, true);
    const QString afterWords = control.text();
    EXPECT_GE(control.history().countActions(), 1);
    // The number of recorded steps is not fixed either, so the test goes back as far as the
    // history allows and then forward again to the same text.
    while (control.history().undoable())
        control.undo();
    EXPECT_EQ(control.text(), u"one two three"_s);
    while (control.history().redoable())
        control.redo();
    EXPECT_EQ(control.text(), afterWords);
}

TEST_P(Managed, undo_closes_the_open_group_and_the_next_key_drops_the_redo_tail)
{
    // The group is still open when undo is called. Undo has to close it first, or there would be
    // no finished step to take back and nothing to redo.
    control.type(u"abc"_s);
    control.undo();
    EXPECT_TRUE(control.history().redoable());
    control.type(u"d"_s);
    // One step and not two: typing "d" after the undo discards the undone "abc" before the new
    // step is added.
    EXPECT_EQ(control.history().countActions(), 1);
    EXPECT_EQ(control.lastAction()->newText(), u"d"_s);
    EXPECT_FALSE(control.history().redoable());
}

TEST_P(Managed, undo_and_redo_keys_use_the_managers_history)
{
    control.type(u"ab"_s);
    // Left ends the first group and puts the caret between "a" and "b", so "x" becomes a second
    // step and the text "axb".
    control.key(Qt::Key_Left);
    control.type(u"x"_s);
    control.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(control.text(), u"ab"_s);
    // The index counts the steps in effect: two were recorded and one is undone, which leaves 1.
    EXPECT_EQ(control.history().getActionIndex(), 1);
    control.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(control.text(), u"axb"_s);
    control.key(Qt::Key_Z, Qt::ControlModifier);
    control.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(control.text(), QString());
    control.key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(control.text(), u"ab"_s);
    // Undo and redo only move the index. Both steps are still in the history although just the
    // first is in effect.
    EXPECT_EQ(control.history().countActions(), 2);
}

TEST_P(Managed, edit_keys_are_commands)
{
    control.setText(u"one two"_s);
    // Four characters from 0 take "one " with its space. After the cut "two" is left, and pasting
    // at 3 gives "twoone ".
    control.select(0, 4);
    control.key(Qt::Key_C, Qt::ControlModifier);
    control.key(Qt::Key_X, Qt::ControlModifier);
    control.select(3, 0);
    control.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(control.text(), u"twoone "_s);
    // Copy is listed although it changes no text: a copy of a real selection is a step of its own.
    EXPECT_EQ(control.kinds(), (QStringList{u"Copy"_s, u"Cut"_s, u"Paste"_s}));
}

TEST_P(Managed, a_program_setting_the_text_clears_the_history)
{
    control.type(u"abc"_s);
    // Setting the text from the program drops the open group as well as the finished steps, since
    // their positions refer to a text that is gone.
    control.setText(u"set by the dialog"_s);
    EXPECT_EQ(control.history().countActions(), 0);
    EXPECT_EQ(control.manager().typingAction(), nullptr);
    control.undo();
    EXPECT_EQ(control.text(), u"set by the dialog"_s);
    // The second half checks that recording goes on from the new text: "x" typed at the start is
    // undone back to the program's text and no further.
    control.select(0, 0);
    control.type(u"x"_s);
    control.undo();
    EXPECT_EQ(control.text(), u"set by the dialog"_s);
}

TEST_P(Managed, an_undo_that_would_put_back_the_wrong_text_is_refused)
{
    control.type(u"abc"_s);
    // A change the manager cannot see.
    {
        // The area's changes are announced by its document, the field's by the field itself, so
        // that is the object to silence. The cast gives both branches one pointer type. Signals
        // work again at the closing brace, before the undo.
        const QSignalBlocker quiet(
            control.area() ? static_cast<QObject *>(control.area()->document()) : control.field());
        control.setText(u"xyz"_s);
    }
    // The history still expects "abc" but finds "xyz". The undo must leave the text alone, beep
    // once and drop the history, which no longer fits the text.
    control.undo();
    EXPECT_EQ(control.text(), u"xyz"_s);
    EXPECT_EQ(control.beeps, 1);
    EXPECT_EQ(control.history().countActions(), 0);
}

TEST_P(Managed, commands_need_a_selection_or_clipboard_text)
{
    control.setText(u"text"_s);
    // With text on the clipboard but nothing selected, cut, copy and clear have nothing to act on.
    control.clipboard.setText(u"kept"_s);
    control.manager().handleEditCut();
    control.manager().handleEditCopy();
    control.manager().handleEditClear();
    // Emptied before the paste, which would otherwise insert "kept" and record a step.
    control.clipboard.clear();
    control.manager().handleEditPaste();
    EXPECT_EQ(control.history().countActions(), 0);
    EXPECT_EQ(control.text(), u"text"_s);
    // Having nothing to do is no error, so there is no beep, unlike a refusal in a read-only
    // control.
    EXPECT_EQ(control.beeps, 0);
}

TEST_P(Managed, read_only_controls_beep_at_cut_paste_clear_and_insert)
{
    control.setText(u"fixed"_s);
    control.select(0, 2);
    control.clipboard.setText(u"new"_s);
    control.setReadOnly(true);
    // The handlers return true although they change nothing: the command counts as handled, with a
    // beep as the answer.
    EXPECT_TRUE(control.manager().handleEditCut());
    EXPECT_TRUE(control.manager().handleEditPaste());
    EXPECT_TRUE(control.manager().handleEditClear());
    control.key(Qt::Key_X, Qt::ControlModifier);
    control.insert(u"more"_s);
    // Five refusals: cut, paste and clear called directly, the Ctrl+X key and the insert.
    EXPECT_EQ(control.beeps, 5);
    EXPECT_EQ(control.text(), u"fixed"_s);
    EXPECT_EQ(control.clipboard.text(), u"new"_s);

    // The same rule seen from the menu: of the six items only those that leave the text unchanged
    // stay enabled, even with a selection and text on the clipboard.
    const std::unique_ptr<QMenu> menu = control.area() ? control.area()->contextMenuFor({5, 5})
                                                       : control.field()->contextMenuFor({5, 5});
    ASSERT_TRUE(menu);
    QStringList enabled;
    for (const QAction *item : menu->actions()) {
        if (!item->isSeparator() && item->isEnabled())
            enabled << item->text();
    }
    EXPECT_EQ(enabled, (QStringList{u"Copy"_s, u"Select All"_s}));
    control.manager().handleEditCopy();
    // Copying still works and replaces "new" with the two selected characters.
    EXPECT_EQ(control.clipboard.text(), u"fi"_s);
}

TEST_P(Managed, read_only_insert_keeps_the_typing_group_open)
{
    control.type(u"ab"_s);
    control.setReadOnly(true);
    // The refused insert must have no side effect on the group: "ab" and the later "c" still make
    // one step.
    control.insert(u"x"_s);
    control.setReadOnly(false);
    control.type(u"c"_s);
    EXPECT_EQ(control.history().countActions(), 1);
    // Now that the control is writable the insert is accepted. It closes the typing group and is
    // recorded behind it as its own step.
    control.insert(u"!"_s);
    EXPECT_EQ(control.kinds(), (QStringList{u"Typing"_s, u"Insert"_s}));
    EXPECT_EQ(control.text(), u"abc!"_s);
}

TEST_P(Managed, contextual_menu_offers_six_items_by_the_selection_and_clipboard)
{
    control.setText(u"two words"_s);
    // Builds a new menu at each call, because the enabled states are decided when the menu is
    // made. Separators are listed as "-" in the full list and left out of the enabled one.
    auto captions = [&](bool enabledOnly) {
        const std::unique_ptr<QMenu> menu = control.area()
                                                ? control.area()->contextMenuFor({5, 5})
                                                : control.field()->contextMenuFor({5, 5});
        QStringList list;
        for (const QAction *item : menu->actions()) {
            if (!enabledOnly || (item->isEnabled() && !item->isSeparator()))
                list << (item->isSeparator() ? u"-"_s : item->text());
        }
        return list;
    };
    control.select(0, 0);
    EXPECT_EQ(captions(false),
              (QStringList{u"Cut"_s, u"Copy"_s, u"Paste"_s, u"Delete"_s, u"-"_s, u"Select All"_s}));
    // No selection rules out Cut, Copy and Delete, and the empty clipboard rules out Paste.
    EXPECT_EQ(captions(true), QStringList{u"Select All"_s});
    control.clipboard.setText(u"x"_s);
    control.select(0, 3);
    EXPECT_EQ(captions(true),
              (QStringList{u"Cut"_s, u"Copy"_s, u"Paste"_s, u"Delete"_s, u"Select All"_s}));

    // This action belongs to no menu and carries only its text, so the text is what the manager
    // goes by. "Delete" is recorded under the name "Clear".
    QAction remove(u"Delete"_s);
    EXPECT_TRUE(control.manager().handleContextualMenuAction(remove));
    EXPECT_EQ(control.kinds(), QStringList{u"Clear"_s});
    // An unknown caption returns false, which tells the caller that the action is still to be
    // handled.
    QAction other(u"Speak"_s);
    EXPECT_FALSE(control.manager().handleContextualMenuAction(other));
}

TEST_P(Managed, contextual_select_all_ends_the_group_only_in_an_area)
{
    control.type(u"ab"_s);
    QAction selectAll(u"Select All"_s);
    EXPECT_TRUE(control.manager().handleContextualMenuAction(selectAll));
    EXPECT_EQ(control.selectedText(), u"ab"_s);
    // Compares two truth values: in an area the group must be closed, in a field it must still be
    // open. Both kinds select the text.
    EXPECT_EQ(control.manager().typingAction() == nullptr, control.kind() == ControlKind::Area);
}

// --- the owner's first word ---------------------------------------------------------------

TEST_P(Managed, an_owner_that_takes_a_key_keeps_it_from_manager_and_control)
{
    control.type(u"ab"_s);
    // Returning true means the owner has taken the key. Only Return is taken, so the letters still
    // get through.
    control.events().keyDown = [](const QKeyEvent &key) { return key.key() == Qt::Key_Return; };
    control.key(Qt::Key_Return);
    control.type(u"c"_s);
    EXPECT_EQ(control.text(), u"abc"_s);
    // Still one step: the manager never saw Return, so it had no reason to end the group between
    // "ab" and "c".
    EXPECT_EQ(control.history().countActions(), 1);
}

TEST_P(Managed, owner_menus_come_before_the_managers)
{
    control.setText(u"cut me"_s);
    control.select(0, 3);
    // Captured by reference, so the test can change the owner's answer without installing a new
    // handler. True means that the menu is complete.
    bool own = true;
    control.events().constructContextualMenu = [&](QMenu &base, qint64, qint64) {
        base.addAction(u"Speak"_s);
        return own;
    };
    auto menuOf = [&] {
        return control.area() ? control.area()->contextMenuFor({5, 5})
                              : control.field()->contextMenuFor({5, 5});
    };
    EXPECT_EQ(menuOf()->actions().size(), 1);
    own = false;
    const std::unique_ptr<QMenu> both = menuOf();
    // The owner's item plus the manager's six, counting the separator. The owner's comes first
    // because its handler fills the menu before the manager does.
    ASSERT_EQ(both->actions().size(), 7);
    EXPECT_EQ(both->actions().first()->text(), u"Speak"_s);

    bool takeIt = true;
    // The same pattern for the chosen item: while the owner takes it the text stays as it is, and
    // once it declines the manager performs the cut.
    control.events().contextualMenuAction = [&](const QAction &) { return takeIt; };
    QAction cut(u"Cut"_s);
    auto choose = [&] {
        return control.area() ? control.area()->Event_ContextualMenuAction(cut)
                              : control.field()->Event_ContextualMenuAction(cut);
    };
    EXPECT_TRUE(choose());
    EXPECT_EQ(control.text(), u"cut me"_s);
    takeIt = false;
    EXPECT_TRUE(choose());
    EXPECT_EQ(control.text(), u" me"_s);
    EXPECT_EQ(control.kinds(), QStringList{u"Cut"_s});
}

TEST_P(Managed, a_click_ends_the_group_even_when_the_owner_takes_it)
{
    int clicks = 0;
    // Returns true, so the control does not get the click and its caret stays at the end of "ab".
    control.events().mouseDown = [&](qint64, qint64) {
        ++clicks;
        return true;
    };
    control.type(u"ab"_s);
    control.click(1);
    control.type(u"c"_s);
    EXPECT_EQ(clicks, 1);
    // Had the click moved the caret to 1, the text would be "acb".
    EXPECT_EQ(control.text(), u"abc"_s) << "the owner kept the caret where it was";
    // The group ends all the same, so "c" is a second step although the caret never moved.
    EXPECT_EQ(control.history().countActions(), 2);
}

TEST_P(Managed, the_owner_hears_of_selection_changes_and_focus_loss)
{
    int selections = 0;
    int losses = 0;
    control.events().selChange = [&] { ++selections; };
    control.events().lostFocus = [&] { ++losses; };
    control.setText(u"abc"_s);
    // Setting the text may report selection changes of its own, so counting starts after it.
    // Selecting the same range twice must report only one change.
    const int before = selections;
    control.select(0, 2);
    control.select(0, 2);
    EXPECT_EQ(selections, before + 1);
    QWidget other(control.widget()->window());
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    control.type(u"x"_s);
    other.setFocus();
    // The event is also sent directly, since setFocus may move no focus in a window that is not
    // active. If it does, the owner hears of two losses, hence "at least one" below.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(control.widget(), &out);
    EXPECT_GE(losses, 1);
    EXPECT_EQ(control.manager().typingAction(), nullptr);
}

// --- menus --------------------------------------------------------------------------------

TEST_P(Managed, the_edit_menu_names_the_steps)
{
    // Owns the actions, which the lookup only finds by name. It is declared first and so destroyed
    // last, after the controls that use them.
    QObject owner;
    MapMenuItemLookup items;
    for (const QString &name : {u"EditUndo"_s, u"EditRedo"_s, u"EditSelectAll"_s}) {
        auto *action = new QAction(name, &owner);
        // Starts disabled, so an enabled item afterwards can only come from the control's pass.
        action->setEnabled(false);
        items.add(name, action);
    }
    QixTextServices services;
    services.menuItems = &items;
    QixTextArea area(nullptr, services);
    QixTextField field(nullptr, services);
    auto enable = [&] {
        if (GetParam() == ControlKind::Area)
            area.Event_EnableMenuItems();
        else
            field.Event_EnableMenuItems();
    };
    QWidget *widget = GetParam() == ControlKind::Area ? static_cast<QWidget *>(&area) : &field;
    enable();
    // Undo is enabled even with an empty history. It is the caption that says nothing can be
    // undone.
    EXPECT_TRUE(items.menuItem(u"EditUndo"_s)->isEnabled());
    EXPECT_EQ(items.menuItem(u"EditUndo"_s)->text(), u"Can't &Undo"_s);
    EXPECT_EQ(items.menuItem(u"EditRedo"_s)->text(), u"Can't R&edo"_s);
    // Only the area enables this item; the field leaves it disabled as it was set up above.
    EXPECT_EQ(items.menuItem(u"EditSelectAll"_s)->isEnabled(), GetParam() == ControlKind::Area);
    QTest::keyClicks(widget, u"hi"_s);
    enable();
    EXPECT_EQ(items.menuItem(u"EditUndo"_s)->text(), u"&Undo Typing"_s);
    EXPECT_EQ(items.menuItem(u"EditRedo"_s)->text(), u"Can't R&edo"_s);
}

TEST_P(Managed, the_programs_menu_bar_reaches_the_focused_control)
{
    MenuRegistry registry;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setMenuBar(registry.buildMenuBar(&window));
    ManagedControl inBar(GetParam(), &window);
    window.show();
    // setFocus gives the focus only inside an active window, and the menu commands have to find
    // the focused control.
    QApplication::setActiveWindow(&window);
    inBar.widget()->setFocus();

    inBar.type(u"hello"_s);
    // The pass lets the focused control update the model. It is run again after the undo, before
    // the Redo caption is read.
    registry.runPass(&window);
    EXPECT_EQ(registry.model().item(u"EditUndo"_s)->caption(), u"&Undo Typing"_s);
    EXPECT_TRUE(registry.model().item(u"EditUndo"_s)->isEnabled());
    EXPECT_TRUE(registry.model().item(u"EditRedo"_s)->isEnabled());
    EXPECT_EQ(registry.model().item(u"EditRedo"_s)->caption(), u"Can't R&edo"_s);
    EXPECT_TRUE(registry.choose(&window, u"EditUndo"_s));
    EXPECT_EQ(inBar.text(), QString());
    registry.runPass(&window);
    EXPECT_EQ(registry.model().item(u"EditRedo"_s)->caption(), u"R&edo Typing"_s);

    // This also clears the history, which is why the cut is the only step listed at the end.
    inBar.setText(u"pick all"_s);
    EXPECT_TRUE(registry.choose(&window, u"EditSelectAll"_s));
    EXPECT_EQ(inBar.selectedText(), u"pick all"_s);
    EXPECT_TRUE(registry.choose(&window, u"EditCut"_s));
    EXPECT_EQ(inBar.text(), QString());
    EXPECT_EQ(inBar.kinds(), QStringList{u"Cut"_s});
}

// --- the registry -------------------------------------------------------------------------

TEST(QixTextManager, registry_lists_live_managers_weakly)
{
    // Other managers may be alive in the process, so the test compares with this count and not
    // with fixed numbers.
    const qsizetype before = QixTextManager::managers().size();
    // On the heap so that it can be deleted in the middle of the test, while the field lives on.
    auto *area = new QixTextArea;
    QixTextField field;
    ASSERT_EQ(QixTextManager::managers().size(), before + 2);
    EXPECT_EQ(QixTextManager::managers().last(), &field.manager());
    EXPECT_TRUE(area->manager().undoHistory().depth() <= 0);
    EXPECT_EQ(area->manager().typingAction(), nullptr);
    delete area;
    EXPECT_EQ(QixTextManager::managers().size(), before + 1);
    // Closing takes the manager off the list while its field still exists. The second call must do
    // nothing, and must not remove another entry.
    field.manager().handleClose();
    field.manager().handleClose();
    EXPECT_EQ(QixTextManager::managers().size(), before);
}

// --- drags between controls ---------------------------------------------------------------

namespace {

// Runs each drag for all four pairings of area and field. In the tests "a" is the source and "b"
// the receiver.
class TwoControls : public testing::TestWithParam<std::tuple<ControlKind, ControlKind>>
{
protected:
    // The body runs after the members below are built, so both controls already exist in the
    // window here.
    TwoControls()
    {
        window.resize(320, 240);
        window.show();
        a.setText(u"alpha beta"_s);
        b.setText(u"gamma"_s);
    }

    // Must stay above the two controls: members are initialized in the order of declaration, and
    // both take the window as their parent.
    QWidget window;
    ManagedControl a{std::get<0>(GetParam()), &window};
    ManagedControl b{std::get<1>(GetParam()), &window};
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Controls, TwoControls,
                         testing::Combine(testing::Values(ControlKind::Area, ControlKind::Field),
                                          testing::Values(ControlKind::Area, ControlKind::Field)),
                         [](const auto &info) {
                             return kindName(std::get<0>(info.param)) + "_to_"
                                    + kindName(std::get<1>(info.param));
                         });

TEST_P(TwoControls, a_move_is_a_step_in_each_and_undone_apart)
{
    a.select(5, 5); // " beta"
    // Takes the place of the system's drag loop: it gets the dragged data, drops it in "b" behind
    // "gamma" and returns the action taken. On a move "a" then deletes its selection.
    a.drag = [this](const QMimeData &data) { return b.dropAt(data, 5, Qt::MoveAction); };
    a.dragSelection();
    EXPECT_EQ(a.text(), u"alpha"_s);
    EXPECT_EQ(b.text(), u"gamma beta"_s);
    EXPECT_EQ(a.kinds(), QStringList{u"Destructive Drag"_s});
    EXPECT_EQ(b.kinds(), QStringList{u"External Drag"_s});
    // Each control has its own history. Undoing the drop in "b" does not bring the text back in
    // "a", which needs its own undo.
    b.undo();
    EXPECT_EQ(b.text(), u"gamma"_s);
    EXPECT_EQ(a.text(), u"alpha"_s);
    a.undo();
    EXPECT_EQ(a.text(), u"alpha beta"_s);
    // Undo restores the selection from before the drag, not just the text.
    EXPECT_EQ(a.selectedText(), u" beta"_s);
}

TEST_P(TwoControls, a_copy_records_only_in_the_receiver)
{
    a.select(0, 5);
    // Answering with a copy tells the source to keep its text, so no step is recorded there.
    a.drag = [this](const QMimeData &data) { return b.dropAt(data, 0, Qt::CopyAction); };
    a.dragSelection();
    EXPECT_EQ(a.text(), u"alpha beta"_s);
    EXPECT_EQ(b.text(), u"alphagamma"_s);
    EXPECT_TRUE(a.kinds().isEmpty());
    EXPECT_EQ(b.kinds(), QStringList{u"External Drag"_s});
}

TEST_P(TwoControls, a_control_deleted_as_drag_start_leaves_the_registry)
{
    a.select(0, 5);
    // Pressing at 2, inside the selected "alpha", makes this manager the possible start of a drag.
    // The release without movement leaves it registered.
    QTest::mousePress(a.mouseTarget(), Qt::LeftButton, {}, a.pointOf(2));
    EXPECT_EQ(QixTextManager::dragStartManager(), &a.manager());
    QTest::mouseRelease(a.mouseTarget(), Qt::LeftButton, {}, a.pointOf(2));
    // Kept only to be looked up in the list; after the delete it must not be dereferenced.
    QixTextManager *gone = &a.manager();
    delete a.widget();
    EXPECT_EQ(QixTextManager::dragStartManager(), nullptr);
    EXPECT_FALSE(QixTextManager::managers().contains(gone));
    // With the source gone the receiver must still accept a drop, and here it answers with a copy.
    EXPECT_EQ(b.dropText(u"new "_s, 0), Qt::CopyAction);
    EXPECT_EQ(b.text(), u"new gamma"_s);
    EXPECT_EQ(b.kinds(), QStringList{u"External Drag"_s});
}

TEST_P(TwoControls, a_control_closed_by_its_own_drop_is_left_alone)
{
    a.select(0, 5);
    a.drag = [this](const QMimeData &data) {
        // The result is saved before the control is deleted. dragSelection is still running for
        // "a" at that point, and after this move it would go on to remove the selection. It must
        // notice that its control is gone.
        const Qt::DropAction taken = b.dropAt(data, 0, Qt::MoveAction);
        delete a.widget();
        return taken;
    };
    a.dragSelection();
    EXPECT_EQ(b.text(), u"alphagamma"_s);
}

// --- the area's own selection -------------------------------------------------------------

TEST(QixTextArea, select_all_keeps_the_first_visible_line_and_takes_emoji)
{
    ManagedControl control(ControlKind::Area);
    QStringList lines;
    // Forty lines are more than the area shows, so it can scroll. The emoji takes two UTF-16
    // units, which would expose a length counted in visible characters.
    for (int i = 1; i <= 40; ++i)
        lines << u"line %1 \U0001F600"_s.arg(i);
    control.setText(lines.join(u'\n'));
    control.area()->setScrollPosition(9);
    // Read back, since the area may not stop exactly at 9. At 0 the later comparison would prove
    // nothing, hence the check that follows.
    const qint64 first = control.area()->scrollPosition();
    ASSERT_GT(first, 0);
    // Opens a group for the last check. Typing may scroll to the caret, so the position is set
    // again afterwards.
    control.type(u"x"_s);
    control.area()->setScrollPosition(9);
    EXPECT_TRUE(control.area()->_EditSelectAll_Action());
    EXPECT_EQ(control.area()->scrollPosition(), first);
    EXPECT_EQ(control.selectionStart(), 0);
    // characterCount includes the final paragraph separator, which cannot be selected, so one is
    // taken off.
    EXPECT_EQ(control.selectionLength(), control.area()->document()->characterCount() - 1);
    EXPECT_EQ(control.manager().typingAction(), nullptr);
}

TEST(QixTextArea, select_all_key_ends_the_group_and_an_empty_area_allows_it)
{
    ManagedControl control(ControlKind::Area);
    EXPECT_TRUE(control.area()->_EditSelectAll_Action());
    control.type(u"ab"_s);
    control.key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(control.selectedText(), u"ab"_s);
    // Typing over the selected "ab" replaces it as a second step, so a single undo brings "ab"
    // back.
    control.type(u"c"_s);
    EXPECT_EQ(control.history().countActions(), 2);
    control.undo();
    EXPECT_EQ(control.text(), u"ab"_s);
}
