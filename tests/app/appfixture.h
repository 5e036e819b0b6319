/*
 * Builds an application object whose services are recorders and fakes, with one shared step list
 * for scheduler, settings, hooks and dialogs. The fixture owns everything the application refers
 * to, creates the application last and destroys it first. Deferred calls do not run by themselves:
 * runStartup or the test picks them from the scheduler by label. The data folder and the logger
 * are global state, which the destructor resets so that one test does not affect the next.
 */
#pragma once

#include "appfakes.h"

#include "app/app.h"
#include "app/transcriptdocumentsource.h"
#include "base/applocations.h"
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "base/logger.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace QixTest {

/// Records that the exception dialog ran, with the error's text.
class RecordingDialogFactory : public Qix::DialogFactory
{
public:
    explicit RecordingDialogFactory(QStringList &steps)
        : m_steps(steps)
    {}
    std::unique_ptr<Qix::ExceptionReportDialog> createExceptionReport() override
    {
        // A maker set by the test takes precedence; otherwise the local class below only notes the
        // error's text.
        if (exceptionMaker)
            return exceptionMaker();
        class Dialog : public Qix::ExceptionReportDialog
        {
        public:
            explicit Dialog(QStringList &steps)
                : m_steps(steps)
            {}
            // Must come before runModal, since std::rethrow_exception requires a non-null pointer.
            void setException(std::exception_ptr error) override { m_error = error; }
            void runModal() override
            {
                try {
                    // An exception_ptr gives no direct access to its error, so it is thrown again
                    // and caught to read what(). Errors not derived from std::exception pass
                    // through to the caller.
                    std::rethrow_exception(m_error);
                } catch (const std::exception &e) {
                    m_steps << QStringLiteral("exceptionDialog %1").arg(e.what());
                }
            }

        private:
            QStringList &m_steps;
            std::exception_ptr m_error;
        };
        return std::make_unique<Dialog>(m_steps);
    }
    std::unique_ptr<Qix::BugReportDialog> createBugReportDialog() override
    {
        return bugReportMaker ? bugReportMaker() : nullptr;
    }
    QUrl bugReportUrl() const override { return reportUrl; }

    /// The real dialogs, when a test sets them, in place of the recording one.
    std::function<std::unique_ptr<Qix::ExceptionReportDialog>()> exceptionMaker;
    std::function<std::unique_ptr<Qix::BugReportDialog>()> bugReportMaker;
    QUrl reportUrl;

    /// A find window that is closed by calling its closing handler.
    class FindWindow : public Qix::FindOptionsDialog
    {
    public:
        // The counter belongs to the factory, so a window must not outlive it. Raising it here and
        // lowering it in the destructor shows exactly when a window is destroyed.
        explicit FindWindow(int &live)
            : m_live(live)
        {
            ++m_live;
        }
        ~FindWindow() override { --m_live; }
        void setOptions(Qix::SearchOptions &) override {}
        void runModal() override {}
        void setClosingHandler(std::function<void()> handler) override
        {
            // Only stored: a test calls `closing` to play the user's part, and the window does not
            // destroy itself.
            closing = std::move(handler);
        }
        std::function<void()> closing;

    private:
        int &m_live;
    };
    std::unique_ptr<Qix::FindOptionsDialog> createFindWindow() override
    {
        // Counts creations and does not fall again, unlike liveFindWindows.
        ++findWindows;
        return std::make_unique<FindWindow>(liveFindWindows);
    }
    int findWindows = 0;
    int liveFindWindows = 0;
    std::unique_ptr<Qix::FootPedalSetupDialog> createFootPedalSetup() override
    {
        class Dialog : public Qix::FootPedalSetupDialog
        {
        public:
            explicit Dialog(QStringList &steps)
                : m_steps(steps)
            {}
            void runModal() override { m_steps << QStringLiteral("footPedalSetup"); }

        private:
            QStringList &m_steps;
        };
        return std::make_unique<Dialog>(m_steps);
    }

private:
    QStringList &m_steps;
};

/// Which documents the fixture's application opens: recorded fakes, or the program's own reader
/// of document files.
enum class FixtureDocuments { Fake, Files };

/// An application object on fakes, its settings folder in a temporary folder.
struct AppFixture
{
    explicit AppFixture(FixtureDocuments kind = FixtureDocuments::Fake)
    {
        // Set before the application is made, so that it already finds its data below the
        // temporary folder.
        Qix::AppLocations::setApplicationDataFolder(dir.filePath(QStringLiteral("data")));
        scheduler.steps = &steps;
        if (kind == FixtureDocuments::Files)
            fileDocuments = std::make_unique<Qix::TranscriptDocumentSource>(dialogs);
        // The cast gives both branches the same base type, so the reference binds to the chosen
        // source itself. fileDocuments must be filled before this point.
        Qix::DocumentSource &source
            = fileDocuments ? static_cast<Qix::DocumentSource &>(*fileDocuments) : documents;
        Qix::AppServices services{scheduler, runner, dialogs, source, settings, hooks};
        // The lambdas capture the fixture and read its fields when called, so a test may change
        // requirementsMet, shift or alt after construction.
        services.meetsSystemRequirements = [this] {
            steps << "requirements";
            return requirementsMet;
        };
        services.shiftHeld = [this] { return shift; };
        services.altHeld = [this] { return alt; };
        services.exitEventLoop = [this](int code) {
            steps << "exit";
            // The code is only noted and no event loop is left.
            exitCode = code;
        };
        services.programFolder = dir.filePath(QStringLiteral("program"));
        services.openUrl = [this](const QUrl &address) {
            openedUrls << address.toString();
            return true;
        };
        app = std::make_unique<Qix::App>(std::move(services));
        app->setLogSink([this](const QString &line) { ipcLines << line; });
    }

    ~AppFixture()
    {
        // The order matters: the application goes while its services still exist, then objects it
        // left to deleteLater are destroyed, and only then are the logger and the folders reset.
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Qix::Logger::reset();
        Qix::AppLocations::resetRoots();
    }

    /// Open report, dispatch and the core start-up.
    void runStartup()
    {
        // The deferred calls are run in this fixed order; a label that is not pending is passed
        // over without an error.
        app->Event_Open();
        scheduler.run(QStringLiteral("dispatchEvents"));
        scheduler.run(QStringLiteral("startupCore"));
    }

    QString makeFile(const QString &name, const QByteArray &content = "x")
    {
        const QString path = dir.filePath(name);
        // The local QFile closes on return, so the content is on disk before the caller uses the
        // path.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    static void flushDeletes()
    {
        // deleteLater takes effect only when its event is delivered, so without a running event
        // loop it must be sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Members are built in this order and destroyed in reverse: the folder outlasts all the
    // others, and `dialogs` must follow the runner, factory and sources it is built from.
    QTemporaryDir dir;
    QStringList steps;
    QStringList ipcLines;
    QStringList openedUrls;
    RecordingScheduler scheduler;
    Qix::ScriptedDialogRunner runner;
    RecordingDialogFactory factory{steps};
    Qix::BugReportSources sources;
    Qix::DialogUtilities dialogs{runner, factory, sources};
    FakeDocumentSource documents;
    std::unique_ptr<Qix::TranscriptDocumentSource> fileDocuments;
    FakeSettings settings{&steps};
    RecordingHooks hooks{steps};
    bool requirementsMet = true;
    bool shift = false;
    bool alt = false;
    // Stays -1 until an exit is requested.
    int exitCode = -1;
    std::unique_ptr<Qix::App> app;
};

} // namespace QixTest
