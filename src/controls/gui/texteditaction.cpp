/*
 * Records one edit of a text field so that it can be undone and performed again. An action holds
 * where the edit began (mStart), the text it took out (mSelection) and the text it put in
 * (mNewText); drags also keep the selection from before the drag. A recording method fills these,
 * canUndo and canPerform compare them with the field's present text, and undo and perform then
 * select ranges and replace them. Since everything rests on positions, the field must hold the
 * expected text when either runs.
 */
#include "controls/gui/texteditaction.h"

#include "controls/gui/qixtextmanager.h"
#include "controls/gui/textclipboard.h"
#include "controls/gui/textedittarget.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

const QString kTyping = u"Typing"_s;
const QString kPaste = u"Paste"_s;
const QString kInsert = u"Insert"_s;
const QString kCut = u"Cut"_s;
const QString kClear = u"Clear"_s;
const QString kCopy = u"Copy"_s;
const QString kInternalDrag = u"Internal Drag"_s;
const QString kExternalDrag = u"External Drag"_s;
const QString kDestructiveDrag = u"Destructive Drag"_s;

} // namespace

TextEditAction::TextEditAction(QixTextManager &manager)
    : manager(&manager)
{}

TextEditTarget *TextEditAction::field() const
{
    return manager ? &manager->field() : nullptr;
}

// --- recording ----------------------------------------------------------------------------

void TextEditAction::clear()
{
    mAction = kClear;
    mNewText.clear();
    // Reads the selection as it is now, so recording has to come before the text is removed;
    // clear, cut, paste and insert share this rule.
    saveSelection();
}

void TextEditAction::copy()
{
    mAction = kCopy;
    saveSelection();
}

void TextEditAction::cut()
{
    mAction = kCut;
    mNewText.clear();
    saveSelection();
}

void TextEditAction::paste()
{
    mAction = kPaste;
    // The clipboard is read once, here, so performing the action again inserts the same text
    // whatever the clipboard holds by then.
    mNewText = manager ? filterText(manager->clipboard().text()) : QString();
    saveSelection();
}

void TextEditAction::insert(const QString &text)
{
    mAction = kInsert;
    mNewText = filterText(text);
    saveSelection();
}

void TextEditAction::type(const TextChange &change)
{
    // The first change starts a group; later ones are merged into it, and must touch or overlap
    // its text, which continuesTyping tells.
    if (mAction != kTyping) {
        mAction = kTyping;
        mStart = change.position;
        mLength = change.removed.size();
        mSelection = change.removed;
        mNewText = change.added;
        return;
    }
    // The group's text stands at [mStart, mStart + |mNewText|); what the change takes out
    // before or after it came from the text the group replaced.
    const qint64 end = mStart + mNewText.size();
    const qint64 changeEnd = change.position + change.removed.size();
    const qint64 before = std::max<qint64>(0, mStart - change.position);
    const qint64 after = std::max<qint64>(0, changeEnd - end);
    const qint64 innerFrom = std::max(change.position, mStart) - mStart;
    const qint64 innerTo = std::min(changeEnd, end) - mStart;
    // Say "abc" stands at 5 and a change at 4 replaces "xa" with "Q". Then before is 1, after 0,
    // innerFrom 0 and innerTo 1, so mNewText becomes "Qbc", mSelection gains "x" and mStart moves
    // to 4. Undo removes three characters at 4 and puts "x" back.
    mNewText = mNewText.left(innerFrom) + change.added + mNewText.mid(innerTo);
    mSelection = change.removed.left(before) + mSelection + change.removed.right(after);
    mLength += before + after;
    mStart = std::min(mStart, change.position);
}

bool TextEditAction::continuesTyping(const TextChange &change) const
{
    // Touching is enough: for a group at 5 to 8, typing at 8 or deleting the character at 4
    // continues it, while typing at 9 does not.
    return mAction == kTyping && change.position <= mStart + mNewText.size()
           && change.position + change.removed.size() >= mStart;
}

void TextEditAction::pasted(const TextChange &change)
{
    // Records a paste the field has already carried out, so the texts come from the change itself
    // and need no filtering.
    mAction = kPaste;
    mStart = change.position;
    mLength = change.removed.size();
    mSelection = change.removed;
    mNewText = change.added;
}

