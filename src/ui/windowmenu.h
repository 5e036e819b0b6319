#pragma once

#include <QList>
#include <QString>

namespace Qix {

class MenuModel;

/// One window listed in the Window menu: its caption, the window it stands for (an identity
/// the window list resolves, never dereferenced here) and the front window's check mark.
struct WindowMenuEntry
{
    QString caption;
    quintptr window = 0;
    bool checked = false;

    bool operator==(const WindowMenuEntry &) const = default;
};

/// Makes the Window menu's window entries those given, after the menu's own rows (Minimize,
/// Zoom, Bring All to Front and their separators stay with their key). Entries that already
/// stand as given are kept, so an unchanged list costs no rebuild.
void setWindowMenuEntries(MenuModel &model, const QList<WindowMenuEntry> &entries);
/// The entries the Window menu lists now.
QList<WindowMenuEntry> windowMenuEntries(const MenuModel &model);

} // namespace Qix
