/*
 * Builds the running program around Qt's application object: it creates the long-lived services,
 * wires them together, makes App and turns command-line arguments, quit requests, activation and
 * palette changes into calls on App. Services holds these objects, and many reach each other
 * through lambdas that look things up when called, because App comes last and several services
 * refer to one another. Exceptions from event delivery and from the scheduler end up in
 * unhandledError(). Document events are sent from the constructor, and Event_Open follows once the
 * event loop runs.
 */
#include "app/qixapplication.h"

#include "app/app.h"
#include "app/appversion.h"
#include "app/builtinpictures.h"
#include "app/guardedcall.h"
#include "app/preferencessettings.h"
#include "app/programdialogfactory.h"
#include "app/programhooks.h"
#include "app/programpreferencesenvironment.h"
#include "app/programsysteminformation.h"
#include "app/quitsignals.h"
#include "app/requirementscheck.h"
#include "app/scheduler.h"
#include "app/servicesettings.h"
#include "app/startuphooks.h"
#include "app/telemetry.h"
#include "app/transcriptdocumentsource.h"
#include "app/transcriptwindowfactory.h"
#include "base/appbroadcaster.h"
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/widgetdialogrunner.h"
#include "base/logger.h"
#include "controls/gui/advancedencodingoptionsdialog.h"
#include "controls/gui/textareaplugin.h"
#include "formats/gui/exportwizard.h"
#include "formats/gui/importwizard.h"
#include "media/filetypemanager.h"
#include "media/filetypesets.h"
#include "ui/gui/askdialog.h"
#include "ui/gui/exceptiondialog.h"
#include "ui/gui/savechangesdialog.h"
#include "ui/gui/zyl_reportbugdialog.h"
#include "window/gui/findwindow.h"
#include "window/gui/searchoptions.h"
#include "window/gui/transcriptwidthdialog.h"
#include "window/gui/wordcountdialog.h"

#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace Qix {

// The lambdas in here keep this, so the object must stay at one address; it is held by unique_ptr
// and not moved. Members are built in the order of their declaration and destroyed in reverse.
struct QixApplication::Services
{
    Services()
        : dialogs(runner, factory, bugSources, mediaFilters())
        , documents(dialogs)
        , settings(
              [this] { return app ? static_cast<ZYL_Broadcaster *>(app->broadcaster()) : nullptr; },
              &preferencesEnvironment)
        , telemetry(telemetryServices())
        , hooks([this] { return app.get(); }, documents, settings, runner)
        , windows([this] { return app.get(); }, hooks, settings, dialogs)
    {
        // The factory starts out empty because dialogs needs it first, while its makers need
        // dialogs and hooks in turn; it is filled here, once those exist.
        hooks.setDialogUtilities(&dialogs);
        hooks.setDialogFactory(&factory);
        hooks.setTelemetry(&telemetry);
        hooks.setServiceSettings(service);
        windows.setDialogFactory(&factory);
        factory.setSearchOptionsSource([this] { return hooks.searchOptions(); });
        factory.setSearchFieldSetter(
            [](SearchOptions &options, TranscriptField *field) { options.setField(field); });
        factory.setFindWindowMaker([] { return std::make_unique<FindWindow>(); });
        factory.setTranscriptWidthMaker([] { return std::make_unique<TranscriptWidthDialog>(); });
        factory.setWordCountMaker([] { return std::make_unique<WordCountDialog>(); });
        factory.setEncodingOptionsMaker(
            [] { return std::make_unique<AdvancedEncodingOptionsDialog>(); });
        factory.setExportWizardMaker(
            [this] { return std::make_unique<ExportWizard>(dialogs, runner); });
        factory.setTriggerCaptureMaker([this] { return hooks.createTriggerCapture(); });
        factory.setShortcutEditorMaker([this] { return hooks.createShortcutEditor(); });
        factory.setImportWizardMaker([this] {
            return std::make_unique<ImportWizard>(
                dialogs, runner, [this](const QString &format) { telemetry.imported(format); });
        });
        factory.setFootPedalSetupMaker([this] { return hooks.createFootPedalSetup(); });
        factory.setSaveChangesMaker([] { return std::make_unique<SaveChangesDialog>(); });
        factory.setAskMaker([] { return std::make_unique<AskDialog>(); });
        installReportDialogs();
    }

