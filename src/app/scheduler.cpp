#include "app/scheduler.h"

#include "base/logger.h"

#include <QPointer>
#include <QTimer>

#include <exception>

namespace Qix {

Scheduler::~Scheduler() = default;

void TimerScheduler::callLater(int delayMs, QObject *context, const QString &label,
                               std::function<void()> call)
{
    QTimer::singleShot(delayMs, context, [this, label, call = std::move(call)] {
        try {
            call();
        } catch (...) {
            Logger::error(QStringLiteral("app"),
                          QStringLiteral("Deferred call '%1' failed").arg(label));
            if (m_handler)
                m_handler(std::current_exception());
        }
    });
}

} // namespace Qix
