/*
 * Sends synthetic key events to real windows and checks who gets each key: a shortcut listener, a
 * menu item or the focused line edit. One fixture uses a plain Qt menu, the other the program's
 * own menu bar, with the key filter created before or after it. Modifiers reach the code by two
 * routes, the event itself and a fixed keyboard state, so tests that need Control or Shift set
 * that state before sending keys. Other tests cover listener order, failing listeners, auto-repeat
 * and the record of held keys.
 */
#include "input/gui/keyfilter.h"
#include "input/inputelementregistry.h"
#include "input/keyboardstate.h"
#include "input/keycombo.h"
#include "input/remoteutils.h"
#include "input/shortcutmanager.h"
#include "ui/gui/menuregistry.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"

#include "input/inputtesting.h"
#include "storage/logcapture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

/// Counts the key presses that reach a widget.
class KeysSeen : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent *>(event)->key();
        // Returning false only observes: the event still goes on to the widget.
        return false;
    }
    QList<int> keys;
};

/// A listener that records what it is offered and whether it ran inside the key event.
class ProbeListener : public KeyComboListener
{
public:
    bool filterCombo(const std::shared_ptr<KeyCombo> &combo, bool keyDown) override
    {
        // Recorded before the failure check, so an offer that ends in an exception is still
        // listed.
        offers << (keyDown ? u"down "_s : u"up "_s) + combo->description();
        within << MyWindowsKeyFilter::withinKeyFilterEvent();
        if (fail)
            throw std::runtime_error("listener failed");
        return take;
    }
    QStringList offers;
    QList<bool> within;
    bool take = false;
    bool fail = false;
};

/// A main window with a focused line edit and a Window menu whose Minimize item has Ctrl+M;
/// the key filter feeds a shortcut manager whose target records what it runs.
class KeyFilterWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        RemoteUtils::InitRemote();
        edit = new QLineEdit(&window);
        window.setCentralWidget(edit);
        QAction *minimize = window.menuBar()->addMenu(u"&Window"_s)->addAction(u"&Minimize"_s);
        minimize->setShortcut(QKeySequence(u"Ctrl+M"_s));
        QObject::connect(minimize, &QAction::triggered, [this] { ++menuRuns; });
        edit->installEventFilter(&seen);
        window.show();
        window.activateWindow();
        // Qt matches a window's menu keys only while that window is active, so without this wait
        // the menu half of the tests could fail at random.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();

        // Deliberately the same key as the menu item, so log and menuRuns together show which of
        // the two received Ctrl+M.
        manager.add(shortcutNamed(u"Minimise"_s, 10, keyNamed(u"m"_s, InputCombo::ControlBit)));
        manager.add(shortcutNamed(u"Back"_s, 5, keyNamed(u"Tab"_s, InputCombo::ControlBit)));
        manager.add(shortcutNamed(u"Play"_s, 7, keyNamed(u"F5"_s)));
        manager.setEnabled(true);
        manager.setTarget(&receiver);
        filter.addListener(&manager);
    }

    // Valid only after show(), because a widget has no window handle until its native window
    // exists.
    QWindow *handle() { return window.windowHandle(); }

    /// A key event as the window system delivers it, auto-repeat included.
    void send(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false)
    {
        // The text is left empty, so these events type nothing. sendEvent delivers synchronously,
        // which lets the event live on the stack and lets a test check the result on its next
        // line.
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        QCoreApplication::sendEvent(handle(), &event);
    }

    QMainWindow window;
    QLineEdit *edit = nullptr;
    KeysSeen seen;
    int menuRuns = 0;
    QStringList log;
    RecordingReceiver receiver{u"A"_s, log};
    FixedKeyboardState keyboard;
    // Has to stay below keyboard, and receiver below log, because members are built in declaration
    // order and these initialisers use the earlier ones.
    KeyFilter filter{keyboard};
    ShortcutManager manager;
};

} // namespace

