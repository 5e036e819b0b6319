#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>

class QWidget;

namespace Qix {

/// The windows and dialogs of other subsystems that the application's menu commands open.
enum class MenuCommandTarget {
    Updater,
    Preferences,
    ShortcutEditor, ///< also the snippet editor
    DeviceManager,
    FootPedalSetup,
    BugReporter,
    Library,
    Models,
    WelcomeWizard,
    MediaReferenceInspector,
    Backups,
};

/// The start-up steps that belong to other subsystems. Each does nothing until its subsystem
/// joins the chain; the application calls them in the start-up order.
class StartupHooks
{
public:
    virtual ~StartupHooks();

    /// Whether that window or dialog exists yet; the menu commands that open it stay disabled
    /// until a subsystem answers true here and implements its opener below.
    virtual bool hasMenuCommandTarget(MenuCommandTarget target) const
    {
        Q_UNUSED(target);
        return false;
    }
    virtual void manualUpdateCheck() {}
    virtual void showPreferencesWindow() {}
    virtual void manageDevices() {}
    /// The library window showing a category ("docs", "media", "trans"), brought forward.
    virtual void showLibraryCategory(const QString &category) { Q_UNUSED(category); }
    virtual void showModelsWindow() {}
    virtual void showBackupsWindow() {}
    /// Asks for a document and shows its media reference.
    virtual void inspectMediaFileReferences() {}

    virtual void showSplash() {}
    /// The launch time is known: backups older than it are left over from an earlier run.
    virtual void createBackups(const QDateTime &runStart) { Q_UNUSED(runStart); }
    /// The preferences are loaded; their readers can take them now.
    virtual void preferencesLoaded() {}
    virtual void closeSplash() {}
    virtual void createFileTypeManager() {}
    virtual void initRemote() {}
    virtual void startupMenus(bool showDebugMenu) { Q_UNUSED(showDebugMenu); }
    virtual void migrateVersion2(bool preferences, bool shortcuts, bool overwrite)
    {
        Q_UNUSED(preferences);
        Q_UNUSED(shortcuts);
        Q_UNUSED(overwrite);
    }
    virtual void createUpdater(bool automaticChecks) { Q_UNUSED(automaticChecks); }
    /// Key filter, shortcut manager, input devices, shortcuts file.
    virtual void startupShortcuts(bool enabled) { Q_UNUSED(enabled); }
    /// The shortcut switch of the menu changed.
    virtual void setShortcutsEnabled(bool enabled) { Q_UNUSED(enabled); }
    virtual void createModelManager() {}
    virtual void startupRecentFiles() {}
    virtual bool hasRecentFiles() const { return false; }
    virtual void addRecentFile(const QString &file) { Q_UNUSED(file); }
    virtual void createSearchOptions() {}
    virtual void createImageManager() {}
    virtual void createWindowManager() {}
    virtual bool hasWindowManager() const { return false; }
    virtual void loadLibrary() {}
    virtual void addToLibrary(const QString &file) { Q_UNUSED(file); }
    virtual void createFloatingWindows() {}
    /// Whether the snippet picker is showing with the focus in its list; false without one.
    virtual bool isSnippetWindowActive() const { return false; }
    virtual void runSelfTests() {}
    /// Restores the saved windows; false when there is no window manager to do it yet.
    virtual bool restoreUIState(bool newDocumentRequested, const QStringList &documents)
    {
        Q_UNUSED(newDocumentRequested);
        Q_UNUSED(documents);
        return false;
    }
    virtual void saveUIState() {}
    /// False when there is no library window yet.
    virtual bool showLibraryWindow() { return false; }
    /// The library window for the window state: the one made so far (make false), or one made
    /// hidden on first use (make true); none before the library is loaded.
    virtual QWidget *libraryWindowForState(bool make)
    {
        Q_UNUSED(make);
        return nullptr;
    }
    virtual void showWelcomeWizard() {}
    virtual void showBackupsIfPresent() {}
    virtual void telemetryLaunched() {}
    /// An error that no code caught: the "error" telemetry event.
    virtual void telemetryErrored(std::exception_ptr error) { Q_UNUSED(error); }
    virtual void updaterCleanup() {}
};

} // namespace Qix
