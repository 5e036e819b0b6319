#pragma once

#include <QtGlobal>

namespace Qix {

/// The key code that the document window's key handlers pass to its shortcut check.
class KeyboardUtilities
{
public:
    /// Always 9 on this platform; no key event is consulted.
    static constexpr qint64 getLastKeycode() { return 9; }
};

} // namespace Qix
