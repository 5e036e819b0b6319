// The application's menu commands, their enabling and the Window menu's list.
#include "app/app.h"

#include "app/appsettings.h"
#include "app/appwindowmanager.h"
#include "app/guardedcall.h"
#include "app/startuphooks.h"
#include "base/applocations.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/logger.h"
#include "base/util/fileitem.h"
#include "base/util/fileutilities.h"
#include "base/util/localfilesystem.h"
#include "base/util/qixweb.h"
#include "base/zyl_debug.h"
#include "ui/gui/menuregistry.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"

#include <QDesktopServices>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QTableView>

#include <optional>

using namespace Qt::StringLiterals;

namespace Qix {

static const QString s_category = u"app"_s;

// One row of the command table that binding, running and enabling all read, so a new command needs
// only a new row here. An empty "needs" means that no other subsystem has to exist first.
struct App::MenuCommand
{
    const char *name;
    // A plain function pointer, so the lambdas in the table can capture nothing; the application
    // object comes in as the argument instead.
    bool (*run)(App &app);
    /// What the command opens, when another subsystem brings it.
    std::optional<MenuCommandTarget> needs = std::nullopt;
};

// The 33 application commands, by item name.
const QList<App::MenuCommand> &App::menuCommands()
{
    using C = MenuCommand;
    using T = MenuCommandTarget;
    // Shared by the two report commands. It has to be static: the captureless lambdas in the table
    // can use it only because it is no automatic variable.
    static const auto report = [](App &app, bool suggestion) {
        Result<std::unique_ptr<BugReportDialog>> dialog = app.m_services.dialogs.dlgGetBugReporter();
        if (!dialog) {
            // The user is told here why there is no dialog, under the title of the command chosen,
            // and the command still counts as handled.
            app.m_services.dialogs.dlgDisplayMessage(
                u"The report dialog could not be opened."_s, dialog.error().detail,
                suggestion ? u"Suggest a New Feature"_s : u"Submit a Bug Report"_s);
            return true;
        }
        if (suggestion)
            dialog.value()->suggestFeature();
        else
            dialog.value()->reportBug();
        return true;
    };
    // Built on the first call and kept for the rest of the run, so references to its rows stay
    // valid. Lookups take the first row with a matching name, so a second row of the same name
    // would never run.
    static const QList<C> commands = {
        {"AppleCheckforUpdates",
         [](App &a) {
             a.m_services.hooks.manualUpdateCheck();
             return true;
         },
         T::Updater},
        {"DebugCrashQixNoterra",
         [](App &) -> bool {
             // The lambda spells out its bool type because it has no return statement to deduce
             // one from; deduced as void, it would not convert to the table's function pointer.
             ZYL_Debug::crash();
         }},
        {"DebugInspectMediaFileReferences",
         [](App &a) {
             a.m_services.hooks.inspectMediaFileReferences();
             return true;
         },
         T::MediaReferenceInspector},
        {"DebugMenuDumpObjects",
         [](App &) {
             ZYL_Debug::dumpObjects();
             return true;
         }},
        {"DebugMenuLogMemoryStatus",
         [](App &) {
             ZYL_Debug::debugLogMemoryStatus();
             return true;
         }},
        {"DebugRevealv25Settings",
         [](App &a) {
             LocalFileSystem files;
             // Goes through openAddress like the web pages, so a replaced openUrl service receives
             // the folder too. Whether the desktop took it is not reported.
             a.openAddress(FileUtilities::revealUrl(FileItem(files, AppLocations::settingsFolder())));
             return true;
         }},
        {"EditEditSnippets",
         [](App &a) {
             a.m_services.dialogs.dlgEditSnippets(nullptr);
             return true;
         },
         T::ShortcutEditor},
        {"EditManageDevices",
         [](App &a) {
             a.m_services.hooks.manageDevices();
             return true;
         },
         T::DeviceManager},
        {"EditPreferences",
         [](App &a) {
             a.m_services.hooks.showPreferencesWindow();
             return true;
         },
         T::Preferences},
        {"EditSetUpFootPedal",
         [](App &a) {
             a.m_services.dialogs.dlgSetupFootPedal();
             return true;
         },
         T::FootPedalSetup},
        {"FileNew", [](App &a) { return a._FileNew_Action(); }},
        {"FileNewDocumentforMediaFile",
         [](App &a) {
             a.doNewFileForMedia();
             return true;
         }},
        {"FileOpen", [](App &a) { return a._FileOpen_Action(); }},
        {"FileQuit", [](App &a) { return a._FileQuit_Action(); }},
        {"HelpGuide", [](App &a) { return a.openWebPage(u"docs"_s); }},
        {"HelpLicense", [](App &a) { return a.openWebPage(u"eula"_s); }},
        {"HelpMakeSuggestion", [](App &a) { return report(a, true); }, T::BugReporter},
        {"HelpReportBug", [](App &a) { return report(a, false); }, T::BugReporter},
        {"MediaEditShortcuts",
         [](App &a) {
             a.m_services.dialogs.dlgEditShortcuts(nullptr);
             return true;
         },
         T::ShortcutEditor},
        {"MediaEnableShortcuts", [](App &a) { return a._MediaEnableShortcuts_Action(); }},
        {"MediaShowRecentlyOpenedMedia",
         [](App &a) {
             a.m_services.hooks.showLibraryCategory(u"media"_s);
             return true;
         },
         T::Library},
        {"MediaShowRecentTranscriptions",
         [](App &a) {
             a.m_services.hooks.showLibraryCategory(u"trans"_s);
             return true;
         },
         T::Library},
        {"ToolsManageWhisperModels",
         [](App &a) {
             a.m_services.hooks.showModelsWindow();
             return true;
         },
         T::Models},
        {"ToolsShowBackups",
         [](App &a) {
             a.m_services.hooks.showBackupsWindow();
             return true;
         },
         T::Backups},
        {"ToolsShowFirstTimeWizard",
         [](App &a) {
             a.m_services.hooks.showWelcomeWizard();
             return true;
         },
         T::WelcomeWizard},
        {"ToolsShowLibrary",
         [](App &a) {
             a.m_services.hooks.showLibraryWindow();
             return true;
         },
         T::Library},
        {"ToolsShowStatus", [](App &a) { return a._ToolsShowStatus_Action(); }},
        {"VisitLabs", [](App &a) { return a.openWebPage(u"labs"_s); }},
        {"VisitSupportPage", [](App &a) { return a.openWebPage(u"support"_s); }},
        {"VisitWebSite", [](App &a) { return a.openWebPage(u"home"_s); }},
        {"WindowBringAlltoFront",
         [](App &a) {
             // The window manager is made during the core start-up. Before that this command, like
             // the two below, does nothing and still counts as handled.
             if (AppWindowManager *manager = a.windowManager())
                 manager->doWindowBringAllToFront();
             return true;
         }},
        {"WindowMinimize",
         [](App &a) {
             if (AppWindowManager *manager = a.windowManager())
                 manager->doWindowMinimize();
             return true;
         }},
        {"WindowZoom",
         [](App &a) {
             if (AppWindowManager *manager = a.windowManager())
                 manager->doWindowZoom();
             return true;
         }},
    };
    return commands;
}

void App::_ApplicationAddMenuHandlers()
{
    // A second call would make another handler object and bind every command again.
    if (m_menuHandlers)
        return;
    m_menuHandlers = new MenuHandlers(MenuHandlers::Role::Application, this);
    for (const MenuCommand &command : menuCommands()) {
        const QString name = QLatin1String(command.name);
        // The name is captured by value because the local string ends with each pass of the loop.
        // The bound call looks the row up again through runMenuCommand, so menu picks get the same
        // exception handling as direct calls.
        m_menuHandlers->bind(name, [this, name] { return runMenuCommand(name); });
    }
    m_menuHandlers->setEnabler([this](MenuModel &menus) { Event_EnableMenuItems(menus); });
    m_menus->setApplicationHandlers(m_menuHandlers);
    m_menus->setErrorHandler([this](std::exception_ptr error) { Event_UnhandledException(error); });

    // Window menu entries stand for open windows and have no row in the command table, so the
    // router gets one behaviour for the whole kind of item.
    MenuRouter::KindBehaviour entry;
    entry.enable = [](MenuItem &item) { item.setEnabled(true); };
    entry.run = [this](MenuItem &item) {
        // The tag holds the window's address as a number. It is only compared with the windows in
        // the list and never turned back into a pointer, so an entry left from a closed window is
        // not dereferenced. A tag that is no number reads as 0.
        const quintptr id = quintptr(item.tag().toULongLong());
        for (QWidget *window : m_windows.windows()) {
            if (quintptr(window) == id) {
                // A minimized window has to be restored before raising it can show it. The
                // application's own window order is then updated to match.
                window->showNormal();
                window->raise();
                window->activateWindow();
                m_windows.bringToFront(window);
            }
        }
        // Not reported as handled, as the entry's own action never is.
        return false;
    };
    m_menus->router().setBehaviour(MenuItemKind::WindowEntry, entry);
}

// Finds the row by exact, case-sensitive name and runs it under the exception guard; the name goes
// into the failure text. False for a name without a row, as with "FileImport", which the enabling
// pass knows but the table does not.
bool App::runMenuCommand(const QString &name)
{
    for (const MenuCommand &command : menuCommands()) {
        if (name != QLatin1String(command.name))
            continue;
        return guardedCall(
            [&] { return command.run(*this); },
            [this](std::exception_ptr error) { Event_UnhandledException(error); },
            [&] { return u"Menu command %1 failed"_s.arg(name); });
    }
    return false;
}

bool App::menuCommandAvailable(const QString &name) const
{
    // Answered before the table is searched: this row has no "needs" and would otherwise always
    // read as available. The guarded pointer turns null by itself when the status window is
    // destroyed.
    if (name == u"ToolsShowStatus"_s)
        return !m_statsWindow.isNull();
    for (const MenuCommand &command : menuCommands()) {
        // "FileNew" needs nothing and gives true; "HelpReportBug" gives true only while the hooks
        // report a bug reporter. A name without a row falls through to false.
        if (name == QLatin1String(command.name))
            return !command.needs || m_services.hooks.hasMenuCommandTarget(*command.needs);
    }
    return false;
}

// Works in two stages whose order matters: items are first switched by whether a dialog is in
// front, then those without a target are switched off. With no dialog and no preferences window to
// open, "EditPreferences" is enabled first and disabled afterwards; the other way round it would
// end up enabled.
void App::Event_EnableMenuItems(MenuModel &menus)
{
    const bool dialog = DialogUtilities::isDialogFrontmost();
    static const char *const byDialog[]
        = {"AppleCheckforUpdates", "FileNew",           "FileNewDocumentforMediaFile",
           "FileOpen",             "FileOpenRecent",    "FileImport",
           "FileExportList",       "EditPreferences",   "EditSetUpFootPedal",
           "EditEditSnippets",     "EditManageDevices", "MediaEnableShortcuts"};
    for (const char *name : byDialog)
        menus.setEnabled(QLatin1String(name), !dialog);
    // Until the shortcuts are ready the check mark is left as it is.
    if (m_shortcutsReady)
        menus.setChecked(u"MediaEnableShortcuts"_s, m_shortcutsEnabled);
    for (const char *name : {"MediaEditShortcuts", "ViewPixelAspectRatio"})
        menus.setEnabled(QLatin1String(name), !dialog);
    // The guide and the two web site items stay usable while a dialog is in front; the licence and
    // report items do not.
    menus.setEnabled(u"HelpGuide"_s, true);
    menus.setEnabled(u"HelpLicense"_s, !dialog);
    menus.setEnabled(u"VisitWebSite"_s, true);
    menus.setEnabled(u"VisitSupportPage"_s, true);
    menus.setEnabled(u"HelpMakeSuggestion"_s, !dialog);
    menus.setEnabled(u"HelpReportBug"_s, !dialog);
    // A command whose window or dialog does not exist yet is never offered.
    for (const MenuCommand &command : menuCommands()) {
        // This pass only ever disables, so it cannot undo the dialog rule above.
        if (command.needs && !m_services.hooks.hasMenuCommandTarget(*command.needs))
            menus.setEnabled(QLatin1String(command.name), false);
    }
    // The status window is held by the application itself and not known to the table, so it needs
    // its own test.
    if (!m_statsWindow)
        menus.setEnabled(u"ToolsShowStatus"_s, false);
    // Before the window manager exists the Window menu keeps its own rows only.
    if (m_windowManagerObject)
        m_windowManagerObject->updateWindowMenu(menus);
}

// Flips the switch for the running program first and stores it second, so a failed save costs only
// the next launch. Starting from on, the hooks and the settings both get false; if the save then
// fails, the message says that shortcuts stay off until the program quits.
bool App::_MediaEnableShortcuts_Action()
{
    m_shortcutsEnabled = !m_shortcutsEnabled;
    m_services.hooks.setShortcutsEnabled(m_shortcutsEnabled);
    m_services.settings.setShortcutsEnabled(m_shortcutsEnabled);
    if (!m_services.settings.save()) {
        // The new state holds for this run all the same.
        Logger::error(s_category, u"Could not save the shortcut setting"_s);
        m_services.dialogs.dlgDisplayMessage(
            u"Your shortcut setting could not be saved."_s,
            (m_shortcutsEnabled ? u"Shortcuts stay on until QixNoterra quits."_s
                                : u"Shortcuts stay off until QixNoterra quits."_s)
                + u" Check that the settings folder can be written: "_s
                + AppLocations::settingsFolder(),
            u"Error Saving Preferences"_s);
    }
    return true;
}

bool App::openWebPage(const QString &name)
{
    // The web object is given the service base address and a way to open links; routing that
    // through openAddress lets a replaced openUrl service see web pages as well.
    const QixWeb web(m_services.settings.serverURL(),
                     [this](const QUrl &address) { return openAddress(address); });
    if (!web.openLinkURL(name))
        Logger::warning(s_category, u"No browser took the web page "_s + name);
    return true;
}

bool App::openAddress(const QUrl &address)
{
    // An openUrl service that is set replaces the desktop completely: when it returns false, the
    // desktop is not tried as a second choice.
    return m_services.openUrl ? m_services.openUrl(address) : QDesktopServices::openUrl(address);
}

void App::installWindowMenus(QWidget *window)
{
    // Only a status window gets its menus here; the cast gives null for a window of another type,
    // which is left untouched.
    auto *status = qobject_cast<StatusWindow *>(window);
    if (!status)
        return;
    status->setMenuBar(m_menus->buildMenuBar(status));
    // These handlers carry the window role, unlike the application's own: closing and copying act
    // on this very window, which the lambdas capture by pointer.
    auto *handlers = new MenuHandlers(MenuHandlers::Role::Window, status);
    handlers->bind(u"FileClose"_s, [status] {
        status->close();
        return true;
    });
    handlers->bind(u"EditCopy"_s, [status] {
        status->copySelection();
        return true;
    });
    handlers->setEnabler([status](MenuModel &menus) {
        menus.setEnabled(u"FileClose"_s, true);
        // A table view has no selection model until it has a model, hence the null test. Copy is
        // offered only while something is selected.
        const QItemSelectionModel *selection = status->messageList()->selectionModel();
        menus.setEnabled(u"EditCopy"_s, selection && selection->hasSelection());
    });
}

} // namespace Qix
