/*
 * Runs each deferred call from a single-shot QTimer inside guardedCall, with the stored handler
 * and the label for its failure text. The pending call captures this, so the scheduler must
 * outlive it.
 */
#include "app/scheduler.h"

#include "app/guardedcall.h"

#include <QTimer>

namespace Qix {

Scheduler::~Scheduler() = default;

void TimerScheduler::callLater(int delayMs, QObject *context, const QString &label,
                               std::function<void()> call)
{
    QTimer::singleShot(delayMs, context, [this, label, call = std::move(call)] {
        guardedCall(
            [&call] {
                call();
                return true;
            },
            m_handler, [&label] { return QStringLiteral("Deferred call '%1' failed").arg(label); });
    });
}

} // namespace Qix