    // The exception dialog and the report window, which sends to the service's address of
    // the preferences (staging when asked for).
    void installReportDialogs()
    {
        factory.setBugReportUrlSource([this] { return QUrl(settings.web().getBugReportURL()); });
        factory.setBugReportMaker([this]() -> std::unique_ptr<BugReportDialog> {
            BugReportSettings report;
            report.version = AppVersion::displayVersion();
            report.supportEmail = service.supportEmail;
            report.defaultUrl
                = QUrl(settings.serverURL() + QStringLiteral("/QA/handleBugReport.php"));
            return std::make_unique<ZYL_ReportBugDialog>(runner, system, std::move(report));
        });
        factory.setExceptionReportMaker([this]() -> std::unique_ptr<ExceptionReportDialog> {
            const auto quit = [this] {
                if (app)
                    app->doQuit();
            };
            return std::make_unique<ExceptionDialog>(
                [this] { return dialogs.dlgGetBugReporter(); }, quit, runner);
        });
    }

    // Runs while the members are still being built, so service, declared earlier, must be loaded
    // by now. Its address and key are read at once, the preferences only on demand.
    TelemetryServices telemetryServices()
    {
        TelemetryServices services;
        services.preferences = [this] { return settings.preferences(); };
        services.system = &system;
        services.collectorUrl = service.collectorUrl;
        services.signingKey = service.signingKey;
        services.version = AppVersion::displayVersion();
        return services;
    }

    void openTelemetryPage() { settings.web().openTelemetryPage(); }

    // Called to build dialogs, when hooks does not exist yet, so hooks may be touched only inside
    // the lambda. Until the file types are made, the filter falls back to the default one for any
    // file.
    FileDialogFilters mediaFilters()
    {
        FileDialogFilters filters;
        filters.mediaOpenTypes = [this](bool anyFileOnly) {
            const FileTypeManager *types = hooks.fileTypeManager();
            return types ? types->getOpenFileDialogFilter(anyFileOnly) : FileDialogFilters().anyFile;
        };
        return filters;
    }

    TimerScheduler scheduler;
    ServiceSettings service
        = ServiceSettings::load(ServiceSettings::fileIn(QCoreApplication::applicationDirPath()));
    ProgramSystemInformation system;
    WidgetDialogRunner runner;
    ProgramDialogFactory factory;
    // Hands out the address of a member declared further down, so the function may be used only
    // once hooks is built.
    ProgramBugReportSources bugSources{[this] { return &hooks; }};
    DialogUtilities dialogs;
    TranscriptDocumentSource documents;
    ProgramPreferencesEnvironment preferencesEnvironment{[this] { openTelemetryPage(); },
                                                         AppVersion::isBeta()};
    PreferencesSettings settings;
    Telemetry telemetry;
    ProgramStartupHooks hooks;
    TranscriptWindowFactory windows;
    ProcessCommandRunner commands;
    RequirementsCheck requirements{commands};
    std::unique_ptr<TextAreaPlugin> textAreaPlugin;
    // Last, so that it is destroyed before the services and the plug-in it was given; null until
    // the QixApplication constructor makes it.
    std::unique_ptr<App> app;
};

