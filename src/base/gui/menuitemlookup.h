#pragma once

#include <QAction>
#include <QHash>
#include <QPointer>
#include <QString>

namespace Qix {

/// Finds the menu bar's items by their names ("EditCopy", "FileSave"). Controls enable or
/// caption the shared items through it without knowing the menu bar; the menu registry
/// implements it, tests hand in their own actions.
class MenuItemLookup
{
public:
    virtual ~MenuItemLookup() = default;
    /// The item of that name, or null when the bar has none.
    virtual QAction *menuItem(const QString &name) const = 0;
};

/// A lookup over actions registered by name, for tests and for windows that own a few items.
class MapMenuItemLookup : public MenuItemLookup
{
public:
    void add(const QString &name, QAction *action) { m_items.insert(name, action); }
    QAction *menuItem(const QString &name) const override { return m_items.value(name).data(); }

private:
    QHash<QString, QPointer<QAction>> m_items;
};

} // namespace Qix
