/*
 * Builds the program's subsystems during start-up, keeps them, and makes their windows when they
 * are asked for. The steps depend on their order: a later one picks up what an earlier one left in
 * the members, and a missing part usually means a null result or a skipped action, not an error.
 * The application is asked for through a function at the moment of use, since it may not be there.
 * Lasting windows are made on first request, entered in the application's window list and reused.
 * Small adapter classes in between let the library, the models and the welcome wizard reach the
 * application without knowing it.
 */
#include "app/programhooks.h"

#include "app/app.h"
#include "app/appversion.h"
#include "app/appwindowmanager.h"
#include "app/builtinpictures.h"
#include "app/guardedcall.h"
#include "app/preferencessettings.h"
#include "app/servicesettings.h"
#include "app/softwareupdater.h"
#include "app/telemetry.h"
#include "app/transcriptdocumentsource.h"
#include "base/appbroadcaster.h"
#include "base/applocations.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogrunner.h"
#include "base/gui/dialogutilities.h"
#include "base/logger.h"
#include "base/privatefiles.h"
#include "input/combinedgameinput.h"
#include "input/evdevgameinput.h"
#include "input/gamecombo.h"
#include "input/gui/captureshortcutdialog.h"
#include "input/gui/editshortcuts2dialog.h"
#include "input/gui/entersnippetwindow.h"
#include "input/gui/footpedaldialog.h"
#include "input/gui/keyfilter.h"
#include "input/gui/managedevicesdialog.h"
#include "input/gui/qtkeyboardstate.h"
#include "input/gui/quickrefwindow.h"
#include "input/gui/sdlgameinput.h"
#include "input/inputdevicemanager.h"
#include "input/oldershortcutimporter.h"
#include "input/qz_shortcut.h"
#include "input/remoteutils.h"
#include "input/shortcutmanager.h"
#include "library/gui/librarydatabasewindow.h"
#include "library/gui/libraryloaderrordialog.h"
#include "library/gui/librarynotifier.h"
#include "library/librarydatabase.h"
#include "media/filetypemanager.h"
#include "media/gui/imagemanager.h"
#include "media/gui/mediapictures.h"
#include "storage/apppreferences.h"
#include "storage/typeddictionary.h"
#include "storage/version2to3migrator.h"
#include "timecode/videoaspectratio.h"
#include "transcript/documentbackups.h"
#include "transcript/filebackendversion2.h"
#include "transcript/gui/backupwindow.h"
#include "transcript/gui/debugmediafilereferencedialog.h"
#include "transcript/transcriptdocument.h"
#include "transcription/gui/importmodeldialog.h"
#include "transcription/gui/managemodelswindow.h"
#include "transcription/gui/whisperpaneroles.h"
#include "transcription/gui/whispertranscriptionpane.h"
#include "transcription/gui/whispertranscriptionservice.h"
#include "transcription/modeldownload.h"
#include "transcription/modelmanager.h"
#include "transcription/whisperjob.h"
#include "ui/formatmenusource.h"
#include "ui/gui/aboutwindow.h"
#include "ui/gui/floatingwindows.h"
#include "ui/gui/menuregistry.h"
#include "ui/gui/tipswindow.h"
#include "ui/gui/welcomewizard.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"
#include "ui/menustartup.h"
#include "ui/recentfilemanager.h"
#include "window/gui/preferenceswindow.h"
#include "window/gui/searchoptions.h"
#include "window/gui/transcriptwindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenuBar>

