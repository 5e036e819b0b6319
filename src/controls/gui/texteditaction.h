#pragma once

#include "controls/textchange.h"
#include "controls/undoableaction.h"

#include <QPointer>
#include <QString>

namespace Qix {

class QixTextManager;
class TextEditTarget;

/// One undoable edit of a managed text control: a typing group, a paste, cut, copy, clear,
/// an insertion by the program, or one of three kinds of drag ("Typing", "Paste", "Insert",
/// "Cut", "Clear", "Copy", "Internal Drag", "External Drag", "Destructive Drag"). It keeps
/// where the edit happened (mStart), the text it replaced there (mSelection, mLength units
/// long) and the text it put in (mNewText), so that undo restores text and selection and
/// perform applies the edit again. Edits of the control's own making (typing, drags) are
/// recorded from what the control changed; commands are carried out by perform. Works on its
/// manager's control and clipboard; does nothing once the manager is gone. Main thread.
class TextEditAction : public UndoableAction
{
public:
    explicit TextEditAction(QixTextManager &manager);

    /// "[mStart:mPriorStart:mPriorLength] " and the kind, with the text for some kinds.
    QString describe() const override;
    QString getActionString() const override { return mAction; }
    void perform() override;
    void undo() override;

    // --- recording: the manager calls one of these on a new action ---------------------
    void clear();
    void copy();
    void cut();
    /// The clipboard's text, without U+FEFF, in place of the selection.
    void paste();
    /// text, without U+FEFF, in place of the selection.
    void insert(const QString &text);
    /// Adds change, which the control has made, to this typing group; the first change
    /// starts the group.
    void type(const TextChange &change);
    /// Whether change touches the text this typing group stands for, so it may join it.
    bool continuesTyping(const TextChange &change) const;
    /// A paste the control made itself (a middle click), already in the text.
    void pasted(const TextChange &change);
    /// A move within the control, made already; the moved text is selected or ends at the
    /// caret. prior*: the selection that was dragged.
    void internalDrag(qint64 priorStart, qint64 priorLength);
    /// Text dropped in from elsewhere, inserted already; lengthBefore: the text's length
    /// before the drop.
    void externalDrag(qint64 priorStart, qint64 priorLength, qint64 lengthBefore);
    /// draggedText, moved out into another control or program, taken out already; the caret
    /// stands where it was.
    void destructiveDrag(const QString &draggedText);

    /// Whether the control still holds, at the recorded places, the text that undo takes out
    /// (canUndo) or that perform replaces (canPerform).
    bool canUndo() const;
    bool canPerform() const;

    // --- building blocks ---------------------------------------------------------------
    /// Puts text on the clipboard with "\n" line ends, keeping what was there in mScrap.
    void copyToScrap(const QString &text);
    void undoScrap();
    void insertDraggedText();
    void insertNewText(bool selectNewText);
    void undoNewText();
    void restorePriorSelection(bool reinsert);
    void restoreSelection(bool reinsert);
    void saveSelection();
    void selectPreDrag();

    qint64 start() const { return mStart; }
    qint64 length() const { return mLength; }
    const QString &newText() const { return mNewText; }
    const QString &selection() const { return mSelection; }
    qint64 priorStart() const { return mPriorStart; }
    qint64 priorLength() const { return mPriorLength; }
    const QString &scrap() const { return mScrap; }

private:
    QString filterText(const QString &text) const;
    /// The dropped text, selected or ending at the caret, length units long.
    void takeDroppedText(qint64 length);
    void setFieldSelection(qint64 start, qint64 length);
    void setSelectedText(const QString &text);
    TextEditTarget *field() const;
    bool holds(qint64 start, const QString &text) const;

    QPointer<QixTextManager> manager;
    QString mAction;
    qint64 mLength = 0;
    QString mNewText;
    qint64 mPriorLength = 0;
    qint64 mPriorStart = 0;
    QString mScrap;
    QString mSelection;
    qint64 mStart = 0;
};

} // namespace Qix
