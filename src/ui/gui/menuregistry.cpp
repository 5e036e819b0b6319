/*
 * Shows one menu model in the menu bars of many windows and turns clicks and menu keys into
 * commands. Each item has one QAction shared by the windows, while each bar has its own QMenu
 * objects, filled when first opened. Opening a top menu, clicking an item or pressing its key
 * builds a chain of handlers from the focused control outwards, runs an enabling pass over the
 * model, and then copies the states to the actions or runs the command. The model holds the truth;
 * actions write back to it only during a pass.
 */
#include "ui/gui/menuregistry.h"

#include "ui/menuhandlers.h"
#include "ui/menukey.h"
#include "ui/menumodel.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace Qix {

// One window's view of the model. The maps in the registry hold raw pointers to it, so it lives on
// the heap behind a unique_ptr and keeps its address while the list of bars grows.
struct MenuRegistry::Bar
{
    QPointer<QWidget> window;
    QPointer<QMenuBar> bar;
    QHash<const MenuItem *, QPointer<QMenu>> menus;
    // The structure version each menu was last filled from; a different version in the item means
    // its entries must be rebuilt.
    QHash<const QMenu *, quint64> filled;
    /// The window's last focus outside its bar and menus: a bar that a menu left for another
    /// takes the focus itself, and the menus must still answer the control the user was in.
    QPointer<QWidget> lastFocus;
};

namespace {

// The Edit items that a control taking text keeps for itself.
bool isTextEditItem(const QString &name)
{
    static const QStringList names = {u"EditUndo"_s,  u"EditRedo"_s,  u"EditCut"_s,
                                      u"EditCopy"_s,  u"EditPaste"_s, u"EditClear"_s,
                                      u"EditSelectAll"_s};
    return names.contains(name);
}

bool takesText(const QWidget *widget)
{
    // The input method attribute also catches custom editors that derive from none of these Qt
    // classes.
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget)
           || (widget && widget->testAttribute(Qt::WA_InputMethodEnabled));
}

int combinationOf(const QKeyEvent *event)
{
    // Other flags, such as the keypad one, are masked out so that they cannot spoil a match.
    // Ctrl+C gives 0x04000000 | 0x43 = 0x04000043, the same form as the keys stored in m_keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers()
                                            & (Qt::ShiftModifier | Qt::ControlModifier
                                               | Qt::AltModifier | Qt::MetaModifier);
    return int(modifiers) | event->key();
}

