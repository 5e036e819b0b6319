#pragma once

#include "app/startuphooks.h"
#include "base/gui/bugreportsources.h"
#include "controls/gui/systemtextclipboard.h"
#include "input/ticksource.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

namespace Qix {

class App;
class BackupWindow;
class DialogFactory;
class DialogRunner;
class DialogUtilities;
class DocumentBackups;
class EnterSnippetWindow;
class FileTypeManager;
class ImageManager;
class InputDeviceManager;
class KeyFilter;
class KeyboardState;
class LibraryDatabase;
class LibraryDatabaseWindow;
class LibraryNotifier;
class LibraryWindowHost;
class LibraryLoadErrorNotifier;
class ManageModelsWindow;
class ModelImporter;
class ModelManager;
class PreferencesSettings;
class PreferencesWindow;
class QuickRefWindow;
class RecentFileList;
class SearchOptions;
class ShortcutManager;
class ShortcutService;
class SoftwareUpdater;
class Telemetry;
struct ServiceSettings;
class TranscriptDocumentSource;
class TranscribeWindows;
class TranscriptPreviewHost;
class FootPedalSetupDialog;
class TranscriptionService;
class ShortcutEditorDialog;
class TriggerCaptureDialog;
class WhisperTranscriptionService;
class OneLineQuestion;
class TipsWindow;
class WelcomeModels;
class WelcomeWizard;

/// The start-up steps of the subsystems the program has so far: the file types, the version-2
/// migration, the preferences for documents, and the automatic backups with their window.
class ProgramStartupHooks : public StartupHooks
{
public:
    ProgramStartupHooks(std::function<App *()> app, TranscriptDocumentSource &documents,
                        PreferencesSettings &settings, DialogRunner &dialogs);
    ~ProgramStartupHooks() override;

    void createFileTypeManager() override;
    /// None before the core start-up made it.
    FileTypeManager *fileTypeManager() const { return m_fileTypes.get(); }
    /// The run's one picture cache; none before the core start-up made it.
    void createImageManager() override;
    ImageManager *imageManager() const { return m_images.get(); }
    void createBackups(const QDateTime &runStart) override;
    void preferencesLoaded() override;
    void migrateVersion2(bool preferences, bool shortcuts, bool overwrite) override;
    void showBackupsIfPresent() override;
    void initRemote() override;
    /// The key filter, the shortcut manager and the input devices; then the shortcuts file.
    void startupShortcuts(bool enabled) override;
    void setShortcutsEnabled(bool enabled) override;
    /// None before start-up made it.
    ShortcutManager *shortcuts() const { return m_shortcuts.get(); }
    /// What the document windows use of the shortcuts: the manager, or a stand-in that does
    /// nothing before it exists.
    ShortcutService &shortcutService() const;
    /// None before start-up made it.
    InputDeviceManager *inputDevices() const { return m_inputDevices.get(); }
    /// The USB-device manager, run modally over the front window; nothing before start-up
    /// made the input devices.
    void manageDevices() override;
    /// A new "Define Shortcut Trigger" dialog; none before start-up made the shortcuts.
    std::unique_ptr<TriggerCaptureDialog> createTriggerCapture();
    /// A new "Set Up Foot Pedal" assistant; none before start-up made the shortcuts.
    std::unique_ptr<FootPedalSetupDialog> createFootPedalSetup();
    /// The shortcut editor on the run's shortcut set; none before start-up made the set.
    std::unique_ptr<ShortcutEditorDialog> createShortcutEditor();
    /// Asks the trigger-conflict question; not owned.
    /// Also the way the preferences window hears of preferences changed elsewhere.
    void setDialogUtilities(DialogUtilities *dialogs);
    /// Tells which dialogs the menu commands can open; not owned.
    void setDialogFactory(DialogFactory *factory) { m_dialogFactory = factory; }
    void loadLibrary() override;
    void addToLibrary(const QString &file) override;
    /// The library of the run; none before the core start-up loaded it.
    LibraryDatabase *library() const { return m_library.get(); }
    /// The list a new library imports once; none imports nothing. Not owned.
    void setRecentFileList(const RecentFileList *list) { m_recentFileList = list; }
    /// Hands the application's recent files to the library's first import.
    void startupRecentFiles() override;
    App *app() const { return m_app(); }
    PreferencesSettings &settings() const { return m_settings; }
    /// The run's one search options, with their messages through the common dialogs.
    void createSearchOptions() override;
    /// None before the core start-up made them.
    SearchOptions *searchOptions() const { return m_searchOptions.get(); }
    /// Fills and adjusts the menu bar.
    void startupMenus(bool showDebugMenu) override;
    bool hasMenuCommandTarget(MenuCommandTarget target) const override;
    /// Fills the window manager's Tips, Shortcuts and Snippets windows.
    void createFloatingWindows() override;
    bool isSnippetWindowActive() const override;
    /// None before the floating windows are made.
    QuickRefWindow *shortcutsWindow() const;
    EnterSnippetWindow *snippetsWindow() const;
    /// The preferences window, made (and shown) on first use; none before the preferences
    /// are loaded or without the application object.
    PreferencesWindow *preferencesWindow();
    void showPreferencesWindow() override;
    TipsWindow *tipsWindow() const;
    /// The about window as the start-up splash, until the core start-up closes it.
    void showSplash() override;
    void closeSplash() override;
    /// The welcome wizard, made on first use and kept for the run, shown in front.
    void showWelcomeWizard() override;
    /// None before the first showWelcomeWizard.
    WelcomeWizard *welcomeWizard() const;
    /// The question the transcription panes rename a job with; none before the catalogue.
    OneLineQuestion *nameQuestion() const;
    void showBackupsWindow() override;
    /// The media-reference inspector on a document the user picks.
    void inspectMediaFileReferences() override;
    /// The speech-model catalogue of the run (scans the Models folder).
    void createModelManager() override;
    /// None before the core start-up made it.
    ModelManager *modelManager() const { return m_models.get(); }
    /// Sums by model file name in place of the published ones, for a service that serves other
    /// files (a test's); before the core start-up.
    void setModelSha1Overrides(QHash<QString, QByteArray> sums)
    {
        m_modelSha1Overrides = std::move(sums);
    }
    /// The models window, made hidden on first use; none before the catalogue exists.
    ManageModelsWindow *modelsWindow();
    void showModelsWindow() override;
    /// What the document windows use of automatic transcription: the program's service once
    /// the catalogue exists, before that a stand-in that offers nothing.
    TranscriptionService &transcription() const;
    /// The run's library window, made and shown on first use; none before the library is
    /// loaded or without the application object.
    LibraryDatabaseWindow *libraryWindow();
    bool showLibraryWindow() override;
    QWidget *libraryWindowForState(bool make) override;
    void showLibraryCategory(const QString &category) override;

