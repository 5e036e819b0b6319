/*
 * Turns a failed check into one error entry in category "assert" and then returns, so the caller's
 * recovery action can run.
 */
#include "base/qixassert.h"

#include "base/logger.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace Qix {

void reportAssertFailure(const char *condition, const char *file, int line)
{
    Logger::error(u"assert"_s, u"Assertion failed: %1 (%2:%3)"_s
                                   .arg(QString::fromUtf8(condition), QString::fromUtf8(file))
                                   .arg(line));
}

} // namespace Qix
