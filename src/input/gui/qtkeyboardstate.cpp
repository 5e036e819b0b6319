/*
 * Answers modifier queries through Qt, either live or as of the last event, and other keys from
 * the recorded m_keysDown.
 */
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

bool QtKeyboardState::isKeyDown(qint64 virtualKey) const
{
    return m_keysDown.isDown(virtualKey);
}

} // namespace Qix
