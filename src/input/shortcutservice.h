#pragma once

#include "input/keyfilterevent.h"

#include <QString>

#include <memory>

namespace Qix {

class QZ_Shortcut;
class ShortcutReceiver;

/// What a document window needs of the shortcuts: to become the target while it is active, to
/// let its 50 ms timer poll the pedals, and to know whether it runs inside a key event. The
/// shortcut manager implements it; this base is the stand-in when there is none: nothing is
/// enabled and nothing is delivered.
class ShortcutService
{
public:
    virtual ~ShortcutService() = default;

    /// The window becomes the target; what the old target held is released to it first.
    virtual void setTarget(ShortcutReceiver *window) { Q_UNUSED(window); }
    /// The window gives up the target, when it is the target; held shortcuts are released.
    virtual void removeTarget(ShortcutReceiver *window) { Q_UNUSED(window); }
    /// One poll of the device triggers for the window; only the target's poll does anything.
    virtual void pollGameCombos(ShortcutReceiver *window) { Q_UNUSED(window); }
    virtual bool enabled() const { return false; }
    /// Always none: every shortcut key arrives through the key filter.
    virtual std::shared_ptr<QZ_Shortcut> getShortcut(const QString &key, qint64 code) const
    {
        Q_UNUSED(key);
        Q_UNUSED(code);
        return {};
    }
    /// True while the keyboard hook is handling a key event.
    virtual bool withinKeyFilterEvent() const { return KeyFilterEvent::within(); }
};

} // namespace Qix