namespace Qix {

// The application comes as a function and is not called here, so these hooks can be made before it
// exists. The documents, settings and dialogs have to outlive this object: the destructor still
// calls into the first two.
ProgramStartupHooks::ProgramStartupHooks(std::function<App *()> app,
                                         TranscriptDocumentSource &documents,
                                         PreferencesSettings &settings, DialogRunner &dialogs)
    : m_app(std::move(app))
    , m_documents(documents)
    , m_settings(settings)
    , m_dialogs(dialogs)
{
    // The media pane draws with the program's built-in pictures.
    MediaPictures::setSource([](const QString &name) {
        // A name without a built-in picture becomes an empty icon, so the drawing code gets a
        // usable QIcon in either case.
        const QIcon *icon = BuiltinPictures::named(name);
        return icon ? *icon : QIcon();
    });
    // Notifications logged before the library exists wait for its window.
    m_notifier = std::make_unique<LibraryNotifier>([this] { return libraryWindow(); });
    // The notifier is installed from here on, long before there is a library. Its function asks
    // libraryWindow() at each need, which answers null until both the library and the application
    // exist, and then makes and shows the window on the first request.
    Logger::setNotifier(m_notifier.get());
}

// Takes down by hand whatever works on another part, ahead of the part it works on; the remaining
// members follow after the body. A window that was never opened is a null pointer here, and
// deleting that does nothing.
ProgramStartupHooks::~ProgramStartupHooks()
{
    // The preferences outlive the updater they switch.
    if (m_updater && m_settings.preferences())
        m_settings.preferences()->setUpdater(nullptr);
    m_updater.reset();
    // The notifier's function leads to libraryWindow(). It has to go before the window, because a
    // request between the window's deletion and the end of the library could make a new window.
    m_notifier.reset();
    // The wizard works on the models and the shortcuts.
    delete m_welcome.data();
    // The window works on the library: it goes first.
    delete m_libraryWindow.data();
    // The service's functions reach the models and the library's jobs, so it ends before both.
    m_transcription.reset();
    // The models window and the wizard deleted above were made over the model manager, which
    // therefore stays until they are gone.
    delete m_modelsWindow.data();
    delete m_preferencesWindow.data();
    m_models.reset();
    m_library.reset();
    // The reporter belongs to the QZ_Shortcut class, not to one object, and captures this object.
    // Left in place it would be called on freed memory. It is set in startupShortcuts, the method
    // that also makes m_shortcuts, hence the test.
    if (m_shortcuts)
        QZ_Shortcut::setMessageReporter({});
    // The window was made over m_backups, which is still alive at this point because members are
    // destroyed after the body.
    delete m_backupWindow.data();
    // The document source outlives these hooks and holds a plain pointer to the backups, so the
    // pointer is cleared while its target still exists.
    m_documents.setBackups(nullptr);
}

void ProgramStartupHooks::createFileTypeManager()
{
    m_fileTypes = std::make_unique<FileTypeManager>();
}

void ProgramStartupHooks::createImageManager()
{
    m_images = std::make_unique<ImageManager>();
}

// Without a backup folder m_backups stays null for the run. The backup window, the check at
// start-up and the menu command test for that, and the document source is then given no backups.
void ProgramStartupHooks::createBackups(const QDateTime &runStart)
{
    const auto folder = AppLocations::backupFolder();
    if (!folder)
        return;
    m_backups = std::make_unique<DocumentBackups>(*folder, runStart);
    m_documents.setBackups(m_backups.get());
}

// Has to run once the settings hold their preferences, as the pointer is handed on as it is at
// this moment. The broadcaster is passed only if the application is there.
void ProgramStartupHooks::preferencesLoaded()
{
    m_documents.setPreferences(m_settings.preferences());
    if (App *app = m_app())
        m_documents.setBroadcaster(app->broadcaster());
}

void ProgramStartupHooks::migrateVersion2(bool preferences, bool shortcuts, bool overwrite)
{
    MigrationServices services;
    if (App *app = m_app())
        services.broadcaster = app->broadcaster();
    // The importer lives on the stack, so the pointer put into the services is good only until
    // migrate() returns.
    OlderShortcutImporter olderShortcuts;
    services.shortcuts = &olderShortcuts;
    Version2to3Migrator::migrate(preferences, shortcuts, overwrite, services);
}

// Gives the one backup window, making it on the first call that finds both backups and an
// application. A call that comes too early returns null and leaves nothing behind, so a later one
// can still succeed.
BackupWindow *ProgramStartupHooks::backupWindow()
{
    App *app = m_app();
    if (!m_backups || !app)
        return nullptr;
    if (!m_backupWindow) {
        auto *window = new BackupWindow(
            *m_backups, m_documents.services(), m_dialogs,
            [this](std::unique_ptr<TranscriptDocument> document) {
                // The window hands over ownership of the document. If the application is gone, the
                // document is simply destroyed with its unique_ptr.
                if (App *owner = m_app())
                    owner->createWindow(TranscriptDocumentSource::wrap(std::move(document)));
            });
        // This check and the next ask the application at the time of closing and answer no when
        // there is none.
        window->setQuittingCheck([this] { return m_app() && m_app()->appQuitting(); });
        window->setLastWindowCheck(
            [this](QWidget *w) { return m_app() && m_app()->isLastAppWindowClosing(w); });
        window->installMenuBar(app->menus().buildMenuBar(window));
        auto *handlers = new MenuHandlers(MenuHandlers::Role::Window, window);
        handlers->bind(QStringLiteral("FileClose"), [window] {
            window->close();
            return true;
        });
        // The item is enabled without a condition, as this window can be closed at any time.
        handlers->setEnabler(
            [](MenuModel &menus) { menus.setEnabled(QStringLiteral("FileClose"), true); });
        // The backup, models and library windows join as AppWindow, and they are the ones that ask
        // whether they are the last window closing. The preferences and the welcome wizard are
        // merely Listed.
        app->windowList().add(window, AppWindowList::Kind::AppWindow);
        m_backupWindow = window;
    }
    return m_backupWindow;
}

// Looks for backups before asking for the window, so that a start without any does not build one
// for nothing.
void ProgramStartupHooks::showBackupsIfPresent()
{
    if (!m_backups || !m_backups->hasBackups())
        return;
    if (BackupWindow *window = backupWindow())
        window->showIfBackupsPresent();
}

// Tells whether a command has the parts it works on. The cases mirror the null tests of the
// methods that carry the commands out: FootPedalSetup wants shortcuts, devices and dialog
// utilities, the same three that createFootPedalSetup tests. A requirement added there belongs
// here too, or the menu offers a command that does nothing.
bool ProgramStartupHooks::hasMenuCommandTarget(MenuCommandTarget target) const
{
    switch (target) {
    case MenuCommandTarget::Backups:
        return bool(m_backups);
    case MenuCommandTarget::Models:
        return bool(m_models);
    case MenuCommandTarget::Library:
        return m_library && m_app();
    case MenuCommandTarget::MediaReferenceInspector:
        return true;
    case MenuCommandTarget::DeviceManager:
        return bool(m_inputDevices);
    case MenuCommandTarget::Updater:
        return bool(m_updater);
    case MenuCommandTarget::BugReporter:
        // The factory decides by whether it can make the bug report dialog; without a factory the
        // answer is no.
        return m_dialogFactory && m_dialogFactory->canCreate(DialogRole::BugReport);
    case MenuCommandTarget::FootPedalSetup:
        return m_shortcuts && m_inputDevices && m_dialogUtilities;
    case MenuCommandTarget::ShortcutEditor:
        return m_shortcuts && m_dialogUtilities;
    case MenuCommandTarget::Preferences:
        return m_settings.preferences() && m_app();
    case MenuCommandTarget::WelcomeWizard:
        return m_app() && m_settings.preferences();
    // A target not listed above counts as absent, so a new enumerator stays unavailable until it
    // gets a case.
    default:
        return false;
    }
}

// Uses only the document services, which are there from construction; this is why its menu target
// is answered with a plain true.
void ProgramStartupHooks::inspectMediaFileReferences()
{
    DocumentServices &services = m_documents.services();
    DebugMediaFileReferenceDialog::inspectFile(m_dialogs, services.preferences, services.dialogs);
}

// Fills the shells that the window manager offers and passes over a shell it does not have. The
// shortcut and snippet windows need the shortcut manager, so startupShortcuts has to run first;
// otherwise only the tips window is made.
void ProgramStartupHooks::createFloatingWindows()
{
    App *app = m_app();
    if (!app || !app->windowManager())
        return;
    if (QWidget *shell = app->windowManager()->floatingWindow(FloatingWindows::Tips)) {
        m_tipsWindow = new TipsWindow(shell, [this](qint64 low, qint64 high) {
            App *owner = m_app();
            // Without an application the lower bound is returned, which still lies in the
            // requested range: asked for 0 to 9, the answer is 0.
            return owner ? owner->randomInRange(low, high) : low;
        });
    }
    if (!m_shortcuts)
        return;
    // One builder serves both windows. They differ only in the DialogUtilities method that editing
    // calls: dlgEditShortcuts for one, dlgEditSnippets for the other.
    const auto services = [this](void (DialogUtilities::*opener)(QZ_Shortcut *)) {
        ShortcutWindowServices services;
        services.shortcuts = m_shortcuts.get();
        services.frontWindow = [this]() -> QWidget * {
            App *owner = m_app();
            return owner ? owner->frontTranscriptWindow() : nullptr;
        };
        // The method pointer is captured by value, because this function is called long after the
        // builder has returned. The dialog utilities are looked up at the call instead, so they
        // may be set later than the windows are made.
        services.edit = [this, opener](QZ_Shortcut *shortcut) {
            if (m_dialogUtilities)
                (m_dialogUtilities->*opener)(shortcut);
        };
        services.canEdit = [this] {
            return m_dialogUtilities && hasMenuCommandTarget(MenuCommandTarget::ShortcutEditor);
        };
        return services;
    };
    if (QWidget *shell = app->windowManager()->floatingWindow(FloatingWindows::Shortcuts))
        m_shortcutsWindow
            = new QuickRefWindow(shell, services(&DialogUtilities::dlgEditShortcuts));
    if (QWidget *shell = app->windowManager()->floatingWindow(FloatingWindows::Snippets))
        m_snippetsWindow
            = new EnterSnippetWindow(shell, services(&DialogUtilities::dlgEditSnippets));
}

// Null until createFloatingWindows has found a shell for the tips; the same holds for the shortcut
// and snippet windows with their shells.
TipsWindow *ProgramStartupHooks::tipsWindow() const
{
    return m_tipsWindow;
}

void ProgramStartupHooks::showSplash()
{
    if (App *app = m_app())
        app->aboutWindow()->showSplash();
}

void ProgramStartupHooks::closeSplash()
{
    // The core start-up has logged the splash's end already.
    if (App *app = m_app())
        app->aboutWindow()->closeSplash();
}

namespace {

// The model page of the welcome wizard over the run's catalogue.
class CatalogueWelcomeModels : public WelcomeModels
{
public:
    explicit CatalogueWelcomeModels(ModelManager &models)
        : m_models(models)
    {}
    bool hasAvailableModels() const override { return m_models.hasAvailableModels(); }
    // No value means that the manager lists nothing under this label. Otherwise the result is a
    // snapshot of the moment, so the page has to ask again to see the progress move.
    std::optional<Download> download(const QString &label) const override
    {
        const ModelDownload *listed = m_models.getDownload(label);
        if (!listed)
            return std::nullopt;
        return Download{listed->progress(), listed->isComplete(), listed->hasError()};
    }
    void downloadModel(const QString &label) override
    {
        // An ended download whose end is not processed yet is reported and dropped first, so
        // that a failed one makes way for the new download.
        if (const ModelDownload *listed = m_models.getDownload(label); listed && listed->isComplete())
            m_models.processDownloads();
        m_models.downloadModel(label);
    }

private:
    ModelManager &m_models;
};

// Any device trigger counts, a game controller's as well as a foot pedal's.
bool hasDeviceTrigger(const ShortcutManager &set)
{
    // Shortcuts are numbered from 1, so the count itself is included: with three shortcuts n runs
    // through 1, 2 and 3.
    for (qint64 n = 1; n <= set.countShortcuts(); ++n) {
        const std::shared_ptr<QZ_Shortcut> shortcut = set.getNthShortcut(n);
        // The cast goes by the trigger's actual class. It gives null for another kind of trigger
        // and also for a shortcut without one, so both are passed over.
        if (shortcut && dynamic_cast<const GameCombo *>(shortcut->trigger.get()))
            return true;
    }
    return false;
}

} // namespace

// Makes the wizard once from the parts present at the first call and only shows it again
// afterwards. Dialog utilities set later do not reach it, since the pedal set-up and the
// preferences update are filled in only if they are there now.
void ProgramStartupHooks::showWelcomeWizard()
{
    App *app = m_app();
    if (!app || !m_settings.preferences())
        return;
    if (!m_welcome) {
        // The adapter is kept in a member because the wizard gets only a plain pointer. Without a
        // model manager that pointer stays null.
        if (m_models && !m_welcomeModels)
            m_welcomeModels = std::make_unique<CatalogueWelcomeModels>(*m_models);
        WelcomeWizardServices services;
        services.preferences = m_settings.preferences();
        services.models = m_welcomeModels.get();
        services.appIcon = BuiltinPictures::appIcon();
        services.pedalSetUp = [this] { return m_shortcuts && hasDeviceTrigger(*m_shortcuts); };
        if (m_dialogUtilities) {
            services.setUpFootPedal = [this] {
                // Asked again at the moment of use: the dialog utilities alone are not enough, as
                // the set-up also needs the shortcuts and the input devices.
                if (hasMenuCommandTarget(MenuCommandTarget::FootPedalSetup))
                    m_dialogUtilities->dlgSetupFootPedal();
            };
            services.preferencesChanged = [this] { m_dialogUtilities->dlgUpdatePreferences(); };
        }
        services.openTelemetryPage = [this] {
            if (App *owner = m_app())
                owner->openWebPage(QStringLiteral("telemetry"));
        };
        services.quitting = [this] { return m_app() && m_app()->appQuitting(); };
        m_welcome = new WelcomeWizard(std::move(services));
        app->windowList().add(m_welcome, AppWindowList::Kind::Listed);
    }
    m_welcome->showWizard();
}

WelcomeWizard *ProgramStartupHooks::welcomeWizard() const
{
    return m_welcome;
}

// Null when createModelManager ran without dialog utilities, or has not run yet.
OneLineQuestion *ProgramStartupHooks::nameQuestion() const
{
    return m_nameQuestion.get();
}

QuickRefWindow *ProgramStartupHooks::shortcutsWindow() const
{
    return m_shortcutsWindow;
}

EnterSnippetWindow *ProgramStartupHooks::snippetsWindow() const
{
    return m_snippetsWindow;
}

bool ProgramStartupHooks::isSnippetWindowActive() const
{
    return m_snippetsWindow && m_snippetsWindow->isActive();
}

// Opens the window even when there are no backups, unlike showBackupsIfPresent. The window is kept
// between openings, so it is refreshed before it shows.
void ProgramStartupHooks::showBackupsWindow()
{
    if (BackupWindow *window = backupWindow()) {
        window->refresh();
        window->show();
        window->raise();
        window->activateWindow();
    }
}

namespace {

// The offer to transcribe after the first model download.
class DocumentTranscribeWindows : public TranscribeWindows
{
public:
    DocumentTranscribeWindows(std::function<App *()> app,
                              std::function<DialogUtilities *()> dialogs)
        : m_app(std::move(app))
        , m_dialogs(std::move(dialogs))
    {}
    // Goes from the window manager to a ready window, to its document and to the transcript
    // document inside the wrapper. A link missing anywhere on that path gives no candidate.
    std::optional<TranscribeCandidate> windowReadyToTranscribe() override
    {
        App *app = m_app();
        DocumentWindow *window = app && app->windowManager()
                                     ? app->windowManager()->getWindowReadyToTranscribe()
                                     : nullptr;
        TranscriptDocument *document
            = window && window->document() ? TranscriptDocumentSource::unwrap(*window->document())
                                           : nullptr;
        if (!document)
            return std::nullopt;
        // The candidate may be used after the window was closed. The QPointer turns null when the
        // window is deleted, and the call then does nothing.
        const QPointer<DocumentWindow> shown = window;
        return TranscribeCandidate{document, document->media().getName(), [shown] {
                                       if (!shown)
                                           return;
                                       shown->show();
                                       shown->raise();
                                       shown->activateWindow();
                                   }};
    }
    // Without dialog utilities nobody can be asked, and the answer is no.
    bool askTranscribeWithNewModel(const QString &mediaName) override
    {
        DialogUtilities *dialogs = m_dialogs();
        return dialogs && dialogs->dlgTranscribeWithNewModel(mediaName);
    }

private:
    std::function<App *()> m_app;
    std::function<DialogUtilities *()> m_dialogs;
};

} // namespace

namespace {

// "Export to QixNoterra": a job's result text as a new document of the application.
class AppTranscriptPreviewHost : public TranscriptPreviewHost
{
public:
    explicit AppTranscriptPreviewHost(std::function<App *()> app)
        : m_app(std::move(app))
    {}
    void openTranscriptionPreview(const WhisperJob &job, const QString &text) override
    {
        if (App *app = m_app())
            app->doOpenTranscriptionPreview(job, text);
    }

private:
    std::function<App *()> m_app;
};

} // namespace

namespace {

// The rename question of the transcription view as the program's one-line question.
class CommonDialogsQuestion : public OneLineQuestion
{
public:
    explicit CommonDialogsQuestion(DialogUtilities &dialogs)
        : m_dialogs(dialogs)
    {}
    std::optional<QString> ask(const QString &title, const QString &prompt,
                               const QString &answer) override
    {
        // The dialog edits this copy in place. A cancelled question gives no value, which differs
        // from an accepted empty text: the caller can tell "leave the name" from "the name is now
        // empty".
        QString edited = answer;
        if (!m_dialogs.dlgAsk(title, prompt, edited))
            return std::nullopt;
        return edited;
    }

private:
    DialogUtilities &m_dialogs;
};

} // namespace

// Does its work once; with a manager in place it returns at once. The helpers are made before the
// manager and the service, which get plain pointers to them, and are kept in members for that
// reason. The dialog utilities have to be set beforehand, or the rename question stays missing for
// the whole run.
void ProgramStartupHooks::createModelManager()
{
    if (m_models)
        return;
    if (m_dialogUtilities)
        m_nameQuestion = std::make_unique<CommonDialogsQuestion>(*m_dialogUtilities);
    m_modelImporter = std::make_unique<DialogModelImporter>(m_dialogs);
    // Gets the dialog utilities through a function, so unlike the rename question it also finds
    // ones that are set later.
    m_transcribeWindows
        = std::make_unique<DocumentTranscribeWindows>(m_app, [this] { return m_dialogUtilities; });
    ModelManagerServices services;
    services.dialogs = &m_dialogs;
    if (App *app = m_app())
        services.broadcaster = app->broadcaster();
    services.importer = m_modelImporter.get();
    services.windows = m_transcribeWindows.get();
    // The models come from where whisper.cpp publishes them, unless the settings name a
    // service of their own.
    const QString server = m_settings.serverURL();
    // The comparison is of the exact text. An address that differs from the production one by no
    // more than a final slash counts as a service of its own and gets a download base derived from
    // it.
    services.downloadBase = server == AppPreferences::productionServerURL()
                                ? ModelManagerServices::publicModelSource()
                                : ModelManagerServices::defaultDownloadBase(server);
    services.sha1Overrides = m_modelSha1Overrides;
    m_models = std::make_unique<ModelManager>(std::move(services));

    m_previewHost = std::make_unique<AppTranscriptPreviewHost>(m_app);
    WhisperServiceContext transcription;
    transcription.models = [this] { return m_models.get(); };
    // The library may be loaded after this service is made, so its jobs are looked up at each call
    // and are null until then.
    transcription.jobs = [this] { return m_library ? &m_library->jobs() : nullptr; };
    transcription.preferences = [this] { return m_settings.preferences(); };
    transcription.dialogs = &m_dialogs;
    transcription.showModelsWindow = [this] { showModelsWindow(); };
    transcription.preferencesChanged = [this] {
        if (m_dialogUtilities)
            m_dialogUtilities->dlgUpdatePreferences();
    };
    // Called for each new pane. The pointers are read at that time, so telemetry set after this
    // method still reaches the panes made later. The models, the preview host and the question
    // stay owned here and have to outlive the pane; the question may be null.
    transcription.createPane = [this](QWidget *parent, TranscriptionPaneEvents events)
        -> std::unique_ptr<TranscriptionPane> {
        WhisperPaneRoles roles;
        roles.dialogs = &m_dialogs;
        roles.models = m_models.get();
        roles.previewHost = m_previewHost.get();
        roles.usage = m_telemetry;
        roles.nameQuestion = m_nameQuestion.get();
        return std::make_unique<WhisperTranscriptionPane>(std::move(roles), parent,
                                                          std::move(events));
    };
    m_transcription = std::make_unique<WhisperTranscriptionService>(std::move(transcription));
}

// Callers never have to test for null: before createModelManager they get a shared plain
// TranscriptionService. A reference taken that early does not change over to the real service
// later, so ask again instead of keeping it.
TranscriptionService &ProgramStartupHooks::transcription() const
{
    static TranscriptionService none;
    return m_transcription ? *m_transcription : none;
}

// Made on the first call that finds the models and an application, and reused from then on; before
// that the result is null.
ManageModelsWindow *ProgramStartupHooks::modelsWindow()
{
    App *app = m_app();
    if (!m_models || !app)
        return nullptr;
    if (!m_modelsWindow) {
        auto *window = new ManageModelsWindow(*m_models, m_dialogs);
        window->setQuittingCheck([this] { return m_app() && m_app()->appQuitting(); });
        window->setLastWindowCheck(
            [this](QWidget *w) { return m_app() && m_app()->isLastAppWindowClosing(w); });
        window->installMenuBar(app->menus().buildMenuBar(window));
        app->windowList().add(window, AppWindowList::Kind::AppWindow);
        m_modelsWindow = window;
    }
    return m_modelsWindow;
}

// The pointer is not owned and may be null, which the users of the member test for. Call this
// before createModelManager and before the preferences window or the wizard is first made, as they
// take the pointer as it stands.
void ProgramStartupHooks::setDialogUtilities(DialogUtilities *dialogs)
{
    m_dialogUtilities = dialogs;
    if (dialogs) {
        dialogs->setPreferencesUpdater([this] {
            // A window never opened shows the preferences as they are when it is made.
            if (m_preferencesWindow)
                m_preferencesWindow->preferencesChanged();
        });
    }
}

// Needs the application for the menus and the window list, and loaded preferences to work on.
// Without either it returns null and makes nothing.
PreferencesWindow *ProgramStartupHooks::preferencesWindow()
{
    App *app = m_app();
    AppPreferences *preferences = m_settings.preferences();
    if (!app || !preferences)
        return nullptr;
    if (!m_preferencesWindow) {
        PreferencesWindowServices services;
        services.dialogs = &m_dialogs;
        // Taken as it is when the window is made; a later setDialogUtilities does not change it
        // for this window.
        services.dialogUtilities = m_dialogUtilities;
        services.menus = &app->menus();
        services.openUrl = [](const QUrl &address) { return QDesktopServices::openUrl(address); };
        services.appQuitting = [this] { return m_app() && m_app()->appQuitting(); };
        services.general.broadcaster = app->broadcaster();
        services.general.application = app;
        services.general.openTelemetryPage
            = [this] { return m_settings.web().openTelemetryPage(); };
        auto *window = new PreferencesWindow(*preferences, std::move(services));
        app->windowList().add(window, AppWindowList::Kind::Listed);
        m_preferencesWindow = window;
    }
    return m_preferencesWindow;
}

void ProgramStartupHooks::showPreferencesWindow()
{
    if (PreferencesWindow *window = preferencesWindow()) {
        // Showing does not bring forward a window that is already open behind others; raising does
        // that, and activating asks for the keyboard focus. The models, backup and library windows
        // are brought up the same way.
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void ProgramStartupHooks::showModelsWindow()
{
    if (ManageModelsWindow *window = modelsWindow()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

// Gives the menu model what depends on the run and the platform: the aspect ratios, the formats,
// the debug menu and the quit key. The quit key stays empty outside Linux.
void ProgramStartupHooks::startupMenus(bool showDebugMenu)
{
    App *app = m_app();
    if (!app)
        return;
    QList<MenuStartup::AspectChoice> aspects;
    for (const VideoAspectRatio *ratio : VideoAspectRatio::all())
        aspects.append({ratio->name, ratio->ratio});
    const StandardFormatMenuSource formats;
    // Linux desktops quit their programs with one key, Ctrl+Q where the platform's key scheme
    // names none; a user shortcut on it still wins, as the key filter takes the press before
    // any menu key.
    QString quitKey;
#ifdef Q_OS_LINUX
    // The portable form reads the same in every language and has the form of the fallback below. A
    // key scheme that names Ctrl+Q gives "Ctrl+Q" here, and one that names no quit key gives an
    // empty text, which brings in the fallback.
    quitKey = QKeySequence(QKeySequence::Quit).toString(QKeySequence::PortableText);
    if (quitKey.isEmpty())
        quitKey = QStringLiteral("Ctrl+Q");
#endif
    MenuStartup::adjust(app->menus().model(), aspects, formats, showDebugMenu, quitKey);
}

void ProgramStartupHooks::initRemote()
{
    RemoteUtils::InitRemote();
}

// Builds the keyboard state, the key filter, the shortcut manager and the input devices in this
// order, since each is handed to later ones. Loading the shortcuts comes last, when the file, the
// devices and the conflict question are in place.
void ProgramStartupHooks::startupShortcuts(bool enabled)
{
    QZ_Shortcut::setMessageReporter([this](const QString &message) {
        MessageRequest request;
        request.message = message;
        m_dialogs.runMessage(request);
    });
    auto keyboard = std::make_unique<QtKeyboardState>();
    m_keyFilter = std::make_unique<KeyFilter>(*keyboard);
    // The filter keeps the address of the set inside the keyboard object. Moving the unique_ptr on
    // the next line moves only the ownership, so that address stays good, but the local pointer is
    // null afterwards and must not be used.
    m_keyFilter->setKeysDown(&keyboard->keysDown());
    m_keyboard = std::move(keyboard);
    // Qt does not support exceptions that escape from event handling. The listener calls therefore
    // run inside guardedCall, and an error goes to the application's handler if there is an
    // application.
    m_keyFilter->setGuard([this](const std::function<bool()> &call) {
        return guardedCall(
            call,
            [this](std::exception_ptr error) {
                if (App *app = m_app())
                    app->Event_UnhandledException(error);
            },
            [] { return QStringLiteral("A key filter listener failed"); });
    });
    m_shortcuts = std::make_unique<ShortcutManager>();
    m_shortcuts->setEnabled(enabled);
    m_keyFilter->addListener(m_shortcuts.get());
    m_shortcuts->setKeyboardState(m_keyboard.get());
    m_shortcuts->setForegroundCheck([this] { return m_app() && m_app()->inForeground(); });
    // Without dialog utilities the question is answered with no, as if the user had declined to
    // override the other shortcut.
    m_shortcuts->setConflictQuestion([this](const QString &name, const QString &trigger) {
        return m_dialogUtilities && m_dialogUtilities->dlgOverrideConflictingShortcut(name, trigger);
    });
    if (App *app = m_app())
        m_shortcuts->setBroadcaster(app->broadcaster());
    // Joysticks and game controllers through SDL; pedals that are no joysticks as Linux input
    // devices. SDL's name wins where both see a device.
    const auto makeGameInput = []() -> std::unique_ptr<GameInputManager> {
        std::vector<std::unique_ptr<GameInputManager>> parts;
        parts.push_back(std::make_unique<SdlGameInput>());
        parts.push_back(std::make_unique<EvdevGameInput>());
        return std::make_unique<CombinedGameInput>(std::move(parts));
    };
    // Takes the preferences pointer as it is now, so they have to be loaded before the shortcuts
    // start. The game input is passed as a function that makes it, not as a finished object.
    m_inputDevices = std::make_shared<InputDeviceManager>(m_settings.preferences(), makeGameInput,
                                                          m_keyboard.get());
    // If no location for the file can be found, the manager gets an empty name.
    m_shortcuts->setFile(AppLocations::shortcutsFile().value_or(QString()));
    m_shortcuts->setDeviceManager(m_inputDevices);
    m_shortcuts->load();
}

// A call before startupShortcuts is dropped, as that method takes the first state as its own
// argument.
void ProgramStartupHooks::setShortcutsEnabled(bool enabled)
{
    if (m_shortcuts)
        m_shortcuts->setEnabled(enabled);
}

// Only the device manager is required; the shortcuts and the menus are passed as null when they
// are missing. The active window is the parent, so the dialog opens over whatever asked for it,
// such as the capture dialog made below.
void ProgramStartupHooks::manageDevices()
{
    if (!m_inputDevices)
        return;
    App *app = m_app();
    const ManageDevicesServices services{*m_inputDevices, m_dialogs, m_clipboard,
                                         m_shortcuts.get(), app ? &app->menus() : nullptr};
    ManageDevicesDialog::manageDevices(services, QApplication::activeWindow());
}

// Gives null when the shortcuts or the devices are missing. The services refer to the objects held
// here, so the dialog must not outlive them.
std::unique_ptr<TriggerCaptureDialog> ProgramStartupHooks::createTriggerCapture()
{
    if (!m_shortcuts || !m_inputDevices)
        return nullptr;
    CaptureShortcutServices services{*m_shortcuts, *m_inputDevices, m_ticks, m_keyboard.get(),
                                     [this] { manageDevices(); }};
    return std::make_unique<CaptureShortcutDialog>(std::move(services),
                                                   QApplication::activeWindow());
}

// Needs the dialog utilities as well, beyond what capturing a trigger needs; the FootPedalSetup
// menu target tests the same three parts.
std::unique_ptr<FootPedalSetupDialog> ProgramStartupHooks::createFootPedalSetup()
{
    if (!m_shortcuts || !m_inputDevices || !m_dialogUtilities)
        return nullptr;
    FootPedalServices services{*m_shortcuts, *m_inputDevices, *m_dialogUtilities, m_ticks};
    return std::make_unique<FootPedalDialog>(std::move(services), QApplication::activeWindow());
}

std::unique_ptr<ShortcutEditorDialog> ProgramStartupHooks::createShortcutEditor()
{
    if (!m_shortcuts || !m_dialogUtilities)
        return nullptr;
    ShortcutEditorServices services{*m_shortcuts, *m_dialogUtilities, m_dialogs};
    services.keyboard = m_keyboard.get();
    // A plain pointer that may be null: unlike the two dialogs above, the editor can be made
    // without input devices.
    services.devices = m_inputDevices.get();
    services.snippetVariables = TranscriptWindow::getSnippetVariableNames();
    return std::make_unique<EditShortcuts2Dialog>(std::move(services),
                                                  QApplication::activeWindow());
}

// Works like transcription(): before the shortcuts start, callers get a shared plain
// ShortcutService and need no null test, but should not keep the reference past the start.
ShortcutService &ProgramStartupHooks::shortcutService() const
{
    static ShortcutService none;
    return m_shortcuts ? *m_shortcuts : none;
}

namespace {

// The library reads the recent files once, when it makes a new library file.
class RecentFilesForLibrary : public RecentFileList
{
public:
    explicit RecentFilesForLibrary(RecentFileManager &files)
        : m_files(files)
    {}
    qsizetype countItems() const override { return m_files.countItems(); }
    // No value stands for two cases, a number without an entry and an entry without a file. The
    // number is passed on as it is, so it counts the way getNthItem counts.
    std::optional<QString> fileAt(qsizetype n) const override
    {
        MenuItem *entry = m_files.getNthItem(n);
        return entry ? m_files.fileOf(*entry) : std::nullopt;
    }

private:
    RecentFileManager &m_files;
};

} // namespace

// A second call keeps the existing options, so pointers to them stay valid. Messages look up the
// dialog utilities when they occur and are dropped if there are none.
void ProgramStartupHooks::createSearchOptions()
{
    if (m_searchOptions)
        return;
    m_searchOptions = std::make_unique<SearchOptions>(
        [this](const QString &message, const QString &explanation, const QString &title) {
            if (m_dialogUtilities)
                m_dialogUtilities->dlgDisplayMessage(message, explanation, title);
        });
}

// Has to run before loadLibrary, which passes on the list that is set at that time. The adapter is
// kept in a member, because only a plain pointer is handed over.
void ProgramStartupHooks::startupRecentFiles()
{
    App *app = m_app();
    if (!app || !app->recentFiles())
        return;
    m_recentFilesForLibrary = std::make_unique<RecentFilesForLibrary>(*app->recentFiles());
    setRecentFileList(m_recentFilesForLibrary.get());
}

// No value says that there is no application or window manager to ask; an empty list says that
// there is one and no transcript window is open.
std::optional<QList<BugReportWindow>> ProgramBugReportSources::transcriptWindows()
{
    const ProgramStartupHooks *hooks = m_hooks();
    App *app = hooks ? hooks->app() : nullptr;
    if (!app || !app->windowManager())
        return std::nullopt;
    QList<BugReportWindow> windows;
    // Qt marks the place of the "modified" sign in a title with "[*]". It is taken out of a copy
    // of the title, so "Interview[*]" is reported as "Interview" and the window keeps its own.
    for (DocumentWindow *window : app->windowManager()->getTranscriptWindows()) {
        // Document windows have no media provider yet.
        windows.append({window->windowTitle().remove(QStringLiteral("[*]")),
                        [] { return std::optional<QString>(); }});
    }
    return windows;
}

// Like the two methods after it, this asks for the hooks anew at each call and gives no value
// while the part is not there, so a report made early in the start-up simply lacks that section.
std::optional<QString> ProgramBugReportSources::preferencesJson()
{
    const ProgramStartupHooks *hooks = m_hooks();
    if (!hooks || !hooks->settings().preferences())
        return std::nullopt;
    return hooks->settings().preferences()->toJSONString();
}

std::optional<QString> ProgramBugReportSources::shortcutsJson()
{
    const ProgramStartupHooks *hooks = m_hooks();
    if (!hooks || !hooks->shortcuts())
        return std::nullopt;
    return hooks->shortcuts()->getModel().toJSONString();
}

std::optional<QString> ProgramBugReportSources::inputDeviceElements()
{
    const ProgramStartupHooks *hooks = m_hooks();
    if (!hooks || !hooks->inputDevices())
        return std::nullopt;
    return hooks->inputDevices()->listAllElements();
}

// Expects the recent files and the document source to be set up already, as both are read here.
// Without an application the library gets no broadcaster.
void ProgramStartupHooks::loadLibrary()
{
    LibraryServices services;
    if (App *app = m_app())
        services.broadcaster = app->broadcaster();
    services.dialogs = &m_dialogs;
    // Made before the load, since errors turn up during it, and kept in a member because the
    // services hold only a plain pointer.
    m_libraryNotices = std::make_unique<DialogLibraryLoadErrorNotifier>();
    services.loadErrors = m_libraryNotices.get();
    services.recentFiles = m_recentFileList;
    services.documents = &m_documents.services();
    // The file's access is narrowed after this call and not before it, because loading can be what
    // makes the file.
    m_library = LibraryDatabase::loadDatabase(std::move(services));
    // The database holds document names and transcripts: for the user alone, like its folder.
    if (const std::optional<QString> file = AppLocations::libraryDatabaseFile())
        PrivateFiles::restrictFile(*file);
}

namespace {

// The application as the library window sees it.
class ProgramLibraryHost : public LibraryWindowHost
{
public:
    // The application is looked up at each call. When it is gone, requests to open or make
    // documents are dropped, and the questions about quitting and the last window are answered
    // with no.
    explicit ProgramLibraryHost(std::function<App *()> app)
        : m_app(std::move(app))
    {}

    void doOpenFile(const QString &file, bool addToRecents) override
    {
        if (App *app = m_app())
            app->doOpenFile(file, addToRecents);
    }
    void doNewFile() override
    {
        if (App *app = m_app())
            app->doNewFile();
    }
    void doOpenTranscription(const WhisperJob &job) override
    {
        if (App *app = m_app())
            app->doOpenTranscription(job);
    }
    bool isDocumentFile(const QString &file) const override
    {
        // The type check alone misses short names, which carry only the extension.
        return App::isValidFile(file) || App::isDocumentFile(file);
    }
    void openUrl(const QUrl &address) override { QDesktopServices::openUrl(address); }
    void beep() override { QApplication::beep(); }
    bool appQuitting() const override
    {
        const App *app = m_app();
        return app && app->appQuitting();
    }
    bool isLastAppWindowClosing(QWidget *window) override
    {
        App *app = m_app();
        return app && app->isLastAppWindowClosing(window);
    }

private:
    std::function<App *()> m_app;
};

} // namespace

// Makes the window without showing it, so that a caller restoring a saved state can do so before
// it appears. It needs the library and the application; without them the result is null.
LibraryDatabaseWindow *ProgramStartupHooks::hiddenLibraryWindow()
{
    App *app = m_app();
    if (!m_library || !app)
        return nullptr;
    if (!m_libraryWindow) {
        // The host lives apart from the window and is reused if the window has to be made again.
        if (!m_libraryHost)
            m_libraryHost = std::make_unique<ProgramLibraryHost>(m_app);
        auto *window = new LibraryDatabaseWindow(
            {*m_library, app->broadcaster(), m_dialogs, *m_libraryHost, &app->menus()});
        app->windowList().add(window, AppWindowList::Kind::AppWindow);
        m_libraryWindow = window;
    }
    return m_libraryWindow;
}

LibraryDatabaseWindow *ProgramStartupHooks::libraryWindow()
{
    // True when the window was there before this call. Only the call that makes the window shows
    // it, so asking again does not bring back a window that has been hidden since.
    const bool made = !m_libraryWindow.isNull();
    LibraryDatabaseWindow *window = hiddenLibraryWindow();
    // The window shows when it is made, whoever asked for it.
    if (window && !made)
        window->show();
    return window;
}

// With make false a window that does not exist stays that way and the result is null; with make
// true it is made but still hidden.
QWidget *ProgramStartupHooks::libraryWindowForState(bool make)
{
    return make ? hiddenLibraryWindow() : m_libraryWindow.data();
}

// Returns false when there is no library or no application, so that the caller can tell nothing
// was opened. The explicit show() is for a window made earlier and hidden since, which
// libraryWindow() leaves as it is.
bool ProgramStartupHooks::showLibraryWindow()
{
    LibraryDatabaseWindow *window = libraryWindow();
    if (!window)
        return false;
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

// Makes the window if needed, but does not raise one that is already open.
void ProgramStartupHooks::showLibraryCategory(const QString &category)
{
    if (LibraryDatabaseWindow *window = libraryWindow())
        window->showCategory(category);
}

void ProgramStartupHooks::addToLibrary(const QString &file)
{
    if (!m_library)
        return;
    // The window shows the document only through the application's view of it, so the file is
    // read again, quietly, for its media; the older extension reads as the application does.
    DocumentServices quiet{m_documents.services().preferences, nullptr, nullptr, nullptr, {}, {}};
    // The suffix is the part after the last dot and its case is ignored: "Interview.NTR" is read
    // with the version 2 backend, while "Interview.ntr.bak" has the suffix "bak" and goes the
    // usual way.
    const auto document
        = QFileInfo(file).suffix().compare(QStringLiteral("ntr"), Qt::CaseInsensitive) == 0
              ? TranscriptDocument::openWithBackend(file, std::make_unique<FileBackendVersion2>(),
                                                    quiet)
              : TranscriptDocument::openFile(file, quiet);
    // A file that cannot be read is left out of the library without a message.
    if (!document)
        return;
    // The new window's media, then the document, as a transcript window records them.
    const MediaReference media = document.value()->media();
    // The media is a local copy and the document ends with this method, so the library has to take
    // what it needs during these two calls.
    m_library->addMedia(&media);
    m_library->addDocument(document.value().get());
}

} // namespace Qix

namespace Qix {

// Without a telemetry object the event is dropped, here as well as for errors below.
void ProgramStartupHooks::telemetryLaunched()
{
    if (m_telemetry)
        m_telemetry->launched();
}

void ProgramStartupHooks::telemetryErrored(std::exception_ptr error)
{
    if (m_telemetry)
        m_telemetry->errored(std::move(error));
}

// Keeps a copy of its own, so the caller's object may go away. Call it before createUpdater, which
// reads the settings once.
void ProgramStartupHooks::setServiceSettings(const ServiceSettings &settings)
{
    m_serviceSettings = std::make_unique<ServiceSettings>(settings);
}

// The feeds, the beta word and the key are fixed here, from default settings if none were set. The
// preferences and the server address are passed as functions instead, so later changes to them are
// seen.
void ProgramStartupHooks::createUpdater(bool automaticChecks)
{
    const ServiceSettings service = m_serviceSettings ? *m_serviceSettings : ServiceSettings();
    SoftwareUpdaterServices services;
    services.preferences = [this] { return m_settings.preferences(); };
    services.serverUrl = [this] { return m_settings.serverURL(); };
    services.dialogs = &m_dialogs;
    services.openHomePage = [this] { m_settings.web().openHomePage(); };
    services.dottedVersion = AppVersion::dottedVersion();
    services.beta = AppVersion::isBeta();
    services.feedPath = service.updateFeed;
    services.betaFeedPath = service.updateFeedBeta;
    services.betaWord = service.betaWord;
    services.updateKey = service.updateKey;
    m_updater = std::make_unique<SoftwareUpdater>(std::move(services));
    // The preferences get a plain pointer to the updater; the destructor clears it before the
    // updater goes.
    if (AppPreferences *preferences = m_settings.preferences())
        preferences->setUpdater(m_updater.get());
    // Automatic checks are set last, when the updater and the preferences already know each other.
    m_updater->setAutomaticUpdateCheck(automaticChecks);
}

void ProgramStartupHooks::manualUpdateCheck()
{
    if (m_updater)
        m_updater->manualUpdateCheck();
}

void ProgramStartupHooks::updaterCleanup()
{
    if (m_updater)
        m_updater->cleanup();
}

} // namespace Qix
