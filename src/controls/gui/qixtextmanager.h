#pragma once

#include "controls/gui/textedittarget.h"
#include "controls/textchange.h"
#include "controls/undohistory.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QAction;
class QKeyEvent;
class QMenu;
class QMimeData;
QT_END_NAMESPACE

namespace Qix {

class MenuItemLookup;
class TextClipboard;
class TextEditAction;

/// What a managed text control works with; none is owned. Empty members take the system's.
struct QixTextServices
{
    /// Edit > Undo and Redo as actions, for a window that shows its own; the program's menu
    /// bar is reached through the control's menu context instead.
    const MenuItemLookup *menuItems = nullptr;
    /// The system clipboard when null.
    TextClipboard *clipboard = nullptr;
    /// QApplication::beep when empty.
    std::function<void()> beep;
    /// Runs a drag of data from source and answers the action the drop took (QDrag::exec
    /// when empty). It may run an event loop, in which the source can be deleted.
    std::function<Qt::DropAction(QWidget *source, std::unique_ptr<QMimeData> data)> drag;
};

/// The editing manager of one managed text control (QixTextArea, QixTextField): the
/// control's own undo history, the typing groups, the Edit commands, the contextual menu and
/// the drags. Typing and drops are recorded from what the control changed, commands are
/// carried out through the history; a change that none of them made (the program setting the
/// text) clears the history. Every live manager is in a class-wide registry of weak
/// references. The control owns its manager; the manager refers to the control through its
/// TextEditTarget only. Main thread.
class QixTextManager : public QObject
{
    Q_OBJECT

public:
    explicit QixTextManager(std::unique_ptr<TextEditTarget> field, QixTextServices services = {});
    ~QixTextManager() override;

    TextEditTarget &field() const { return *m_field; }
    UndoHistory &undoHistory() { return undo_history; }
    const UndoHistory &undoHistory() const { return undo_history; }
    /// The action of the open typing group; null when none is open.
    TextEditAction *typingAction() const { return typing_action.get(); }
    /// True while an action or a drop of this manager changes the control.
    bool isModifying() const { return modification_flag > 0; }
    TextClipboard &clipboard() const;
    void beep() const;
    const MenuItemLookup *menuItems() const { return m_services.menuItems; }

    /// Live managers in the order they were made; a closed one is no longer listed.
    static QList<QixTextManager *> managers();
    /// The manager whose control saw the latest mouse-down on a selection; null when none or
    /// when it is gone.
    static QixTextManager *dragStartManager();

    // --- the control's events ----------------------------------------------------------
    /// Leaves the registry; the control is closing. Safe to call twice.
    void handleClose();
    /// Ends the open typing group: the next typed text is a new undo step.
    void finishTyping();
    /// Ends the typing group on keys that move the caret. Always false: the control applies
    /// the key itself.
    bool handleKeyDown(const QKeyEvent &key);
    void handleLostFocus();
    /// Ends the typing group; with a selection, notes it as a possible drag start.
    void handleMouseDown(qint64 x, qint64 y);
    /// Appends Cut, Copy, Paste, Delete, a separator and Select All to base; true.
    bool handleConstructContextualMenu(QMenu &base, qint64 x, qint64 y);
    /// Runs the item of handleConstructContextualMenu named by the item's text; false for
    /// any other item.
    bool handleContextualMenuAction(const QAction &item);
    /// Enables Edit > Undo and Redo through the services' lookup, captioned by the history.
    void handleEnableMenuItems();

    // --- Edit commands: each one undo step; all answer true -----------------------------
    /// Clear, Cut and Paste beep and change nothing on a read-only control; Clear, Copy and
    /// Cut do nothing without a selection, Paste without text on the clipboard.
    bool handleEditClear();
    bool handleEditCopy();
    bool handleEditCut();
    bool handleEditPaste();
    bool handleEditUndo();
    bool handleEditRedo();
    /// text in place of the selection as one undo step; a beep on a read-only control.
    void handleInsert(const QString &text);

    // --- drags ---------------------------------------------------------------------------
    /// Drags the selection out of the control (after a mouse-down on it); a move taken by
    /// another control or program is recorded as a "Destructive Drag".
    void startDrag();
    /// A drag entered the control: notes its selection and length before any drop.
    void handleDragEnter();
    /// Puts dropped text in at position and records it: an "Internal Drag" when this
    /// control's own drag is dropped on it as a move, an "External Drag" otherwise. Answers
    /// the action taken; IgnoreAction when nothing was dropped.
    Qt::DropAction handleDrop(const QString &text, qint64 position, Qt::DropAction proposed);

    /// Marks an edit the control makes itself (a key, an input-method commit, a middle-click
    /// paste): what it changes is recorded when the scope ends.
    class UserEdit
    {
    public:
        enum class Kind { Typing, Paste };
        UserEdit(QixTextManager &manager, Kind kind);
        ~UserEdit();
        UserEdit(const UserEdit &) = delete;
        UserEdit &operator=(const UserEdit &) = delete;

    private:
        QPointer<QixTextManager> m_manager;
    };

    /// Marks a change the manager's own actions make, which is not recorded again.
    class Modification
    {
    public:
        explicit Modification(QixTextManager &manager);
        ~Modification();
        Modification(const Modification &) = delete;
        Modification &operator=(const Modification &) = delete;

    private:
        QPointer<QixTextManager> m_manager;
    };

protected:
    /// Arrow keys and the other keys that only move the caret (Home, End, Page Up and Down).
    static bool isArrowKey(const QKeyEvent &key);
    /// Adds an observed change to the open typing group, or starts a new one.
    void typeChar(const TextChange &change);
    void prepareToReceiveDrag();
    static void registerManager(QixTextManager *manager);
    static void unregisterManager(QixTextManager *manager);
    static void reportPossibleDragStart(QixTextManager *manager);

private:
    struct PendingEdit
    {
        UserEdit::Kind kind;
        QString textBefore;
        int depth = 0;
    };

    enum class Need { Nothing, Writable, Selection, WritableSelection, ClipboardText };
    bool runCommand(Need need, const std::function<void(TextEditAction &)> &setUp);
    enum class Walk { Undo, Redo };
    void walkHistory(Walk walk);
    void beginUserEdit(UserEdit::Kind kind);
    void endUserEdit();
    void recordPendingEdit();
    void onFieldChanged();
    void forgetHistory();
    void record(std::shared_ptr<TextEditAction> action);

    std::unique_ptr<TextEditTarget> m_field;
    QixTextServices m_services;
    std::unique_ptr<TextClipboard> m_systemClipboard;
    UndoHistory undo_history;
    std::shared_ptr<TextEditAction> typing_action;
    int modification_flag = 0;
    std::optional<PendingEdit> m_pending;
    /// The text as last seen, to tell a real change from a re-layout.
    QString m_knownText;

    // Drag state: the snapshot before a drop, the text at the last mouse-down on a selection
    // and the selection being dragged out.
    bool potential_drag = false;
    qint64 pre_drag_sel_start = 0;
    qint64 pre_drag_sel_length = 0;
    qint64 pre_drag_length = 0;
    QString pre_drag_sel_text;
    qint64 m_dragOrigin = 0;
    bool m_dragging = false;
    bool m_movedWithin = false;

    static QPointer<QixTextManager> drag_start_manager;
};

} // namespace Qix