QixApplication::QixApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_services(std::make_unique<Services>())
{
    setApplicationName(QStringLiteral("QixNoterra"));
    setOrganizationName(QStringLiteral("QixNoterra"));
    setApplicationVersion(AppVersion::dottedVersion());
    // The installed desktop entry's name, so task bars put the windows under its icon.
    setDesktopFileName(QStringLiteral("org.qixnoterra.QixNoterra"));
    // The program decides itself when to quit (the last application window's close); Qt
    // must not end the run when a splash or a lone dialog closes.
    setQuitOnLastWindowClosed(false);
    // Qt would otherwise also quit when the last QEventLoopLocker is gone.
    setQuitLockEnabled(false);
    if (const QIcon *icon = BuiltinPictures::appIcon())
        setWindowIcon(*icon);

    Services &s = *m_services;
    // The outside tools answer while the start-up goes on; nothing waits for them.
    s.requirements.start();
    // The text-area plug-in, by absolute path from the program's folder, and the file types,
    // both before the application object exists.
    // Without it colouring still works; the failure is already logged.
    if (Result<std::unique_ptr<TextAreaPlugin>> plugin = TextAreaPlugin::load(applicationDirPath()))
        s.textAreaPlugin = std::move(plugin).value();
    initFileTypes();
    s.scheduler.setExceptionHandler([this](std::exception_ptr error) { unhandledError(error); });
    AppServices services{s.scheduler, s.runner, s.dialogs, s.documents, s.settings, s.hooks};
    // s is itself a reference, so capturing it by reference binds to the Services object and stays
    // valid after the constructor returns.
    services.meetsSystemRequirements = [&s] {
        // The download pages are the maker's links under the service address of the
        // preferences (staging when asked for).
        return s.requirements.meets(s.settings.web());
    };
    // Asks the window system for the keys held now; keyboardModifiers() would give the state known
    // from the last event received, and during start-up there may be none.
    services.shiftHeld
        = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
    services.altHeld
        = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); };
    // exit() stops the loop directly with the code, while quit() would send a Quit event, which
    // event() turns into another requestQuit().
    services.exitEventLoop = [](int code) { QCoreApplication::exit(code); };
    services.programFolder = applicationDirPath();
    services.textAreaPlugin = s.textAreaPlugin.get();
    services.createDocumentWindow = [&s](std::unique_ptr<AppDocument> document,
                                         DocumentWindowHost &host) {
        return s.windows.create(std::move(document), host);
    };
    s.app = std::make_unique<App>(std::move(services));
    // This handler and the ones below use app without a test, so they are installed after it is
    // made.
    s.documents.setRecentFileHandler(
        [this](const QString &file) { m_services->app->addRecentFile(file); });

    m_quitSignals = new QuitSignals(this);
    connect(m_quitSignals, &QuitSignals::quitRequested, this, &QixApplication::requestQuit);
    connect(this, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState st) {
        if (st == Qt::ApplicationActive)
            m_services->app->Event_Activate();
        else
            m_services->app->Event_Deactivate();
    });

    // Qt reports no documents on Linux: the command line stands for the launch reports.
    const QStringList arguments = QCoreApplication::arguments();
    bool documents = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // An option is skipped alone, so a word after it is still taken as a document. A file
        // named "-a" has to be given as "./-a".
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        // canonicalFilePath() is empty for a missing file, so such a path is only made absolute:
        // "a.txt" given in /srv becomes "/srv/a.txt", and App is still told of it.
        const QFileInfo info(argument);
        s.app->Event_OpenDocument(info.exists() ? info.canonicalFilePath()
                                                : info.absoluteFilePath());
        documents = true;
    }
    if (!documents)
        s.app->Event_NewDocument();
    // A zero timer fires only when the event loop runs, so Event_Open comes after the document
    // events above and after this constructor.
    QTimer::singleShot(0, this, [this] { m_services->app->Event_Open(); });
}

QixApplication::~QixApplication()
{
    // reset() clears the pointer before it deletes App, so lambdas that ask for app during its
    // destruction get null, while the other services still exist.
    m_services->app.reset();
}

App *QixApplication::app() const
{
    return m_services->app.get();
}

void QixApplication::requestQuit()
{
    m_services->app->doQuit();
}

// App is null until late in the constructor and again during its own destruction; errors from
// those spans are not passed on here.
void QixApplication::unhandledError(std::exception_ptr error)
{
    if (m_services && m_services->app)
        m_services->app->Event_UnhandledException(error);
}

// Qt delivers events through this function, and an exception must not travel on through Qt's own
// code. The text is given as a function, so none is built here for each event; a paint event, type
// 12, would give "Event 12 failed".
bool QixApplication::notify(QObject *receiver, QEvent *event)
{
    return guardedCall(
        [&] { return QApplication::notify(receiver, event); },
        [this](std::exception_ptr error) { unhandledError(error); },
        [event] { return QStringLiteral("Event %1 failed").arg(int(event->type())); });
}

bool QixApplication::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Quit:
        // Every quit goes through the program's own close questions.
        requestQuit();
        // Handled here, so QApplication's own quitting does not run.
        return true;
    case QEvent::ApplicationPaletteChange:
        if (m_services && m_services->app)
            m_services->app->Event_AppearanceChanged();
        break;
    default:
        break;
    }
    return QApplication::event(event);
}

} // namespace Qix
