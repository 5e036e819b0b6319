#pragma once

#include "base/gui/menuitemlookup.h"
#include "ui/menuhandlers.h"
#include "ui/menurouter.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

class QMenu;
class QMenuBar;

namespace Qix {

class MenuItem;
class MenuModel;

/// The program's one menu bar on screen. It holds the bar's model and one QAction per item,
/// shared by every window; each window gets its own QMenuBar from buildMenuBar (Qt cannot share
/// one), whose menus show the shared actions. Commands go to the contexts of the window in
/// front (MenuHandlers: its focused control's, its own, its panes', then the application's).
///
/// The enabling pass runs before a menu opens and when a menu key is pressed, so a key is
/// judged by the state of that moment. Menu keys are matched here, not by Qt's shortcut map:
/// they win over a focused control, except the Edit items (Undo to Select All) that a text
/// control handles itself. Main thread only.
class MenuRegistry : public QObject, public MenuItemLookup
{
    Q_OBJECT

public:
    explicit MenuRegistry(QObject *parent = nullptr);
    ~MenuRegistry() override;

    MenuModel &model() { return *m_model; }
    MenuRouter &router() { return m_router; }

    /// The shared action of the item of that name (a family's placeholder); null when the bar
    /// has none. Enabled state, check mark and caption set on it during an enabling pass (from
    /// an enabler) go to the item; set at other times, the next pass replaces them. Each pass
    /// starts the action where its item stands, and a caption lasts while passes set it.
    QAction *menuItem(const QString &name) const override;
    QAction *menuItem(const QString &name, int index) const;
    QAction *action(const MenuItem &item) const;
    const MenuItem *itemOf(const QAction *action) const;

    /// A new menu bar for window (its child), to install as the window's bar.
    QMenuBar *buildMenuBar(QWidget *window);
    bool hasMenuBar(const QWidget *window) const;
    /// The window's own menu for a top menu or submenu item; null before it exists.
    QMenu *windowMenu(const QWidget *window, const QString &name) const;

    /// The application's context, asked last in every window. Not owned.
    void setApplicationHandlers(MenuHandlers *handlers) { m_application = handlers; }
    /// The contexts that answer in window, in delivery order.
    MenuRouter::Chain chainFor(QWidget *window) const;

    /// The enabling pass for window in front; the shared actions show its result when a menu
    /// of window opens.
    void runPass(QWidget *window);
    /// Judges the item by a fresh pass for window and runs it when enabled; true when handled.
    bool choose(QWidget *window, const QString &name, int index = -1);
    bool choose(QWidget *window, MenuItem &item);

    /// The floating tool window of a type (0 shortcuts, 1 snippets, 2 tips), null when it does
    /// not exist; the Tools toggles read "Missing Window" and stay disabled without one.
    void setFloatingWindows(std::function<QWidget *(int windowType)> windows)
    {
        m_floatingWindows = std::move(windows);
    }
    /// The About window to show; without one the About item stays disabled.
    void setAboutWindow(std::function<QWidget *()> window) { m_aboutWindow = std::move(window); }
    void setErrorHandler(std::function<void(std::exception_ptr)> handler)
    {
        m_router.setErrorHandler(std::move(handler));
    }

    /// A key text of the bar as Qt's key ("H" and "Ctrl-Shift-H" are Control keys).
    static QKeySequence keySequence(const QString &keyText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Bar;
    struct MenuView
    {
        Bar *bar;
        const MenuItem *item;
    };

    void installBehaviours();
    void itemAboutToBeRemoved(MenuItem *item);
    void refreshRevision();
    void menuAboutToShow(QMenu *menu);
    QMenu *makeMenu(Bar &bar, const MenuItem &item, QWidget *parent);
    void fillMenu(Bar &bar, QMenu *menu, const MenuItem &item);
    void syncMenu(Bar &bar, QMenu *menu, const MenuItem &item);
    void syncAction(QAction *action, const MenuItem &item) const;
    static void syncMenuAction(QMenu *menu, const MenuItem &item);
    Bar *barOf(const QWidget *window) const;
    /// keySequence(keyText), read once per text.
    QKeySequence keysOf(const QString &keyText) const;
    MenuItem *itemForKey(int combination);
    bool controlKeepsKey(QWidget *focus, const MenuItem &item,
                         const MenuRouter::Chain &chain) const;
    void onTriggered(QAction *action);
    void onActionChanged(QAction *action);
    void passWithActions(const MenuRouter::Chain &chain);

    std::unique_ptr<MenuModel> m_model;
    MenuRouter m_router;
    QPointer<MenuHandlers> m_application;
    MenuHandlers *m_standardEdit = nullptr;
    mutable QPointer<QWidget> m_standardTarget;
    mutable QHash<const MenuItem *, QAction *> m_actions;
    mutable QHash<const QAction *, const MenuItem *> m_items;
    /// Items whose action was handed out by name: an enabler may set those directly.
    mutable QSet<const MenuItem *> m_handedOut;
    std::vector<std::unique_ptr<Bar>> m_bars;
    QHash<QMenu *, MenuView> m_menus;
    QHash<int, MenuItem *> m_keys;
    mutable QHash<QString, QKeySequence> m_keySequences;
    quint64 m_syncedRevision = ~quint64(0);
    QPointer<QWidget> m_menuWindow;
    quint64 m_menuGeneration = 0;
    bool m_inPass = false;
    struct PendingKey
    {
        QPointer<QWidget> receiver;
        int combination = 0;
    } m_pendingKey;
    std::function<QWidget *(int)> m_floatingWindows;
    std::function<QWidget *()> m_aboutWindow;
};

} // namespace Qix
