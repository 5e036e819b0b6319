#include "input/gui/keyfilter.h"

#include "base/logger.h"
#include "input/keyboardstate.h"
#include "input/keycombo.h"
#include "input/keyfilterevent.h"
#include "input/qtkeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <exception>

using namespace Qt::StringLiterals;

namespace Qix {

MyWindowsKeyFilter::MyWindowsKeyFilter(const KeyboardState &keyboard, QObject *parent)
    : QObject(parent)
    , m_keyboard(keyboard)
{}

MyWindowsKeyFilter::~MyWindowsKeyFilter()
{
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool MyWindowsKeyFilter::Install()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    if (!m_installed)
        QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
    return true;
}

bool MyWindowsKeyFilter::isModifier(qint64 code)
{
    return code == 16 || code == 17 || code == 18 || (code >= 160 && code <= 165);
}

bool MyWindowsKeyFilter::withinKeyFilterEvent()
{
    return KeyFilterEvent::within();
}

static qint64 virtualKeyOf(const QKeyEvent &event)
{
    return virtualKeyForQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

bool MyWindowsKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ApplicationDeactivate && m_keysDown) {
        // Releases that happen in another program never arrive here.
        m_keysDown->releaseAll();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const qint64 code = virtualKeyOf(*key);
    // A press that Qt hands to a menu item's key comes only as its ShortcutOverride.
    if (m_keysDown && code != KeyCombo::NoKey
        && !(type == QEvent::KeyRelease && key->isAutoRepeat())) {
        m_keysDown->setDown(code, type != QEvent::KeyRelease);
    }
    if (!m_listener)
        return false;
    if (code == KeyCombo::NoKey || isModifier(code))
        return false;

    if (type == QEvent::ShortcutOverride) {
        // Asked of the focused control before Qt tries its key shortcuts: accepting it makes
        // the press arrive as a key event, which the shortcut then takes.
        const auto combo = KeyCombo::fromWindowsEvent(code, m_keyboard);
        if (!guarded([&] { return m_listener->wouldFilterCombo(*combo); }))
            return false;
        event->accept();
        return true;
    }
    // A key event reaches the window first, then its focused widget and the widget's parents;
    // the window's delivery is the one offered.
    if (!qobject_cast<QWindow *>(watched))
        return false;
    if (type == QEvent::KeyRelease && key->isAutoRepeat())
        return false;
    const bool taken = type == QEvent::KeyPress ? Event_KeyDown(code) : Event_KeyUp(code);
    if (taken)
        event->accept();
    return taken;
}

bool MyWindowsKeyFilter::Event_KeyDown(qint64 code)
{
    return offer(code, true);
}

bool MyWindowsKeyFilter::Event_KeyUp(qint64 code)
{
    return offer(code, false);
}

bool MyWindowsKeyFilter::offer(qint64 code, bool keyDown)
{
    const std::shared_ptr<KeyCombo> combo = KeyCombo::fromWindowsEvent(code, m_keyboard);
    return guarded([&] {
        const KeyFilterEvent::Scope within;
        return m_listener->filterCombo(combo, keyDown);
    });
}

bool MyWindowsKeyFilter::guarded(const std::function<bool()> &call) const
{
    if (m_guard)
        return m_guard(call);
    try {
        return call();
    } catch (const std::exception &e) {
        Logger::error(u"input"_s, u"A key listener failed: "_s + QString::fromUtf8(e.what()));
    } catch (...) {
        Logger::error(u"input"_s, u"A key listener failed"_s);
    }
    return false;
}

// --- the key filter -----------------------------------------------------------------------

KeyFilter::KeyFilter(const KeyboardState &keyboard)
    : eventMonitorWin(std::make_unique<MyWindowsKeyFilter>(keyboard))
{
    // Without the hook, keys reach the program untouched and no shortcut fires from them.
    if (eventMonitorWin->Install())
        eventMonitorWin->setListener(this);
}

KeyFilter::~KeyFilter() = default;

void KeyFilter::addListener(KeyComboListener *listener)
{
    if (listener && !listeners.contains(listener))
        listeners.append(listener);
}

void KeyFilter::removeListener(KeyComboListener *listener)
{
    listeners.removeAll(listener);
}

void KeyFilter::setGuard(MyWindowsKeyFilter::Guard guard)
{
    eventMonitorWin->setGuard(std::move(guard));
}

void KeyFilter::setKeysDown(KeysDown *keys)
{
    eventMonitorWin->setKeysDown(keys);
}

bool KeyFilter::filterCombo(const std::shared_ptr<KeyCombo> &combo, bool keyDown)
{
    // A copy: a listener may remove itself while it is asked.
    const QList<KeyComboListener *> asked = listeners;
    for (KeyComboListener *listener : asked) {
        if (listener->filterCombo(combo, keyDown))
            return true;
    }
    return false;
}

bool KeyFilter::wouldFilterCombo(const KeyCombo &combo) const
{
    for (KeyComboListener *listener : listeners) {
        if (listener->wouldFilterCombo(combo))
            return true;
    }
    return false;
}

} // namespace Qix