void TextEditAction::internalDrag(qint64 priorStart, qint64 priorLength)
{
    mAction = kInternalDrag;
    mPriorStart = priorStart;
    mPriorLength = priorLength;
    // Called after the drop, when the moved text has its final place; it is as long as the
    // selection that was dragged.
    takeDroppedText(priorLength);
}

void TextEditAction::externalDrag(qint64 priorStart, qint64 priorLength, qint64 lengthBefore)
{
    mAction = kExternalDrag;
    mPriorStart = priorStart;
    mPriorLength = priorLength;
    // The growth of the text gives the length of the drop: from 100 to 107 characters means 7 were
    // dropped.
    if (const TextEditTarget *target = field())
        takeDroppedText(target->text().size() - lengthBefore);
}

void TextEditAction::takeDroppedText(qint64 length)
{
    TextEditTarget *target = field();
    if (!target)
        return;
    if (target->selectionLength() != 0) {
        mNewText = target->selectedText();
        saveSelection();
        return;
    }
    // Otherwise the dropped text ends at the caret.
    const qint64 caret = target->selectionStart();
    // With the caret at 12 and a length of 7, the dropped text is taken from 5 to 12.
    mNewText = target->text().mid(caret - length, length);
    mStart = caret - length;
    mLength = length;
    // An internal drag needs this on undo, when restorePriorSelection puts mSelection back at the
    // old place.
    mSelection = mNewText;
}

void TextEditAction::destructiveDrag(const QString &draggedText)
{
    mAction = kDestructiveDrag;
    mNewText.clear();
    // The text has already left the field, so the caret marks where it stood and where undo
    // inserts it again.
    mStart = mPriorStart = field() ? field()->selectionStart() : 0;
    mLength = mPriorLength = draggedText.size();
    mSelection = draggedText;
}

// --- applying and reverting ---------------------------------------------------------------

bool TextEditAction::holds(qint64 start, const QString &text) const
{
    const TextEditTarget *target = field();
    if (!target)
        return false;
    const QString current = target->text();
    // For empty text this only checks that start lies within the field.
    return start >= 0 && start + text.size() <= current.size()
           && QStringView(current).mid(start, text.size()) == text;
}

bool TextEditAction::canUndo() const
{
    if (mAction == kCopy)
        return field() != nullptr;
    // Undo only inserts here, so the position has to exist but no text has to match.
    if (mAction == kDestructiveDrag)
        return holds(mPriorStart, QString());
    return holds(mStart, mNewText);
}

bool TextEditAction::canPerform() const
{
    if (mAction == kCopy)
        return field() != nullptr;
    // An external drop replaced nothing, and mSelection holds the dropped text itself, so only the
    // insertion point is checked.
    if (mAction == kExternalDrag)
        return holds(mStart, QString());
    // The text must be back at its old place, since performing the drag removes it from there
    // first.
    if (mAction == kInternalDrag)
        return holds(mPriorStart, mNewText);
    return holds(mStart, mSelection);
}

void TextEditAction::perform()
{
    if (!manager)
        return;
    // Lives until the method returns, so every change below is made within one Modification.
    QixTextManager::Modification modifying(*manager);
    if (mAction == kTyping || mAction == kPaste || mAction == kInsert || mAction == kClear
        || mAction == kDestructiveDrag) {
        insertNewText(false);
    } else if (mAction == kCut) {
        // Has to come before insertNewText, which deletes the text. It copies what the field has
        // selected now, so the recorded range must be selected.
        copyToScrap(field()->selectedText());
        insertNewText(false);
    } else if (mAction == kCopy) {
        copyToScrap(field()->selectedText());
    } else if (mAction == kExternalDrag) {
        insertDraggedText();
    } else if (mAction == kInternalDrag) {
        // The source is removed first because mStart counts in the text without it. Dragging "ab"
        // in "abcdef" behind "d" records mStart 2: removal leaves "cdef", and inserting at 2 gives
        // "cdabef".
        selectPreDrag();
        setSelectedText(QString());
        insertDraggedText();
    }
}

