#pragma once

#include <QtGlobal>

#include <memory>

namespace Qix {

class KeyCombo;

/// Whatever receives the key combinations of the keyboard hook.
class KeyComboListener
{
public:
    virtual ~KeyComboListener() = default;

    /// keyDown is false for a release. True takes the combination: no later listener is asked
    /// and the key never reaches the focused control.
    virtual bool filterCombo(const std::shared_ptr<KeyCombo> &combo, bool keyDown) = 0;
    /// Whether filterCombo would take this key press now, without acting on it. The hook asks
    /// before Qt matches its own key shortcuts, so a taken key beats a menu item's key.
    virtual bool wouldFilterCombo(const KeyCombo &combo) const
    {
        Q_UNUSED(combo);
        return false;
    }
};

} // namespace Qix
