/*
 * Turns an exception thrown by the given call into a log entry and a false result, then lets an
 * optional handler act on it.
 */
#include "app/guardedcall.h"

#include "base/logger.h"
#include "base/qixexception.h"

namespace Qix {

bool guardedCall(const std::function<bool()> &call,
                 const std::function<void(std::exception_ptr)> &handler,
                 const std::function<QString()> &failureText)
{
    // Keeps the exception alive beyond the catch block, so logging and the handler run after it
    // has ended.
    std::exception_ptr error;
    try {
        return call();
    } catch (...) {
        error = std::current_exception();
    }
    const QString category = QStringLiteral("app");
    Logger::error(category, failureText() + QStringLiteral(": ") + describeException(error));
    if (!handler)
        return false;
    try {
        handler(error);
    } catch (...) {
        Logger::error(category, QStringLiteral("Handling an error failed: ")
                                    + describeException(std::current_exception()));
    }
    return false;
}

} // namespace Qix
