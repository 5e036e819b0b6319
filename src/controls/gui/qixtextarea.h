#pragma once

#include "controls/gui/managedtextbehaviour.h"
#include "controls/gui/modeawaretextarea.h"

namespace Qix {

/// The dialogs' multi-line text control with an undo history of its own: typing grouped
/// into steps, Edit commands and drags as steps, Undo and Redo captions naming them. The
/// document's own undo is off. Its manager is made with it and lives as long as it; the
/// owner answers its events through events(). The Edit menu of the program's menu bar
/// reaches it through its own menu context while it has the focus. Positions are the
/// control's own (UTF-16 units). Main thread.
class QixTextArea : public ModeAwareTextArea
{
    Q_OBJECT

public:
    explicit QixTextArea(QWidget *parent = nullptr, QixTextServices services = {});
    ~QixTextArea() override;

    QixTextManager &manager() { return m_behaviour.manager(); }
    QixTextEvents &events() { return m_behaviour.events(); }

    // --- menu handlers: each answers whether it handled the command -----------------------
    /// Edit > Undo and Redo with the history's captions, and Select All, through the
    /// services' lookup.
    void Event_EnableMenuItems() { m_behaviour.enableMenuItems(); }
    bool _EditClear_Action() { return manager().handleEditClear(); }
    bool _EditCopy_Action() { return manager().handleEditCopy(); }
    bool _EditCut_Action() { return manager().handleEditCut(); }
    bool _EditPaste_Action() { return manager().handleEditPaste(); }
    bool _EditRedo_Action() { return manager().handleEditRedo(); }
    bool _EditSelectAll_Action();
    bool _EditUndo_Action() { return manager().handleEditUndo(); }

    /// text in place of the selection as one undo step; a beep when read-only.
    void insert(const QString &text) { manager().handleInsert(text); }
    /// Selects the whole text, ends the typing group and keeps the first visible line.
    void SelectAll();
    /// Ends the typing group, then selects length units from start.
    void setSelectionRange(qint64 start, qint64 length);

    /// The contextual menu a click at pos (viewport coordinates) opens; null when none.
    std::unique_ptr<QMenu> contextMenuFor(const QPoint &pos)
    {
        return m_behaviour.contextMenuFor(pos);
    }
    bool Event_ContextualMenuAction(const QAction &item)
    {
        return m_behaviour.contextualMenuAction(item);
    }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    ManagedTextBehaviour m_behaviour;
};

} // namespace Qix
