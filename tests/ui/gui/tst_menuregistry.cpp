// The bar on screen: one set of actions in every window, keys judged at the moment they are
// pressed, and commands reaching the contexts of the window in front.
#include "support/printers.h"
#include "ui/gui/menuregistry.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

/// A window with the program's bar, a text control and a list, like the document windows.
class BarWindow : public QWidget
{
public:
    // Takes its menu bar from the registry and registers its own command context, so two of these
    // windows share actions while each answers with its own handlers.
    explicit BarWindow(MenuRegistry &registry)
        : handlers(MenuHandlers::Role::Window, this)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setMenuBar(registry.buildMenuBar(this));
        text = new QTextEdit(this);
        list = new QListWidget(this);
        layout->addWidget(text);
        layout->addWidget(list);
        resize(400, 300);
    }

    MenuHandlers handlers;
    QTextEdit *text = nullptr;
    QListWidget *list = nullptr;
};

// Holds one registry with an application-wide context. Handlers write to calls, so a test can see
// which contexts were asked and in what order.
class Registry : public testing::Test
{
protected:
    void SetUp() override { registry.setApplicationHandlers(&application); }

    /// Opens a menu of window as the user does: the pass runs, the menu fills.
    QMenu *open(BarWindow &window, const char *menu)
    {
        QMenu *shown = registry.windowMenu(&window, QLatin1String(menu));
        // A menu that hasn't been made yet gives a null pointer, as submenus do before their
        // parent has opened.
        EXPECT_NE(shown, nullptr) << menu;
        if (shown)
            emit shown->aboutToShow();
        return shown;
    }
    // Key presses find their shortcut through the active window and the focused widget, so the
    // window must be active before a key is sent. The focus is set last, on a window that is
    // already in front.
    static void activate(QWidget &window, QWidget *focus)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        focus->setFocus();
    }

    MenuRegistry registry;
    // Declared before application, which is built with its address; members are destroyed in
    // reverse order, so the owner also lasts longer.
    QObject appOwner;
    MenuHandlers application{MenuHandlers::Role::Application, &appOwner};
    QStringList calls;
};

TEST_F(Registry, every_window_shows_the_same_item_objects)
{
    BarWindow first(registry);
    BarWindow second(registry);
    QMenu *a = open(first, "EditMenu");
    QMenu *b = open(second, "EditMenu");
    ASSERT_EQ(a->actions().size(), 27);
    // Compares pointers, not captions: both menus must hold the very same QAction objects, so one
    // change of state shows in every window.
    EXPECT_EQ(a->actions(), b->actions());
    EXPECT_EQ(a->actions().at(10), registry.menuItem(u"EditPasteTime"_s));
    EXPECT_EQ(registry.menuItem(u"EditPasteTime"_s)->text(), u"&Insert Time"_s);
    EXPECT_EQ(registry.menuItem(u"EditPasteTime"_s)->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_Semicolon));
    QStringList tops;
    for (QAction *top : first.findChild<QMenuBar *>()->actions())
        tops << top->text();
    EXPECT_EQ(tops, (QStringList{u"&File"_s, u"&Edit"_s, u"&View"_s, u"&Media"_s,
                                 u"&Transcript"_s, u"Too&ls"_s, u"&Window"_s, u"&Help"_s}));
    QMenu *recent = registry.windowMenu(&first, u"FileOpenRecent"_s);
    EXPECT_EQ(recent, nullptr) << "submenus are made when their menu first opens";
    open(first, "FileMenu");
    ASSERT_NE(registry.windowMenu(&first, u"FileOpenRecent"_s), nullptr);
    EXPECT_NE(registry.windowMenu(&first, u"FileOpenRecent"_s),
              registry.windowMenu(&second, u"FileOpenRecent"_s))
        << "each window has its own menus";
}

TEST_F(Registry, menus_follow_the_model_when_items_come_and_go)
{
    BarWindow window(registry);
    QMenu *menu = open(window, "WindowMenu");
    EXPECT_EQ(menu->actions().size(), 6);
    // Only the model is changed here. The menu gets its seventh action when it is about to show
    // again.
    MenuItem *entry = registry.model().append(*registry.model().item(u"WindowMenu"_s),
                                              MenuItemKind::WindowEntry, QString());
    entry->setCaption(u"Interview"_s);
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 7);
    EXPECT_EQ(menu->actions().last()->text(), u"Interview"_s);
    // Removal takes effect without reopening the menu, unlike adding. The entry pointer isn't used
    // after this.
    registry.model().remove(entry);
    EXPECT_EQ(menu->actions().size(), 6) << "a removed item leaves every menu at once";
    EXPECT_EQ(registry.menuItem(u"WindowMinimize"_s)->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_M));
}

struct KeyCase
{
    const char *name;
    QString text;
    QKeySequence keys;
};

class RegistryKeys : public testing::TestWithParam<KeyCase>
{};

TEST_P(RegistryKeys, become_qt_keys)
{
    EXPECT_EQ(MenuRegistry::keySequence(GetParam().text), GetParam().keys);
}

