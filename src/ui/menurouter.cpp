/*
 * Decides which menu items may be chosen and carries a chosen one to the code that acts on it. A
 * pass resets the whole tree, then lets item kinds and contexts adjust it; a choice runs that
 * pass, checks the item and offers it to its kind first, then to the contexts in chain order. Both
 * halves read the same table of kind behaviours, and what they throw goes to one reporting method.
 */
#include "ui/menurouter.h"

#include "base/logger.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"

using namespace Qt::StringLiterals;

namespace Qix {

void MenuRouter::setBehaviour(MenuItemKind kind, KindBehaviour behaviour)
{
    m_behaviours.insert(int(kind), std::move(behaviour));
}

void MenuRouter::report(std::exception_ptr error) const
{
    if (m_errorHandler) {
        m_errorHandler(error);
        return;
    }
    Logger::error(u"ui"_s, u"A menu command failed"_s);
}

bool MenuRouter::chainBinds(const Chain &chain, const QString &name)
{
    for (const MenuHandlers *context : chain) {
        if (context && context->binds(name))
            return true;
    }
    return false;
}

void MenuRouter::runPass(MenuModel &model, const Chain &chain,
                         const std::function<void()> &afterReset) const
{
    model.beginPass();
    QList<MenuItem *> behaving;
    model.forEach([&](MenuItem &item) {
        // Top menus are tested first, so they are enabled even when their auto-enable setting is
        // off.
        if (item.isTopMenu())
            item.setEnabled(true);
        else if (item.isSubmenu())
            item.setEnabled(item.autoEnable());
        else if (item.isSeparator())
            item.setEnabled(false);
        else
            item.setEnabled(item.autoEnable() && chainBinds(chain, item.name()));
        if (m_behaviours.contains(int(item.kind())))
            behaving.append(&item);
    });
    if (afterReset)
        afterReset();
    for (MenuItem *item : behaving) {
        const KindBehaviour &behaviour = m_behaviours[int(item->kind())];
        if (!behaviour.enable)
            continue;
        try {
            behaviour.enable(*item);
        } catch (...) {
            report(std::current_exception());
        }
    }
    // The last write stands, so the chain runs backwards: for a field, a window and the
    // application, the application's enabler runs first and the field's last, and the field can
    // override both.
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        if (!*it)
            continue;
        try {
            (*it)->enable(model);
        } catch (...) {
            report(std::current_exception());
        }
    }
    model.endPass();
}

bool MenuRouter::choose(MenuModel &model, const Chain &chain, MenuItem &item) const
{
    // The item may leave the tree during the pass (the Window menu is rebuilt there).
    runPass(model, chain);
    return chooseJudged(model, chain, item);
}

bool MenuRouter::chooseJudged(MenuModel &model, const Chain &chain, MenuItem &item) const
{
    // The pass may have deleted the item, so only its address is compared until the walk finds it
    // in the tree. Reading the item before that could touch freed memory.
    const MenuItem *itemAddress = &item;
    bool present = false;
    model.forEach([&](MenuItem &candidate) { present = present || &candidate == itemAddress; });
    if (!present)
        return false;
    if (!item.isEnabled() || !item.isVisible() || !item.isCommand())
        return false;
    return deliver(chain, item);
}

bool MenuRouter::deliver(const Chain &chain, MenuItem &item) const
{
    try {
        const auto behaviour = m_behaviours.constFind(int(item.kind()));
        if (behaviour != m_behaviours.constEnd() && behaviour->run && behaviour->run(item))
            return true;
        for (const MenuHandlers *context : chain) {
            if (!context)
                continue;
            // No answer and an answer of false both pass the item to the next context.
            if (const std::optional<bool> handled = context->run(item); handled && *handled)
                return true;
        }
    } catch (...) {
        report(std::current_exception());
        // A command that threw counts as handled, so no later context runs it a second time.
        return true;
    }
    return false;
}

} // namespace Qix
