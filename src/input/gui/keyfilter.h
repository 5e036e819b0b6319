#pragma once

#include "input/keycombolistener.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace Qix {

class KeyboardState;
class KeysDown;

/// The keyboard hook: an event filter on the application that turns every key press and
/// release of a non-modifier key into a key combination, with the modifiers held at that
/// moment, and offers it to its listener. A taken key never reaches the focused control, and a
/// taken press also beats a menu item's key (its ShortcutOverride is accepted). Auto-repeat
/// releases are dropped (X11 sends a release before every repeated press); keys without a
/// virtual-key code pass untouched.
class MyWindowsKeyFilter : public QObject
{
    Q_OBJECT

public:
    /// Runs a listener call so that a failure never escapes into the event loop; answers false
    /// when the call failed. The default logs the failure.
    using Guard = std::function<bool(const std::function<bool()> &call)>;

    /// keyboard (not owned) must outlive the hook.
    explicit MyWindowsKeyFilter(const KeyboardState &keyboard, QObject *parent = nullptr);
    ~MyWindowsKeyFilter() override;

    /// Installs the hook on the application; false without a GUI application.
    bool Install();
    void setListener(KeyComboListener *listener) { m_listener = listener; }
    void setGuard(Guard guard) { m_guard = std::move(guard); }
    /// Receives every key press and release the hook sees, offered or not, and loses them all
    /// when the program goes to the background. Not owned; none records nothing.
    void setKeysDown(KeysDown *keys) { m_keysDown = keys; }
    /// Shift, Control and Alt of either side.
    static bool isModifier(qint64 code);
    /// True while a listener is being asked about a key event.
    static bool withinKeyFilterEvent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Event_KeyDown(qint64 code);
    bool Event_KeyUp(qint64 code);
    bool offer(qint64 code, bool keyDown);
    bool guarded(const std::function<bool()> &call) const;

    const KeyboardState &m_keyboard;
    KeyComboListener *m_listener = nullptr;
    KeysDown *m_keysDown = nullptr;
    Guard m_guard;
    bool m_installed = false;
};

/// The single place where key presses enter the shortcut system: owns the hook and offers
/// each combination to its listeners in order, the first that takes it ending the offer.
class KeyFilter : public KeyComboListener
{
public:
    explicit KeyFilter(const KeyboardState &keyboard);
    ~KeyFilter() override;

    /// Appends the listener unless it is already there. Not owned.
    void addListener(KeyComboListener *listener);
    /// Removes every occurrence.
    void removeListener(KeyComboListener *listener);
    bool filterCombo(const std::shared_ptr<KeyCombo> &combo, bool keyDown) override;
    bool wouldFilterCombo(const KeyCombo &combo) const override;
    /// The hook's guard for failing listeners.
    void setGuard(MyWindowsKeyFilter::Guard guard);
    /// Where the hook records the keys held down; see MyWindowsKeyFilter::setKeysDown.
    void setKeysDown(KeysDown *keys);

private:
    QList<KeyComboListener *> listeners;
    std::unique_ptr<MyWindowsKeyFilter> eventMonitorWin;
};

} // namespace Qix