void TextEditAction::undo()
{
    if (!manager)
        return;
    QixTextManager::Modification modifying(*manager);
    if (mAction == kTyping || mAction == kPaste || mAction == kInsert || mAction == kClear) {
        undoNewText();
        restoreSelection(true);
    } else if (mAction == kCut) {
        undoNewText();
        undoScrap();
        restoreSelection(true);
    } else if (mAction == kCopy) {
        undoScrap();
        restoreSelection(false);
    } else if (mAction == kExternalDrag) {
        undoNewText();
        restorePriorSelection(false);
    } else if (mAction == kInternalDrag) {
        // The reverse order of perform: "cdabef" loses "ab" at 2, and only then is prior position
        // 0 valid for putting it back.
        undoNewText();
        restorePriorSelection(true);
    } else if (mAction == kDestructiveDrag) {
        restorePriorSelection(true);
    }
}

QString TextEditAction::describe() const
{
    QString detail;
    if (mAction == kClear || mAction == kCopy || mAction == kCut || mAction == kPaste)
        detail = mAction;
    else if (mAction == kTyping || mAction == kInsert || mAction == kInternalDrag
             || mAction == kExternalDrag)
        detail = mAction + u": "_s + mNewText;
    else if (mAction == kDestructiveDrag)
        detail = mAction + u": "_s + mSelection;
    // The detail is appended after the arg calls, so a "%1" in the user's text is not replaced.
    // Moving "ab" from 0 to 2 reads "[2:0:2] Internal Drag: ab".
    return u"[%1:%2:%3] "_s.arg(mStart).arg(mPriorStart).arg(mPriorLength) + detail;
}

// --- building blocks ----------------------------------------------------------------------

void TextEditAction::saveSelection()
{
    if (const TextEditTarget *target = field()) {
        mStart = target->selectionStart();
        mLength = target->selectionLength();
        mSelection = target->selectedText();
    }
}

void TextEditAction::setFieldSelection(qint64 start, qint64 length)
{
    if (TextEditTarget *target = field())
        target->setSelection(start, length);
}

void TextEditAction::setSelectedText(const QString &text)
{
    if (TextEditTarget *target = field())
        target->replaceSelection(text);
}

void TextEditAction::selectPreDrag()
{
    setFieldSelection(mPriorStart, mPriorLength);
}

void TextEditAction::insertNewText(bool selectNewText)
{
    // Replaces the recorded range, so afterwards the new text starts at mStart, where undoNewText
    // looks for it.
    setFieldSelection(mStart, mLength);
    setSelectedText(mNewText);
    if (selectNewText)
        setFieldSelection(mStart, mNewText.size());
}

void TextEditAction::insertDraggedText()
{
    // A zero-length selection makes this a pure insertion; the text is left selected afterwards,
    // as after a drop.
    setFieldSelection(mStart, 0);
    setSelectedText(mNewText);
    setFieldSelection(mStart, mNewText.size());
}

void TextEditAction::undoNewText()
{
    // Relies on mNewText being exactly as long as what the field stored; with empty new text, as
    // after a cut, nothing is removed.
    setFieldSelection(mStart, mNewText.size());
    setSelectedText(QString());
}

void TextEditAction::restoreSelection(bool reinsert)
{
    // Reinserting assumes undoNewText has already run; a copy passes false because its text never
    // left the field.
    if (reinsert) {
        setFieldSelection(mStart, 0);
        setSelectedText(mSelection);
    }
    setFieldSelection(mStart, mLength);
}

void TextEditAction::restorePriorSelection(bool reinsert)
{
    if (reinsert) {
        setFieldSelection(mPriorStart, 0);
        setSelectedText(mSelection);
    }
    setFieldSelection(mPriorStart, mPriorLength);
}

void TextEditAction::copyToScrap(const QString &text)
{
    if (!manager)
        return;
    TextClipboard &clipboard = manager->clipboard();
    // The old text must be read before it is overwritten; undoScrap puts it back.
    mScrap = clipboard.text();
    clipboard.setText(TextEditTarget::withLinuxLineEnds(text));
}

void TextEditAction::undoScrap()
{
    if (manager)
        manager->clipboard().setText(mScrap);
}

QString TextEditAction::filterText(const QString &text) const
{
    QString filtered = text;
    // Removes this character wherever it occurs, not just at the start.
    filtered.remove(QChar(0xFEFF));
    const TextEditTarget *target = field();
    // The stored form keeps lengths and comparisons right: in a TextAreaTarget "a\r\nb" takes 3
    // characters, not 4, and undo would otherwise delete one too many.
    return target ? target->storedForm(filtered) : filtered;
}

} // namespace Qix
