#pragma once

namespace Qix {

/// Whether the keyboard hook is asking its listeners about a key event right now. A window
/// asked to insert a snippet from inside that event defers the insertion until it has
/// returned. One flag for the program; main thread only.
class KeyFilterEvent
{
public:
    static bool within() { return s_within; }

    /// Sets the flag for its lifetime, also when the listener fails.
    class Scope
    {
    public:
        Scope() { s_within = true; }
        ~Scope() { s_within = false; }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

private:
    static inline bool s_within = false;
};

} // namespace Qix
