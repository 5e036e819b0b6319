/*
 * Takes Copy away from the tree widget and passes it to the owner as the customCopy signal,
 * whether it comes from the menu command or from the keyboard.
 */
#include "controls/gui/customcopylistbox.h"

#include "base/gui/menuitemlookup.h"

#include <QAction>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace Qix {

CustomCopyListbox::CustomCopyListbox(const MenuItemLookup *menuItems, QWidget *parent)
    : QTreeWidget(parent)
    , m_menuItems(menuItems)
{}

void CustomCopyListbox::Event_EnableMenuItems()
{
    if (!m_menuItems || selectedItems().isEmpty())
        return;
    if (QAction *copy = m_menuItems->menuItem(u"EditCopy"_s))
        copy->setEnabled(true);
}

bool CustomCopyListbox::_EditCopy_Action()
{
    emit customCopy(this);
    return true;
}

bool CustomCopyListbox::event(QEvent *event)
{
    // Ctrl+C stays with the list, so it is the list's Copy, not another control's.
    if (event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        // Accepting the override makes Qt deliver Ctrl+C as an ordinary key press, which
        // keyPressEvent then handles.
        event->accept();
        return true;
    }
    return QTreeWidget::event(event);
}

void CustomCopyListbox::keyPressEvent(QKeyEvent *event)
{
    // Caught before the base class, which would put the current cell's text on the clipboard
    // itself.
    if (event->matches(QKeySequence::Copy)) {
        _EditCopy_Action();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace Qix
