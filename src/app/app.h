#pragma once

#include "app/appservices.h"
#include "app/appwindowlist.h"
#include "app/documentwindow.h"
#include "app/zyl_application.h"
#include "base/gui/statuswindow.h"
#include "ui/recentfilemanager.h"

#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringList>

#include <exception>
#include <memory>
#include <utility>

namespace Qix {

class AboutWindow;
class AppBroadcaster;
class AppDocument;
class AppWindowManager;
class FindOptionsDialog;
class MediaInfoWindow;
class MediaProvider;
class MenuHandlers;
class MenuModel;
class MenuRegistry;
class WhisperJob;

/// The application object: runs the start-up chain, opens and creates documents in their
/// windows, keeps the window order and decides when the program quits. One per process.
class App : public ZYL_Application, public DocumentWindowHost, public RecentFileTarget
{
    Q_OBJECT

public:
    static constexpr int CoreStartupDelayMs = 1000;
    static constexpr int BackupsCheckDelayMs = 1000;
    static constexpr int LaunchTelemetryDelayMs = 2000;
    static constexpr int HiddenPreferencesDelayMs = 2000;
    static constexpr int LastWindowQuitDelayMs = 10;
    static constexpr qint64 StateCore = 1000;
    static constexpr qint64 StateFinal = 1001;

    explicit App(AppServices services, QObject *parent = nullptr);
    ~App() override;

    /// The one application object, or none.
    static App *instance();

    // --- state -----------------------------------------------------------------------------
    bool startupEventCapture() const { return m_startupEventCapture; }
    bool startupNewDocumentRequest() const { return m_startupNewDocumentRequest; }
    QStringList startupOpenDocuments() const { return m_startupOpenDocuments; }
    qint64 startupState() const { return m_startupState; }
    QDateTime startupTime() const { return m_startupTime; }
    qint64 untitledCount() const { return m_untitledCount; }
    qint64 createdWindows() const { return m_createdWindows; }
    bool showDebugMenu() const { return m_showDebugMenu; }
    bool inForeground() const { return m_inForeground; }
    bool appQuitting() const override { return m_appQuitting; }
    StatusWindow *statsWindow() const { return m_statsWindow; }
    AppBroadcaster *broadcaster() const { return m_broadcaster.get(); }
    /// Loads the preferences on the first read.
    AppSettings &preferences();
    AppWindowList &windowList() { return m_windows; }
    /// The text-area plug-in for the transcript controls; none when it is not loaded.
    TextAreaPlugin *textAreaPlugin() const { return m_services.textAreaPlugin; }
    DialogRunner &dialogRunner() override;
    DialogUtilities *dialogUtilities() override;
    /// The program's one menu bar, made with the application object.
    MenuRegistry &menus() { return *m_menus; }
    MenuRegistry *menuRegistry() override { return m_menus.get(); }
    /// The application's menu context: the application commands, bound once.
    MenuHandlers *menuHandlers() const { return m_menuHandlers; }

    // --- start-up --------------------------------------------------------------------------
    void startupApp();
    void startupDebugger();
    void startupLogging();
    void startupCore();
    void startupPreferences();
    void startupShortcuts();
    void startupRecentFiles();
    void startupComplete();
    void finalizeStartup();
    bool meetsSystemRequirements();

    // --- documents -------------------------------------------------------------------------
    void doOpenFile(const QString &file, bool addToRecents);
    /// The new untitled document's window.
    DocumentWindow *doNewFile();
    void doNewFileForMedia();
    void openNewFileForMedia(const QString &mediaFile);
    /// A new, unsaved window for a recorded job: the document has the job's media file and
    /// the window shows the job, running nothing.
    DocumentWindow *doOpenTranscription(const WhisperJob &job);
    /// A new, unsaved document of a job's result text, as one run: millisecond time codes,
    /// unbracketed ones allowed, the job's media file.
    DocumentWindow *doOpenTranscriptionPreview(const WhisperJob &job, const QString &text);
    DocumentWindow *getDocumentByFile(const QString &file) const;
    /// Extension "ntr", "qixntr" or "qixnoterra3", any letter case.
    static bool isValidFile(const QString &file);
    /// A file of the document type ("text/noterra", the installed type's alias), or a name of
    /// 32 characters or more with the extension "ntr" or "qixntr".
    static bool isDocumentFile(const QString &file);
    /// Why the file cannot be opened as a document (missing, a folder, no regular file, not of
    /// a document's type), for the user; empty for a regular file of a document's type.
    static QString whyNoDocument(const QString &file);
    /// "There was a problem opening file '…'." under "Error Opening File", the reason as its
    /// explanation; logged at ERROR with the reason.
    void reportUnopenedFile(const QString &file, const QString &reason);
    void addRecentFile(const QString &file);
    void openRecentFile(const QString &file) override;
    void openRecentFileError(const QString &menuText) override;
    void openLibraryFiles() override;
    /// The recent-files list; none before the core start-up made it.
    RecentFileManager *recentFiles() const { return m_recentFiles.get(); }
    /// The window manager; none before the core start-up made it.
    AppWindowManager *windowManager() const { return m_windowManagerObject.get(); }

