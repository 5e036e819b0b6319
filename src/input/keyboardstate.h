#pragma once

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
};

/// A keyboard state that holds whatever it is given; the default holds no key.
class FixedKeyboardState : public KeyboardState
{
public:
    explicit FixedKeyboardState(Qt::KeyboardModifiers held = Qt::NoModifier)
        : m_held(held)
    {}
    Qt::KeyboardModifiers modifiers() const override { return m_held; }
    void setModifiers(Qt::KeyboardModifiers held) { m_held = held; }

private:
    Qt::KeyboardModifiers m_held;
};

} // namespace Qix
