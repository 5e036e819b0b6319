#include "input/gui/qtkeyboardstate.h"

#include <QGuiApplication>

namespace Qix {

Qt::KeyboardModifiers QtKeyboardState::modifiers() const
{
    return QGuiApplication::queryKeyboardModifiers();
}

Qt::KeyboardModifiers QtKeyboardState::eventModifiers() const
{
    return QGuiApplication::keyboardModifiers();
}

} // namespace Qix