TEST_F(KeyFilterWindow, a_shortcut_beats_the_menu_key_and_types_nothing)
{
    // The modifiers given to QTest travel only in the event, so the fixed state must be told about
    // Control separately.
    keyboard.setModifiers(Qt::ControlModifier);
    QTest::keyClick(handle(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(log, (QStringList{u"A:press Minimise"_s, u"A:release Minimise"_s}));
    EXPECT_EQ(menuRuns, 0);
    EXPECT_TRUE(edit->text().isEmpty());

    // Switched off, the same key goes to the menu item.
    manager.setEnabled(false);
    QTest::keyClick(handle(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(menuRuns, 1);
    // Still the two entries from the first click: a disabled manager neither takes the key nor
    // runs its target.
    EXPECT_EQ(log.size(), 2);
}

TEST_F(KeyFilterWindow, keys_without_a_shortcut_type_and_modifiers_alone_pass)
{
    QTest::keyClick(handle(), Qt::Key_A);
    QTest::keyClick(handle(), Qt::Key_B);
    EXPECT_EQ(edit->text(), u"ab"_s);
    ProbeListener probe;
    filter.addListener(&probe);
    keyboard.setModifiers(Qt::ShiftModifier);
    // Shift alone is not offered to the listeners, yet it still reaches the line edit, where seen
    // records it.
    QTest::keyPress(handle(), Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyRelease(handle(), Qt::Key_Shift, Qt::NoModifier);
    EXPECT_TRUE(probe.offers.isEmpty());
    EXPECT_TRUE(seen.keys.contains(Qt::Key_Shift));
    // The exclamation mark is offered as its unshifted key plus Shift, hence Shift+1. The manager
    // was added first and declines it, so the probe gets both the press and the release.
    QTest::keyClick(handle(), Qt::Key_Exclam, Qt::ShiftModifier);
    EXPECT_EQ(probe.offers, (QStringList{u"down Shift+1"_s, u"up Shift+1"_s}));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(KeyFilterWindow, letting_go_of_control_before_tab_still_releases)
{
    keyboard.setModifiers(Qt::ControlModifier);
    QTest::keyPress(handle(), Qt::Key_Tab, Qt::ControlModifier);
    // Control is let go first, so the later Tab release carries no modifier and no longer looks
    // like Ctrl+Tab. It must still be paired with the earlier press, or the shortcut would stay
    // pressed; the Control release alone must not end it.
    keyboard.setModifiers(Qt::NoModifier);
    QTest::keyRelease(handle(), Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(log, QStringList{u"A:press Back"_s});
    QTest::keyRelease(handle(), Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(log, (QStringList{u"A:press Back"_s, u"A:release Back"_s}));
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(KeyFilterWindow, a_held_key_runs_once_and_auto_repeat_releases_are_dropped)
{
    send(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // A held key arrives as pairs of release and press marked auto-repeat. Three such pairs leave
    // the log at its single press, and only the unmarked release afterwards adds the second entry.
    for (int i = 0; i < 3; ++i) {
        send(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier, true);
        send(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, true);
    }
    EXPECT_EQ(log, QStringList{u"A:press Play"_s});
    send(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(log, (QStringList{u"A:press Play"_s, u"A:release Play"_s}));
}

TEST_F(KeyFilterWindow, listeners_are_asked_in_order_until_one_takes_the_key)
{
    ProbeListener first;
    ProbeListener second;
    // A separate filter called directly, with no window events, so only the two probes take part.
    KeyFilter own(keyboard);
    own.addListener(&first);
    own.addListener(&first);
    own.addListener(&second);
    first.take = true;
    EXPECT_TRUE(own.filterCombo(keyNamed(u"q"_s), true));
    EXPECT_EQ(first.offers.size(), 1);
    EXPECT_TRUE(second.offers.isEmpty());
    own.removeListener(&first);
    own.removeListener(&first);
    // first.take is still true, so a false result shows that first is no longer asked after being
    // added twice and removed twice. The second probe is asked and declines.
    EXPECT_FALSE(own.filterCombo(keyNamed(u"q"_s), true));
    EXPECT_EQ(second.offers.size(), 1);
    own.removeListener(&second);
    // With no listener left, the key is reported as not taken.
    EXPECT_FALSE(own.filterCombo(keyNamed(u"q"_s), true));
}

TEST_F(KeyFilterWindow, the_event_flag_is_set_inside_a_listener_and_cleared_after_a_failure)
{
    ProbeListener probe;
    KeyFilter own(keyboard);
    own.addListener(&probe);
    EXPECT_FALSE(MyWindowsKeyFilter::withinKeyFilterEvent());
    QTest::keyClick(handle(), Qt::Key_Q);
    // One entry for the press and one for the release, both recorded while the flag was set.
    EXPECT_EQ(probe.within, (QList<bool>{true, true}));
    EXPECT_FALSE(MyWindowsKeyFilter::withinKeyFilterEvent());

    probe.fail = true;
    std::exception_ptr reported;
    // The guard wraps the listener call and turns the exception into "not taken". The W therefore
    // carries on to the line edit, which is why the text becomes "qw".
    own.setGuard([&](const std::function<bool()> &call) {
        try {
            return call();
        } catch (...) {
            reported = std::current_exception();
        }
        return false;
    });
    QTest::keyPress(handle(), Qt::Key_W);
    EXPECT_TRUE(reported);
    EXPECT_FALSE(MyWindowsKeyFilter::withinKeyFilterEvent());
    EXPECT_EQ(edit->text(), u"qw"_s);

    // With an empty guard the filter has to deal with the exception itself: it logs the error once
    // and still clears the flag.
    own.setGuard({});
    LogCapture logged;
    QTest::keyRelease(handle(), Qt::Key_W);
    EXPECT_EQ(logged.countContaining(u"ERROR [input] A key listener failed: listener failed"_s), 1);
    EXPECT_FALSE(MyWindowsKeyFilter::withinKeyFilterEvent());
}

TEST(KeyFilter, modifier_codes_are_shift_control_and_alt_of_either_side)
{
    // Covers every one-byte key code, so the neighbours 15, 19, 159 and 166 are checked as
    // non-modifiers too. Codes 16 to 18 name no side; 160 to 165 are the left and right variants.
    for (qint64 code = 0; code < 256; ++code) {
        const bool modifier
            = code == 16 || code == 17 || code == 18 || (code >= 160 && code <= 165);
        EXPECT_EQ(MyWindowsKeyFilter::isModifier(code), modifier) << code;
    }
}

// --- with the program's menu bar --------------------------------------------------------------

namespace {

/// A window with the program's menu bar (Window > Minimize on Ctrl+M) and a focused text
/// control; the key filter is made before or after the bar's own key handling.
class MenuBarWindow : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        RemoteUtils::InitRemote();
        // Qt calls the event filters of one object newest first, so creation order could decide
        // who sees Ctrl+M. The parameter runs the same test in both orders, which must give the
        // same result.
        if (GetParam())
            filter = std::make_unique<KeyFilter>(keyboard);
        registry = std::make_unique<MenuRegistry>();
        if (!GetParam())
            filter = std::make_unique<KeyFilter>(keyboard);
        auto *layout = new QVBoxLayout(&window);
        layout->setMenuBar(registry->buildMenuBar(&window));
        edit = new QLineEdit(&window);
        layout->addWidget(edit);
        handlers.bind(u"WindowMinimize"_s, [this] {
            ++minimized;
            return true;
        });
        // Keeps the item enabled, so an unchanged count means that the shortcut took the key and
        // not that the item was unavailable.
        handlers.setEnabler([](MenuModel &menus) { menus.setEnabled(u"WindowMinimize"_s, true); });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();

        // The manager is not enabled here, unlike in KeyFilterWindow: the test's first key press
        // relies on shortcuts being off.
        manager.add(shortcutNamed(u"Minimise"_s, 10, keyNamed(u"m"_s, InputCombo::ControlBit)));
        manager.setTarget(&receiver);
        filter->addListener(&manager);
        keyboard.setModifiers(Qt::ControlModifier);
    }

    QWidget window;
    MenuHandlers handlers{MenuHandlers::Role::Window, &window};
    QLineEdit *edit = nullptr;
    int minimized = 0;
    QStringList log;
    RecordingReceiver receiver{u"A"_s, log};
    FixedKeyboardState keyboard;
    // Held by pointer because SetUp chooses when to create it. Destruction follows declaration
    // order reversed, so the registry goes before the filter whichever was made first.
    std::unique_ptr<KeyFilter> filter;
    std::unique_ptr<MenuRegistry> registry;
    ShortcutManager manager;
};

} // namespace

TEST_P(MenuBarWindow, a_shortcut_on_a_menu_key_wins_and_the_menu_has_it_otherwise)
{
    QTest::keyClick(window.windowHandle(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(minimized, 1) << "shortcuts are off: the menu item has its key";
    EXPECT_TRUE(log.isEmpty());

    manager.setEnabled(true);
    QTest::keyClick(window.windowHandle(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(log, (QStringList{u"A:press Minimise"_s, u"A:release Minimise"_s}));
    EXPECT_EQ(minimized, 1);
    EXPECT_TRUE(edit->text().isEmpty());

    // Switching shortcuts off again must give the key back to the menu, raising the count from 1
    // to 2.
    manager.setEnabled(false);
    QTest::keyClick(window.windowHandle(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(minimized, 2);
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuBarWindow, testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "filter_made_first" : "menu_bar_made_first");
});

TEST_F(KeyFilterWindow, records_the_keys_held_down_for_the_keyboard_poll)
{
    KeysDown keys;
    filter.setKeysDown(&keys);
    // Copies the record into a fresh state on each call, so every poll sees the keys held at that
    // moment. The result is one key code, or -1 when nothing is held.
    const auto pollKeyboard = [&keys] {
        FixedKeyboardState state;
        state.keys = keys;
        return InputElementRegistry(InputElementRegistry::keyboardCodes(), &state).pollKeyboard();
    };
    send(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // B (66) went down first, yet the poll reports A (65), so the order of pressing does not
    // decide. Once A is released, 66 is reported.
    EXPECT_EQ(pollKeyboard(), 65);
    send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, true);
    EXPECT_TRUE(keys.isDown(65)) << "an auto-repeat release is no release";
    send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(pollKeyboard(), 66);

    // QTest sends a press of Control before the M, which is how code 17 enters the record.
    QTest::keyPress(handle(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(keys.isDown(77)) << "taken by a shortcut, still held";
    EXPECT_TRUE(keys.isDown(17)) << "modifiers are recorded, the poll skips them";

    // B, M and Control are all still recorded here. Losing the application focus must clear them,
    // or the poll would go on reporting keys that were released elsewhere.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &deactivate);
    EXPECT_EQ(pollKeyboard(), -1) << "releases in another program never arrive";
}
