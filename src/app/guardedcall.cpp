#include "app/guardedcall.h"

#include "base/logger.h"

namespace Qix {

static QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

bool guardedCall(const std::function<bool()> &call,
                 const std::function<void(std::exception_ptr)> &handler,
                 const std::function<QString()> &failureText)
{
    std::exception_ptr error;
    try {
        return call();
    } catch (...) {
        error = std::current_exception();
    }
    const QString category = QStringLiteral("app");
    Logger::error(category, failureText() + QStringLiteral(": ") + describe(error));
    if (!handler)
        return false;
    try {
        handler(error);
    } catch (...) {
        Logger::error(category, QStringLiteral("Handling an error failed: ")
                                    + describe(std::current_exception()));
    }
    return false;
}

} // namespace Qix