// The Edit commands of Qt's own text controls, for controls without a context of their own.
void bindStandardEdit(MenuHandlers &handlers, const QPointer<QWidget> &target)
{
    // The three lookups keep a reference to the caller's QPointer, not a copy. One set of handlers
    // thus serves whichever control chainFor() stored there last, and the pointer has to outlive
    // the handlers.
    const auto line = [&target] { return qobject_cast<QLineEdit *>(target.data()); };
    const auto text = [&target] { return qobject_cast<QTextEdit *>(target.data()); };
    const auto plain = [&target] { return qobject_cast<QPlainTextEdit *>(target.data()); };
    // Wraps a pair of calls into one command. QTextEdit and QPlainTextEdit share no editing base
    // class but have the same method names, so one generic lambda serves both. The command returns
    // false when the target is gone or of another type.
    const auto act = [=](auto lineCall, auto textCall) {
        return [=] {
            if (QLineEdit *edit = line())
                lineCall(edit);
            else if (QTextEdit *edit = text())
                textCall(edit);
            else if (QPlainTextEdit *edit = plain())
                textCall(edit);
            else
                return false;
            return true;
        };
    };
    handlers.bind(u"EditUndo"_s, act([](QLineEdit *e) { e->undo(); }, [](auto *e) { e->undo(); }));
    handlers.bind(u"EditRedo"_s, act([](QLineEdit *e) { e->redo(); }, [](auto *e) { e->redo(); }));
    handlers.bind(u"EditCut"_s, act([](QLineEdit *e) { e->cut(); }, [](auto *e) { e->cut(); }));
    handlers.bind(u"EditCopy"_s, act([](QLineEdit *e) { e->copy(); }, [](auto *e) { e->copy(); }));
    handlers.bind(u"EditPaste"_s,
                  act([](QLineEdit *e) { e->paste(); }, [](auto *e) { e->paste(); }));
    // Without a selection, del() would remove the character after the cursor; the enabler below
    // offers the item only when something is selected.
    handlers.bind(u"EditClear"_s, act([](QLineEdit *e) { e->del(); },
                                      [](auto *e) { e->textCursor().removeSelectedText(); }));
    handlers.bind(u"EditSelectAll"_s,
                  act([](QLineEdit *e) { e->selectAll(); }, [](auto *e) { e->selectAll(); }));
    handlers.setEnabler([=](MenuModel &menus) {
        // These starting values enable nothing.
        bool undo = false, redo = false, selection = false, readOnly = true, empty = true;
        if (QLineEdit *edit = line()) {
            undo = edit->isUndoAvailable();
            redo = edit->isRedoAvailable();
            selection = edit->hasSelectedText();
            readOnly = edit->isReadOnly();
            empty = edit->text().isEmpty();
        } else {
            QTextDocument *document = nullptr;
            if (QTextEdit *edit = text()) {
                document = edit->document();
                selection = edit->textCursor().hasSelection();
                readOnly = edit->isReadOnly();
            } else if (QPlainTextEdit *edit = plain()) {
                document = edit->document();
                selection = edit->textCursor().hasSelection();
                readOnly = edit->isReadOnly();
            }
            // With no text control as target, the item states are left as they are.
            if (!document)
                return;
            undo = document->isUndoAvailable();
            redo = document->isRedoAvailable();
            empty = document->isEmpty();
        }
        menus.setEnabled(u"EditUndo"_s, undo && !readOnly);
        menus.setEnabled(u"EditRedo"_s, redo && !readOnly);
        menus.setEnabled(u"EditCut"_s, selection && !readOnly);
        // Copying changes nothing, so it stays available in a read-only control.
        menus.setEnabled(u"EditCopy"_s, selection);
        // The clipboard is not asked here: the pass also runs on every menu key.
        menus.setEnabled(u"EditPaste"_s, !readOnly);
        menus.setEnabled(u"EditClear"_s, selection && !readOnly);
        menus.setEnabled(u"EditSelectAll"_s, !empty);
    });
}

} // namespace

MenuRegistry::MenuRegistry(QObject *parent)
    : QObject(parent)
    , m_model(std::make_unique<MenuModel>())
{
    // The views have to drop their pointers to an item before the model destroys it.
    connect(m_model.get(), &MenuModel::aboutToRemove, this, &MenuRegistry::itemAboutToBeRemoved);
    m_standardEdit = new MenuHandlers(MenuHandlers::Role::Control, this);
    // Passes the member itself, which chainFor() changes later.
    bindStandardEdit(*m_standardEdit, m_standardTarget);
    installBehaviours();
    // A filter on the application sees a key event before the widget it is meant for.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            // Focus that is lost altogether, or that goes to a bar or menu, leaves the last real
            // control remembered.
            if (!now || qobject_cast<QMenuBar *>(now) || qobject_cast<QMenu *>(now))
                return;
            if (Bar *bar = barOf(now->window()))
                bar->lastFocus = now;
        });
    }
}

// Bars and menus belong to their windows and may outlive the registry. Their destroyed handlers
// use m_bars and m_menus, and QObject's own destructor would cut the connections only after those
// members are gone, so they are cut here.
MenuRegistry::~MenuRegistry()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    for (const auto &bar : m_bars) {
        if (bar->bar)
            disconnect(bar->bar, nullptr, this, nullptr);
        for (const QPointer<QMenu> &menu : std::as_const(bar->menus)) {
            if (menu)
                disconnect(menu, nullptr, this, nullptr);
        }
    }
}

