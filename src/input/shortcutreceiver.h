#pragma once

#include <memory>

namespace Qix {

class InputCombo;
class QZ_Shortcut;

/// The document window's role as the shortcut manager's target: it runs a shortcut's command
/// when its trigger goes down and ends it when the trigger is let go. When the receiver is
/// also a QObject, the manager notices its destruction.
class ShortcutReceiver
{
public:
    virtual ~ShortcutReceiver() = default;
    /// Does nothing for none.
    virtual void doShortcut(const std::shared_ptr<QZ_Shortcut> &shortcut) = 0;
    virtual void doShortcutRelease(const std::shared_ptr<QZ_Shortcut> &shortcut) = 0;
};

/// The trigger-capture dialog's role as the target: every key press becomes the trigger being
/// defined, and no command runs.
class TriggerReceiver
{
public:
    virtual ~TriggerReceiver() = default;
    virtual void setTrigger(std::shared_ptr<InputCombo> trigger) = 0;
};

} // namespace Qix
