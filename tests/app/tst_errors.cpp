/*
 * Follows an exception from the place where it is thrown to the log, the telemetry step and the
 * error dialog. The first tests use the guarded call and the scheduler with small handlers; the
 * later ones put the real error dialog and report window on the fixture's application. A failure
 * passes through guardedCall() to the application's handler, which records it and then shows a
 * dialog. That dialog blocks in an event loop of its own, so a test must arrange its clicks before
 * it raises the error. The expectations compare the recorded steps, the log lines and the texts
 * the dialogs showed.
 */
#include "appfixture.h"
#include "support/modaldialogs.h"
#include "support/printers.h"

#include "app/guardedcall.h"
#include "app/programsysteminformation.h"
#include "app/scheduler.h"
#include "base/logwindow.h"
#include "base/qixexception.h"
#include "controls/gui/kv_pushbutton.h"
#include "ui/gui/exceptiondialog.h"
#include "ui/gui/zyl_reportbugdialog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace QixTest;

namespace {

/// Collects the lines the logger lets through as "LEVEL [category] message".
class LogLines : public Qix::LogWindow
{
public:
    // Registers itself with the static logger, so one such object at a time collects lines. It
    // must exist before the calls whose output a test looks for.
    LogLines()
    {
        Qix::Logger::setLevel(Qix::LogLevel::Debug);
        Qix::Logger::setLogWindow(this);
    }
    // The logger was given a pointer to this object and must let go of it before the object is
    // gone.
    ~LogLines() override { Qix::Logger::reset(); }
    void log(const QDateTime &, const QString &level, const QString &category,
             const QString &message) override
    {
        // All three values go in with one arg() call, so a "%1" inside a message stays as it is
        // and is not replaced in turn.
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
        // Only the User event fails; other events take the normal path, so the receiver still
        // works as a QObject.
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
    // Drops the steps recorded during start-up, so that the comparison below sees only what the
    // handler does.
    f.steps.clear();
    EXPECT_TRUE(f.app->Event_UnhandledException(
        std::make_exception_ptr(std::runtime_error("broken step"))));
    // The order matters: the error is recorded before the dialog comes up, so it is on record
    // whatever happens in the dialog.
    EXPECT_EQ(f.steps, (QStringList{"telemetryError", "exceptionDialog broken step"}));
}

TEST(UnhandledErrors, an_event_handler_that_throws_reaches_the_handler_not_the_event_loop)
{
    LogLines log;
    Failing receiver;
    QStringList handled;
    // An exception_ptr cannot be looked into directly; rethrowing it is the way to reach the
    // message.
    auto handler = [&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            handled << QString::fromLatin1(e.what());
        }
    };
    // sendEvent() delivers at once on this stack, so the exception travels up through it into
    // guardedCall(). A posted event would be delivered later, outside the guard.
    QEvent failing(QEvent::User);
    EXPECT_FALSE(Qix::guardedCall([&] { return QCoreApplication::sendEvent(&receiver, &failing); },
                                  handler, [] { return QStringLiteral("Event failed"); }));
    EXPECT_EQ(handled, QStringList{"boom"});
    // The log line joins the text from the third argument with the exception's own message: "Event
    // failed" and "boom".
    EXPECT_TRUE(log.lines.contains(QStringLiteral("ERROR [app] Event failed: boom")));

    // Delivery goes on as before; a handler that fails itself is logged, not thrown on.
    EXPECT_TRUE(Qix::guardedCall([] { return true; }, handler, [] { return QString(); }));
    // The handler now throws itself. guardedCall() still returns false, and the second log line
    // carries the handler's message, "dialog", not the one of the first error.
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
    // Both calls have the same zero delay. The first one throws, and the second shows that later
    // calls still run. The name given here turns up in the log line.
    scheduler.callLater(0, &context, QStringLiteral("startupCore"),
                        [] { throw std::runtime_error("no manager"); });
    scheduler.callLater(0, &context, QStringLiteral("next"), [&] { later = true; });
    // Bounds the wait, so a second call that never runs ends in a failed expectation and not in an
    // endless loop.
    QDeadlineTimer until(30000);
    while (!later && !until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(later) << "the run goes on after the failure";
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("ERROR [app] Deferred call 'startupCore' failed: no manager")));
}

// --- the real dialogs -------------------------------------------------------------------------

