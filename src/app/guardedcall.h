#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace Qix {

/// Runs code that Qt called (an event handler, a deferred call) so that an exception never
/// unwinds into the event loop, where it would end the program and the user's unsaved work.
/// An escaping exception is logged at ERROR in category "app" with failureText (asked only
/// then) and handed to handler; the result is then false. An exception from the handler
/// itself is logged, not thrown on.
bool guardedCall(const std::function<bool()> &call,
                 const std::function<void(std::exception_ptr)> &handler,
                 const std::function<QString()> &failureText);

} // namespace Qix