// A bare letter gets Ctrl added, hyphens separate keys just as plus signs do, and a comma after
// "Ctrl+" is the key itself and not a divider between two shortcuts. Empty text gives an empty
// sequence.
INSTANTIATE_TEST_SUITE_P(
    Texts, RegistryKeys,
    testing::Values(KeyCase{"bare_H", u"H"_s, QKeySequence(Qt::CTRL | Qt::Key_H)},
                    KeyCase{"hyphens", u"Ctrl-Shift-H"_s,
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
                    KeyCase{"semicolon", u"Ctrl+;"_s, QKeySequence(Qt::CTRL | Qt::Key_Semicolon)},
                    KeyCase{"digit", u"Ctrl+1"_s, QKeySequence(Qt::CTRL | Qt::Key_1)},
                    KeyCase{"comma", u"Ctrl+,"_s, QKeySequence(Qt::CTRL | Qt::Key_Comma)},
                    KeyCase{"none", u""_s, QKeySequence()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Registry, a_key_is_judged_by_a_pass_at_that_moment)
{
    BarWindow window(registry);
    bool ready = false;
    // Returning true means the command was dealt with; returning false would pass it on to the
    // next context.
    window.handlers.bind(u"TranscriptSyncOnce"_s, [&] {
        calls << "sync";
        return true;
    });
    // The enabler captures ready by reference, so each pass sees its current value. That is what
    // lets the test change the answer between two key presses.
    window.handlers.setEnabler(
        [&](MenuModel &menus) { menus.setEnabled(u"TranscriptSyncOnce"_s, ready); });
    window.text->setPlainText(u"keep this line"_s);
    activate(window, window.text);
    // With the cursor at the start, a text control that treated Ctrl+K as its own delete command
    // would have the whole line to remove, so the last check would notice.
    window.text->moveCursor(QTextCursor::Start);

    open(window, "TranscriptMenu");
    EXPECT_FALSE(registry.menuItem(u"TranscriptSyncOnce"_s)->isEnabled());
    QTest::keyClick(window.text, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(calls.isEmpty()) << "a disabled item's key does nothing";

    ready = true; // no menu opened since
    // The action was last judged disabled, and no menu has opened since ready changed. The handler
    // runs only if the key press starts a pass of its own.
    QTest::keyClick(window.text, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList{"sync"});
    EXPECT_EQ(window.text->toPlainText(), u"keep this line"_s)
        << "Ctrl+K ran the menu item, not the text control's delete to the line's end";
}

TEST_F(Registry, menu_keys_win_over_a_text_control_but_its_own_edit_keys_stay)
{
    BarWindow window(registry);
    window.handlers.bind(u"MediaShowInformation"_s, [&] {
        calls << "media source";
        return true;
    });
    window.handlers.setEnabler(
        [](MenuModel &menus) { menus.setEnabled(u"MediaShowInformation"_s, true); });
    window.text->setPlainText(u"abc"_s);
    activate(window, window.text);
    window.text->moveCursor(QTextCursor::Start);
    // The cursor stands before "a", so a Ctrl+D taken as forward delete would leave "bc".
    QTest::keyClick(window.text, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList{"media source"});
    EXPECT_EQ(window.text->toPlainText(), u"abc"_s) << "no character deleted";

    // No context of this test binds or enables Select All, and the key still selects the text.
    QTest::keyClick(window.text, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window.text->textCursor().selectedText(), u"abc"_s)
        << "Select All stays with the text control";
}

TEST_F(Registry, commands_go_from_the_focused_control_outward)
{
    BarWindow window(registry);
    MenuHandlers listContext(MenuHandlers::Role::Control, window.list);
    MenuHandlers pane(MenuHandlers::Role::Pane, window.text);
    // Each handler but the last returns false, so the command travels the whole chain and the log
    // shows its order.
    listContext.bind(u"EditCopy"_s, [&] {
        calls << "list";
        return false;
    });
    window.handlers.bind(u"EditCopy"_s, [&] {
        calls << "window";
        return false;
    });
    // Bound after the window's handler and attached to the text control, which doesn't have the
    // focus. The pane is still asked, after the window and before the application.
    pane.bind(u"EditCopy"_s, [&] {
        calls << "pane";
        return false;
    });
    application.bind(u"EditCopy"_s, [&] {
        calls << "application";
        return true;
    });
    // Only the list's context enables Copy. One context's enabler is enough for the shared action,
    // and the choice still reaches the others.
    listContext.setEnabler([](MenuModel &menus) { menus.setEnabled(u"EditCopy"_s, true); });
    activate(window, window.list);
    QTest::keyClick(window.list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(calls, (QStringList{"list", "window", "pane", "application"}))
        << "a list's Copy key reaches the contexts that answer Copy";

    window.text->setFocus();
    // The focus has moved to the text control, so the chain is worked out from the current focus
    // each time it is asked for.
    EXPECT_FALSE(registry.chainFor(&window).contains(&listContext))
        << "the list's context answers only while it has the focus";
}

TEST_F(Registry, a_chosen_action_reaches_the_window_whose_menu_opened)
{
    BarWindow first(registry);
    BarWindow second(registry);
    first.handlers.bind(u"FileSave"_s, [&] {
        calls << "first";
        return true;
    });
    second.handlers.bind(u"FileSave"_s, [&] {
        calls << "second";
        return true;
    });
    for (BarWindow *w : {&first, &second})
        w->handlers.setEnabler([](MenuModel &menus) { menus.setEnabled(u"FileSave"_s, true); });
    // The shared action doesn't know which window it was chosen in, so opening the menu decides
    // the target. Neither window is shown or active here, which leaves that as the only clue.
    open(second, "FileMenu");
    registry.menuItem(u"FileSave"_s)->trigger();
    EXPECT_EQ(calls, QStringList{"second"});
}

TEST_F(Registry, text_controls_without_a_context_answer_the_edit_items)
{
    BarWindow window(registry);
    // This control has no MenuHandlers of its own, so whatever works below comes from the
    // registry's handling of plain text controls.
    auto *plain = new QPlainTextEdit(u"two words"_s, &window);
    window.layout()->addWidget(plain);
    activate(window, plain);
    open(window, "EditMenu");
    EXPECT_TRUE(registry.menuItem(u"EditSelectAll"_s)->isEnabled());
    EXPECT_FALSE(registry.menuItem(u"EditCopy"_s)->isEnabled()) << "nothing selected";
    EXPECT_TRUE(registry.choose(&window, u"EditSelectAll"_s));
    EXPECT_EQ(plain->textCursor().selectedText(), u"two words"_s);
    // The selection made by Select All doesn't change the action by itself; opening the menu again
    // runs the pass that enables Copy.
    open(window, "EditMenu");
    EXPECT_TRUE(registry.menuItem(u"EditCopy"_s)->isEnabled());
    // Clear removes the selected text, here all of it, in a way the control can undo, as the next
    // choice shows.
    EXPECT_TRUE(registry.choose(&window, u"EditClear"_s));
    EXPECT_TRUE(plain->toPlainText().isEmpty());
    EXPECT_TRUE(registry.choose(&window, u"EditUndo"_s));
    EXPECT_EQ(plain->toPlainText(), u"two words"_s);
}

TEST_F(Registry, an_enabler_may_set_the_shared_action_itself)
{
    BarWindow window(registry);
    window.handlers.bind(u"EditUndo"_s, [] { return true; });
    bool canUndo = true;
    // This enabler ignores the model it is given and writes to the QAction. The test checks that
    // such a change made during a pass ends up in the model item as well.
    window.handlers.setEnabler([&](MenuModel &) {
        // As a control holding the item through the lookup does.
        QAction *undo = registry.menuItem(u"EditUndo"_s);
        undo->setEnabled(canUndo);
        undo->setText(canUndo ? u"&Undo Typing"_s : u"&Undo"_s);
    });
    QMenu *edit = open(window, "EditMenu");
    EXPECT_TRUE(registry.model().item(u"EditUndo"_s)->isEnabled());
    EXPECT_EQ(edit->actions().first()->text(), u"&Undo Typing"_s);
    EXPECT_TRUE(registry.choose(&window, u"EditUndo"_s));
    canUndo = false;
    // No menu is opened after canUndo changes, so choose() must run its own pass and then refuse
    // the disabled item.
    EXPECT_FALSE(registry.choose(&window, u"EditUndo"_s)) << "judged by the same pass";
    registry.menuItem(u"EditUndo"_s)->setEnabled(true); // outside a pass: the next one decides
    open(window, "EditMenu");
    EXPECT_FALSE(registry.menuItem(u"EditUndo"_s)->isEnabled());
}

TEST_F(Registry, floating_window_toggles_read_missing_window_until_their_window_exists)
{
    BarWindow window(registry);
    // Gives the item a window type, the number that is later passed to the lookup to find its
    // window. No lookup is set yet, so the item has no window to name.
    registry.model().item(u"ToolsTips"_s)->setWindowType(2);
    open(window, "ToolsMenu");
    EXPECT_EQ(registry.menuItem(u"ToolsTips"_s)->text(), u"Missing Window"_s);
    EXPECT_FALSE(registry.menuItem(u"ToolsTips"_s)->isEnabled());

    QWidget tips;
    tips.setWindowTitle(u"Tips"_s);
    // Answers for type 2 only and returns null for the rest. The window exists from here on but is
    // still hidden, so the item offers to show it.
    registry.setFloatingWindows([&](int type) { return type == 2 ? &tips : nullptr; });
    open(window, "ToolsMenu");
    EXPECT_EQ(registry.menuItem(u"ToolsTips"_s)->text(), u"Show Tips"_s);
    // Choosing the item changes the window's visibility but not the caption, which is worked out
    // again when the menu next opens.
    EXPECT_TRUE(registry.choose(&window, u"ToolsTips"_s));
    EXPECT_TRUE(tips.isVisible());
    open(window, "ToolsMenu");
    EXPECT_EQ(registry.menuItem(u"ToolsTips"_s)->text(), u"Hide Tips"_s);
}

} // namespace