namespace {

/// The program's error dialog and report window on the fixture's application, an error raised
/// in a slot delivered the way the program's event delivery does it.
class RealErrorDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        // A static call: what it clears does not belong to a single window and could otherwise
        // reach from one test into the next.
        Qix::ZYL_ReportBugDialog::forgetLastReporter();
        f.runStartup();
        f.steps.clear();
        f.factory.reportUrl = QUrl(QStringLiteral("https://example.org/applink/report/"));
        // The makers are only stored here and run when a dialog is asked for. They capture the
        // fixture, which outlives each use.
        f.factory.bugReportMaker = [this] {
            Qix::BugReportSettings settings;
            settings.version = QStringLiteral("3.0.1.430");
            settings.supportEmail = QStringLiteral("help@example.org");
            return std::make_unique<Qix::ZYL_ReportBugDialog>(f.runner, system, settings);
        };
        // The error dialog knows neither the report window nor the application. It gets two
        // callbacks: the first leads through dlgGetBugReporter() to the report window, the second
        // quits the program.
        f.factory.exceptionMaker = [this] {
            return std::make_unique<Qix::ExceptionDialog>(
                [this] { return f.dialogs.dlgGetBugReporter(); }, [this] { f.app->doQuit(); },
                f.runner);
        };
    }

    // What the program's event delivery does around every event.
    void deliver(const std::function<void()> &slot)
    {
        Qix::guardedCall(
            [&] {
                slot();
                // The slot has no result of its own, so a normal end is passed on as true.
                return true;
            },
            [this](std::exception_ptr error) { f.app->Event_UnhandledException(error); },
            [] { return QStringLiteral("Event 1 failed"); });
    }

    // Runs action once condition holds, looking every 20 ms for up to 20 s.
    static void once(std::function<bool()> condition, std::function<void()> action)
    {
        // The timer has to outlive this function, which returns before the first tick. Its lambda
        // holds copies of condition and action, but whatever those two capture by reference must
        // still exist when they run.
        auto *timer = new QTimer(qApp);
        timer->setInterval(20);
        const QDeadlineTimer deadline(20000);
        QObject::connect(timer, &QTimer::timeout, timer, [=] {
            if (!condition() && !deadline.hasExpired())
                return;
            // Stopped before the action runs, because a click may start an event loop in which the
            // timer would fire again. Deletion is deferred since the timer's own slot is still
            // running.
            timer->stop();
            timer->deleteLater();
            // Asked again to tell the two ways of getting here apart: the condition holds, or the
            // time is up.
            if (condition())
                action();
            else
                ADD_FAILURE() << "the condition never held";
        });
        timer->start();
    }

    // Null when no modal window is active or when the active one is of another type, such as the
    // report window.
    static Qix::ExceptionDialog *errorDialog()
    {
        return qobject_cast<Qix::ExceptionDialog *>(QApplication::activeModalWidget());
    }

    // Declared before the fixture and so destroyed after it; report windows are built with a
    // reference to this object.
    Qix::ProgramSystemInformation system;
    AppFixture f;
};

} // namespace

