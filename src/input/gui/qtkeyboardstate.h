#pragma once

#include "input/keyboardstate.h"

namespace Qix {

/// The modifier keys as the window system reports them: held now (asked of the system), and as
/// recorded for the event being handled.
class QtKeyboardState : public KeyboardState
{
public:
    Qt::KeyboardModifiers modifiers() const override;
    Qt::KeyboardModifiers eventModifiers() const override;
};

} // namespace Qix
