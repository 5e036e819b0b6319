#pragma once

#include "controls/gui/managedtextbehaviour.h"

#include <QLineEdit>

namespace Qix {

/// The dialogs' single-line text control with an undo history of its own, like QixTextArea.
/// QLineEdit's own undo is never used: its undo and redo keys and its standard menu are
/// taken over. Select All is Qt's. The text-change signals are QLineEdit's. Main thread.
class QixTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit QixTextField(QWidget *parent = nullptr, QixTextServices services = {});
    ~QixTextField() override;

    QixTextManager &manager() { return m_behaviour.manager(); }
    QixTextEvents &events() { return m_behaviour.events(); }

    // --- menu handlers: each answers whether it handled the command -----------------------
    /// Edit > Undo and Redo with the history's captions, through the services' lookup.
    void Event_EnableMenuItems() { m_behaviour.enableMenuItems(); }
    bool _EditClear_Action() { return manager().handleEditClear(); }
    bool _EditCopy_Action() { return manager().handleEditCopy(); }
    bool _EditCut_Action() { return manager().handleEditCut(); }
    bool _EditPaste_Action() { return manager().handleEditPaste(); }
    bool _EditRedo_Action() { return manager().handleEditRedo(); }
    bool _EditUndo_Action() { return manager().handleEditUndo(); }

    /// text in place of the selection as one undo step; a beep when read-only.
    void insert(const QString &text) { manager().handleInsert(text); }

    /// The contextual menu a click at pos opens; null when none.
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
