#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace Qix {

class MenuModel;

/// What an item is beyond its flags: the marker kinds of the quit, preferences and application
/// items, the kinds that act by themselves (About, the floating-window toggles, recent files,
/// window entries) and the three family kinds.
enum class MenuItemKind {
    Plain, ///< commands, separators, submenus, top menus and the family placeholders
    Quit,
    Preferences,
    ApplicationMenu,
    About,
    ToggleFloatingWindow,
    AspectRatioOption,
    FileExportFormat,
    FileImportFormat,
    RecentFile,
    WindowEntry,
};

/// One item of the menu bar's tree. Items are owned by their parent, the top menus by the
/// model's root; every change goes through the setters so that the model can tell its views.
/// Main thread only.
class MenuItem
{
public:
    static constexpr int NoIndex = -1;

    MenuItem(MenuModel *model, MenuItemKind kind, const QString &name);
    MenuItem(const MenuItem &) = delete;
    MenuItem &operator=(const MenuItem &) = delete;

    MenuItemKind kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    /// "&" marks the mnemonic; "-" makes a separator.
    const QString &caption() const { return m_caption; }
    /// The key text as the bar writes it ("Ctrl+Shift+N", "H"); empty for none.
    const QString &key() const { return m_key; }
    bool autoEnable() const { return m_autoEnable; }
    bool isVisible() const { return m_visible; }
    /// The member's index in its family; NoIndex outside a family.
    int index() const { return m_index; }
    const QVariant &tag() const { return m_tag; }
    bool isEnabled() const { return m_enabled; }
    bool isChecked() const { return m_checked; }
    /// Floating window of a toggle item (0 shortcuts, 1 snippets, 2 tips); -1 unset.
    int windowType() const { return m_windowType; }

    bool isSeparator() const { return m_caption == QLatin1String("-"); }
    /// Top menus and the items that hold a submenu, also while it is empty.
    bool isSubmenu() const { return m_submenu; }
    bool isTopMenu() const;
    bool isCommand() const { return !m_submenu && !isSeparator(); }

    /// Set while an enabling pass runs, the caption lasts as long as each pass sets it again;
    /// the first pass that does not gives the item back the caption it had before.
    void setCaption(const QString &caption);
    void setKey(const QString &key);
    void setAutoEnable(bool on) { m_autoEnable = on; }
    void setVisible(bool visible);
    void setTag(const QVariant &tag) { m_tag = tag; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    /// Set while an enabling pass runs, the check mark lasts until the next pass begins, which
    /// gives the item back the mark it had outside the passes; so a mark the window in front
    /// set goes when the next front window sets none.
    void setChecked(bool checked);
    void setWindowType(int type) { m_windowType = type; }
    void setSubmenu(bool submenu) { m_submenu = submenu; }
    void setIndex(int index) { m_index = index; }

    MenuItem *parent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    MenuItem *child(int position) const { return m_children.at(size_t(position)).get(); }
    /// The first direct child of that name, or null.
    MenuItem *childNamed(const QString &name) const;
    int positionOf(const MenuItem *child) const;
    /// Grows whenever a child is added or removed; views refill when it differs.
    quint64 structureVersion() const { return m_structureVersion; }

private:
    friend class MenuModel;

    MenuModel *m_model;
    MenuItemKind m_kind;
    QString m_name;
    QString m_caption;
    QString m_key;
    QVariant m_tag;
    int m_index = NoIndex;
    int m_windowType = -1;
    bool m_autoEnable = true;
    bool m_visible = true;
    bool m_enabled = false;
    bool m_checked = false;
    bool m_submenu = false;
    quint64 m_structureVersion = 0;
    /// The caption from outside the passes while a pass's caption stands in for it.
    std::optional<QString> m_ownCaption;
    /// The check mark from outside the passes while a pass's mark stands in for it.
    std::optional<bool> m_ownChecked;
    /// The pass that last set the caption, and the pass that made the item (0: none).
    quint64 m_captionPass = 0;
    quint64 m_bornInPass = 0;
    MenuItem *m_parent = nullptr;
    std::vector<std::unique_ptr<MenuItem>> m_children;
};

} // namespace Qix
