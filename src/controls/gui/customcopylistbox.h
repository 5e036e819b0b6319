#pragma once

#include <QTreeWidget>

namespace Qix {

class MenuItemLookup;

/// A multi-column list that leaves Edit > Copy to its owner: while rows are selected it enables
/// the menu bar's "EditCopy" item, and Copy (the menu item or Ctrl+C while the list has the
/// focus) raises customCopy, for the owner to decide what goes on the clipboard.
class CustomCopyListbox : public QTreeWidget
{
    Q_OBJECT

public:
    /// menuItems finds "EditCopy"; not owned, it must outlive the list (may be null).
    explicit CustomCopyListbox(const MenuItemLookup *menuItems = nullptr,
                               QWidget *parent = nullptr);

    void setMenuItemLookup(const MenuItemLookup *menuItems) { m_menuItems = menuItems; }

    /// The menu enabling pass: enables "EditCopy" when at least one row is selected; with none
    /// it leaves the item alone.
    void Event_EnableMenuItems();
    /// Edit > Copy while the list has the focus: raises customCopy. Always true, so the command
    /// goes no further, also when nobody handles the signal.
    bool _EditCopy_Action();

signals:
    void customCopy(Qix::CustomCopyListbox *list);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    const MenuItemLookup *m_menuItems = nullptr;
};

} // namespace Qix
