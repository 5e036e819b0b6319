/*
 * Runs the program from launch to quit. Files and new-document requests that arrive during launch
 * are queued; start-up then runs in two stages, a short one that puts up the splash and a delayed
 * one that builds the services in a fixed order, and its end opens what was queued. The start-up
 * state decides whether a request waits or acts at once. Documents reach the screen through one
 * function that wraps them in a window and registers it in the window list, which the lookups, the
 * last-window check and the quit sequence all read. Quitting asks the document windows first, then
 * closes the registered windows, and any refusal cancels it.
 */
#include "app/app.h"

#include "app/appdocument.h"
#include "app/appsettings.h"
#include "app/appversion.h"
#include "app/builtinpictures.h"
#include "app/appwindowmanager.h"
#include "app/scheduler.h"
#include "app/startuphooks.h"
#include "base/appbroadcaster.h"
#include "base/applocations.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/statuswindow.h"
#include "base/logger.h"
#include "base/loggerfile.h"
#include "base/zyl_debug.h"
#include "base/zyl_message.h"
#include "media/gui/mediainfowindow.h"
#include "media/mediaprovider.h"
#include "transcription/whisperjob.h"
#include "base/util/qixweb.h"
#include "ui/gui/aboutwindow.h"
#include "ui/gui/floatingwindows.h"
#include "ui/gui/menuregistry.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMimeDatabase>

