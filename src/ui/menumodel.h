#pragma once

#include "ui/menuitem.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace Qix {

/// The program's one menu bar as a tree of named items: the eight top menus File, Edit, View,
/// Media, Transcript, Tools, Window and Help with their items, built once by the constructor.
/// Items are found by name anywhere in the tree, and family members by name and index. The
/// model keeps no widgets; the menu registry shows it in every window. Main thread only.
class MenuModel : public QObject
{
    Q_OBJECT

public:
    explicit MenuModel(QObject *parent = nullptr);
    ~MenuModel() override;

    /// The invisible root whose children are the top menus.
    MenuItem &root() { return *m_root; }
    const MenuItem &root() const { return *m_root; }

    /// The item of that name anywhere in the tree (the first made, for shared names); null
    /// when the bar has none.
    MenuItem *item(const QString &name) const;
    /// The family member of that name and index; null when there is none.
    MenuItem *item(const QString &name, int index) const;
    /// The members of a family in index order, placeholder first.
    QList<MenuItem *> family(const QString &name) const;

    /// Appends a new item at the end of parent's children.
    MenuItem *append(MenuItem &parent, MenuItemKind kind, const QString &name);
    MenuItem *insert(MenuItem &parent, int position, MenuItemKind kind, const QString &name);
    /// Makes the next member of a family kind (AspectRatioOption, FileExportFormat or
    /// FileImportFormat) with its template settings, right after the family's newest member and
    /// under the next index. Null when the bar holds no member of that family.
    MenuItem *addFamilyMember(MenuItemKind kind);
    /// Takes the item and its children out of the tree and deletes them.
    void remove(MenuItem *item);
    /// Removes the children of parent from position on.
    void removeChildren(MenuItem &parent, int from = 0);

    /// Walks every item below the root, parents before children, in menu order.
    void forEach(const std::function<void(MenuItem &)> &visit);

    // The enabling code's shorthands; they do nothing for a name the bar does not hold.
    void setEnabled(const QString &name, bool enabled);
    void setChecked(const QString &name, bool checked);
    void setEnabled(const QString &name, int index, bool enabled);

    /// Brackets an enabling pass (the calls nest). Captions that the pass's enabling code sets
    /// last until a pass leaves them alone, so a caption that a focused control gave an item
    /// goes when the control no longer answers it; check marks set in a pass are taken back
    /// when the next pass begins, and stand only where it sets them again.
    void beginPass();
    void endPass();
    bool inPass() const { return m_passDepth > 0; }

    /// Grows when a caption, key, visibility or the tree changes.
    quint64 revision() const { return m_revision; }

    /// The family name of a family kind; empty for the other kinds.
    static QString familyName(MenuItemKind kind);

signals:
    /// Sent before item (and its children) leave the tree and are deleted.
    void aboutToRemove(Qix::MenuItem *item);

private:
    friend class MenuItem;
    void touched() { ++m_revision; }
    void indexItem(MenuItem *item);
    void unindexItem(MenuItem *item);
    void buildBar();

    std::unique_ptr<MenuItem> m_root;
    QHash<QString, QList<MenuItem *>> m_byName;
    quint64 m_revision = 0;
    quint64 m_pass = 0;
    int m_passDepth = 0;
};

} // namespace Qix
