/*
 * Keeps the window entries at the tail of the Window menu in step with a given list. Everything
 * from the first WindowEntry to the end counts as an entry, so no other row may follow them.
 * Reading and writing both start from that same position.
 */
#include "ui/windowmenu.h"

#include "ui/menumodel.h"

using namespace Qt::StringLiterals;

namespace Qix {

// Without entries this is the child count, which makes the existing list empty and the place for
// new ones the end.
static int firstEntryPosition(const MenuItem &menu)
{
    for (int i = 0; i < menu.childCount(); ++i) {
        if (menu.child(i)->kind() == MenuItemKind::WindowEntry)
            return i;
    }
    return menu.childCount();
}

QList<WindowMenuEntry> windowMenuEntries(const MenuModel &model)
{
    QList<WindowMenuEntry> entries;
    const MenuItem *menu = model.item(u"WindowMenu"_s);
    if (!menu)
        return entries;
    for (int i = firstEntryPosition(*menu); i < menu->childCount(); ++i) {
        const MenuItem *item = menu->child(i);
        entries.append({item->caption(), quintptr(item->tag().toULongLong()), item->isChecked()});
    }
    return entries;
}

void setWindowMenuEntries(MenuModel &model, const QList<WindowMenuEntry> &entries)
{
    MenuItem *menu = model.item(u"WindowMenu"_s);
    if (!menu)
        return;
    const int first = firstEntryPosition(*menu);
    // The count is compared first, so child(first + i) below exists. With 5 fixed rows and 7
    // children, two entries are expected.
    bool same = menu->childCount() - first == entries.size();
    for (int i = 0; same && i < entries.size(); ++i) {
        const MenuItem *item = menu->child(first + i);
        same = item->caption() == entries.at(i).caption
               && quintptr(item->tag().toULongLong()) == entries.at(i).window;
    }
    if (!same) {
        model.removeChildren(*menu, first);
        for (const WindowMenuEntry &entry : entries) {
            MenuItem *item = model.append(*menu, MenuItemKind::WindowEntry, QString());
            item->setCaption(entry.caption);
            item->setTag(QVariant::fromValue(qulonglong(entry.window)));
        }
    }
    // The enabling pass may be making them now, after the kinds enabled theirs.
    for (int i = 0; i < entries.size(); ++i) {
        // The check mark is left out of the comparison, so a change of front window alone updates
        // marks without a rebuild.
        menu->child(first + i)->setChecked(entries.at(i).checked);
        menu->child(first + i)->setEnabled(true);
    }
}

} // namespace Qix