namespace Qix {

// Set by the constructor and cleared by the destructor, so it is null before the first App and
// after the current one is gone.
static App *s_instance = nullptr;
static const QString s_category = QStringLiteral("app");

// The base class is initialised before the members, so services.scheduler is read before services
// is moved from. Later code must go through m_services.
App::App(AppServices services, QObject *parent)
    : ZYL_Application(services.scheduler, parent)
    , m_services(std::move(services))
    , m_menus(std::make_unique<MenuRegistry>())
{
    s_instance = this;
    _ApplicationAddMenuHandlers();
    m_menus->setAboutWindow([this]() -> QWidget * { return aboutWindow(); });
}

App::~App()
{
    // An older App must not clear the pointer when a newer one has taken it over.
    if (s_instance == this)
        s_instance = nullptr;
    for (QWidget *window : m_windows.windows())
        delete window;
    delete m_statsWindow.data();
    // The windows' bars went with them; the registry goes last.
    m_menus.reset();
}

App *App::instance()
{
    return s_instance;
}

DialogRunner &App::dialogRunner()
{
    return m_services.dialogRunner;
}

DialogUtilities *App::dialogUtilities()
{
    return &m_services.dialogs;
}

// Loads the settings on first use, so a caller that comes before startupCore still gets loaded
// values; the later startupPreferences call then finds them and returns.
AppSettings &App::preferences()
{
    if (!m_preferences)
        startupPreferences();
    return *m_preferences;
}

// --- launch events ------------------------------------------------------------------------

QString App::Event_appMutexName()
{
    return QStringLiteral("com.qixnoterra.QixNoterra");
}

QString App::Event_appSocketLocation()
{
    return AppLocations::settingsFolder() + QStringLiteral("/ipc.sock");
}

// Starts a fresh capture: from here the open and new events only record what was asked, until
// Event_appOpenComplete.
void App::Event_appOpen()
{
    m_startupEventCapture = true;
    m_startupNewDocumentRequest = false;
    m_startupOpenDocuments.clear();
}

void App::Event_appOpenDocument(const QString &file)
{
    // This looks at the suffix alone. A missing file with a good suffix passes here and is caught
    // by finalizeStartup when it goes through the queue.
    if (!isValidFile(file)) {
        // Named at launch or handed over by one: the user asked for this file and hears why
        // nothing opens, once the program can show it.
        const QString reason = whyNoDocument(file);
        if (m_startupEventCapture || m_startupState < StateFinal)
            m_startupRefused.append({file, reason});
        else
            reportUnopenedFile(file, reason);
        return;
    }
    // A document handed over before start-up has finished waits for its end, with the ones
    // named at launch, instead of opening in a window that would stay hidden.
    if (m_startupEventCapture || m_startupState < StateFinal) {
        // The same path named twice is queued once. The comparison is on the text of the path as
        // given.
        if (!m_startupOpenDocuments.contains(file))
            m_startupOpenDocuments.append(file);
        return;
    }
    doOpenFile(file, true);
}

void App::Event_appNewDocument()
{
    // A flag and not a count: several requests during launch come to one.
    if (m_startupEventCapture || m_startupState < StateFinal)
        m_startupNewDocumentRequest = true;
    else
        doNewFile();
}

// Ending the capture does not yet open anything. Requests keep queuing because m_startupState
// stays below StateFinal until finalizeStartup.
void App::Event_appOpenComplete()
{
    m_startupEventCapture = false;
    startupApp();
}

// --- start-up -----------------------------------------------------------------------------

void App::startupApp()
{
    // The order matters: startupDebugger hands the broadcaster to the status window, and
    // startupLogging hands that window to the logger.
    m_broadcaster = std::make_unique<AppBroadcaster>();
    startupDebugger();
    startupLogging();
    Logger::time(QStringLiteral("startup"));
    m_services.hooks.showSplash();
    // The rest runs from the scheduler, after this call has returned. The splash stays up until
    // startupCore closes it.
    scheduler().callLater(CoreStartupDelayMs, this, QStringLiteral("startupCore"),
                          [this] { startupCore(); });
}

void App::startupDebugger()
{
    // Anything named QixDebug in the program folder turns the debug menu on. The empty check keeps
    // an unset folder from turning into a lookup of "/QixDebug" at the root.
    const QFileInfo marker(m_services.programFolder + QStringLiteral("/QixDebug"));
    m_showDebugMenu = !m_services.programFolder.isEmpty() && marker.exists();
    ZYL_Debug::setDebugLoggingActive(m_showDebugMenu);
    auto *window = new StatusWindow(m_broadcaster.get());
    // Decides what closing the status window means. While quitting it really closes. As the last
    // visible program window it refuses, because isLastAppWindowClosing has just scheduled the
    // quit that will close it. Otherwise it hides, so the Tools action can show the same window
    // again.
    window->setCloseGuard([this, window]() {
        if (m_appQuitting)
            return StatusWindow::CloseAction::Close;
        if (isLastAppWindowClosing(window))
            return StatusWindow::CloseAction::Refuse;
        return StatusWindow::CloseAction::Hide;
    });
    m_statsWindow = window;
    m_windows.add(window, AppWindowList::Kind::AppWindow);
    installWindowMenus(window);
}

void App::startupLogging()
{
    // The shift callback may be empty, which counts as not held. When startupPreferences first
    // loads the settings it replaces this level with the stored one.
    const bool shift = m_services.shiftHeld && m_services.shiftHeld();
    Logger::setLevel(shift ? LogLevel::Debug : LogLevel::Warn);
    // Without a log path no file is set, and start-up carries on with the log window.
    if (const auto path = AppLocations::logFile())
        Logger::setLogFile(std::make_shared<LoggerFile>(*path, 10'000'000, 500'000));
    Logger::setLogWindow(m_statsWindow.data());
}

// Second stage of start-up. Steps here lean on earlier ones, so check what a call reads before
// moving it: the updater and the shortcuts need the preferences, and the floating windows need the
// window manager object.
void App::startupCore()
{
    m_startupState = StateCore;
    m_untitledCount = 0;
    m_startupTime = m_services.now();
    Logger::info(s_category, QStringLiteral("Launch at ")
                                 + m_startupTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    m_services.hooks.createBackups(m_startupTime);
    m_services.hooks.createFileTypeManager();
    // Sixtieths of a second since the system started, as the seed.
    m_randomizer.seed(quint32(QDeadlineTimer::current().deadline() * 60 / 1000));
    m_services.hooks.initRemote();
    m_services.hooks.startupMenus(m_showDebugMenu);
    m_services.hooks.migrateVersion2(true, true, false);
    // Must come before the lines below, which use m_preferences without a null check.
    startupPreferences();
    // Automatic updating stays off on the first run even if the setting is on.
    m_services.hooks.createUpdater(m_preferences->autoUpdateEnabled()
                                   && !m_preferences->firstRun());
    startupShortcuts();
    m_services.hooks.createModelManager();
    Logger::timeLog(QStringLiteral("startup"), QStringLiteral("Loaded prefs"));
    startupRecentFiles();
    m_services.hooks.createSearchOptions();
    m_services.hooks.createImageManager();
    m_windowManagerObject = std::make_unique<AppWindowManager>(*this);
    m_windowManagerObject->setWindowTitleSuffix(QStringLiteral(" - QixNoterra"));
    m_windowManagerObject->setLibraryWindow(
        [this](bool make) { return m_services.hooks.libraryWindowForState(make); });
    // The lambda looks up m_windowManagerObject when it is called, so it answers null when there
    // is no manager.
    m_menus->setFloatingWindows([this](int type) {
        return m_windowManagerObject ? m_windowManagerObject->floatingWindow(type) : nullptr;
    });
    m_services.hooks.createWindowManager();
    // From here on doQuit and Event_CancelClose save the window state. They use
    // m_windowManagerObject unchecked under this flag, so it may be set only after the object
    // exists.
    m_windowManager = true;
    m_services.hooks.closeSplash();
    Logger::timeLog(QStringLiteral("startup"), QStringLiteral("Splash closing"));
    m_services.hooks.loadLibrary();
    if (!meetsSystemRequirements()) {
        // Nothing after this point may run on a system that cannot carry it.
        Logger::timeEnd(QStringLiteral("startup"));
        // The start-up state is still StateCore here, so the queued documents are not opened. The
        // window manager flag is already set, so this quit saves the window state like any other.
        requestFrameworkQuit(0);
        return;
    }
    m_windowManagerObject->createFloatingWindows();
    m_services.hooks.createFloatingWindows();
    m_services.hooks.runSelfTests();
    startupComplete();
}

// Runs its body once. m_preferences points at the settings inside m_services and does not own
// them. It is set before loading, so a call to preferences() made from the load or the hook does
// not start a second load.
void App::startupPreferences()
{
    if (m_preferences)
        return;
    m_preferences = &m_services.settings;
    m_preferences->setFile(AppLocations::preferencesFile());
    m_preferences->load();
    Logger::setLevel(m_preferences->logLevel());
    m_services.hooks.preferencesLoaded();
}

void App::startupShortcuts()
{
    m_shortcutsEnabled = m_preferences->shortcutsEnabled();
    m_shortcutsReady = true;
    m_services.hooks.startupShortcuts(m_shortcutsEnabled);
}

void App::startupRecentFiles()
{
    m_recentFiles = std::make_unique<RecentFileManager>(m_menus->model(), *this);
    m_recentFiles->installBehaviour(m_menus->router());
    // The limit and the file path are given before load() is called.
    m_recentFiles->setMaximum(10);
    m_recentFiles->setFile(AppLocations::recentFilesFile());
    m_recentFiles->load();
    m_services.hooks.startupRecentFiles();
}

// The queued documents are dealt with first; the backup check, the telemetry and the
// hidden-preferences notice follow from the scheduler, each after its own delay.
void App::startupComplete()
{
    finalizeStartup();
    Logger::info(s_category, QStringLiteral("New version check"));
    if (m_preferences->showWelcomeSetup())
        m_services.hooks.showWelcomeWizard();
    scheduler().callLater(BackupsCheckDelayMs, this, QStringLiteral("showIfBackupsPresent"),
                          [this] { m_services.hooks.showBackupsIfPresent(); });
    scheduler().callLater(LaunchTelemetryDelayMs, this, QStringLiteral("telemetryLaunched"),
                          [this] { m_services.hooks.telemetryLaunched(); });
    AppSettings *settings = m_preferences;
    scheduler().callLater(HiddenPreferencesDelayMs, this, QStringLiteral("notifyHiddenPreferences"),
                          [settings] { settings->notifyHiddenPreferences(); });
    Logger::timeEnd(QStringLiteral("startup"));
}

void App::finalizeStartup()
{
    // Set before anything opens: createWindow shows windows only in this state, and events that
    // arrive from now on act directly and no longer queue.
    m_startupState = StateFinal;
    // A document named at launch that is not there, or no file at all, is said so once; the
    // window state must not drop it without a word.
    const QStringList named = m_startupOpenDocuments;
    // Walks a copy, since the loop removes entries from m_startupOpenDocuments. With a.ntr present
    // and b.ntr missing, b.ntr moves to the refused list and a.ntr alone is left to open.
    for (const QString &file : named) {
        const QString reason = whyNoDocument(file);
        if (!reason.isEmpty()) {
            m_startupRefused.append({file, reason});
            m_startupOpenDocuments.removeAll(file);
        }
    }
    // Takes the list and leaves the member empty, so each refusal is reported once. Files refused
    // on arrival for their suffix come before the ones found in the loop above.
    const QList<std::pair<QString, QString>> refused = std::exchange(m_startupRefused, {});
    for (const auto &[file, reason] : refused)
        reportUnopenedFile(file, reason);
    // A true answer means the hook has restored the windows, and both fallbacks are skipped. The
    // new-document flag goes to this hook alone.
    if (!m_services.hooks.restoreUIState(m_startupNewDocumentRequest, m_startupOpenDocuments)) {
        if (m_windowManagerObject)
            m_windowManagerObject->restoreUIState(m_startupOpenDocuments);
        restoreWindowsStandIn();
    }
    // Cleared only now, because the hook, the window manager and restoreWindowsStandIn read the
    // queue.
    m_startupOpenDocuments.clear();
    m_startupNewDocumentRequest = false;
    // The flag is cleared and saved only if the library window really appeared; otherwise the next
    // launch tries again.
    if (m_preferences->firstTimeLibrary() && m_services.hooks.showLibraryWindow()) {
        m_preferences->setFirstTimeLibrary(false);
        m_preferences->save();
    }
}

void App::restoreWindowsStandIn()
{
    // Without a window manager the documents named at launch open in order. Either way, a
    // launch that leaves no document window shows the library, or a new document where there
    // is none: whatever its arguments were, it must not run on with no window at all, holding
    // the instance lock out of reach.
    const QStringList documents = m_startupOpenDocuments;
    if (!m_windowManagerObject) {
        for (const QString &file : documents)
            doOpenFile(file, true);
    }
    if (m_windows.documentWindows().isEmpty() && !m_services.hooks.showLibraryWindow())
        doNewFile();
}

// With no check supplied the system counts as good enough.
bool App::meetsSystemRequirements()
{
    return !m_services.meetsSystemRequirements || m_services.meetsSystemRequirements();
}

// --- documents ----------------------------------------------------------------------------

bool App::isValidFile(const QString &file)
{
    // suffix() is what follows the last dot, without regard to case here: "talk.v2.NTR" passes,
    // "talk.ntr.bak" does not. The disk is not consulted.
    const QString suffix = QFileInfo(file).suffix();
    for (const char *extension : {"ntr", "qixntr", "qixnoterra3"}) {
        if (suffix.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An empty result means the file can be opened. The tests run from general to specific, so a
// folder called "x.ntr" is reported as a folder and a missing file as missing, whatever its
// suffix. The suffix comes last, which means a file that fails isValidFile gets a reason in every
// case.
QString App::whyNoDocument(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return QStringLiteral("The file could not be found.");
    if (info.isDir())
        return QStringLiteral("It is a folder, not a document.");
    if (!info.isFile())
        return QStringLiteral("It is not a regular file.");
    if (!isValidFile(file))
        return QStringLiteral("It is not a QixNoterra document (QixNoterra opens .qixntr, "
                              ".qixnoterra3 and .ntr files).");
    return {};
}

bool App::isDocumentFile(const QString &file)
{
    const QString name = QFileInfo(file).fileName();
    // Installed, the document type is "application/x-qixnoterra" with the alias "text/noterra",
    // which inherits() matches as well as a type of that name.
    const bool typeMatches
        = QMimeDatabase().mimeTypeForFile(file).inherits(QStringLiteral("text/noterra"));
    // Names of 32 characters or more are also accepted by their ending, whatever the MIME lookup
    // says; shorter names depend on that lookup alone. A name without a dot is compared whole, and
    // at this length it cannot equal either ending.
    if (name.size() >= 32) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? name : name.mid(dot + 1);
        if (extension.compare(QStringLiteral("ntr"), Qt::CaseInsensitive) == 0
            || extension.compare(QStringLiteral("qixntr"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return typeMatches;
}

DocumentWindow *App::getDocumentByFile(const QString &file) const
{
    for (DocumentWindow *window : m_windows.documentWindows()) {
        if (window->representsFile(file))
            return window;
    }
    return nullptr;
}

// Opens a file in a new window, or brings forward the window that already has it. An empty or
// missing path returns without a message; other obstacles are reported to the user.
void App::doOpenFile(const QString &file, bool addToRecents)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    // Checked before reading the file, so one document does not end up in two windows. This path
    // returns early and leaves the recent files and the library as they are.
    if (DocumentWindow *open = getDocumentByFile(file)) {
        open->show();
        open->raise();
        open->activateWindow();
        m_windows.bringToFront(open);
        return;
    }
    // A folder or a device named like a document is no document, and a pipe would block
    // the reader until someone wrote into it.
    if (const QString reason = whyNoDocument(file); !reason.isEmpty()) {
        reportUnopenedFile(file, reason);
        return;
    }
    Logger::info(s_category, QStringLiteral("Opening document ") + QFileInfo(file).fileName());
    auto document = m_services.documents.openFile(file);
    // On failure no window is made, and neither the library nor the recent files hear of the file.
    if (!document) {
        reportUnopenedFile(file, document.error().detail);
        return;
    }
    createWindow(std::move(document).value());
    m_services.hooks.addToLibrary(file);
    if (addToRecents)
        addRecentFile(file);
}

DocumentWindow *App::doNewFile()
{
    std::unique_ptr<AppDocument> document = m_services.documents.newDocument();
    // Counted before createWindow, which reads the count to recognise the first untitled document.
    // That document gets index 1; the number goes up with each new one and is not reused.
    ++m_untitledCount;
    document->setUntitledIndex(m_untitledCount);
    return createWindow(std::move(document));
}

void App::doNewFileForMedia()
{
    // Holding Alt passes false for the dialog's second argument. A cancelled dialog yields no
    // value, and then no document is made.
    const bool anyFile = m_services.altHeld && m_services.altHeld();
    const auto media = m_services.dialogs.dlgSelectMediaFile(QString(), !anyFile);
    if (!media)
        return;
    openNewFileForMedia(*media);
}

void App::openNewFileForMedia(const QString &mediaFile)
{
    // The media goes to the window just made, whatever window Qt puts in front.
    DocumentWindow *window = doNewFile();
    if (!window || !window->document())
        return;
    window->document()->assignNewMedia(mediaFile);
    window->refresh();
}

namespace {

// The job's media as a file reference of no document folder; a job whose address is no local
// file (a damaged row) opens without media.
void setJobMedia(AppDocument &document, const WhisperJob &job)
{
    const Result<QString> media = job.mediaFile();
    if (media)
        document.setMediaFile(media.value());
    else
        Logger::warning(QStringLiteral("app"),
                        QStringLiteral("The transcription's media is no file: ") + job.mediaURL());
}

} // namespace

DocumentWindow *App::doOpenTranscription(const WhisperJob &job)
{
    // Its untitled index stays 0: the count of new documents does not move.
    std::unique_ptr<AppDocument> document = m_services.documents.newDocument();
    setJobMedia(*document, job);
    DocumentWindow *window = createWindow(std::move(document));
    window->handleOpenWhisper(job);
    return window;
}

DocumentWindow *App::doOpenTranscriptionPreview(const WhisperJob &job, const QString &text)
{
    std::unique_ptr<AppDocument> document = m_services.documents.newDocument();
    // At 1000 frames a second one frame is one millisecond. The time code settings are put in
    // place before the text.
    document->setTimecodeFPS(1000);
    document->setTimecodeAllowUnbracketed(true);
    document->setText(text);
    setJobMedia(*document, job);
    return createWindow(std::move(document));
}

// Both the log and the dialog name the file without its folder. With an empty reason the log line
// is the message alone, with no trailing space.
void App::reportUnopenedFile(const QString &file, const QString &reason)
{
    const QString message = QStringLiteral("There was a problem opening file '")
                            + QFileInfo(file).fileName() + QStringLiteral("'.");
    Logger::error(s_category, reason.isEmpty() ? message : message + QLatin1Char(' ') + reason);
    m_services.dialogs.dlgDisplayMessage(message, reason, QStringLiteral("Error Opening File"));
}

void App::addRecentFile(const QString &file)
{
    // Null until startupRecentFiles has run. The hooks may keep a list of their own, which is
    // updated separately.
    if (m_recentFiles)
        m_recentFiles->addFile(file);
    if (m_services.hooks.hasRecentFiles())
        m_services.hooks.addRecentFile(file);
}

// Passes false, so opening from the recent list does not add the file to it again.
void App::openRecentFile(const QString &file)
{
    doOpenFile(file, false);
}

void App::openRecentFileError(const QString &menuText)
{
    m_services.dialogs.dlgDisplayMessage(
        QStringLiteral("There was an error trying to open file '") + menuText
            + QStringLiteral("'."),
        QStringLiteral(
            "The file may have been moved or deleted since it was last opened in QixNoterra."),
        QStringLiteral("Error Opening File"));
}

void App::openLibraryFiles()
{
    m_services.hooks.showLibraryCategory(QStringLiteral("docs"));
}

// --- windows ------------------------------------------------------------------------------

DocumentWindow *App::createWindow(std::unique_ptr<AppDocument> document)
{
    // Read before the document is moved into the window below; afterwards the pointer is empty.
    const bool hasFile = !document->file().isEmpty();
    DocumentWindow *window = m_services.createDocumentWindow
                                 ? m_services.createDocumentWindow(std::move(document), *this)
                                 : new PlainDocumentWindow(std::move(document), *this);
    m_windows.add(window, AppWindowList::Kind::Document);
    // Counts windows ever created, not those open. The default window is the first one, and only
    // if it holds the first untitled document: a launch into doNewFile gives n = 1 and an untitled
    // count of 1, while a launch into a file or a transcription leaves that count at 0.
    const qint64 n = ++m_createdWindows;
    const bool becomesDefault = n == 1 && m_untitledCount == 1;
    // A document with a file replaces an untouched window: with an empty window open, opening
    // a.ntr makes n = 2 and closes the empty one. A new untitled document leaves it alone.
    if (n > 1 && hasFile)
        closeDefaultWindow(window);
    // Before start-up is final the window is registered but not shown.
    if (m_startupState == StateFinal) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    // Recorded once the window is placed: showing may move it, and that is not the user's.
    if (becomesDefault)
        window->setDefaultWindow();
    return window;
}

// Closes at most one window, the first untouched one in the list, and leaves the given window out,
// since the new one may itself be untouched.
void App::closeDefaultWindow(DocumentWindow *spare)
{
    for (DocumentWindow *window : m_windows.documentWindows()) {
        if (window != spare && window->untouched()) {
            // The window that takes its place is not shown yet; this close must not count
            // as closing the program's last window.
            m_givingWay = true;
            window->close();
            m_givingWay = false;
            return;
        }
    }
}

// The window list is taken to run from front to back. Null when no document is open.
DocumentWindow *App::frontTranscriptWindow() const
{
    const QList<DocumentWindow *> windows = m_windows.documentWindows();
    return windows.isEmpty() ? nullptr : windows.first();
}

MediaInfoWindow *App::getMediaInfoWindow(const MediaProvider *provider) const
{
    return MediaInfoWindow::findWindow(provider);
}

bool App::isSnippetWindowActive() const
{
    return m_services.hooks.isSnippetWindowActive();
}

AboutWindow *App::aboutWindow()
{
    AboutContents contents;
    contents.backdrop = BuiltinPictures::app_background_3();
    contents.version = AppVersion::displayVersion();
    contents.copyright = AppVersion::copyright();
    contents.homePageText = AppVersion::homePageText();
    contents.web = QixWeb(m_services.settings.serverURL(),
                          [this](const QUrl &address) { return openAddress(address); });
    AboutWindow *window = AboutWindow::getWindow(contents);
    // Tracked so that quitting closes it; it never keeps the program running.
    m_windows.add(window, AppWindowList::Kind::Tool);
    return window;
}

void App::doHelpTips()
{
    QWidget *tips = m_windowManagerObject ? m_windowManagerObject->floatingWindow(FloatingWindows::Tips)
                                          : nullptr;
    if (!tips)
        return;
    tips->show();
    tips->raise();
}

// Both ends can come up. bounded() leaves out its upper end, hence the added 1: for 1 and 6 it is
// asked for 1 up to but not including 7. An empty or reversed range gives low.
qint64 App::randomInRange(qint64 low, qint64 high)
{
    if (high <= low)
        return low;
    return m_randomizer.bounded(low, high + 1);
}

// Made on first use and kept until it closes. If the factory returns nothing, the result is null
// and the next call tries again.
FindOptionsDialog *App::getFindWindow()
{
    if (!m_findWindow) {
        m_findWindow = m_services.dialogs.factory().createFindWindow();
        if (m_findWindow)
            m_findWindow->setClosingHandler([this] { findWindowClosing(); });
    }
    return m_findWindow.get();
}

void App::findWindowClosing()
{
    // Moving the pointer out below leaves m_findWindow empty, so a second call for the same close
    // stops here, and getFindWindow builds a new window even while the old one awaits destruction.
    if (!m_findWindow)
        return;
    // The window calls this from its own close; it is destroyed once that has returned.
    std::shared_ptr<FindOptionsDialog> closing(std::move(m_findWindow));
    closing->setClosingHandler({});
    // The lambda does nothing when run; its captured pointer keeps the window alive until the
    // scheduler has let go of it.
    m_services.scheduler.callLater(0, this, QStringLiteral("findWindowClosed"),
                                   [closing] { Q_UNUSED(closing); });
}

QString App::getHelpFolder() const
{
    return m_services.programFolder + QStringLiteral("/User Guide");
}

// Unpacks a version number held in one integer: the top byte is the major number, the next byte
// holds minor and revision as two hex digits, and the byte after that the release stage.
// 0x02146000 gives 2, then 0x14 split into 1 and 4, then stage 0x60: "2.1.4 (Beta)".
QString App::gestaltVersionToString(qint64 value)
{
    const qint64 major = (value / (1 << 24)) % 256;
    const qint64 x = (value / (1 << 16)) % 256;
    const qint64 minor = x / 16;
    const qint64 revision = x % 16;
    // The mask keeps the top three bits, so 0x8F counts as 0x80 and gets no suffix. Any stage not
    // matched below, 0 included, reads as Development.
    const qint64 stage = ((value / 256) % 256) & 0xE0;
    QString suffix;
    if (stage == 0x80)
        suffix = QString();
    else if (stage == 0x60)
        suffix = QStringLiteral(" (Beta)");
    else if (stage == 0x40)
        suffix = QStringLiteral(" (Alpha)");
    else
        suffix = QStringLiteral(" (Development)");
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision) + suffix;
}

QString App::quicktimeVersionString()
{
    return QStringLiteral("QuickTime is not installed");
}

// More than a question: when the window is the only visible program window, it also schedules the
// quit. A caller that gets true should refuse the close, because the quit closes the window
// itself. With a second window visible the answer is false and nothing is scheduled.
bool App::isLastAppWindowClosing(QWidget *window)
{
    if (m_givingWay)
        return false;
    const QList<QWidget *> visible = m_windows.visibleAppWindows();
    if (visible.size() != 1 || visible.first() != window)
        return false;
    // Delayed so that the quit does not run inside the window's own close handling.
    scheduler().callLater(LastWindowQuitDelayMs, this, QStringLiteral("doQuit"),
                          [this] { doQuit(); });
    return true;
}

bool App::_ToolsShowStatus_Action()
{
    if (m_statsWindow) {
        m_statsWindow->show();
        m_statsWindow->raise();
        m_statsWindow->activateWindow();
    }
    return true;
}

bool App::_FileNew_Action()
{
    doNewFile();
    return true;
}

bool App::_FileOpen_Action()
{
    // A cancelled dialog gives no file, and the action still returns true.
    if (const auto file = m_services.dialogs.dlgSelectDocFile(false))
        doOpenFile(*file, true);
    return true;
}

bool App::_FileQuit_Action()
{
    doQuit();
    return true;
}

// --- quitting -----------------------------------------------------------------------------

void App::doQuit()
{
    // Saved while the windows are still open. Without a window manager there is no state to save,
    // and the object may be null.
    if (m_windowManager) {
        m_windowManagerObject->saveUIState();
        m_services.hooks.saveUIState();
    }
    requestFrameworkQuit(0);
}

// Returns true to stop the quit. The first window that refuses ends the round, and the ones after
// it are not asked.
bool App::Event_CancelClose()
{
    // Set before the windows are asked, and left set when none refuses, because the status
    // window's close guard reads it to close for good instead of hiding.
    m_appQuitting = true;
    // Document windows are asked even before the window manager exists: their text is the
    // user's, and a window that exists may hold changes.
    for (DocumentWindow *window : m_windows.documentWindows()) {
        if (window->handleCancelClose()) {
            m_appQuitting = false;
            return true;
        }
    }
    if (m_windowManager) {
        m_windowManagerObject->saveUIState();
        m_services.hooks.saveUIState();
    }
    return false;
}

void App::Event_Close()
{
    m_services.hooks.updaterCleanup();
}

// The whole quit in order: ask the documents, close each registered window, clean up, leave the
// event loop. m_quitting turns away a second request while one is running, such as the one
// scheduled by a closing last window, and stays set once the quit has succeeded.
void App::requestFrameworkQuit(int exitCode)
{
    if (m_quitting)
        return;
    m_quitting = true;
    if (Event_CancelClose()) {
        m_quitting = false;
        return;
    }
    // The windows' own close questions; while quitting they agree, but one that still
    // refuses (a running download) refuses the whole quit, and later closes ask again.
    for (QWidget *window : m_windows.windows()) {
        if (!window->close()) {
            m_appQuitting = false;
            m_quitting = false;
            return;
        }
    }
    Event_Close();
    // The log window has been closed by now, so the logger lets go of it before the program ends.
    Logger::setLogWindow(nullptr);
    if (m_services.exitEventLoop)
        m_services.exitEventLoop(exitCode);
}

// --- application events -------------------------------------------------------------------

void App::Event_AppearanceChanged()
{
    // The appearance can change before startupApp has made the broadcaster; then there is nobody
    // to tell.
    if (m_broadcaster)
        m_broadcaster->broadcastMessage(ZYL_Message(this, QStringLiteral("darkmode.changed")));
}

bool App::Event_UnhandledException(std::exception_ptr error)
{
    // Recorded before the dialog: the user may quit from it.
    m_services.hooks.telemetryErrored(error);
    m_services.dialogs.dlgHandleException(error);
    return true;
}

} // namespace Qix
