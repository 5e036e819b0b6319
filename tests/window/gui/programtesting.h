#pragma once

// The application object as the program builds it, with the real start-up hooks, documents,
// preferences and window factory, a scripted dialog runner and a scheduler the test runs.
#include "app/appfakes.h"

#include "app/app.h"
#include "app/preferencessettings.h"
#include "app/programhooks.h"
#include "app/transcriptdocumentsource.h"
#include "app/transcriptwindowfactory.h"
#include "base/appbroadcaster.h"
#include "base/applocations.h"
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "base/logger.h"
#include "media/filetypesets.h"
#include "media/gui/mediacontainer.h"
#include "media/mediaprovider.h"
#include "storage/apppreferences.h"
#include "window/gui/transcriptwindow.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace QixTest {

// The preferences' settings, with the server of the speech models the test's own when given.
class ProgramSettings : public Qix::PreferencesSettings
{
public:
    using PreferencesSettings::PreferencesSettings;
    QString serverURL() const override
    {
        return server.isEmpty() ? PreferencesSettings::serverURL() : server;
    }
    QString server;
};

struct ProgramFixture
{
    /// beforeStart runs once the data folder is the test's, before the core start-up.
    explicit ProgramFixture(const std::function<void(ProgramFixture &)> &beforeStart = {})
    {
        using namespace Qix;
        using namespace Qt::StringLiterals;
        AppLocations::setApplicationDataFolder(dir.filePath(u"data"_s));
        static const bool fileTypes = [] {
            initFileTypes();
            return true;
        }();
        Q_UNUSED(fileTypes);
        hooks.setDialogUtilities(&dialogs);
        AppServices services{scheduler, runner, dialogs, documents, settings, hooks};
        services.meetsSystemRequirements = [] { return true; };
        services.createDocumentWindow = [this](std::unique_ptr<AppDocument> document,
                                               DocumentWindowHost &host) {
            return windows.create(std::move(document), host);
        };
        app = std::make_unique<App>(std::move(services));
        // Not the first run: the library window (a web page) stays closed.
        settings.setFirstTimeLibrary(false);
        if (beforeStart)
            beforeStart(*this);
        app->Event_Open();
        scheduler.run(u"dispatchEvents"_s);
        scheduler.run(u"startupCore"_s);
        // Media dropped in these runs is not offered for transcription unless a test asks.
        settings.preferences()->setPromptToTranscribe(false);
    }

    ~ProgramFixture()
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<Qix::TranscriptWindow *>(widget))
                windows.append(widget);
        }
        for (const QPointer<QWidget> &window : std::as_const(windows))
            delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Qix::Logger::reset();
        Qix::AppLocations::resetRoots();
    }

    Qix::TranscriptWindow *newWindow()
    {
        auto *window = qobject_cast<Qix::TranscriptWindow *>(app->doNewFile());
        EXPECT_NE(window, nullptr) << "every document opens in the transcript window";
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }

    QTemporaryDir dir;
    RecordingScheduler scheduler;
    Qix::ScriptedDialogRunner runner;
    Qix::DialogFactory factory;
    Qix::BugReportSources sources;
    Qix::DialogUtilities dialogs{runner, factory, sources};
    Qix::TranscriptDocumentSource documents{dialogs};
    ProgramSettings settings{[this] {
        return app ? static_cast<Qix::ZYL_Broadcaster *>(app->broadcaster()) : nullptr;
    }};
    Qix::ProgramStartupHooks hooks{[this] { return app.get(); }, documents, settings, runner};
    Qix::TranscriptWindowFactory windows{[this] { return app.get(); }, hooks, settings, dialogs};
    std::unique_ptr<Qix::App> app;
};

// A drop of the file on the target, as a file manager makes it.
inline void dropFile(QWidget *target, const QString &file)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// The window's media has loaded and has a length.
inline bool loaded(Qix::TranscriptWindow *window)
{
    const Qix::MediaContainer *pane = window->getCurrentContainer();
    const Qix::MediaProvider *provider = pane->getProvider();
    return provider && provider->loadState() == Qix::MediaProvider::LoadState::Loaded
           && provider->attrs().duration > 0 && !pane->LoadingTimer()->isActive();
}

} // namespace QixTest
