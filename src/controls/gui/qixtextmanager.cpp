/*
 * Turns changes of a text field into undo steps. Commands set up a TextEditAction that the history
 * performs, while typing, drags and other edits the control makes are recorded after the fact as
 * already done. m_knownText is the text the history accounts for; a differing text that turns up
 * outside a UserEdit or Modification makes the history void. Commands and undo first record an
 * open edit and close the typing group, so steps keep the order of the changes. A registry of
 * managers lets a possible drag note the selection of each field before the drag disturbs it.
 */
#include "controls/gui/qixtextmanager.h"

#include "base/gui/menuitemlookup.h"
#include "controls/gui/systemtextclipboard.h"
#include "controls/gui/texteditaction.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// The references are weak, so a manager that is gone reads as null and managers() skips it.
QList<QPointer<QixTextManager>> &registry()
{
    static QList<QPointer<QixTextManager>> managers;
    return managers;
}

// exec() returns only when the drag is over and handles events meanwhile, so the drop, and even
// the closing of the source, can happen inside it. setMimeData takes ownership, hence release().
Qt::DropAction runQtDrag(QWidget *source, std::unique_ptr<QMimeData> data)
{
    auto *drag = new QDrag(source);
    drag->setMimeData(data.release());
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

} // namespace

QPointer<QixTextManager> QixTextManager::drag_start_manager;

QixTextManager::QixTextManager(std::unique_ptr<TextEditTarget> field, QixTextServices services)
    : m_field(std::move(field))
    , m_services(std::move(services))
    , undo_history(0)
{
    if (!m_services.clipboard)
        m_systemClipboard = std::make_unique<SystemTextClipboard>();
    // Taken before the handler is set, so the text the field starts with does not count as a
    // foreign change.
    m_knownText = m_field->text();
    m_field->setChangeHandler([this] { onFieldChanged(); });
    registerManager(this);
}

QixTextManager::~QixTextManager()
{
    handleClose();
    // Members are destroyed after this body; with the handler emptied, a late change of the field
    // cannot reach a manager that is half gone.
    m_field->setChangeHandler([] {});
}

TextClipboard &QixTextManager::clipboard() const
{
    return m_services.clipboard ? *m_services.clipboard : *m_systemClipboard;
}

void QixTextManager::beep() const
{
    if (m_services.beep)
        m_services.beep();
    else
        QApplication::beep();
}

// --- registry -----------------------------------------------------------------------------

QList<QixTextManager *> QixTextManager::managers()
{
    QList<QixTextManager *> live;
    for (const QPointer<QixTextManager> &manager : std::as_const(registry())) {
        if (manager)
            live.append(manager);
    }
    return live;
}

QixTextManager *QixTextManager::dragStartManager()
{
    return drag_start_manager;
}

void QixTextManager::registerManager(QixTextManager *manager)
{
    registry().append(manager);
}

void QixTextManager::unregisterManager(QixTextManager *manager)
{
    QList<QPointer<QixTextManager>> &managers = registry();
    const qsizetype index = managers.indexOf(manager);
    if (index >= 0)
        managers.removeAt(index);
    // Managers that are gone leave their empty references behind.
    managers.removeAll(nullptr);
}

// May be called ahead of the destructor, which calls it again; the second call finds nothing left
// to remove.
void QixTextManager::handleClose()
{
    unregisterManager(this);
    if (drag_start_manager == this)
        drag_start_manager.clear();
}

// --- typing -------------------------------------------------------------------------------

void QixTextManager::finishTyping()
{
    // Only lets go of the group. Its step stays in the history, and the next typed change starts a
    // new one.
    typing_action.reset();
}

