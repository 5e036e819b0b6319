#pragma once

#include "ui/menuitem.h"

#include <QHash>
#include <QList>

#include <exception>
#include <functional>

namespace Qix {

class MenuHandlers;
class MenuModel;

/// The enabling pass and the delivery of a chosen item over one chain of contexts. The chain is
/// in delivery order: the focused control's contexts (innermost first), the window's, its panes'
/// and the application's. Nothing here throws: a handler's or an enabler's exception goes to the
/// error handler, and the rest of the pass goes on.
class MenuRouter
{
public:
    using Chain = QList<const MenuHandlers *>;

    /// What an item kind does by itself (About, the floating-window toggles, recent files,
    /// window entries): its own enabling, and its action instead of any handler.
    struct KindBehaviour
    {
        std::function<void(MenuItem &)> enable;
        /// True when handled; false passes the item on to the handlers of its name.
        std::function<bool(MenuItem &)> run;
    };

    void setBehaviour(MenuItemKind kind, KindBehaviour behaviour);
    void setErrorHandler(std::function<void(std::exception_ptr)> handler)
    {
        m_errorHandler = std::move(handler);
    }

    /// Brings Enabled (and what the enablers set) up to date: every item starts disabled; top
    /// menus and auto-enabled submenus are enabled; an auto-enabled command is enabled when a
    /// context of the chain binds its name; then the kinds enable their items and the contexts'
    /// enablers run, the application's first and the focused control's last. A caption they
    /// set lasts while passes keep setting it (MenuModel::beginPass).
    /// afterReset runs once the items stand at their starting state, before the kinds and the
    /// enablers.
    void runPass(MenuModel &model, const Chain &chain,
                 const std::function<void()> &afterReset = {}) const;
    /// Runs a fresh pass, then the item's command when the pass left it enabled: its kind's
    /// action, else the handlers along the chain until one handles it. False when nothing did.
    bool choose(MenuModel &model, const Chain &chain, MenuItem &item) const;
    /// Like choose, after a pass the caller ran just now.
    bool chooseJudged(MenuModel &model, const Chain &chain, MenuItem &item) const;
    /// Delivers without a pass (the item was judged just now).
    bool deliver(const Chain &chain, MenuItem &item) const;

    static bool chainBinds(const Chain &chain, const QString &name);

private:
    void report(std::exception_ptr error) const;

    QHash<int, KindBehaviour> m_behaviours;
    std::function<void(std::exception_ptr)> m_errorHandler;
};

} // namespace Qix
