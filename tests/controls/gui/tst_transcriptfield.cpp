/*
 * Drives a TranscriptField through key events, the clipboard, its context menus and its menu
 * actions, then checks the text, the selection, the undo history and the state of the menu items.
 * The shared fixture passes the control its menu items and preferences as services, and the
 * undo-step test instead passes a clock that it moves by hand. Expected positions and lengths
 * count UTF-16 units, so an emoji counts as two unless code points are asked for. The clipboard
 * belongs to the whole process, so tests fill or clear it before they rely on it.
 */
#include "controls/gui/transcriptfield.h"

#include "base/gui/menuitemlookup.h"
#include "base/gui/mycolors.h"
#include "controls/fakesyntaxtext.h"
#include "controls/hunspellchecker.h"
#include "storage/apppreferences.h"

#include "support/printers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

using Mode = ModeAwareTextArea::UnicodeMode;

// A null text leaves the text format out altogether, while an empty one would still be offered;
// HTML is left out when empty. The clipboard takes ownership of the data object.
void setClipboard(const QString &text, const QString &html = {})
{
    auto *data = new QMimeData;
    if (!text.isNull())
        data->setText(text);
    if (!html.isEmpty())
        data->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(data);
}

class Field : public testing::Test
{
protected:
    // The three items start disabled, so a test that finds one enabled knows that the control did
    // it. The actions are children of owner, which deletes them.
    Field()
    {
        for (const char *name : {"EditUndo", "EditRedo", "TranscriptCheckSpelling"}) {
            auto *action = new QAction(QString::fromLatin1(name), &owner);
            action->setEnabled(false);
            items.add(QString::fromLatin1(name), action);
        }
    }
    // from becomes the anchor and to the caret. Equal values only place the caret and leave
    // nothing selected.
    void select(int from, int to)
    {
        QTextCursor cursor(field.document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        field.setTextCursor(cursor);
    }
    QAction *item(const char *name) { return items.menuItem(QString::fromLatin1(name)); }
    void typeText(const QString &text)
    {
        field.setFocus();
        QTest::keyClicks(&field, text);
    }

    QObject owner;
    MapMenuItemLookup items;
    AppPreferences preferences;
    // The field is built last because it takes the addresses of items and preferences, which
    // therefore also outlive it. The third service stays null, and tests that need a spelling
    // checker set one later.
    TranscriptField field{TranscriptFieldServices{&items, &preferences, nullptr}};
};

struct MenuCase
{
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char *name;
    bool selection;
    bool clipboardText;
};

class ContextMenus : public Field, public testing::WithParamInterface<MenuCase>
{
};

} // namespace

TEST_F(Field, opens_in_points_with_plain_paragraphs_margins_and_the_transcript_colour)
{
    EXPECT_EQ(field.unicodeMode(), Mode::Points);
    EXPECT_FALSE(field.acceptRichText());
    EXPECT_TRUE(field.allowSpellChecking()); // "spell.enabled" is not set
    EXPECT_EQ(field.palette().color(QPalette::Text), MyColors::transcriptText().resolved());
    // A plain QTextEdit of the same size serves as the measure, so the frame's width in the
    // current style cancels out and only the margins' 20 pixels remain.
    QTextEdit plain;
    plain.resize(300, 200);
    field.resize(300, 200);
    EXPECT_EQ(field.viewport()->width(), plain.viewport()->width() - 20);

    // The preference is changed before a second control is built, because the check is on the
    // state a control starts with.
    preferences.setAutoSpellCheck(false);
    const TranscriptField quiet(TranscriptFieldServices{&items, &preferences, nullptr});
    EXPECT_FALSE(quiet.allowSpellChecking());
}

