/*
 * Stands between a text control and its native event handling: the control passes its events in,
 * and each method lets the text manager, an owner's callback in m_events or the native handler
 * deal with them. Native handlers that can change the text run inside a UserEdit object that names
 * the kind of edit. Edit commands arrive by key or through the bound menu handlers, and both ways
 * end in the same manager calls. A press on the selection is held in m_dragPending until the mouse
 * has moved far enough for a drag or is released.
 */
#include "controls/gui/managedtextbehaviour.h"

#include "base/gui/menuitemlookup.h"
#include "ui/menuhandlers.h"
#include "ui/menuitem.h"
#include "ui/menumodel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

bool isCombination(const QKeyEvent &event, QKeyCombination combination)
{
    // Other flags, such as the one for keypad keys, are masked out, since the comparison below is
    // exact.
    const Qt::KeyboardModifiers modifiers
        = event.modifiers()
          & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeyCombination(modifiers, Qt::Key(event.key())) == combination;
}

// Ctrl+Z counts as undo in addition to whatever keys the platform assigns to it.
bool isUndoKey(const QKeyEvent &event)
{
    return event.matches(QKeySequence::Undo) || isCombination(event, Qt::CTRL | Qt::Key_Z);
}

bool isRedoKey(const QKeyEvent &event)
{
    return event.matches(QKeySequence::Redo) || isCombination(event, Qt::CTRL | Qt::Key_Y)
           || isCombination(event, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

} // namespace

ManagedTextBehaviour::ManagedTextBehaviour(QWidget &control, std::unique_ptr<TextEditTarget> field,
                                           QixTextServices services,
                                           std::function<void()> selectAll)
    : m_control(control)
    , m_manager(std::make_unique<QixTextManager>(std::move(field), std::move(services)))
    , m_selectAll(std::move(selectAll))
{
    // Comes after m_manager is built, because the handlers capture its raw pointer.
    bindMenuContext();
}

ManagedTextBehaviour::~ManagedTextBehaviour()
{
    // The handlers hold the manager's raw pointer and this object, so they go first; left alive,
    // they could call a manager that is gone.
    delete m_menuContext.data();
    m_manager->handleClose();
}

void ManagedTextBehaviour::bindMenuContext()
{
    m_menuContext = new MenuHandlers(MenuHandlers::Role::Control, &m_control);
    QixTextManager *manager = m_manager.get();
    m_menuContext->bind(u"EditUndo"_s, [manager] { return manager->handleEditUndo(); });
    m_menuContext->bind(u"EditRedo"_s, [manager] { return manager->handleEditRedo(); });
    m_menuContext->bind(u"EditCut"_s, [manager] { return manager->handleEditCut(); });
    m_menuContext->bind(u"EditCopy"_s, [manager] { return manager->handleEditCopy(); });
    m_menuContext->bind(u"EditPaste"_s, [manager] { return manager->handleEditPaste(); });
    m_menuContext->bind(u"EditClear"_s, [manager] { return manager->handleEditClear(); });
    // Without a select-all function the command is left out everywhere: here, in the enabler, in
    // enableMenuItems and in runEditKey.
    if (m_selectAll) {
        m_menuContext->bind(u"EditSelectAll"_s, [this] {
            m_selectAll();
            return true;
        });
    }
    // Undo and Redo are enabled whatever the history holds; only their captions follow it, read
    // afresh on each run. A menu model that lacks an item is skipped.
    m_menuContext->setEnabler([this, manager](MenuModel &menus) {
        if (MenuItem *undo = menus.item(u"EditUndo"_s)) {
            undo->setEnabled(true);
            undo->setCaption(manager->undoHistory().getUndoString());
        }
        if (MenuItem *redo = menus.item(u"EditRedo"_s)) {
            redo->setEnabled(true);
            redo->setCaption(manager->undoHistory().getRedoString());
        }
        if (m_selectAll)
            menus.setEnabled(u"EditSelectAll"_s, true);
    });
}

void ManagedTextBehaviour::enableMenuItems()
{
    m_manager->handleEnableMenuItems();
    // Follows the manager's own pass, so that pass cannot switch Select All off again.
    if (!m_selectAll || !m_manager->menuItems())
        return;
    if (QAction *selectAll = m_manager->menuItems()->menuItem(u"EditSelectAll"_s))
        selectAll->setEnabled(true);
}

// --- keys ---------------------------------------------------------------------------------

bool ManagedTextBehaviour::runEditKey(const QKeyEvent &event)
{
    // Returns the manager's answer: on false, keyPress goes on to offer the key to the owner's
    // callback and then to the native handler.
    if (isRedoKey(event))
        return m_manager->handleEditRedo();
    if (isUndoKey(event))
        return m_manager->handleEditUndo();
    if (event.matches(QKeySequence::Cut))
        return m_manager->handleEditCut();
    if (event.matches(QKeySequence::Copy))
        return m_manager->handleEditCopy();
    if (event.matches(QKeySequence::Paste))
        return m_manager->handleEditPaste();
    if (m_selectAll && event.matches(QKeySequence::SelectAll)) {
        m_selectAll();
        return true;
    }
    return false;
}

bool ManagedTextBehaviour::shortcutOverride(QKeyEvent &event)
{
    if (!isUndoKey(event) && !isRedoKey(event) && !event.matches(QKeySequence::Cut)
        && !event.matches(QKeySequence::Copy) && !event.matches(QKeySequence::Paste))
        return false;
    // Accepting a shortcut override makes Qt deliver the key as an ordinary press instead of
    // firing a shortcut, so it reaches runEditKey. Select All is not claimed this way.
    event.accept();
    return true;
}

void ManagedTextBehaviour::keyPress(QKeyEvent &event, const std::function<void()> &native)
{
    if (runEditKey(event)) {
        event.accept();
        return;
    }
    // The owner's callback sees only keys that were not used up as edit commands, and returning
    // true keeps them from the manager and the control.
    if (m_events.keyDown && m_events.keyDown(event)) {
        event.accept();
        return;
    }
    m_manager->handleKeyDown(event);
    // Lives to the end of the method and so spans native(): text changed in there falls under
    // typing.
    QixTextManager::UserEdit typing(*m_manager, QixTextManager::UserEdit::Kind::Typing);
    native();
}

void ManagedTextBehaviour::inputMethod(const std::function<void()> &native)
{
    // Composed text arrives without passing through keyPress, so it needs a typing scope of its
    // own.
    QixTextManager::UserEdit typing(*m_manager, QixTextManager::UserEdit::Kind::Typing);
    native();
}

// --- mouse --------------------------------------------------------------------------------

void ManagedTextBehaviour::mousePress(QMouseEvent &event, const std::function<void()> &native)
{
    const QPoint pos = event.position().toPoint();
    // Comes before the owner's callback, so the manager hears of the press even when the callback
    // swallows it.
    m_manager->handleMouseDown(pos.x(), pos.y());
    if (m_events.mouseDown && m_events.mouseDown(pos.x(), pos.y())) {
        event.accept();
        return;
    }
    const TextEditTarget &field = m_manager->field();
    // Shift is excluded because a Shift-click extends the selection, which is the native handler's
    // work.
    if (event.button() == Qt::LeftButton && !(event.modifiers() & Qt::ShiftModifier)
        && field.selectionLength() > 0) {
        // Presses on the selection are ours, so that Qt starts no drag of its own.
        const qint64 at = field.positionAt(pos);
        // Both ends are included, so a press at selectionEnd() itself is held back too.
        if (at >= field.selectionStart() && at <= field.selectionEnd()) {
            m_dragPending = true;
            m_dragFrom = pos;
            m_control.setFocus(Qt::MouseFocusReason);
            event.accept();
            return;
        }
    }
    QixTextManager::UserEdit paste(*m_manager, QixTextManager::UserEdit::Kind::Paste);
    native();
}

void ManagedTextBehaviour::mouseMove(QMouseEvent &event, const std::function<void()> &native)
{
    if (!m_dragPending) {
        native();
        return;
    }
    event.accept();
    // Horizontal and vertical distance are added: with a start distance of 10, a move of 6 and 4
    // starts the drag, one of 5 and 4 does not.
    if ((event.position().toPoint() - m_dragFrom).manhattanLength()
        < QApplication::startDragDistance())
        return;
    m_dragPending = false;
    // The drag may close the control, and this with it: nothing may follow it here.
    m_manager->startDrag();
}

void ManagedTextBehaviour::mouseRelease(QMouseEvent &event, const std::function<void()> &native)
{
    // The press never grew into a drag, so it ends as a plain click: the selection collapses to
    // the release point.
    if (m_dragPending) {
        m_dragPending = false;
        TextEditTarget &field = m_manager->field();
        field.setSelection(field.positionAt(event.position().toPoint()), 0);
        event.accept();
        return;
    }
    // On X11 a middle click pastes the primary selection inside the native handler, so a change
    // made there is marked as a paste.
    QixTextManager::UserEdit paste(*m_manager, QixTextManager::UserEdit::Kind::Paste);
    native();
}

void ManagedTextBehaviour::focusOut(const std::function<void()> &native)
{
    // The manager is told before the native handling and the owner after it, when the control has
    // finished its own focus work.
    m_manager->handleLostFocus();
    native();
    if (m_events.lostFocus)
        m_events.lostFocus();
}

void ManagedTextBehaviour::enter(const std::function<void()> &native)
{
    native();
    if (m_events.mouseEnter)
        m_events.mouseEnter();
}

void ManagedTextBehaviour::selectionChanged()
{
    const TextEditTarget &field = m_manager->field();
    const qint64 start = field.selectionStart();
    const qint64 length = field.selectionLength();
    // Repeated signals for an unchanged range stop here: start 5 with length 3, reported twice,
    // raises selChange once.
    if (start == m_lastSelectionStart && length == m_lastSelectionLength)
        return;
    // Stored before the callback, so a selection change made inside it is compared with the new
    // range.
    m_lastSelectionStart = start;
    m_lastSelectionLength = length;
    if (m_events.selChange)
        m_events.selChange();
}

// --- contextual menu ----------------------------------------------------------------------

std::unique_ptr<QMenu> ManagedTextBehaviour::contextMenuFor(const QPoint &pos)
{
    auto menu = std::make_unique<QMenu>(&m_control);
    // The owner's callback fills the menu first. If it returns false, the manager gets the same
    // menu, with anything the callback had already added still in it.
    bool shown = m_events.constructContextualMenu
                 && m_events.constructContextualMenu(*menu, pos.x(), pos.y());
    if (!shown)
        shown = m_manager->handleConstructContextualMenu(*menu, pos.x(), pos.y());
    if (!shown || menu->isEmpty())
        return nullptr;
    return menu;
}

void ManagedTextBehaviour::contextMenu(QContextMenuEvent &event)
{
    // Accepted even when no menu results, so the request does not travel on to the parent widget.
    event.accept();
    std::unique_ptr<QMenu> menu = contextMenuFor(event.pos());
    if (!menu)
        return;
    const QPointer<QWidget> alive(&m_control);
    QAction *chosen = menu->exec(event.globalPos());
    if (alive && chosen)
        contextualMenuAction(*chosen);
}

bool ManagedTextBehaviour::contextualMenuAction(const QAction &item)
{
    // The same order as when building the menu: the manager sees the item only if the owner's
    // callback did not handle it.
    if (m_events.contextualMenuAction && m_events.contextualMenuAction(item))
        return true;
    return m_manager->handleContextualMenuAction(item);
}

// --- drops --------------------------------------------------------------------------------

void ManagedTextBehaviour::dragEnter(QDragEnterEvent &event, const std::function<void()> &native)
{
    // Read-only fields and data without text are turned away on entry, before the manager or the
    // control hears of the drag.
    if (m_manager->field().isReadOnly() || !event.mimeData()->hasText()) {
        event.ignore();
        return;
    }
    m_manager->handleDragEnter();
    native();
}

void ManagedTextBehaviour::drop(QDropEvent &event, const std::function<void()> &nativeLeave)
{
    const QMimeData *data = event.mimeData();
    const QString text = data && data->hasText() ? data->text() : QString();
    const qint64 position = m_manager->field().positionAt(event.position().toPoint());
    const Qt::DropAction action = m_manager->handleDrop(text, position, event.dropAction());
    // The control's own drop handling is not run, since the manager has dealt with the text; this
    // call ends the drag that native() saw begin in dragEnter.
    nativeLeave();
    if (action == Qt::IgnoreAction) {
        event.ignore();
        return;
    }
    // Reports the action the manager settled on, which can differ from the proposed one; the drag
    // source learns from it whether the text was moved or copied.
    event.setDropAction(action);
    event.accept();
}

} // namespace Qix