TEST_F(RealErrorDialogs, an_error_in_a_slot_is_recorded_once_and_offers_a_report_with_it)
{
    QStringList seen;
    // The dialogs block, so each watcher is set up just before the step that opens its window.
    // They nest: error dialog, report window, then the error dialog again. The clicks unwind them
    // in reverse, and the captured locals stay alive because deliver() has not returned yet.
    whenShownWithin<Qix::ExceptionDialog>(20000, [&](Qix::ExceptionDialog *dialog) {
        seen << dialog->description()->text();
        whenShownWithin<Qix::ZYL_ReportBugDialog>(20000, [&](Qix::ZYL_ReportBugDialog *report) {
            seen << report->windowTitle() << report->getReportTypeLabel();
            const QList<Qix::NetworkUtilities::FormField> form = report->buildForm();
            // Fields are read by position: 7 holds the error's text and 8 the details with the
            // stack trace. A field added ahead of them shifts both.
            seen << form.at(7).second;
            EXPECT_TRUE(form.at(8).second.contains(QStringLiteral("\n## Stack Trace\n\n```\n")));
            EXPECT_FALSE(report->sysInfoField()->toPlainText().contains(QStringLiteral("/home/")));
            // Close brings the error dialog back, where Continue ends it.
            whenShownWithin<Qix::ExceptionDialog>(20000, [&](Qix::ExceptionDialog *again) {
                seen << QStringLiteral("again ") + again->description()->text();
                QTest::mouseClick(again->continueButton(), Qt::LeftButton);
            });
            QTest::mouseClick(report->cancelButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->reportButton(), Qt::LeftButton);
    });
    // Returns only after the error dialog has been closed, so the list of texts is complete below.
    deliver([] { throw Qix::QixException(QStringLiteral("The pane has no provider")); });

    EXPECT_EQ(seen, (QStringList{QStringLiteral("QixException (The pane has no provider)"),
                                 QStringLiteral("Submit a Bug Report"),
                                 QStringLiteral("Bug Report (with exception)"),
                                 QStringLiteral("QixException (The pane has no provider)"),
                                 QStringLiteral("again QixException (The pane has no provider)")}));
    // A single record, although the error dialog was on screen twice.
    EXPECT_EQ(f.steps, QStringList{QStringLiteral("telemetryError")}) << "and the run goes on";
}

TEST_F(RealErrorDialogs, quit_in_the_error_dialog_quits_the_program)
{
    whenShownWithin<Qix::ExceptionDialog>(20000, [](Qix::ExceptionDialog *dialog) {
        QTest::mouseClick(dialog->quitButton(), Qt::LeftButton);
    });
    deliver([] { throw std::out_of_range("index 4"); });
    // Recording comes first even when the answer is to quit, and the exit code is that of a normal
    // end.
    EXPECT_EQ(f.steps.first(), QStringLiteral("telemetryError"));
    EXPECT_TRUE(f.steps.contains(QStringLiteral("exit")));
    EXPECT_EQ(f.exitCode, 0);
}

TEST_F(RealErrorDialogs, a_timer_that_keeps_failing_shows_one_dialog)
{
    LogLines log;
    int ticks = 0;
    int failures = 0; // failing calls under way
    QTimer failing;
    failing.setInterval(5);
    // Each tick hands its failing work on as a call of its own, which runs while the error
    // dialog of an earlier tick is up (Qt never runs a timer's slot inside itself).
    QObject::connect(&failing, &QTimer::timeout, &failing, [&] {
        // The twentieth tick stops the timer but still hands on its own failing call, which makes
        // exactly twenty failures.
        if (++ticks == 20)
            failing.stop();
        QTimer::singleShot(0, &failing, [&] {
            // Counts the calls that are still inside deliver(). The first one stays there as long
            // as its dialog is up, so zero also means that this dialog has closed.
            ++failures;
            deliver([] { throw std::runtime_error("tick"); });
            --failures;
        });
    });
    int dialogs = 0;
    // The capture copies the fixture's maker before the assignment replaces it, so the wrapper
    // counts and then calls the earlier one, not itself.
    f.factory.exceptionMaker = [&, real = f.factory.exceptionMaker] {
        ++dialogs;
        return real();
    };
    const QString notShown
        = QStringLiteral("ERROR [app] Not shown, an error is already on screen: "
                         "std::runtime_error (tick)");
    // Continue once the other nineteen have failed behind the dialog.
    once([&] { return log.lines.count(notShown) == 19 && errorDialog() != nullptr; },
         [] { QTest::mouseClick(errorDialog()->continueButton(), Qt::LeftButton); });
    // Started only after the watcher is in place. Of the twenty failures one gets the dialog,
    // which leaves the 19 log lines the watcher waits for.
    failing.start();
    QTRY_VERIFY_WITH_TIMEOUT(ticks == 20 && failures == 0 && !errorDialog(), 30000);

    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(log.lines.count(notShown), 19);
    // Failures that are not shown are still recorded, so the count is 20 and not 1.
    EXPECT_EQ(f.steps.count(QStringLiteral("telemetryError")), 20);
}

TEST_F(RealErrorDialogs, the_help_menu_opens_the_report_window_for_a_bug_or_a_suggestion)
{
    QStringList titles;
    // Serves one window per call, so it is called again ahead of each menu command. The command
    // opens a blocking window that only this click closes.
    const auto closeWhenShown = [&] {
        whenShownWithin<Qix::ZYL_ReportBugDialog>(20000, [&](Qix::ZYL_ReportBugDialog *report) {
            titles << report->windowTitle() << report->getReportTypeLabel();
            EXPECT_TRUE(report->sysInfoField()->toPlainText().contains(
                QStringLiteral("## Application Information\n\n### Preferences")));
            QTest::mouseClick(report->cancelButton(), Qt::LeftButton);
        });
    };
    closeWhenShown();
    EXPECT_TRUE(f.app->runMenuCommand(QStringLiteral("HelpReportBug")));
    closeWhenShown();
    EXPECT_TRUE(f.app->runMenuCommand(QStringLiteral("HelpMakeSuggestion")));
    // Both commands open the same type of window; title and report type label are what tell a bug
    // from a suggestion.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Submit a Bug Report"),
                                   QStringLiteral("Bug Report (manual submission)"),
                                   QStringLiteral("Suggest a New Feature"),
                                   QStringLiteral("Feature Suggestion")}));
    EXPECT_TRUE(f.runner.messages().isEmpty());
}
