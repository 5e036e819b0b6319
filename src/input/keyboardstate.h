#pragma once

#include <QSet>

#include <QtCore/qnamespace.h>

namespace Qix {

/// The modifier keys held at this moment, as the system reports them (not as a key event
/// recorded them). The GUI asks the window system; tests set the keys themselves.
class KeyboardState
{
public:
    virtual ~KeyboardState() = default;
    /// Held now, as the keys physically are.
    virtual Qt::KeyboardModifiers modifiers() const = 0;
    /// As recorded for the key event being handled.
    virtual Qt::KeyboardModifiers eventModifiers() const { return modifiers(); }
    /// Whether the key of that virtual-key code is down now. By default no key is.
    virtual bool isKeyDown(qint64 virtualKey) const
    {
        Q_UNUSED(virtualKey);
        return false;
    }
};

/// The keys seen going down and not yet up, by virtual-key code: what a keyboard state answers
/// for "is this key down now" where the system has no such question (Linux).
class KeysDown
{
public:
    void setDown(qint64 virtualKey, bool down)
    {
        if (down)
            m_down.insert(virtualKey);
        else
            m_down.remove(virtualKey);
    }
    /// Forgets every key, for when the program can no longer see the releases (it lost focus).
    void releaseAll() { m_down.clear(); }
    bool isDown(qint64 virtualKey) const { return m_down.contains(virtualKey); }

private:
    QSet<qint64> m_down;
};

/// A keyboard state that holds whatever it is given; the default holds no key.
class FixedKeyboardState : public KeyboardState
{
public:
    explicit FixedKeyboardState(Qt::KeyboardModifiers held = Qt::NoModifier)
        : m_held(held)
    {}
    Qt::KeyboardModifiers modifiers() const override { return m_held; }
    bool isKeyDown(qint64 virtualKey) const override { return keys.isDown(virtualKey); }
    void setModifiers(Qt::KeyboardModifiers held) { m_held = held; }

    KeysDown keys;

private:
    Qt::KeyboardModifiers m_held;
};

} // namespace Qix
