/*
 * Applies changes to a single menu item, keeping values set during an enabling pass apart from the
 * lasting ones that MenuModel's beginPass and endPass bring back.
 */
#include "ui/menuitem.h"

#include "ui/menumodel.h"

namespace Qix {

MenuItem::MenuItem(MenuModel *model, MenuItemKind kind, const QString &name)
    : m_model(model)
    , m_kind(kind)
    , m_name(name)
{}

bool MenuItem::isTopMenu() const
{
    // The model's root has no parent, so only its direct children pass.
    return m_parent && !m_parent->m_parent;
}

void MenuItem::setCaption(const QString &caption)
{
    if (m_model && m_model->inPass()) {
        // An item made by this pass (a window entry) takes its caption for good.
        if (!m_ownCaption && m_bornInPass != m_model->m_pass)
            m_ownCaption = m_caption;
        m_captionPass = m_model->m_pass;
    } else {
        m_ownCaption.reset();
    }
    // Compared only after the bookkeeping above: setting the same caption again must still renew
    // m_captionPass, or endPass would restore the old one.
    if (m_caption == caption)
        return;
    m_caption = caption;
    if (m_model)
        m_model->touched();
}

void MenuItem::setChecked(bool checked)
{
    // Only the first change in a pass saves the mark. Checked outside, then set false and true
    // within a pass, the item still keeps true as its own.
    if (m_model && m_model->inPass()) {
        // An item made by this pass (a window entry) takes its mark for good.
        if (!m_ownChecked && m_bornInPass != m_model->m_pass)
            m_ownChecked = m_checked;
    } else {
        m_ownChecked.reset();
    }
    m_checked = checked;
}

void MenuItem::setKey(const QString &key)
{
    if (m_key == key)
        return;
    m_key = key;
    if (m_model)
        m_model->touched();
}

void MenuItem::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    if (m_model)
        m_model->touched();
}

MenuItem *MenuItem::childNamed(const QString &name) const
{
    for (const auto &child : m_children) {
        if (child->m_name == name)
            return child.get();
    }
    return nullptr;
}

int MenuItem::positionOf(const MenuItem *child) const
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child)
            return int(i);
    }
    return -1;
}

} // namespace Qix
