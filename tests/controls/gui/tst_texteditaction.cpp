/*
 * Checks which undo step each kind of edit leaves behind, and that undo and redo restore text,
 * selection and clipboard exactly. The tests drive a ManagedControl through keys, menu handlers,
 * drops and drags, then read the result from the control and the recorded step from its history.
 * Each parameterised test runs on both the area and the field. Filling the control with setText
 * records no step, so the counts cover only the edits that follow.
 */
#include "managedtexttesting.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTesting;
using namespace Qt::StringLiterals;

namespace {

// Each test gets a fresh control with an empty history and its own clipboard, so no step leaks
// from one test into the next.
class EditActions : public testing::TestWithParam<ControlKind>
{
protected:
    ManagedControl control{GetParam()};
};

std::string kindOf(const testing::TestParamInfo<ControlKind> &info)
{
    return kindName(info.param);
}

void expectSelection(const ManagedControl &control, qint64 start, qint64 length)
{
    EXPECT_EQ(control.selectionStart(), start);
    EXPECT_EQ(control.selectionLength(), length);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Controls, EditActions,
                         testing::Values(ControlKind::Area, ControlKind::Field), kindOf);

// Undo does more than remove the typed "a": it puts back "xyz", which the typing had replaced, and
// selects it again at 2 with length 3.
TEST_P(EditActions, typing_is_one_step_and_undo_restores_what_was_selected)
{
    control.type(u"abc"_s);
    EXPECT_EQ(control.history().getUndoString(), u"&Undo Typing"_s);
    control.undo();
    EXPECT_EQ(control.text(), QString());

    control.setText(u"1 xyz 2"_s);
    control.select(2, 3);
    control.type(u"a"_s);
    EXPECT_EQ(control.text(), u"1 a 2"_s);
    control.undo();
    EXPECT_EQ(control.text(), u"1 xyz 2"_s);
    expectSelection(control, 2, 3);
}

// Backspaces right after typing shorten the new text of the open step, "abc" to "a", and do not
// record erased text of their own. That keeps a single step, whose undo goes straight back to the
// empty text.
TEST_P(EditActions, backspaces_erase_the_typed_text_first)
{
    control.type(u"abc"_s);
    control.key(Qt::Key_Backspace);
    control.key(Qt::Key_Backspace);
    ASSERT_EQ(control.history().countActions(), 1);
    EXPECT_EQ(control.lastAction()->newText(), u"a"_s);
    control.undo();
    EXPECT_EQ(control.text(), QString());
}

// Backspaces extend the erased range to the left: from 5 the start moves to 2 and the erased text
// grows from "o" to "llo". Deletes keep the start at 0 and grow to the right, from "h" to "he".
// Either way one undo brings the whole run back, selected.
TEST_P(EditActions, backspaces_and_deletes_widen_a_new_group)
{
    control.setText(u"hello"_s);
    control.select(5, 0);
    for (int i = 0; i < 3; ++i)
        control.key(Qt::Key_Backspace);
    const auto backspaces = control.lastAction();
    ASSERT_TRUE(backspaces);
    EXPECT_EQ(backspaces->start(), 2);
    EXPECT_EQ(backspaces->length(), 3);
    EXPECT_EQ(backspaces->selection(), u"llo"_s);
    EXPECT_EQ(backspaces->newText(), QString());
    control.undo();
    EXPECT_EQ(control.text(), u"hello"_s);
    EXPECT_EQ(control.selectedText(), u"llo"_s);

    control.select(0, 0);
    control.key(Qt::Key_Delete);
    control.key(Qt::Key_Delete);
    const auto deletes = control.lastAction();
    EXPECT_EQ(deletes->start(), 0);
    EXPECT_EQ(deletes->length(), 2);
    EXPECT_EQ(deletes->selection(), u"he"_s);
    control.undo();
    EXPECT_EQ(control.text(), u"hello"_s);
    EXPECT_EQ(control.selectedText(), u"he"_s);
}

// A Backspace at the start or a Delete at the end must not leave an empty step, which would make
// an undo that does nothing visible.
TEST_P(EditActions, keys_at_the_ends_that_change_nothing_record_nothing)
{
    control.setText(u"ab"_s);
    control.select(0, 0);
    control.key(Qt::Key_Backspace);
    control.select(2, 0);
    control.key(Qt::Key_Delete);
    EXPECT_EQ(control.history().countActions(), 0);
}

// Typing "ab" before "cd" and deleting once leaves "abd". The step now holds both sides, new text
// "ab" and erased text "c", so undo swaps "ab" for "c" and selects that one character.
TEST_P(EditActions, a_delete_after_typing_joins_the_group)
{
    control.setText(u"cd"_s);
    control.select(0, 0);
    control.type(u"ab"_s);
    control.key(Qt::Key_Delete);
    const auto typing = control.lastAction();
    ASSERT_EQ(control.history().countActions(), 1);
    EXPECT_EQ(typing->newText(), u"ab"_s);
    EXPECT_EQ(typing->length(), 1);
    EXPECT_EQ(typing->selection(), u"c"_s);
    control.undo();
    EXPECT_EQ(control.text(), u"cd"_s);
    expectSelection(control, 0, 1);
}

TEST_P(EditActions, paste_strips_byte_order_marks_and_needs_text)
{
    control.clipboard.setText(u"\uFEFFa\uFEFFb c"_s);
    control.manager().handleEditPaste();
    EXPECT_EQ(control.text(), u"ab c"_s);
    EXPECT_EQ(control.lastAction()->getActionString(), u"Paste"_s);

    // With an empty clipboard the paste must not erase the selected "ab", and the count stays at
    // 1.
    control.select(0, 2);
    control.clipboard.clear();
    control.manager().handleEditPaste();
    EXPECT_EQ(control.text(), u"ab c"_s);
    EXPECT_EQ(control.history().countActions(), 1);
}

// A copy leaves the text alone but overwrites the clipboard, so the step has to remember the
// former contents as well as the selection.
TEST_P(EditActions, copy_is_an_undo_step_that_gives_the_clipboard_back)
{
    control.clipboard.setText(u"earlier"_s);
    control.setText(u"one two"_s);
    control.select(4, 3);
    control.manager().handleEditCopy();
    EXPECT_EQ(control.clipboard.text(), u"two"_s);
    EXPECT_EQ(control.history().getUndoString(), u"&Undo Copy"_s);
    control.select(0, 0);
    control.undo();
    EXPECT_EQ(control.clipboard.text(), u"earlier"_s);
    EXPECT_EQ(control.text(), u"one two"_s);
    expectSelection(control, 4, 3);
}

// Undo and redo swap the clipboard along with the text: "earlier" comes back on undo, and " two"
// is there again after redo.
TEST_P(EditActions, cut_and_its_undo)
{
    control.clipboard.setText(u"earlier"_s);
    control.setText(u"one two"_s);
    control.select(3, 4);
    control.manager().handleEditCut();
    EXPECT_EQ(control.text(), u"one"_s);
    EXPECT_EQ(control.clipboard.text(), u" two"_s);
    control.undo();
    EXPECT_EQ(control.text(), u"one two"_s);
    expectSelection(control, 3, 4);
    EXPECT_EQ(control.clipboard.text(), u"earlier"_s);
    control.redo();
    EXPECT_EQ(control.text(), u"one"_s);
    EXPECT_EQ(control.clipboard.text(), u" two"_s);
}

TEST_P(EditActions, redo_puts_typing_back_unselected_and_drops_selected)
{
    control.setText(u"xy"_s);
    control.select(1, 0);
    control.type(u"abc"_s);
    control.undo();
    control.redo();
    EXPECT_EQ(control.text(), u"xabcy"_s);
    // The caret lands behind the redone text, at 1 + 3 = 4.
    expectSelection(control, 4, 0);

    control.select(0, 0);
    control.dropText(u"dd"_s, 5);
    EXPECT_EQ(control.text(), u"xabcydd"_s);
    control.undo();
    EXPECT_EQ(control.text(), u"xabcy"_s);
    // Undoing a drop restores the caret from before the drop, at 0, not the drop position 5. Redo
    // then selects the two dropped characters.
    expectSelection(control, 0, 0);
    control.redo();
    EXPECT_EQ(control.text(), u"xabcydd"_s);
    expectSelection(control, 5, 2);
}

TEST_P(EditActions, undoing_drags_puts_the_text_back_selected)
{
    control.setText(u"one two three"_s);
    control.select(4, 4); // "two "
    // Plays the drop target while dragSelection runs. Position 13 is the end of the text before
    // "two " is taken out, so the control has to allow for the four characters that vanish ahead
    // of it.
    control.drag
        = [this](const QMimeData &data) { return control.dropAt(data, 13, Qt::MoveAction); };
    control.dragSelection();
    EXPECT_EQ(control.text(), u"one threetwo "_s);
    // The removal and the insertion count as one step, so a single undo reverses the whole move.
    EXPECT_EQ(control.kinds(), QStringList{u"Internal Drag"_s});
    control.undo();
    EXPECT_EQ(control.text(), u"one two three"_s);
    expectSelection(control, 4, 4);

    // Dragged out into another program as a move.
    control.drag = [](const QMimeData &) { return Qt::MoveAction; };
    control.select(0, 4);
    control.dragSelection();
    EXPECT_EQ(control.text(), u"two three"_s);
    EXPECT_EQ(control.lastAction()->describe(), u"[0:0:4] Destructive Drag: one "_s);
    control.undo();
    EXPECT_EQ(control.text(), u"one two three"_s);
    expectSelection(control, 0, 4);
}

// The first number is where the edit starts, 3 for the clear and 4 for the typing. The typed text
// follows the name, while a clear has none to show.
TEST_P(EditActions, describe_names_place_and_text)
{
    control.setText(u"0123456"_s);
    control.select(3, 2);
    control.manager().handleEditClear();
    EXPECT_EQ(control.lastAction()->describe(), u"[3:0:0] Clear"_s);
    control.select(4, 0);
    control.type(u"hi"_s);
    EXPECT_EQ(control.lastAction()->describe(), u"[4:0:0] Typing: hi"_s);
    EXPECT_EQ(control.text(), u"0125hi6"_s);
}

TEST_P(EditActions, input_method_commits_and_emoji_are_exact)
{
    control.type(u"a"_s);
    control.commit(u"\U0001F600"_s);
    control.commit(u"e\u0301"_s);
    control.key(Qt::Key_Backspace);
    // Read from the control after the Backspace, so that the step is compared with what the
    // control really kept. Three Backspaces in all take the accent, the "e" and the emoji, leaving
    // "a".
    const QString typed = control.text();
    ASSERT_EQ(control.history().countActions(), 1);
    EXPECT_EQ(control.lastAction()->newText(), typed);
    control.key(Qt::Key_Backspace);
    control.key(Qt::Key_Backspace); // the emoji, two units
    EXPECT_EQ(control.text(), u"a"_s);
    control.undo();
    EXPECT_EQ(control.text(), QString());
    control.redo();
    EXPECT_EQ(control.text(), u"a"_s);
}

TEST(EditActionsInAnArea, line_ends_reach_the_clipboard_as_newlines_and_paste_back_exactly)
{
    ManagedControl control(ControlKind::Area);
    control.setText(u"one\ntwo"_s);
    control.select(0, 7);
    control.manager().handleEditCopy();
    EXPECT_EQ(control.clipboard.text(), u"one\ntwo"_s);

    // Both "\r\n" and a lone "\r" become one line end. The paste replaces the single line end at
    // 3, so "one" and "two" close up around the pasted lines.
    control.clipboard.setText(u"a\r\nb\rc"_s);
    control.select(3, 1);
    control.manager().handleEditPaste();
    EXPECT_EQ(control.text(), u"onea\nb\nctwo"_s);
    control.undo();
    EXPECT_EQ(control.text(), u"one\ntwo"_s);
    // Qt reports a selected line end as a paragraph separator, not as "\n", unlike the text and
    // the clipboard above.
    EXPECT_EQ(control.selectedText(), QString(QChar::ParagraphSeparator));
    control.redo();
    EXPECT_EQ(control.text(), u"onea\nb\nctwo"_s);
}