void MenuRegistry::installBehaviours()
{
    MenuRouter::KindBehaviour toggle;
    toggle.enable = [this](MenuItem &item) {
        // Asked for anew on each pass, so the caption follows the window's present title and
        // visibility.
        QWidget *window = m_floatingWindows ? m_floatingWindows(item.windowType()) : nullptr;
        if (!window) {
            item.setEnabled(false);
            item.setCaption(u"Missing Window"_s);
            return;
        }
        item.setEnabled(true);
        item.setCaption((window->isVisible() ? u"Hide "_s : u"Show "_s) + window->windowTitle());
    };
    toggle.run = [this](MenuItem &item) {
        if (QWidget *window = m_floatingWindows ? m_floatingWindows(item.windowType()) : nullptr) {
            window->setVisible(!window->isVisible());
            // Raised only when it has just been shown; after hiding there is nothing to raise.
            if (window->isVisible())
                window->raise();
        }
        return true;
    };
    m_router.setBehaviour(MenuItemKind::ToggleFloatingWindow, toggle);

    MenuRouter::KindBehaviour about;
    about.enable = [this](MenuItem &item) {
        item.setCaption(u"&About QixNoterra..."_s);
        // Tests only whether a function is set. The window itself is not asked for until the item
        // is chosen.
        item.setEnabled(bool(m_aboutWindow));
    };
    about.run = [this](MenuItem &) {
        if (QWidget *window = m_aboutWindow ? m_aboutWindow() : nullptr) {
            window->show();
            window->raise();
            window->activateWindow();
        }
        return true;
    };
    m_router.setBehaviour(MenuItemKind::About, about);
}

// --- items and actions --------------------------------------------------------------------

QAction *MenuRegistry::action(const MenuItem &item) const
{
    // The same action goes into each window's menus, so one sync updates them all.
    if (QAction *existing = m_actions.value(&item))
        return existing;
    auto *created = new QAction(const_cast<MenuRegistry *>(this));
    created->setObjectName(item.name());
    // Keeps Qt on macOS from moving an action into the application menu because of its text.
    created->setMenuRole(QAction::NoRole);
    // Shown in the menus only: the registry matches menu keys itself.
    created->setShortcutContext(Qt::WidgetShortcut);
    // Synced before the signals are connected, so this first filling does not reach
    // onActionChanged().
    syncAction(created, item);
    m_actions.insert(&item, created);
    m_items.insert(created, &item);
    connect(created, &QAction::triggered, this, [this, created] {
        const_cast<MenuRegistry *>(this)->onTriggered(created);
    });
    connect(created, &QAction::changed, this, [this, created] {
        const_cast<MenuRegistry *>(this)->onActionChanged(created);
    });
    return created;
}

QAction *MenuRegistry::menuItem(const QString &name) const
{
    const MenuItem *item = m_model->item(name);
    if (!item)
        return nullptr;
    // Remembers that a caller may now hold this action, so each pass brings it in line with its
    // item before the enablers run.
    m_handedOut.insert(item);
    return action(*item);
}

QAction *MenuRegistry::menuItem(const QString &name, int index) const
{
    const MenuItem *item = m_model->item(name, index);
    if (!item)
        return nullptr;
    m_handedOut.insert(item);
    return action(*item);
}

const MenuItem *MenuRegistry::itemOf(const QAction *action) const
{
    return m_items.value(action);
}

void MenuRegistry::itemAboutToBeRemoved(MenuItem *item)
{
    // Children go first, since removing a submenu takes its whole subtree with it. The lambda is
    // held in a std::function so that it can call itself.
    std::function<void(const MenuItem *)> drop = [&](const MenuItem *node) {
        for (int i = 0; i < node->childCount(); ++i)
            drop(node->child(i));
        m_handedOut.remove(node);
        // Taken out of both maps at once: until the deferred deletion, a late signal from the
        // action finds no item and is ignored.
        if (QAction *action = m_actions.take(node)) {
            m_items.remove(action);
            // Out of every menu now; deleted later, as it may be the action being triggered.
            for (QObject *object : action->associatedObjects()) {
                if (auto *widget = qobject_cast<QWidget *>(object))
                    widget->removeAction(action);
            }
            action->deleteLater();
        }
        // Each window may have its own menu for the node, so each bar is searched.
        for (const auto &bar : m_bars) {
            if (QMenu *menu = bar->menus.take(node)) {
                // Erased now and not in the destroyed handler, which runs later and would leave a
                // view pointing to a dead item in between.
                m_menus.remove(menu);
                bar->filled.remove(menu);
                if (QWidget *owner = menu->parentWidget())
                    owner->removeAction(menu->menuAction());
                menu->deleteLater();
            }
        }
    };
    drop(item);
}

