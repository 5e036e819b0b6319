/*
 * Looks up what a chosen menu item should do in one context: a family member's handler first, then
 * the handler bound to the item's plain name.
 */
#include "ui/menuhandlers.h"

#include "ui/menuitem.h"

namespace Qix {

MenuHandlers::MenuHandlers(Role role, QObject *owner)
    : QObject(owner)
    , m_role(role)
{}

void MenuHandlers::bind(const QString &name, Handler handler)
{
    m_handlers.insert(name, std::move(handler));
}

void MenuHandlers::bindFamily(const QString &familyName, FamilyHandler handler)
{
    m_familyHandlers.insert(familyName, std::move(handler));
}

bool MenuHandlers::binds(const QString &name) const
{
    return m_handlers.contains(name) || m_familyHandlers.contains(name);
}

std::optional<bool> MenuHandlers::run(const MenuItem &item) const
{
    // A member whose family has no usable handler falls through to the name lookup. An empty
    // std::function counts as unbound here, so the result is nullopt, not false.
    if (item.index() != MenuItem::NoIndex) {
        const auto family = m_familyHandlers.constFind(item.name());
        if (family != m_familyHandlers.constEnd() && *family)
            return (*family)(item.index());
    }
    const auto handler = m_handlers.constFind(item.name());
    if (handler != m_handlers.constEnd() && *handler)
        return (*handler)();
    return std::nullopt;
}

void MenuHandlers::enable(MenuModel &menus) const
{
    if (m_enabler)
        m_enabler(menus);
}

} // namespace Qix
