#pragma once

#include <QString>

namespace Qix {

class KeyboardState;

/// The base of every shortcut trigger: the modifier keys that must be held with it, or the
/// choice to ignore them. Subclasses say what is pressed (a key, device elements). Triggers are
/// shared by reference (std::shared_ptr<InputCombo>); main thread only.
class InputCombo
{
public:
    /// Bits of modifiers().
    static constexpr qint64 ShiftBit = 1;
    static constexpr qint64 AltBit = 2;
    static constexpr qint64 ControlBit = 4;
    static constexpr qint64 CommandBit = 8;
    static constexpr qint64 IgnoreModifiersBit = 16;

    virtual ~InputCombo() = default;

    /// The trigger as the user sees it: "Cmd", "Ctrl", "Alt", "Shift" for the set flags, then
    /// triggerDescription(), joined with "+".
    virtual QString description() const;
    /// 1 for none; otherwise the case-sensitive comparison of the two trigger descriptions,
    /// and when those are equal, this modifier value minus the other's. Zero means equal.
    virtual qint64 Operator_Compare(const InputCombo *other) const;
    /// Whether this trigger supersedes the other when both fire; never for the base.
    virtual bool overrides(const InputCombo *other) const;
    /// Sets the five flags from a modifier value of the older layout (1 Control, 2 Alt,
    /// 4 Shift, 8 Command, 64 ignore modifiers); other bits are ignored.
    virtual void setOldModifiers(qint64 value);
    /// The trigger without modifiers; "TRIGGER" for the base.
    virtual QString triggerDescription() const;

    bool altKey() const { return optionKey; }
    void setAltKey(bool held) { optionKey = held; }
    /// 16 alone while ignoreModifiers is set, else the sum of the set flags' bits.
    qint64 modifiers() const;
    /// Sets all five flags from their bits; other bits are ignored.
    void setModifiers(qint64 value);

    /// The modifier keys held now in the bits of modifiers(): Shift 1, Alt 2, Control 4. No key
    /// of this platform counts as Command, and the ignore bit is never set.
    static qint64 getAsyncModifiers(const KeyboardState &keyboard);

    bool shiftKey = false;
    bool optionKey = false;
    bool ignoreModifiers = false;
    bool controlKey = false;
    bool commandKey = false;
};

} // namespace Qix
