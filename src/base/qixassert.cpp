#include "base/qixassert.h"

#include <QtGlobal>

namespace Qix {

void reportAssertFailure(const char *condition, const char *file, int line)
{
    qCritical("Assertion failed: %s (%s:%d)", condition, file, line);
}

} // namespace Qix
