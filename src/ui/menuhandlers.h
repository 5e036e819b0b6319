#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace Qix {

class MenuItem;
class MenuModel;

/// One context's menu commands: handlers by item name, family handlers that get the chosen
/// member's index, and an enabling function run at every enabling pass while the context is
/// active. A context is a child of the object it speaks for (a window, one of its panes, a
/// control); the menu registry finds it there, so it lives and dies with its owner. The
/// application's context is handed to the registry instead.
class MenuHandlers : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        Application, ///< answers in every window, last
        Window,      ///< the window it is a child of, when that window is in front
        Pane,        ///< a part of a window (the media pane), after the window
        Control,     ///< a control, while it or a child of it has the focus; first
    };

    /// True when the command was handled; false lets the next context try.
    using Handler = std::function<bool()>;
    using FamilyHandler = std::function<bool(int index)>;
    using Enabler = std::function<void(MenuModel &menus)>;

    MenuHandlers(Role role, QObject *owner);

    Role role() const { return m_role; }

    /// Binds name (an item name, never a family name) to handler, replacing an earlier one.
    void bind(const QString &name, Handler handler);
    /// Binds every member of the family of that name ("FileExportFormat"); the handler gets the
    /// member's index.
    void bindFamily(const QString &familyName, FamilyHandler handler);
    /// Sets the context's enabling: it enables, disables and checks items of its business.
    void setEnabler(Enabler enabler) { m_enabler = std::move(enabler); }

    bool binds(const QString &name) const;
    /// Runs the handler of the item's name (of its family for a family member); none when
    /// nothing is bound to it here.
    std::optional<bool> run(const MenuItem &item) const;
    void enable(MenuModel &menus) const;

private:
    Role m_role;
    QHash<QString, Handler> m_handlers;
    QHash<QString, FamilyHandler> m_familyHandlers;
    Enabler m_enabler;
};

} // namespace Qix
