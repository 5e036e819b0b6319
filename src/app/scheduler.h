#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace Qix {

/// One-shot deferred calls on the main thread. The start-up chain and quitting go through it so
/// tests can see the delays and run the calls when they choose.
class Scheduler
{
public:
    virtual ~Scheduler();
    /// Runs call once, delayMs milliseconds from now, unless context has been destroyed.
    /// label names the call for logs and tests.
    virtual void callLater(int delayMs, QObject *context, const QString &label,
                           std::function<void()> call)
        = 0;
};

/// QTimer::singleShot. An exception escaping a call goes to the handler, never the event loop.
class TimerScheduler : public Scheduler
{
public:
    void callLater(int delayMs, QObject *context, const QString &label,
                   std::function<void()> call) override;
    void setExceptionHandler(std::function<void(std::exception_ptr)> handler)
    {
        m_handler = std::move(handler);
    }

private:
    std::function<void(std::exception_ptr)> m_handler;
};

} // namespace Qix