// Writes only what differs, so an item that has not changed makes its action emit no changed
// signal.
void MenuRegistry::syncAction(QAction *action, const MenuItem &item) const
{
    if (action->isSeparator() != item.isSeparator())
        action->setSeparator(item.isSeparator());
    // A separator gets an empty text, since Qt may draw a separator's text as a section title.
    const QString caption = item.isSeparator() ? QString() : item.caption();
    if (action->text() != caption)
        action->setText(caption);
    const QKeySequence keys = keysOf(item.key());
    if (action->shortcut() != keys)
        action->setShortcut(keys);
    if (action->isVisible() != item.isVisible())
        action->setVisible(item.isVisible());
    if (action->isEnabled() != item.isEnabled())
        action->setEnabled(item.isEnabled());
    // Only checked items are checkable, so that a choice never toggles a mark by itself.
    if (item.isChecked()) {
        if (!action->isCheckable())
            action->setCheckable(true);
        if (!action->isChecked())
            action->setChecked(true);
    } else if (action->isCheckable()) {
        action->setChecked(false);
        action->setCheckable(false);
    }
}

void MenuRegistry::syncMenuAction(QMenu *menu, const MenuItem &item)
{
    if (menu->title() != item.caption())
        menu->setTitle(item.caption());
    QAction *action = menu->menuAction();
    if (action->isVisible() != item.isVisible())
        action->setVisible(item.isVisible());
    if (action->isEnabled() != item.isEnabled())
        action->setEnabled(item.isEnabled());
}

// Turns an item's key text into Qt's form; an empty key gives an empty sequence, which matches
// nothing.
QKeySequence MenuRegistry::keySequence(const QString &keyText)
{
    const MenuKey key = MenuKey::parse(keyText);
    if (key.isEmpty())
        return {};
    Qt::KeyboardModifiers modifiers;
    if (key.control)
        modifiers |= Qt::ControlModifier;
    if (key.shift)
        modifiers |= Qt::ShiftModifier;
    if (key.alt)
        modifiers |= Qt::AltModifier;
    // Qt's key codes for capital letters and digits equal their character codes: S is 0x53, and
    // with Ctrl the combination is 0x04000053. Longer names, such as those of function keys, go
    // through Qt's own parser below.
    if (key.key.size() == 1)
        return QKeySequence(QKeyCombination(modifiers, Qt::Key(key.key.at(0).unicode())));
    return QKeySequence::fromString(key.portableText(), QKeySequence::PortableText);
}

QKeySequence MenuRegistry::keysOf(const QString &keyText) const
{
    // Every pass syncs every shown item; a key text is read once, however many windows ask.
    auto found = m_keySequences.constFind(keyText);
    if (found == m_keySequences.constEnd())
        found = m_keySequences.insert(keyText, keySequence(keyText));
    return *found;
}

// --- bars ---------------------------------------------------------------------------------

QMenuBar *MenuRegistry::buildMenuBar(QWidget *window)
{
    auto bar = std::make_unique<Bar>();
    bar->window = window;
    auto *menuBar = new QMenuBar(window);
    // Keeps the bar inside its window where the platform would otherwise show it in a shared
    // system bar.
    menuBar->setNativeMenuBar(false);
    bar->bar = menuBar;
    Bar *raw = bar.get();
    // When the window takes its bar down, the views that point to this Bar are erased first and
    // the Bar itself after them.
    connect(menuBar, &QObject::destroyed, this, [this, raw] {
        for (auto it = m_menus.begin(); it != m_menus.end();) {
            if (it->bar == raw)
                it = m_menus.erase(it);
            else
                ++it;
        }
        std::erase_if(m_bars, [raw](const std::unique_ptr<Bar> &b) { return b.get() == raw; });
    });
    m_bars.push_back(std::move(bar));
    const MenuItem &root = m_model->root();
    // Only the top menus are made here, and they are empty; menuAboutToShow() fills each on its
    // first opening.
    for (int i = 0; i < root.childCount(); ++i) {
        const MenuItem &top = *root.child(i);
        QMenu *menu = makeMenu(*raw, top, menuBar);
        menuBar->addMenu(menu);
        syncMenuAction(menu, top);
        // Overrides the state just synced. The pass that would enable a top menu's items runs when
        // it opens, so a disabled one could never be opened to find out.
        menu->menuAction()->setEnabled(true);
    }
    // Makes the next refreshRevision() see a difference and do its full work, which includes the
    // new bar.
    m_syncedRevision = ~quint64(0);
    return menuBar;
}

