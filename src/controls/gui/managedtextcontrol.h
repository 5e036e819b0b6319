#pragma once

#include "controls/gui/managedtextbehaviour.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>

namespace Qix {

/// What QixTextArea and QixTextField share over their Qt base (QTextEdit or QLineEdit) and
/// its TextEditTarget: the manager, the owner's events, the Edit menu handlers and the
/// routing of the base's events through ManagedTextBehaviour.
template<class Base, class Target> class ManagedTextControl : public Base
{
public:
    QixTextManager &manager() { return m_behaviour.manager(); }
    QixTextEvents &events() { return m_behaviour.events(); }

    // --- menu handlers: each answers whether it handled the command -----------------------
    /// Edit > Undo and Redo with the history's captions (and an area's Select All), through
    /// the services' lookup.
    void Event_EnableMenuItems() { m_behaviour.enableMenuItems(); }
    bool _EditClear_Action() { return manager().handleEditClear(); }
    bool _EditCopy_Action() { return manager().handleEditCopy(); }
    bool _EditCut_Action() { return manager().handleEditCut(); }
    bool _EditPaste_Action() { return manager().handleEditPaste(); }
    bool _EditRedo_Action() { return manager().handleEditRedo(); }
    bool _EditUndo_Action() { return manager().handleEditUndo(); }

    /// text in place of the selection as one undo step; a beep when read-only.
    void insert(const QString &text) { manager().handleInsert(text); }

    /// The contextual menu a click at pos (the mouse events' coordinates) opens; null when
    /// none.
    std::unique_ptr<QMenu> contextMenuFor(const QPoint &pos)
    {
        return m_behaviour.contextMenuFor(pos);
    }
    bool Event_ContextualMenuAction(const QAction &item)
    {
        return m_behaviour.contextualMenuAction(item);
    }

protected:
    /// selectAll: the control's own select-all, when it has one.
    ManagedTextControl(QWidget *parent, QixTextServices services,
                       std::function<void()> selectAll = {})
        : Base(parent)
        , m_behaviour(*this, std::make_unique<Target>(this, selectAll), std::move(services),
                      selectAll)
    {
        QObject::connect(this, &Base::selectionChanged, this,
                         [this] { m_behaviour.selectionChanged(); });
        QObject::connect(this, &Base::cursorPositionChanged, this,
                         [this] { m_behaviour.selectionChanged(); });
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride
            && m_behaviour.shortcutOverride(*static_cast<QKeyEvent *>(event)))
            return true;
        return Base::event(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        m_behaviour.keyPress(*event, [&] { Base::keyPressEvent(event); });
    }
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        m_behaviour.inputMethod([&] { Base::inputMethodEvent(event); });
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_behaviour.mousePress(*event, [&] { Base::mousePressEvent(event); });
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        m_behaviour.mouseMove(*event, [&] { Base::mouseMoveEvent(event); });
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_behaviour.mouseRelease(*event, [&] { Base::mouseReleaseEvent(event); });
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        m_behaviour.focusOut([&] { Base::focusOutEvent(event); });
    }
    void enterEvent(QEnterEvent *event) override
    {
        m_behaviour.enter([&] { Base::enterEvent(event); });
    }
    void contextMenuEvent(QContextMenuEvent *event) override { m_behaviour.contextMenu(*event); }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        m_behaviour.dragEnter(*event, [&] { Base::dragEnterEvent(event); });
    }
    void dropEvent(QDropEvent *event) override
    {
        m_behaviour.drop(*event, [this] {
            QDragLeaveEvent leave;
            Base::dragLeaveEvent(&leave);
        });
    }

private:
    ManagedTextBehaviour m_behaviour;
};

} // namespace Qix