bool QixTextManager::isArrowKey(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool QixTextManager::handleKeyDown(const QKeyEvent &key)
{
    if (isArrowKey(key))
        finishTyping();
    return false;
}

// A group enters the history with its first change, and later changes extend that same action. A
// word typed letter by letter is therefore one step, as long as continuesTyping accepts each
// letter.
void QixTextManager::typeChar(const TextChange &change)
{
    if (typing_action && !typing_action->continuesTyping(change))
        finishTyping();
    if (typing_action) {
        typing_action->type(change);
        return;
    }
    typing_action = std::make_shared<TextEditAction>(*this);
    typing_action->type(change);
    undo_history.perform(typing_action, UndoHistory::Perform::AlreadyDone);
}

void QixTextManager::handleLostFocus()
{
    finishTyping();
}

void QixTextManager::handleMouseDown(qint64, qint64)
{
    finishTyping();
    // A press while text is selected may turn into a drag, so the selection is noted before the
    // press can clear it.
    if (m_field->selectionLength() > 0) {
        pre_drag_sel_text = m_field->selectedText();
        reportPossibleDragStart(this);
    }
}

// --- edits the control makes itself ------------------------------------------------------

QixTextManager::UserEdit::UserEdit(QixTextManager &manager, Kind kind)
    : m_manager(&manager)
{
    manager.beginUserEdit(kind);
}

QixTextManager::UserEdit::~UserEdit()
{
    if (m_manager)
        m_manager->endUserEdit();
}

QixTextManager::Modification::Modification(QixTextManager &manager)
    : m_manager(&manager)
{
    ++manager.modification_flag;
}

// Modifications nest, and only the end of the outermost one takes the new text as known. Until
// then onFieldChanged ignores the field, so the manager's own edits do not void the history.
QixTextManager::Modification::~Modification()
{
    if (!m_manager || --m_manager->modification_flag > 0)
        return;
    m_manager->m_knownText = m_manager->m_field->text();
    // An edit of the control's own that is still open goes on from here.
    if (m_manager->m_pending)
        m_manager->m_pending->textBefore = m_manager->m_knownText;
}

// Nested edits join the outermost one: its kind and its starting text count, and the change is
// recorded when the depth is back at 0.
void QixTextManager::beginUserEdit(UserEdit::Kind kind)
{
    if (!m_pending)
        m_pending = PendingEdit{kind, m_field->text()};
    ++m_pending->depth;
}

void QixTextManager::endUserEdit()
{
    if (!m_pending || --m_pending->depth > 0)
        return;
    recordPendingEdit();
    m_pending.reset();
}

// Can run in the middle of an open edit: it records what has changed so far and moves textBefore
// up to the present text, so endUserEdit later records only the rest.
void QixTextManager::recordPendingEdit()
{
    if (!m_pending)
        return;
    const QString after = m_field->text();
    m_knownText = after;
    if (after == m_pending->textBefore)
        return;
    // The end of the selection goes along because two texts alone can be ambiguous: an "a" typed
    // into "aa" gives "aaa" wherever it went in.
    const TextChange change
        = TextChange::between(m_pending->textBefore, after, m_field->selectionEnd());
    m_pending->textBefore = after;
    if (m_pending->kind == UserEdit::Kind::Typing) {
        typeChar(change);
        return;
    }
    // An edit other than typing is a step of its own, and typing after it must not join the group
    // from before.
    finishTyping();
    auto action = std::make_shared<TextEditAction>(*this);
    action->pasted(change);
    undo_history.perform(action, UndoHistory::Perform::AlreadyDone);
}

void QixTextManager::onFieldChanged()
{
    // Changes inside a Modification or a UserEdit are accounted for when that scope ends.
    if (modification_flag > 0 || m_pending)
        return;
    const QString text = m_field->text();
    // A notification without a difference in the text keeps the history.
    if (text == m_knownText)
        return;
    // Someone else set the text: the recorded positions no longer hold.
    m_knownText = text;
    forgetHistory();
}

void QixTextManager::forgetHistory()
{
    finishTyping();
    undo_history.setUndoDepth(undo_history.depth());
    // The selection noted for a drag belongs to the old text; with this false, handleDrop notes it
    // afresh.
    potential_drag = false;
}

// --- commands -----------------------------------------------------------------------------

bool QixTextManager::runCommand(Need need, const std::function<void(TextEditAction &)> &setUp)
{
    // Comes before the tests below, so the command sees the present text and its step follows the
    // edit that was still open.
    recordPendingEdit();
    finishTyping();
    const bool writable
        = need == Need::Writable || need == Need::WritableSelection || need == Need::ClipboardText;
    // A read-only field beeps, while a missing selection or an empty clipboard is passed over in
    // silence. The result is true in each case.
    if (writable && m_field->isReadOnly()) {
        beep();
        return true;
    }
    if ((need == Need::Selection || need == Need::WritableSelection)
        && m_field->selectionLength() == 0)
        return true;
    if (need == Need::ClipboardText && !clipboard().hasText())
        return true;
    auto action = std::make_shared<TextEditAction>(*this);
    // setUp only tells the action what to do; the history carries it out, unlike the edits
    // recorded with AlreadyDone.
    setUp(*action);
    undo_history.perform(action, UndoHistory::Perform::PerformFirst);
    return true;
}

bool QixTextManager::handleEditClear()
{
    return runCommand(Need::WritableSelection, [](TextEditAction &action) { action.clear(); });
}

bool QixTextManager::handleEditCopy()
{
    // Asks only for a selection, so copying works in a read-only field too.
    return runCommand(Need::Selection, [](TextEditAction &action) { action.copy(); });
}

bool QixTextManager::handleEditCut()
{
    return runCommand(Need::WritableSelection, [](TextEditAction &action) { action.cut(); });
}

bool QixTextManager::handleEditPaste()
{
    return runCommand(Need::ClipboardText, [](TextEditAction &action) { action.paste(); });
}

void QixTextManager::handleInsert(const QString &text)
{
    // Tested here as well as in runCommand, which would close the typing group before it beeps.
    if (m_field->isReadOnly()) {
        beep();
        return;
    }
    runCommand(Need::Writable, [&text](TextEditAction &action) { action.insert(text); });
}

bool QixTextManager::handleEditUndo()
{
    walkHistory(Walk::Undo);
    return true;
}

bool QixTextManager::handleEditRedo()
{
    walkHistory(Walk::Redo);
    return true;
}

void QixTextManager::walkHistory(Walk walk)
{
    recordPendingEdit();
    const bool undo = walk == Walk::Undo;
    if (undo ? !undo_history.undoable() : !undo_history.redoable())
        return;
    finishTyping();
    // The step to undo sits at the action index and the one to redo right behind it: at index 3,
    // undo looks at step 3 and redo at step 4.
    const qint64 index = undo_history.getActionIndex() + (undo ? 0 : 1);
    const auto action = std::dynamic_pointer_cast<TextEditAction>(undo_history.getNthAction(index));
    // A step that is not a TextEditAction makes the cast null and is walked without this test.
    if (action && !(undo ? action->canUndo() : action->canPerform())) {
        // The text is not what the step expects: going on would put back the wrong text.
        beep();
        forgetHistory();
        return;
    }
    if (undo)
        undo_history.undo();
    else
        undo_history.redo();
}

void QixTextManager::handleEnableMenuItems()
{
    if (!m_services.menuItems)
        return;
    // Both items stay enabled with nothing to undo or redo; walkHistory then returns without doing
    // anything.
    if (QAction *item = m_services.menuItems->menuItem(u"EditUndo"_s)) {
        item->setEnabled(true);
        item->setText(undo_history.getUndoString());
    }
    if (QAction *item = m_services.menuItems->menuItem(u"EditRedo"_s)) {
        item->setEnabled(true);
        item->setText(undo_history.getRedoString());
    }
}

// --- contextual menu ----------------------------------------------------------------------

bool QixTextManager::handleConstructContextualMenu(QMenu &base, qint64, qint64)
{
    const bool selection = m_field->selectionLength() > 0;
    const bool clipboardText = clipboard().hasText();
    const bool writable = !m_field->isReadOnly();
    // handleContextualMenuAction recognises the items by these captions, so a caption has to be
    // changed in both places. The enabled states follow the conditions that runCommand tests.
    base.addAction(u"Cut"_s)->setEnabled(selection && writable);
    base.addAction(u"Copy"_s)->setEnabled(selection);
    base.addAction(u"Paste"_s)->setEnabled(clipboardText && writable);
    base.addAction(u"Delete"_s)->setEnabled(selection && writable);
    base.addSeparator();
    base.addAction(u"Select All"_s);
    return true;
}

bool QixTextManager::handleContextualMenuAction(const QAction &item)
{
    const QString caption = item.text();
    if (caption == u"Cut")
        return handleEditCut();
    if (caption == u"Copy")
        return handleEditCopy();
    if (caption == u"Paste")
        return handleEditPaste();
    if (caption == u"Delete")
        return handleEditClear();
    if (caption == u"Select All") {
        // Goes straight to the field and leaves no step in the history.
        m_field->selectAll();
        return true;
    }
    return false;
}

// --- drags --------------------------------------------------------------------------------

void QixTextManager::prepareToReceiveDrag()
{
    potential_drag = true;
    pre_drag_sel_start = m_field->selectionStart();
    pre_drag_sel_length = m_field->selectionLength();
    pre_drag_length = m_field->text().size();
}

void QixTextManager::reportPossibleDragStart(QixTextManager *manager)
{
    drag_start_manager = manager;
    // The field that will receive the drop is not known yet, so each live manager takes its notes.
    for (QixTextManager *each : managers())
        each->prepareToReceiveDrag();
}

void QixTextManager::handleDragEnter()
{
    prepareToReceiveDrag();
}

void QixTextManager::startDrag()
{
    QWidget *source = m_field->widget();
    if (!source || m_field->selectionLength() == 0)
        return;
    const qint64 start = m_field->selectionStart();
    const QString dragged = m_field->selectedText();
    pre_drag_sel_text = dragged;
    m_dragOrigin = start;
    reportPossibleDragStart(this);
    // Cleared before the drag runs, because handleDrop sets it from inside the drag when the text
    // lands in this same field.
    m_movedWithin = false;

    auto data = std::make_unique<QMimeData>();
    // handleDrop converts the dragged text in the same way before comparing it with what was
    // dropped.
    data->setText(TextEditTarget::withLinuxLineEnds(dragged));
    const QPointer<QixTextManager> alive(this);
    // True only while the drag runs; by this handleDrop tells a move within the field from text
    // that comes from elsewhere.
    m_dragging = true;
    const Qt::DropAction action = m_services.drag ? m_services.drag(source, std::move(data))
                                                  : runQtDrag(source, std::move(data));
    // The drop may have closed the control.
    if (!alive)
        return;
    m_dragging = false;
    // Only a move to another place leaves text to remove here. After a move within, handleDrop has
    // already taken it from its old position.
    if (action != Qt::MoveAction || m_movedWithin || m_field->isReadOnly())
        return;
    const QString text = m_field->text();
    // The field may have changed during the drag, so the text is removed only if it still stands
    // at its old position.
    if (QStringView(text).mid(start, dragged.size()) != dragged)
        return;
    finishTyping();
    {
        // The scope closes before the step is recorded, so m_knownText already matches the
        // shortened text.
        Modification modifying(*this);
        m_field->setSelection(start, dragged.size());
        m_field->replaceSelection(QString());
    }
    auto removed = std::make_shared<TextEditAction>(*this);
    removed->destructiveDrag(dragged);
    undo_history.perform(removed, UndoHistory::Perform::AlreadyDone);
}

Qt::DropAction QixTextManager::handleDrop(const QString &dropped, qint64 position,
                                          Qt::DropAction proposed)
{
    if (m_field->isReadOnly() || dropped.isEmpty())
        return Qt::IgnoreAction;
    // A drop that no drag enter or possible drag start announced takes its notes now.
    if (!potential_drag)
        prepareToReceiveDrag();
    potential_drag = false;
    recordPendingEdit();
    // The text moves under an open typing group, whose positions would no longer hold.
    finishTyping();

    // A copy within the field is treated like text from outside, since nothing has to be taken
    // away.
    const bool internalMove = m_dragging && proposed == Qt::MoveAction;
    // A move within starts from the dragged selection, whatever the drag's passage over the
    // control did to the selection since.
    const qint64 priorStart = internalMove ? m_dragOrigin : pre_drag_sel_start;
    const qint64 priorLength = internalMove ? pre_drag_sel_text.size() : pre_drag_sel_length;
    auto action = std::make_shared<TextEditAction>(*this);
    if (internalMove) {
        const QString moved = pre_drag_sel_text;
        const QString text = m_field->text();
        if (TextEditTarget::withLinuxLineEnds(moved) != dropped
            || QStringView(text).mid(priorStart, priorLength) != moved)
            return Qt::IgnoreAction;
        // Both ends count, because text put directly before or behind itself would not change
        // anything.
        if (position >= priorStart && position <= priorStart + priorLength)
            return Qt::IgnoreAction; // dropped onto itself
        // Removing the text first shifts what follows it. Moving "bc" in "abcde" from 1 to
        // position 4 leaves "ade", the target becomes 4 - 2 = 2 and the result is "adbce"; a move
        // to position 0 needs no shift.
        const qint64 target = position > priorStart ? position - priorLength : position;
        {
            Modification modifying(*this);
            m_field->setSelection(priorStart, priorLength);
            m_field->replaceSelection(QString());
            m_field->setSelection(target, 0);
            m_field->replaceSelection(moved);
            m_field->setSelection(target, moved.size());
        }
        // Keeps startDrag from removing the text a second time when the drag returns.
        m_movedWithin = true;
        action->internalDrag(priorStart, priorLength);
    } else {
        const qint64 lengthBefore = m_field->text().size();
        {
            Modification modifying(*this);
            m_field->setSelection(position, 0);
            m_field->replaceSelection(dropped);
            // Measured, not taken from dropped, because the field may take in a different number
            // of characters. If the length grows from 10 to 13 and the caret stands at 7, the
            // selection becomes 3 characters from 4.
            const qint64 inserted = m_field->text().size() - lengthBefore;
            m_field->setSelection(m_field->selectionStart() - inserted, inserted);
        }
        // Nothing went in, so there is no step to record.
        if (m_field->selectionLength() == 0)
            return Qt::IgnoreAction;
        action->externalDrag(priorStart, priorLength, lengthBefore);
    }
    undo_history.perform(action, UndoHistory::Perform::AlreadyDone);
    return internalMove ? Qt::MoveAction : proposed;
}

} // namespace Qix
