#pragma once

#include "input/keyboardstate.h"

namespace Qix {

/// The modifier keys as the window system reports them: held now (asked of the system), and as
/// recorded for the event being handled. The window system cannot say whether any other key is
/// down now; that is answered from the keys the key filter saw go down and not up.
class QtKeyboardState : public KeyboardState
{
public:
    Qt::KeyboardModifiers modifiers() const override;
    Qt::KeyboardModifiers eventModifiers() const override;
    bool isKeyDown(qint64 virtualKey) const override;

    /// Where the key filter records presses and releases.
    KeysDown &keysDown() { return m_keysDown; }

private:
    KeysDown m_keysDown;
};

} // namespace Qix