TEST_P(ContextMenus, enable_their_items_by_selection_and_clipboard)
{
    const MenuCase &c = GetParam();
    field.setPlainText(u"some words"_s);
    select(0, c.selection ? 4 : 0);
    if (c.clipboardText)
        setClipboard(u"text"_s);
    else
        QGuiApplication::clipboard()->clear();

    QMenu menu;
    // With false as the last argument the control fills the menu itself and returns true. With
    // true it adds nothing and returns false, as the Alt test checks.
    EXPECT_TRUE(field.Event_ConstructContextualMenu(menu, 3, 4, false));
    QStringList captions;
    QList<bool> enabled;
    for (const QAction *action : menu.actions()) {
        captions.append(action->isSeparator() ? u"-"_s : action->text());
        enabled.append(action->isEnabled());
    }
    EXPECT_EQ(captions, TranscriptField::contextMenuCaptions());
    const bool s = c.selection;
    // Listed by position in the menu: 0, 1 and 3 follow the selection, 2 follows the clipboard and
    // 7 is disabled in each case. Entries that fall on separators are fillers, since the loop
    // skips those.
    const QList<bool> expected{s, s, c.clipboardText, s, true, true, true, false};
    for (int i = 0; i < 8; ++i) {
        if (!menu.actions()[i]->isSeparator()) {
            EXPECT_EQ(enabled[i], expected[i]) << captions[i].toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, ContextMenus,
                         testing::Values(MenuCase{"nothing", false, false},
                                         MenuCase{"selection", true, false},
                                         MenuCase{"clipboard_text", false, true},
                                         MenuCase{"both", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Field, context_menu_commands_act_on_the_selection_by_caption)
{
    field.setPlainText(u"one two"_s);
    // The command is found by its caption alone: a fresh QAction that was never in a menu works as
    // well as the menu's own item.
    const auto run = [this](const QString &caption) {
        return field.handleContextualMenuAction(QAction(caption));
    };
    select(0, 4);
    EXPECT_TRUE(run(u"Copy"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"one "_s);
    EXPECT_TRUE(run(u"Delete"_s));
    EXPECT_EQ(field.toPlainText(), u"two"_s);
    EXPECT_TRUE(run(u"Select All"_s));
    EXPECT_EQ(field.selectionLength(), 3);
    // Cut leaves "two" on the clipboard and the field empty, so the Paste that follows proves both
    // halves of the move.
    EXPECT_TRUE(run(u"Cut"_s));
    EXPECT_EQ(field.toPlainText(), QString());
    EXPECT_TRUE(run(u"Paste"_s));
    EXPECT_EQ(field.toPlainText(), u"two"_s);
    // These captions carry no command, and false tells the caller that nothing was done.
    EXPECT_FALSE(run(u"Look Up"_s));
    EXPECT_FALSE(run(u"Alt-right-click for spelling options"_s));

    // The menu's items run the same commands.
    select(0, 3);
    QMenu menu;
    field.createContextualMenu(menu);
    // Position 3 in the menu, the same place that the table of enabled items ties to the
    // selection.
    menu.actions().at(3)->trigger(); // Delete
    EXPECT_EQ(field.toPlainText(), QString());
}

TEST_F(Field, alt_right_click_gives_the_standard_menu_with_suggestions)
{
    const auto checker = HunspellChecker::open(QStringLiteral(CONTROLS_DATA_DIR), u"tiny"_s);
    ASSERT_TRUE(checker);
    field.setSpellChecker(checker->get());
    field.setFont(QFont(u"DejaVu Sans"_s, 12));
    field.setPlainText(u"hello wrld"_s);
    field.resize(400, 200);
    field.show();
    QMenu base;
    // With Alt held the control declines to build its own menu and must leave the given one empty.
    EXPECT_FALSE(field.Event_ConstructContextualMenu(base, 0, 0, true));
    EXPECT_TRUE(base.actions().isEmpty());

    // Inside the "l" of "wrld", off every boundary between characters.
    const auto caretAt = [&](int position) {
        QTextCursor c(field.document());
        c.setPosition(position);
        return field.cursorRect(c);
    };
    // In "hello wrld" the "l" lies between caret positions 8 and 9. The midpoint is computed from
    // the caret rectangles, so the test does not depend on the font's widths.
    const QPoint inWord((caretAt(8).x() + caretAt(9).x()) / 2, caretAt(8).center().y());
    const std::unique_ptr<QMenu> menu = field.contextMenuFor(inWord, Qt::AltModifier);
    QStringList names;
    // The standard menu's items are recognised by object name; suggestions are added to the list
    // by their text.
    for (const QAction *a : menu->actions())
        names.append(a->objectName().isEmpty() ? a->text() : a->objectName());
    EXPECT_TRUE(names.contains(u"edit-copy"_s)) << names.join(u", "_s).toStdString();
    ASSERT_FALSE(menu->actions().isEmpty());
    QAction *first = menu->actions().first();
    EXPECT_EQ(first->text(), u"world"_s);

    // Taken before the suggestion is used. After one undo the count must be back here, which shows
    // that replacing "wrld" was a single step.
    const int undoSteps = field.document()->availableUndoSteps();
    first->trigger();
    EXPECT_EQ(field.toPlainText(), u"hello world"_s);
    field.undo();
    EXPECT_EQ(field.toPlainText(), u"hello wrld"_s);
    EXPECT_EQ(field.document()->availableUndoSteps(), undoSteps);

    // The same point without Alt gives the control's own menu, with eight entries counting
    // separators.
    const std::unique_ptr<QMenu> own = field.contextMenuFor(inWord, {});
    EXPECT_EQ(own->actions().size(), 8);
}

TEST_F(Field, edit_paste_inserts_plain_text_with_one_break_per_line_end)
{
    field.setPlainText(u"<>"_s);
    select(1, 1);
    // Both formats are on the clipboard. The paste must take the plain one, so the loop below
    // looks for bold and colour left on the inserted fragments.
    setClipboard(u"bold words"_s, u"<b style=\"color:red\">bold</b> <i>words</i>"_s);
    EXPECT_TRUE(field._EditPaste_Action());
    EXPECT_EQ(field.toPlainText(), u"<bold words>"_s);
    for (QTextBlock::iterator it = field.document()->begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        EXPECT_FALSE(format.hasProperty(QTextFormat::FontWeight));
        EXPECT_FALSE(format.hasProperty(QTextFormat::ForegroundBrush));
    }

    field.setPlainText(QString());
    // Holds the three kinds of line end. CR LF counts as one break, so the result is four
    // paragraphs and not five.
    setClipboard(u"one\r\ntwo\rthree\nfour"_s);
    field._EditPaste_Action();
    EXPECT_EQ(field.toPlainText(), u"one\ntwo\nthree\nfour"_s);
    EXPECT_EQ(field.document()->blockCount(), 4);
    field.undo();
    EXPECT_EQ(field.toPlainText(), QString());

    // The context menu's Paste is the control's own, with the same line ends.
    field.handleContextualMenuAction(QAction(u"Paste"_s));
    // The undo above emptied the field, so these four blocks come from this paste alone.
    EXPECT_EQ(field.document()->blockCount(), 4);

    // With nothing to paste the action still reports true and leaves the text as it was.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(field._EditPaste_Action());
    EXPECT_EQ(field.document()->blockCount(), 4);
}

TEST_F(Field, insert_replaces_the_selection_as_one_undo_step)
{
    field.setPlainText(u"abcdef"_s);
    // Selects "bcd". The insert puts "X" in its place and leaves the caret after it, at 2; one
    // undo brings back the three letters and removes the "X" together.
    select(1, 4);
    field.insert(u"X"_s);
    EXPECT_EQ(field.toPlainText(), u"aXef"_s);
    EXPECT_EQ(field.selectionStart(), 2);
    field._EditUndo_Action();
    EXPECT_EQ(field.toPlainText(), u"abcdef"_s);

    select(6, 6);
    // The leading CR LF starts a new paragraph, so the text grows to three blocks. All of them
    // must go with one undo and return with one redo.
    field.insertWithAction(u"\r\n[00:01] a\r\nb"_s, u"Insert Transcription"_s);
    EXPECT_EQ(field.toPlainText(), u"abcdef\n[00:01] a\nb"_s);
    field._EditUndo_Action();
    EXPECT_EQ(field.toPlainText(), u"abcdef"_s);
    field._EditRedo_Action();
    EXPECT_EQ(field.document()->blockCount(), 3);
}

TEST(FieldUndoSteps, go_by_a_word_processors_steps_and_redo_brings_each_back)
{
    // Time moves only where the test adds to it, so the pauses between keys do not depend on how
    // fast the machine runs. The clock is declared before the field, which keeps a pointer to it.
    SteppedClock clock;
    TranscriptField field{TranscriptFieldServices{nullptr, nullptr, nullptr, &clock}};
    field.setFocus();
    // Holds the text at the end of each expected step, starting with the empty field. Undo is
    // later compared with the list backwards and redo forwards.
    QStringList steps{field.toPlainText()};
    const auto type = [&](const QString &keys) { QTest::keyClicks(&field, keys); };
    const auto stepEnds = [&] { steps.append(field.toPlainText()); };

    type(u"Hello there"_s);
    stepEnds();
    // Goes 200 past the pause limit, so " again" must not join the step of "Hello there".
    clock.now += TranscriptField::TypingPauseMs + 200; // a pause of typing
    type(u" again"_s);
    stepEnds();
    field.insert(u"[00:00:01.00] "_s); // a stamp
    stepEnds();
    type(u"after"_s);
    // The break belongs to the step of "after". One undo takes away both, and "next" begins a new
    // step without any pause.
    QTest::keyClick(&field, Qt::Key_Return); // ends the paragraph, and its step
    stepEnds();
    type(u"next"_s);
    stepEnds();
    setClipboard(u"pasted"_s);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    stepEnds();
    field.insertWithAction(u" {snippet}"_s, u"Insert"_s);
    stepEnds();
    type(u" tail"_s);
    stepEnds();
    // Two deletions in a row make one step, apart from the typing before them: " tail" becomes "
    // ta" and one undo restores it whole.
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    stepEnds();
    // Typing somewhere else starts a step of its own.
    field.moveCursor(QTextCursor::Start);
    type(u"> "_s);
    stepEnds();
    ASSERT_EQ(steps.last(), u"> Hello there again[00:00:01.00] after\nnextpasted {snippet} ta"_s);

    // Eleven texts are recorded, so ten undos lead from the last one back to the empty field.
    // Starting at size - 2 skips the text already shown.
    for (qsizetype i = steps.size() - 2; i >= 0; --i) {
        field._EditUndo_Action();
        EXPECT_EQ(field.toPlainText(), steps.at(i)) << "undo to step " << i;
    }
    // Nothing may be left over: an extra step that changes no text would pass the comparisons
    // above but fail here.
    EXPECT_FALSE(field.document()->isUndoAvailable());
    for (qsizetype i = 1; i < steps.size(); ++i) {
        field._EditRedo_Action();
        EXPECT_EQ(field.toPlainText(), steps.at(i)) << "redo to step " << i;
    }
}

TEST_F(Field, undo_and_redo_are_enabled_only_when_there_is_an_edit)
{
    field.Event_EnableMenuItems();
    EXPECT_FALSE(item("EditUndo")->isEnabled());
    EXPECT_FALSE(item("EditRedo")->isEnabled());
    EXPECT_TRUE(item("TranscriptCheckSpelling")->isEnabled());
    EXPECT_TRUE(item("TranscriptCheckSpelling")->isChecked());

    typeText(u"hi"_s);
    field.Event_EnableMenuItems();
    EXPECT_TRUE(item("EditUndo")->isEnabled());
    EXPECT_FALSE(item("EditRedo")->isEnabled());

    field._EditUndo_Action();
    // Set back by hand so that the check sees only whether the next call enables it again; with
    // nothing left to undo it must not.
    item("EditUndo")->setEnabled(false);
    field.Event_EnableMenuItems();
    EXPECT_FALSE(item("EditUndo")->isEnabled());
    EXPECT_TRUE(item("EditRedo")->isEnabled());
}

TEST_F(Field, check_spelling_toggles_this_control_without_writing_the_preference)
{
    EXPECT_TRUE(field._TranscriptCheckSpelling_Action());
    EXPECT_FALSE(field.allowSpellChecking());
    field.Event_EnableMenuItems();
    EXPECT_FALSE(item("TranscriptCheckSpelling")->isChecked());
    EXPECT_TRUE(field._TranscriptCheckSpelling_Action());
    EXPECT_TRUE(field.allowSpellChecking());
    // The switch lives in the control alone: the key is still missing after two toggles, so a
    // later control starts from the default.
    EXPECT_FALSE(preferences.hasKey(u"spell.enabled"_s));
}

TEST_F(Field, misspelt_words_are_underlined_outside_the_document)
{
    const auto checker = HunspellChecker::open(QStringLiteral(CONTROLS_DATA_DIR), u"tiny"_s);
    ASSERT_TRUE(checker);
    field.setPlainText(u"hello wrld\n[00:01] the speakr"_s);
    field.document()->setModified(false);
    field.resize(400, 200);
    field.show();
    const int undoSteps = field.document()->availableUndoSteps();
    // Setting the checker marks the words at once, with no event processing needed before the
    // selections are read.
    field.setSpellChecker(checker->get());
    QStringList underlined;
    // Extra selections are drawn over the text and are not stored in the document, so they add no
    // undo step and do not mark it as modified. The time code is not among the words reported.
    for (const QTextEdit::ExtraSelection &s : field.extraSelections()) {
        EXPECT_EQ(s.format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
        underlined.append(s.cursor.selectedText());
    }
    EXPECT_EQ(underlined, (QStringList{u"wrld"_s, u"speakr"_s}));
    EXPECT_EQ(field.document()->availableUndoSteps(), undoSteps);
    EXPECT_FALSE(field.document()->isModified());

    field._TranscriptCheckSpelling_Action();
    EXPECT_TRUE(field.extraSelections().isEmpty());
}

TEST_F(Field, counts_and_measures_by_code_points)
{
    EXPECT_EQ(field.countCodepoints(u"a\U0001F600b"_s), 3);
    EXPECT_EQ(field.countCodepoints(QString()), 0);

    EXPECT_EQ(field.closestTextMatchingTavuPosition(3), QString());
    field.setPlainText(u"a\U0001F600b"_s);
    // The text has four units: "a", the two halves of the emoji, and "b". Position 0 still gives
    // the first character, 2 falls inside the pair and moves on to its end, and 10 is cut to the
    // length of the text.
    const QList<std::pair<qint64, QString>> cases = {{0, u"a"_s},
                                                     {1, u"a"_s},
                                                     {2, u"a\U0001F600"_s},
                                                     {3, u"a\U0001F600"_s},
                                                     {4, u"a\U0001F600b"_s},
                                                     {10, u"a\U0001F600b"_s}};
    for (const auto &[position, text] : cases)
        EXPECT_EQ(field.closestTextMatchingTavuPosition(position), text) << position;
}

TEST_F(Field, select_all_covers_the_text_and_an_empty_text_selects_nothing)
{
    EXPECT_TRUE(field._EditSelectAll_Action());
    EXPECT_EQ(field.selectionStart(), 0);
    EXPECT_EQ(field.selectionLength(), 0);
    field.setPlainText(u"a\U0001F600\nb"_s);
    field.doSelectAll();
    // "a" is one unit, the emoji two, the break one and "b" one.
    EXPECT_EQ(field.selectionLength(), 5);
}

TEST_F(Field, undo_suspension_nests_and_notices_edits_made_meanwhile)
{
    EXPECT_FALSE(field.resumeUndoRecording()); // nothing suspended
    field.setPlainText(u"text"_s);
    EXPECT_TRUE(field.suspendUndoRecording());
    EXPECT_TRUE(field.suspendUndoRecording());
    EXPECT_TRUE(field.resumeUndoRecording());
    // Two suspensions and one resume leave one level, so recording stays off until the second
    // resume.
    EXPECT_EQ(field.undoSuspensionDepth(), 1);
    EXPECT_TRUE(field.resumeUndoRecording());

    field.suspendUndoRecording();
    typeText(u"x"_s);
    // False reports that the text was edited while recording was suspended. The level is taken off
    // all the same, as the depth of 0 shows.
    EXPECT_FALSE(field.resumeUndoRecording());
    EXPECT_EQ(field.undoSuspensionDepth(), 0);
}