    // --- windows ---------------------------------------------------------------------------
    DocumentWindow *createWindow(std::unique_ptr<AppDocument> document);
    void closeDefaultWindow(DocumentWindow *spare);
    DocumentWindow *frontTranscriptWindow() const;
    /// The open media-information window of this very provider; none when there is none (a
    /// window of another provider of the same file does not count). Makes nothing.
    MediaInfoWindow *getMediaInfoWindow(const MediaProvider *provider) const;
    /// The snippet picker's isActive; false while there is none.
    bool isSnippetWindowActive() const;
    /// The about window that is open, else a new one, hidden (also the start-up splash).
    AboutWindow *aboutWindow();
    /// Shows the floating tips window, in front; nothing before the floating windows exist.
    void doHelpTips();
    /// A uniformly random whole number from low to high, both included, from the generator
    /// the core start-up seeds.
    qint64 randomInRange(qint64 low, qint64 high);
    /// The run's find window, made by the dialog factory when there is none (not shown); none
    /// when the factory makes no find window. It is held until it closes.
    FindOptionsDialog *getFindWindow();
    /// The find window is closing: drops it, so that the next getFindWindow makes a new one.
    void findWindowClosing();
    QString getHelpFolder() const;
    /// Opens the maker's page of that name under the service address; a page no browser took
    /// is logged. True: the command is handled either way.
    bool openWebPage(const QString &name);
    static QString gestaltVersionToString(qint64 value);
    [[deprecated]] static bool QuickTimeInstalled() { return false; }
    [[deprecated]] static QString quicktimeVersionString();
    bool isLastAppWindowClosing(QWidget *window) override;

    // --- diagnostics -----------------------------------------------------------------------
    /// Logs at DEBUG under "test" how a time (in 600ths of a second) prints at the rates 24,
    /// 25, 29, -29 and 30 and how each printed text parses back. Writes nothing else.
    void timeCodeMathTest(qint64 ticks);
    /// Logs at DEBUG under "test" how text parses at a rate code and how the result prints at
    /// the same five rates. Writes nothing else.
    void timeCodeStringTest(const QString &text, qint64 rate);

    // --- menus -----------------------------------------------------------------------------
    /// Binds every application command to its menu item's name, once, at early start-up.
    void _ApplicationAddMenuHandlers();
    /// The application's menu enabling, run at every enabling pass whatever window is in front.
    void Event_EnableMenuItems(MenuModel &menus);
    /// An application menu command by its item name ("FileNew", "HelpGuide"); true when it
    /// ran. An exception in it goes to Event_UnhandledException.
    bool runMenuCommand(const QString &name);
    /// Whether the command's window or dialog exists, so that its item may be enabled.
    bool menuCommandAvailable(const QString &name) const;
    /// The stand-in of the shortcut manager's switch until the shortcut manager exists.
    bool shortcutsEnabled() const { return m_shortcutsEnabled; }
    /// Tools > Show Status.
    bool _ToolsShowStatus_Action();
    bool _FileNew_Action();
    bool _FileOpen_Action();
    bool _FileQuit_Action();
    bool _MediaEnableShortcuts_Action();

    // --- quitting --------------------------------------------------------------------------
    /// Writes the window state, then asks to quit with exit code 0.
    void doQuit();
    /// The application's close question: asks every document window, front-most first;
    /// true refuses the quit.
    bool Event_CancelClose();
    void Event_Close();

    // --- application events ----------------------------------------------------------------
    void Event_Activate() { m_inForeground = true; }
    void Event_Deactivate() { m_inForeground = false; }
    void Event_AppearanceChanged();
    /// Shows the error and keeps the program running.
    bool Event_UnhandledException(std::exception_ptr error);

    void requestFrameworkQuit(int exitCode) override;

protected:
    QString Event_appMutexName() override;
    void Event_appNewDocument() override;
    void Event_appOpen() override;
    void Event_appOpenComplete() override;
    void Event_appOpenDocument(const QString &file) override;
    QString Event_appSocketLocation() override;

private:
    struct MenuCommand;
    static const QList<MenuCommand> &menuCommands();
    void restoreWindowsStandIn();
    void installWindowMenus(QWidget *window);
    bool openAddress(const QUrl &address);

    AppServices m_services;
    AppWindowList m_windows;
    std::unique_ptr<MenuRegistry> m_menus;
    std::unique_ptr<AppWindowManager> m_windowManagerObject;
    std::unique_ptr<RecentFileManager> m_recentFiles;
    MenuHandlers *m_menuHandlers = nullptr;
    std::unique_ptr<AppBroadcaster> m_broadcaster;
    QPointer<StatusWindow> m_statsWindow;
    std::unique_ptr<FindOptionsDialog> m_findWindow;
    AppSettings *m_preferences = nullptr;
    QRandomGenerator m_randomizer;
    QDateTime m_startupTime;
    QStringList m_startupOpenDocuments;
    /// Launch arguments that name no document, with the reason, told at the end of start-up.
    QList<std::pair<QString, QString>> m_startupRefused;
    qint64 m_startupState = 0;
    qint64 m_untitledCount = 0;
    qint64 m_createdWindows = 0;
    bool m_startupEventCapture = false;
    bool m_startupNewDocumentRequest = false;
    bool m_showDebugMenu = false;
    bool m_inForeground = false;
    bool m_appQuitting = false;
    bool m_quitting = false;
    bool m_windowManager = false;
    bool m_givingWay = false;
    bool m_shortcutsEnabled = true;
    bool m_shortcutsReady = false;
};

} // namespace Qix
