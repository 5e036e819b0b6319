#include "appfixture.h"
#include "support/printers.h"

#include "app/guardedcall.h"
#include "app/scheduler.h"
#include "base/logwindow.h"

#include <QDeadlineTimer>
#include <QEvent>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace QixTest;

namespace {

/// Collects the lines the logger lets through as "LEVEL [category] message".
class LogLines : public Qix::LogWindow
{
public:
    LogLines()
    {
        Qix::Logger::setLevel(Qix::LogLevel::Debug);
        Qix::Logger::setLogWindow(this);
    }
    ~LogLines() override { Qix::Logger::reset(); }
    void log(const QDateTime &, const QString &level, const QString &category,
             const QString &message) override
    {
        lines << QStringLiteral("%1 [%2] %3").arg(level, category, message);
    }
    QStringList lines;
};

/// An object whose event handler fails the way a broken menu command or slot would.
class Failing : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("boom");
        return QObject::event(event);
    }
};

} // namespace

TEST(UnhandledErrors, are_recorded_then_shown_and_the_run_goes_on)
{
    AppFixture f;
    f.runStartup();
    f.steps.clear();
    EXPECT_TRUE(f.app->Event_UnhandledException(
        std::make_exception_ptr(std::runtime_error("broken step"))));
    EXPECT_EQ(f.steps, (QStringList{"telemetryError", "exceptionDialog broken step"}));
}

TEST(UnhandledErrors, an_event_handler_that_throws_reaches_the_handler_not_the_event_loop)
{
    LogLines log;
    Failing receiver;
    QStringList handled;
    auto handler = [&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            handled << QString::fromLatin1(e.what());
        }
    };
    QEvent failing(QEvent::User);
    EXPECT_FALSE(Qix::guardedCall([&] { return QCoreApplication::sendEvent(&receiver, &failing); },
                                  handler, [] { return QStringLiteral("Event failed"); }));
    EXPECT_EQ(handled, QStringList{"boom"});
    EXPECT_TRUE(log.lines.contains(QStringLiteral("ERROR [app] Event failed: boom")));

    // Delivery goes on as before; a handler that fails itself is logged, not thrown on.
    EXPECT_TRUE(Qix::guardedCall([] { return true; }, handler, [] { return QString(); }));
    EXPECT_FALSE(Qix::guardedCall([&] { return QCoreApplication::sendEvent(&receiver, &failing); },
                                  [](std::exception_ptr) { throw std::logic_error("dialog"); },
                                  [] { return QStringLiteral("Event failed"); }));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("ERROR [app] Handling an error failed: dialog")));
}

TEST(UnhandledErrors, a_failing_deferred_call_is_logged_and_handed_on)
{
    LogLines log;
    Qix::TimerScheduler scheduler;
    int handled = 0;
    scheduler.setExceptionHandler([&](std::exception_ptr) { ++handled; });
    QObject context;
    bool later = false;
    scheduler.callLater(0, &context, QStringLiteral("startupCore"),
                        [] { throw std::runtime_error("no manager"); });
    scheduler.callLater(0, &context, QStringLiteral("next"), [&] { later = true; });
    QDeadlineTimer until(2000);
    while (!later && !until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(later) << "the run goes on after the failure";
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("ERROR [app] Deferred call 'startupCore' failed: no manager")));
}
