#pragma once

namespace Qix {

/// Records a broken invariant with its place in the source; never aborts.
void reportAssertFailure(const char *condition, const char *file, int line);

} // namespace Qix

/// QIX_ASSERT(cond, action): when cond is false, logs file and line and runs action to recover,
/// e.g. QIX_ASSERT(index >= 0, return {});
#define QIX_ASSERT(cond, action)                                                                   \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            ::Qix::reportAssertFailure(#cond, __FILE__, __LINE__);                                 \
            action;                                                                                \
        }                                                                                          \
    } while (false)
