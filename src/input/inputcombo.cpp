/*
 * Holds the modifier flags of a trigger and converts them to text and to two numeric layouts.
 * Subclasses override triggerDescription, on which both description and comparison build.
 */
#include "input/inputcombo.h"

#include "input/keyboardstate.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Qix {

QString InputCombo::description() const
{
    QStringList parts;
    if (commandKey)
        parts << u"Cmd"_s;
    if (controlKey)
        parts << u"Ctrl"_s;
    if (altKey())
        parts << u"Alt"_s;
    if (shiftKey)
        parts << u"Shift"_s;
    parts << triggerDescription();
    return parts.join(u'+');
}

qint64 InputCombo::Operator_Compare(const InputCombo *other) const
{
    if (!other)
        return 1;
    const int byText
        = QString::compare(triggerDescription(), other->triggerDescription(), Qt::CaseSensitive);
    if (byText != 0)
        return byText;
    // Shift with Alt (3) against Control (4) gives -1, so the former sorts first.
    return modifiers() - other->modifiers();
}

bool InputCombo::overrides(const InputCombo *other) const
{
    Q_UNUSED(other);
    return false;
}

void InputCombo::setOldModifiers(qint64 value)
{
    // Bits differ from setModifiers: 3 means Control and Alt here, but Shift and Alt there.
    controlKey = (value & 1) != 0;
    optionKey = (value & 2) != 0;
    shiftKey = (value & 4) != 0;
    commandKey = (value & 8) != 0;
    ignoreModifiers = (value & 64) != 0;
}

QString InputCombo::triggerDescription() const
{
    return u"TRIGGER"_s;
}

qint64 InputCombo::modifiers() const
{
    // Hides the other flags, so two triggers that ignore modifiers compare equal here whatever
    // else is set.
    if (ignoreModifiers)
        return IgnoreModifiersBit;
    return (shiftKey ? ShiftBit : 0) + (optionKey ? AltBit : 0) + (controlKey ? ControlBit : 0)
           + (commandKey ? CommandBit : 0);
}

void InputCombo::setModifiers(qint64 value)
{
    // Loading 16 clears the four key flags; they do not survive a round trip through modifiers().
    shiftKey = (value & ShiftBit) != 0;
    optionKey = (value & AltBit) != 0;
    controlKey = (value & ControlBit) != 0;
    commandKey = (value & CommandBit) != 0;
    ignoreModifiers = (value & IgnoreModifiersBit) != 0;
}

qint64 InputCombo::getAsyncModifiers(const KeyboardState &keyboard)
{
    const Qt::KeyboardModifiers held = keyboard.modifiers();
    return (held.testFlag(Qt::ShiftModifier) ? ShiftBit : 0)
           + (held.testFlag(Qt::AltModifier) ? AltBit : 0)
           + (held.testFlag(Qt::ControlModifier) ? ControlBit : 0);
}

} // namespace Qix
