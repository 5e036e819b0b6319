#pragma once

#include "controls/gui/qixtextmanager.h"

#include <QMenu>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QAction;
class QContextMenuEvent;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QMouseEvent;
class QWidget;
QT_END_NAMESPACE

namespace Qix {

class MenuHandlers;

/// What the owner of a managed text control (the dialog that places it) answers. An empty
/// handler counts as not implemented; one that answers true has handled the event. The
/// owner is asked before the manager for keys and the contextual menu, after it for the rest.
struct QixTextEvents
{
    /// May add items to base (control coordinates); true shows base without the manager's.
    std::function<bool(QMenu &base, qint64 x, qint64 y)> constructContextualMenu;
    std::function<bool(const QAction &item)> contextualMenuAction;
    /// true keeps the key from the manager and from the control.
    std::function<bool(const QKeyEvent &key)> keyDown;
    std::function<void()> lostFocus;
    /// true keeps the click from the control (no caret placed, no drag).
    std::function<bool(qint64 x, qint64 y)> mouseDown;
    std::function<void()> mouseEnter;
    /// After every change of the selection or the caret.
    std::function<void()> selChange;
};

/// The event routing that QixTextArea and QixTextField share: it owns the control's manager,
/// asks the owner and the manager in the right order, takes the Edit keys and the contextual
/// menu over from the Qt control, runs drags out of the selection and records drops, and
/// gives the control a menu context (Undo, Redo, Cut, Copy, Paste, Delete and, for an area,
/// Select All). Each call that takes a native function runs the Qt control's own handling
/// through it when the event is left to the control.
class ManagedTextBehaviour
{
public:
    /// selectAll: the control's own select-all (an area's); empty leaves Select All to Qt.
    ManagedTextBehaviour(QWidget &control, std::unique_ptr<TextEditTarget> field,
                         QixTextServices services, std::function<void()> selectAll = {});
    ~ManagedTextBehaviour();

    QixTextManager &manager() { return *m_manager; }
    QixTextEvents &events() { return m_events; }

    /// Edit > Undo and Redo through the services' lookup; an area also enables Select All.
    void enableMenuItems();
    /// Claims the Edit keys ahead of shortcuts; true when the key is one.
    bool shortcutOverride(QKeyEvent &event);
    void keyPress(QKeyEvent &event, const std::function<void()> &native);
    void inputMethod(const std::function<void()> &native);
    void mousePress(QMouseEvent &event, const std::function<void()> &native);
    void mouseMove(QMouseEvent &event, const std::function<void()> &native);
    void mouseRelease(QMouseEvent &event, const std::function<void()> &native);
    void focusOut(const std::function<void()> &native);
    void enter(const std::function<void()> &native);
    /// Raises the owner's selChange when the selection really moved.
    void selectionChanged();
    /// The contextual menu for a click at pos: the owner's items, then the manager's unless
    /// the owner answered true; null when neither shows one. The caller owns it.
    std::unique_ptr<QMenu> contextMenuFor(const QPoint &pos);
    void contextMenu(QContextMenuEvent &event);
    bool contextualMenuAction(const QAction &item);
    void dragEnter(QDragEnterEvent &event, const std::function<void()> &native);
    /// nativeLeave lets the Qt control take its drop caret away.
    void drop(QDropEvent &event, const std::function<void()> &nativeLeave);

private:
    bool runEditKey(const QKeyEvent &event);
    void bindMenuContext();

    QWidget &m_control;
    std::unique_ptr<QixTextManager> m_manager;
    std::function<void()> m_selectAll;
    QixTextEvents m_events;
    QPointer<MenuHandlers> m_menuContext;
    bool m_dragPending = false;
    QPoint m_dragFrom;
    qint64 m_lastSelectionStart = -1;
    qint64 m_lastSelectionLength = -1;
};

} // namespace Qix