QMenu *MenuRegistry::makeMenu(Bar &bar, const MenuItem &item, QWidget *parent)
{
    auto *menu = new QMenu(item.caption(), parent);
    menu->setObjectName(item.name());
    // Registered both ways: the bar finds the menu for an item, and the menu's signals find their
    // bar and item.
    bar.menus.insert(&item, menu);
    m_menus.insert(menu, MenuView{&bar, &item});
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuAboutToShow(menu); });
    if (item.isTopMenu()) {
        connect(menu, &QMenu::aboutToHide, this, [this] {
            // The chosen action fires after its menu hid; the window stays known until then.
            const quint64 generation = m_menuGeneration;
            // Suppose a menu hides at generation 5 and another opens before this timer fires,
            // raising it to 6. The numbers then differ, and the window set by the newer menu is
            // kept.
            QTimer::singleShot(0, this, [this, generation] {
                if (generation == m_menuGeneration)
                    m_menuWindow.clear();
            });
        });
    }
    connect(menu, &QObject::destroyed, this, [this, menu] { m_menus.remove(menu); });
    return menu;
}

bool MenuRegistry::hasMenuBar(const QWidget *window) const
{
    return barOf(window) != nullptr;
}

MenuRegistry::Bar *MenuRegistry::barOf(const QWidget *window) const
{
    if (!window)
        return nullptr;
    for (const auto &bar : m_bars) {
        // A window whose bar has been deleted counts as having none.
        if (bar->window == window && bar->bar)
            return bar.get();
    }
    return nullptr;
}

QMenu *MenuRegistry::windowMenu(const QWidget *window, const QString &name) const
{
    const Bar *bar = barOf(window);
    const MenuItem *item = m_model->item(name);
    // Also null for a submenu whose parent menu has not been opened yet, because submenus are made
    // on demand.
    return bar && item ? bar->menus.value(item).data() : nullptr;
}

void MenuRegistry::menuAboutToShow(QMenu *menu)
{
    const auto view = m_menus.constFind(menu);
    if (view == m_menus.constEnd() || !view->bar->window)
        return;
    Bar &bar = *view->bar;
    const MenuItem &item = *view->item;
    // One pass serves the whole opening: submenus reached from here show its results and do not
    // run another.
    if (item.isTopMenu()) {
        ++m_menuGeneration;
        m_menuWindow = bar.window;
        runPass(bar.window);
    }
    // Checked after the pass, because an enabler may have changed the menu's entries. A menu that
    // was never filled defaults to the largest version number and so gets built.
    if (bar.filled.value(menu, ~quint64(0)) != item.structureVersion())
        fillMenu(bar, menu, item);
    // Runs on each opening, since states and captions can change while the structure stays the
    // same.
    syncMenu(bar, menu, item);
}

void MenuRegistry::fillMenu(Bar &bar, QMenu *menu, const MenuItem &item)
{
    // clear() deletes only actions that the menu owns; item actions belong to the registry and
    // survive to be added again.
    menu->clear();
    for (int i = 0; i < item.childCount(); ++i) {
        const MenuItem &child = *item.child(i);
        if (child.isSubmenu()) {
            // A submenu made earlier is reused, along with what it was filled with.
            QMenu *sub = bar.menus.value(&child);
            if (!sub)
                sub = makeMenu(bar, child, menu);
            menu->addMenu(sub);
        } else {
            menu->addAction(action(child));
        }
    }
    bar.filled.insert(menu, item.structureVersion());
}

// Goes one level deep; a submenu's own entries are synced when it opens.
void MenuRegistry::syncMenu(Bar &bar, QMenu *menu, const MenuItem &item)
{
    Q_UNUSED(menu);
    for (int i = 0; i < item.childCount(); ++i) {
        const MenuItem &child = *item.child(i);
        if (child.isSubmenu()) {
            if (QMenu *sub = bar.menus.value(&child))
                syncMenuAction(sub, child);
        } else {
            syncAction(action(child), child);
        }
    }
}