    /// The usage events; not owned, none sends nothing.
    void setTelemetry(Telemetry *telemetry) { m_telemetry = telemetry; }
    Telemetry *telemetry() const { return m_telemetry; }
    void telemetryLaunched() override;
    void telemetryErrored(std::exception_ptr error) override;
    /// The update feeds and their key.
    void setServiceSettings(const ServiceSettings &settings);
    /// The update checker, which the preferences switch from now on.
    void createUpdater(bool automaticChecks) override;
    /// None before the core start-up made it.
    SoftwareUpdater *updater() const { return m_updater.get(); }
    void manualUpdateCheck() override;
    void updaterCleanup() override;

private:
    BackupWindow *backupWindow();
    /// The library window, made hidden on first use.
    LibraryDatabaseWindow *hiddenLibraryWindow();

    std::function<App *()> m_app;
    TranscriptDocumentSource &m_documents;
    PreferencesSettings &m_settings;
    DialogRunner &m_dialogs;
    std::unique_ptr<FileTypeManager> m_fileTypes;
    std::unique_ptr<ImageManager> m_images;
    std::unique_ptr<DocumentBackups> m_backups;
    QPointer<BackupWindow> m_backupWindow;
    // Destroyed in reverse: the key filter goes before the manager it offers keys to.
    std::unique_ptr<KeyboardState> m_keyboard;
    std::shared_ptr<InputDeviceManager> m_inputDevices;
    std::unique_ptr<ShortcutManager> m_shortcuts;
    std::unique_ptr<KeyFilter> m_keyFilter;
    SystemTickSource m_ticks;
    SystemTextClipboard m_clipboard;
    QPointer<QuickRefWindow> m_shortcutsWindow;
    QPointer<EnterSnippetWindow> m_snippetsWindow;
    DialogUtilities *m_dialogUtilities = nullptr;
    DialogFactory *m_dialogFactory = nullptr;
    const RecentFileList *m_recentFileList = nullptr;
    std::unique_ptr<RecentFileList> m_recentFilesForLibrary;
    std::unique_ptr<LibraryLoadErrorNotifier> m_libraryNotices;
    std::unique_ptr<LibraryDatabase> m_library;
    std::unique_ptr<ModelImporter> m_modelImporter;
    std::unique_ptr<TranscribeWindows> m_transcribeWindows;
    std::unique_ptr<ModelManager> m_models;
    QHash<QString, QByteArray> m_modelSha1Overrides;
    QPointer<ManageModelsWindow> m_modelsWindow;
    QPointer<PreferencesWindow> m_preferencesWindow;
    std::unique_ptr<TranscriptPreviewHost> m_previewHost;
    std::unique_ptr<WhisperTranscriptionService> m_transcription;
    Telemetry *m_telemetry = nullptr;
    std::unique_ptr<ServiceSettings> m_serviceSettings;
    std::unique_ptr<SoftwareUpdater> m_updater;
    std::unique_ptr<WelcomeModels> m_welcomeModels;
    QPointer<WelcomeWizard> m_welcome;
    QPointer<TipsWindow> m_tipsWindow;
    std::unique_ptr<OneLineQuestion> m_nameQuestion;
    std::unique_ptr<LibraryWindowHost> m_libraryHost;
    QPointer<LibraryDatabaseWindow> m_libraryWindow;
    std::unique_ptr<LibraryNotifier> m_notifier;
    std::unique_ptr<SearchOptions> m_searchOptions;
};

/// The bug report's view of what the start-up has made so far.
class ProgramBugReportSources : public BugReportSources
{
public:
    explicit ProgramBugReportSources(std::function<ProgramStartupHooks *()> hooks)
        : m_hooks(std::move(hooks))
    {}
    std::optional<QString> preferencesJson() override;
    std::optional<QString> shortcutsJson() override;
    std::optional<QString> inputDeviceElements() override;
    std::optional<QList<BugReportWindow>> transcriptWindows() override;

private:
    std::function<ProgramStartupHooks *()> m_hooks;
};

} // namespace Qix