void MenuRegistry::refreshRevision()
{
    // Key presses and passes call this often, so an unchanged model costs one comparison.
    if (m_syncedRevision == m_model->revision())
        return;
    m_syncedRevision = m_model->revision();
    m_keys.clear();
    m_model->forEach([this](MenuItem &item) {
        // Hidden items lose their key. Disabled ones keep it, because whether a command may run is
        // judged when it is chosen.
        if (!item.isCommand() || item.key().isEmpty() || !item.isVisible())
            return;
        const QKeySequence keys = keysOf(item.key());
        // When two items share a key, the first in the model's order gets it. Only the first
        // combination of a sequence counts.
        if (!keys.isEmpty() && !m_keys.contains(keys[0].toCombined()))
            m_keys.insert(keys[0].toCombined(), &item);
    });
    const MenuItem &root = m_model->root();
    for (const auto &bar : m_bars) {
        for (int i = 0; i < root.childCount(); ++i) {
            const MenuItem &top = *root.child(i);
            if (QMenu *menu = bar->menus.value(&top)) {
                syncMenuAction(menu, top);
                menu->menuAction()->setEnabled(true);
            }
        }
    }
}

// --- passes and delivery ------------------------------------------------------------------

MenuRouter::Chain MenuRegistry::chainFor(QWidget *window) const
{
    // The chain runs from the most specific context to the most general: the focused control and
    // its parents, Qt's text controls, the window, its panes, then the application. A null window
    // leaves only the application.
    MenuRouter::Chain chain;
    if (window) {
        QWidget *focus = window->focusWidget();
        // While the bar has the focus, the control used before it stands in, provided it is still
        // in this window.
        if (qobject_cast<QMenuBar *>(focus) || qobject_cast<QMenu *>(focus)) {
            const Bar *bar = barOf(window);
            focus = bar && bar->lastFocus && bar->lastFocus->window() == window
                        ? bar->lastFocus.data()
                        : nullptr;
        }
        // Starts at the focused control and stops short of the window, whose own contexts follow
        // further down.
        for (QWidget *w = focus; w && w != window; w = w->parentWidget()) {
            for (const MenuHandlers *context :
                 w->findChildren<MenuHandlers *>(Qt::FindDirectChildrenOnly)) {
                if (context->role() == MenuHandlers::Role::Control)
                    chain.append(context);
            }
        }
        if (focus && (qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus)
                      || qobject_cast<QPlainTextEdit *>(focus))) {
            // Set together with the append, so the shared handlers act on this control and not on
            // one from an earlier chain. They come after the control's own contexts.
            m_standardTarget = focus;
            chain.append(m_standardEdit);
        }
        const QList<MenuHandlers *> contexts = window->findChildren<MenuHandlers *>();
        for (const MenuHandlers *context : contexts) {
            if (context->role() == MenuHandlers::Role::Window && context->parent() == window)
                chain.append(context);
        }
        for (const MenuHandlers *context : contexts) {
            auto *owner = qobject_cast<QWidget *>(context->parent());
            // findChildren() also reaches into dialogs owned by this window; comparing
            // owner->window() leaves their panes out.
            if (context->role() == MenuHandlers::Role::Pane && owner && owner->window() == window)
                chain.append(context);
        }
    }
    if (m_application)
        chain.append(m_application);
    return chain;
}

void MenuRegistry::runPass(QWidget *window)
{
    refreshRevision();
    passWithActions(chainFor(window));
    // The enablers may have changed keys, captions or visibility, so the key table and the top
    // menus are refreshed again.
    refreshRevision();
}

bool MenuRegistry::choose(QWidget *window, const QString &name, int index)
{
    // A negative index means the item is looked up by name alone.
    MenuItem *item = index < 0 ? m_model->item(name) : m_model->item(name, index);
    return item && choose(window, *item);
}

bool MenuRegistry::choose(QWidget *window, MenuItem &item)
{
    refreshRevision();
    // The pass inside choose runs the enablers; the command after it may change actions freely.
    const MenuRouter::Chain chain = chainFor(window);
    passWithActions(chain);
    // Uses the states from the pass just made and the same chain, so the command is judged by the
    // contexts that enabled it. The item is not touched afterwards, as the command may have
    // removed it.
    const bool handled = m_router.chooseJudged(*m_model, chain, item);
    refreshRevision();
    return handled;
}

void MenuRegistry::passWithActions(const MenuRouter::Chain &chain)
{
    m_router.runPass(*m_model, chain, [this] {
        // An enabler that sets an action it holds must see it change: those actions start
        // where their items do (state, check mark and caption; a caption another control set
        // in an earlier pass would otherwise hide the same caption set again). The others are
        // left alone, so unchanged menus need no new layout.
        for (const MenuItem *item : std::as_const(m_handedOut)) {
            if (QAction *held = m_actions.value(item))
                syncAction(held, *item);
        }
        // Set only after the sync above, whose own changes would otherwise be taken for an
        // enabler's and written back.
        m_inPass = true;
    });
    m_inPass = false;
}

// Copies an action's changes into its item, but only while enablers run. At other times they come
// from a sync, or from Qt toggling a checked action on a click, and must not alter the model.
void MenuRegistry::onActionChanged(QAction *action)
{
    // Enablers that hold the action (controls, through the item lookup) set it directly.
    if (!m_inPass)
        return;
    auto *item = const_cast<MenuItem *>(m_items.value(action));
    if (!item)
        return;
    item->setEnabled(action->isEnabled());
    item->setChecked(action->isCheckable() && action->isChecked());
    // A separator's action has no text, which must not replace the item's caption.
    if (!item->isSeparator() && !action->isSeparator())
        item->setCaption(action->text());
}

void MenuRegistry::onTriggered(QAction *action)
{
    const MenuItem *item = m_items.value(action);
    if (!item)
        return;
    // The window whose menu was opened comes first; the active window serves when an action is
    // triggered without a menu.
    QWidget *window = m_menuWindow ? m_menuWindow.data() : QApplication::activeWindow();
    choose(window, *const_cast<MenuItem *>(item));
}

// --- keys ---------------------------------------------------------------------------------

MenuItem *MenuRegistry::itemForKey(int combination)
{
    refreshRevision();
    return m_keys.value(combination);
}

// Decides whether a key stays with the focused control. Ctrl+C in a list view stays there when no
// context in the chain binds EditCopy; if one does, the menu item runs instead.
bool MenuRegistry::controlKeepsKey(QWidget *focus, const MenuItem &item,
                                   const MenuRouter::Chain &chain) const
{
    if (!isTextEditItem(item.name()))
        return false;
    if (takesText(focus))
        return true;
    // Other controls keep their own Copy or Select All unless a context answers the item.
    for (const MenuHandlers *context : chain) {
        // The handlers shared by Qt's text controls do not count as a context of the control's
        // own.
        if (context != m_standardEdit && context->binds(item.name()))
            return false;
    }
    return true;
}

// Works in two steps. Qt first sends a ShortcutOverride, where the key is claimed and remembered;
// the key press that follows then runs the item. Returning false leaves the event to its usual
// receiver.
bool MenuRegistry::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    // Qt's window objects receive key events too; only those sent to widgets matter here.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int combination = combinationOf(key);
    if (type == QEvent::KeyPress) {
        // Only the very key that was claimed, arriving at the same widget, runs an item; other
        // presses pass through.
        if (!m_pendingKey.receiver || m_pendingKey.receiver != widget
            || m_pendingKey.combination != combination)
            return false;
        // Cleared before the command runs, since the command may open a dialog whose own key
        // events come through this filter.
        m_pendingKey = {};
        QWidget *window = widget->window();
        if (MenuItem *item = itemForKey(combination))
            choose(window, *item);
        // Consumed even if the item has vanished in the meantime, because the key was already
        // taken from the control.
        return true;
    }
    // Keys without Ctrl or Alt, such as a plain letter or Shift with a letter, are not claimed
    // here.
    if (m_bars.empty() || !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    MenuItem *item = itemForKey(combination);
    if (!item)
        return false;
    QWidget *window = widget->window();
    // A window without a registered bar, such as a dialog, keeps its keys.
    if (!barOf(window))
        return false;
    if (controlKeepsKey(widget, *item, chainFor(window)))
        return false;
    // Taken from the focused control and from Qt's shortcuts: the key press that follows
    // runs the item.
    key->accept();
    m_pendingKey = {widget, combination};
    return true;
}

} // namespace Qix
