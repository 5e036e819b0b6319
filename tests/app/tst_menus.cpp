// The application's menu commands and their enabling, through the program's menu bar.
#include "appfixture.h"

#include "app/appwindowmanager.h"

#include "support/printers.h"
#include "ui/gui/aboutwindow.h"
#include "ui/gui/menuregistry.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"
#include "ui/windowmenu.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Each test starts with a started application and one new document window. The set of targets
// stands for the parts of the program the start-up answers for, and a test changes it to see items
// come and go.
class AppMenus : public testing::Test
{
protected:
    void SetUp() override
    {
        f.settings.firstLibrary = false;
        f.hooks.targets.insert(Qix::MenuCommandTarget::BugReporter);
        f.hooks.targets.insert(Qix::MenuCommandTarget::Updater);
        f.hooks.targets.insert(Qix::MenuCommandTarget::Library);
        f.hooks.targets.insert(Qix::MenuCommandTarget::Models);
        f.hooks.targets.insert(Qix::MenuCommandTarget::Backups);
        f.runStartup();
        window = f.app->doNewFile();
    }

    // This reads the state left by the last pass, so a test that changes a setting, a target or
    // the front window must call pass() before asking again. The name must exist in the model, as
    // the item is used without a null check.
    bool enabled(const QString &name) { return f.app->menus().model().item(name)->isEnabled(); }
    void pass(QWidget *front) { f.app->menus().runPass(front); }

    AppFixture f;
    Qix::DocumentWindow *window = nullptr;
};

// The items of the application's enabling, and those left to their flag.
const QStringList &byDialog()
{
    // These items go off while a modal dialog is in front. Some are in byTarget() as well and need
    // both conditions: EditPreferences, for one, wants no modal dialog and a start-up that answers
    // for it.
    static const QStringList names
        = {u"FileNew"_s,         u"FileNewDocumentforMediaFile"_s, u"FileOpen"_s,
           u"FileOpenRecent"_s,  u"FileImport"_s,                  u"FileExportList"_s,
           u"MediaEnableShortcuts"_s, u"ViewPixelAspectRatio"_s,    u"HelpLicense"_s,
           u"EditManageDevices"_s, u"HelpReportBug"_s,   u"HelpMakeSuggestion"_s,
           u"EditSetUpFootPedal"_s, u"AppleCheckforUpdates"_s,
           u"EditPreferences"_s};
    return names;
}
const QStringList &always()
{
    // A modal dialog does not disable these. ToolsShowFirstTimeWizard is also in byTarget(), so it
    // stays on behind a dialog but still goes off when its target is missing.
    static const QStringList names
        = {u"HelpGuide"_s,  u"VisitWebSite"_s,       u"VisitSupportPage"_s,
           u"FileQuit"_s,   u"VisitLabs"_s,          u"ToolsShowStatus"_s,
           u"WindowMinimize"_s, u"WindowZoom"_s,     u"WindowBringAlltoFront"_s,
           u"ToolsShowFirstTimeWizard"_s};
    return names;
}
// The items that open a window or dialog of another part of the program: offered only while
// the start-up answers for it.
const QStringList &byTarget()
{
    static const QStringList names
        = {u"ToolsShowLibrary"_s,     u"ToolsManageWhisperModels"_s, u"ToolsShowBackups"_s,
           u"MediaShowRecentlyOpenedMedia"_s, u"MediaShowRecentTranscriptions"_s,
           u"EditManageDevices"_s,    u"EditSetUpFootPedal"_s,       u"EditPreferences"_s,
           u"HelpReportBug"_s,        u"HelpMakeSuggestion"_s,       u"AppleCheckforUpdates"_s,
           u"ToolsShowFirstTimeWizard"_s};
    return names;
}

TEST_F(AppMenus, with_no_dialog_in_front_the_application_items_are_enabled)
{
    pass(window);
    for (const QString &name : byDialog() + always())
        EXPECT_TRUE(enabled(name)) << name.toStdString();
    for (const QString &name : byTarget())
        EXPECT_TRUE(enabled(name)) << name.toStdString();
    EXPECT_TRUE(enabled(u"FileClose"_s)) << "the document window's own";
    EXPECT_TRUE(enabled(u"FileSave"_s));
    EXPECT_FALSE(enabled(u"FileSaveAs"_s)) << "this window has no Save As yet";
}

TEST_F(AppMenus, an_item_whose_window_the_start_up_does_not_answer_for_is_not_offered)
{
    // An emptied set means the start-up answers for nothing. The items change only at the next
    // pass, which is why one follows before they are read.
    f.hooks.targets.clear();
    pass(window);
    for (const QString &name : byTarget())
        EXPECT_FALSE(enabled(name)) << name.toStdString();
    EXPECT_TRUE(enabled(u"ToolsShowStatus"_s)) << "the program's own window";
}

// An item that opens another part's window or assistant, the step its opener records, and the
// part of the start-up it waits for.
struct OpenerCase
{
    const char *label;
    const char *item;
    const char *step;
    Qix::MenuCommandTarget target;
};

// The parameter comes in through WithParamInterface because AppMenus already derives from
// testing::Test. TestWithParam would bring in that base a second time.
class AppMenuOpeners : public AppMenus, public testing::WithParamInterface<OpenerCase>
{
};

TEST_P(AppMenuOpeners, runs_its_opener_and_goes_once_the_start_up_no_longer_answers_for_it)
{
    const QString item = QString::fromUtf8(GetParam().item);
    // The fixture's start-up may have recorded steps already, and the check below wants the
    // opener's step and nothing else.
    f.steps.clear();
    pass(window);
    EXPECT_TRUE(enabled(item));
    EXPECT_TRUE(f.app->menus().choose(window, item));
    EXPECT_EQ(f.steps, QStringList{QString::fromUtf8(GetParam().step)});
    // Only this case's target is removed, so the item must depend on exactly that one. Removing a
    // different target would leave it enabled and fail the last check.
    f.hooks.targets.remove(GetParam().target);
    pass(window);
    EXPECT_FALSE(enabled(item));
}

// The last argument turns the label into the end of the test's name, such as manage_usb_devices.
// GoogleTest wants these labels unique and made of letters, digits and underscores, so a new case
// must keep to that.
INSTANTIATE_TEST_SUITE_P(
    App, AppMenuOpeners,
    testing::Values(OpenerCase{"manage_usb_devices", "EditManageDevices", "manageDevices",
                               Qix::MenuCommandTarget::DeviceManager},
                    OpenerCase{"set_up_foot_pedal", "EditSetUpFootPedal", "footPedalSetup",
                               Qix::MenuCommandTarget::FootPedalSetup},
                    OpenerCase{"check_for_updates", "AppleCheckforUpdates", "manualUpdateCheck",
                               Qix::MenuCommandTarget::Updater},
                    OpenerCase{"show_first_time_setup", "ToolsShowFirstTimeWizard", "welcome",
                               Qix::MenuCommandTarget::WelcomeWizard}),
    [](const testing::TestParamInfo<OpenerCase> &info) { return std::string(info.param.label); });

TEST_F(AppMenus, about_shows_the_one_about_window_whose_links_open_the_makers_pages)
{
    // The start-up's menu adjustment appends the item; the fake start-up does not.
    Qix::MenuItem *help = f.app->menus().model().item(u"HelpMenu"_s);
    ASSERT_NE(help, nullptr);
    Qix::MenuItem *about = f.app->menus().model().append(*help, Qix::MenuItemKind::About, {});
    pass(window);
    EXPECT_TRUE(about->isEnabled());
    EXPECT_EQ(about->caption(), u"&About QixNoterra..."_s);
    // Only visible top-level windows are counted, and the list is built anew at each call, so the
    // check after the second choice sees the present state.
    const auto aboutWindows = [] {
        QList<Qix::AboutWindow *> found;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *w = qobject_cast<Qix::AboutWindow *>(top); w && w->isVisible())
                found << w;
        }
        return found;
    };
    EXPECT_TRUE(f.app->menus().choose(window, *about));
    EXPECT_TRUE(f.app->menus().choose(window, *about));
    ASSERT_EQ(aboutWindows().size(), 1) << "About twice: one window";
    Qix::AboutWindow *shown = aboutWindows().first();
    EXPECT_FALSE(shown->isSplash());
    EXPECT_EQ(shown->VersionField()->text(), u"Version 3.0.1.430"_s);
    // Cleared so that the list holds only what the click opens.
    f.openedUrls.clear();
    QTest::mouseClick(shown->HomePageText(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(f.openedUrls, QStringList{u"https://svc.example/applink/win/3.0/home/"_s});
    EXPECT_TRUE(shown->isVisible());
    // The window is deleted during the quit, so the plain pointer must not be used after it. The
    // QPointer turns null once the object is gone, and the deferred deletions are flushed first
    // because they would otherwise wait for the event loop.
    QPointer<Qix::AboutWindow> closing = shown;
    f.app->doQuit();
    AppFixture::flushDeletes();
    EXPECT_TRUE(closing.isNull()) << "quitting closes it";
}

TEST_F(AppMenus, a_modal_dialog_in_front_disables_the_document_and_editor_commands)
{
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    // The dialog has to be the active window before the pass, and activation can take a few
    // events, so the test waits for it and stops here if it never comes.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    pass(&dialog);
    for (const QString &name : byDialog())
        EXPECT_FALSE(enabled(name)) << name.toStdString();
    for (const QString &name : always())
        EXPECT_TRUE(enabled(name)) << name.toStdString();
    dialog.close();
}

TEST_F(AppMenus, enable_shortcuts_flips_its_check_mark_and_saves_each_time)
{
    Qix::MenuRegistry &menus = f.app->menus();
    pass(window);
    EXPECT_TRUE(menus.model().item(u"MediaEnableShortcuts"_s)->isChecked());
    // The start-up may have saved already, so the count is compared with this starting value: two
    // choices must add exactly two saves.
    const int saves = f.settings.saves;
    EXPECT_TRUE(menus.choose(window, u"MediaEnableShortcuts"_s));
    EXPECT_FALSE(f.settings.shortcuts);
    // The setting flips when the command is chosen, while the check mark is read from the model
    // after a pass has refreshed it.
    pass(window);
    EXPECT_FALSE(menus.model().item(u"MediaEnableShortcuts"_s)->isChecked());
    EXPECT_TRUE(menus.choose(window, u"MediaEnableShortcuts"_s));
    EXPECT_TRUE(f.settings.shortcuts);
    EXPECT_EQ(f.settings.saves, saves + 2);
    EXPECT_EQ(f.runner.messages().size(), 0);
}

TEST_F(AppMenus, enable_shortcuts_that_cannot_be_saved_says_so_and_keeps_the_new_state)
{
    f.settings.saveSucceeds = false;
    // The answer is queued before the command runs, since the error message appears during
    // choose() and the scripted runner has nobody to ask.
    f.runner.addAnswer(Qix::DialogAnswer::Action);
    EXPECT_TRUE(f.app->menus().choose(window, u"MediaEnableShortcuts"_s));
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_EQ(f.runner.messages().first().title, u"Error Saving Preferences"_s);
    // The setting was on before, so false here means that the flip was kept although saving
    // failed. The command still counts as handled.
    EXPECT_FALSE(f.app->shortcutsEnabled());
    pass(window);
    EXPECT_FALSE(f.app->menus().model().item(u"MediaEnableShortcuts"_s)->isChecked());
}

TEST_F(AppMenus, the_window_menu_lists_the_visible_document_windows_after_its_own_rows)
{
    // Three document windows now exist, one of them hidden. With the listed window that leaves
    // three entries: the first document, the second, and Media Information, whose title loses its
    // suffix whatever its case.
    Qix::DocumentWindow *second = f.app->doNewFile();
    Qix::DocumentWindow *hidden = f.app->doNewFile();
    hidden->hide();
    QWidget listed; // a listed window whose title ends with the suffix in other case
    listed.setWindowTitle(u"Media Information - qixnoterra"_s);
    f.app->windowList().add(&listed, Qix::AppWindowList::Kind::Listed);
    listed.show();
    QDialog dialog;
    f.app->windowList().add(&dialog, Qix::AppWindowList::Kind::Tool);
    dialog.show();
    f.app->windowManager()->floatingWindow(2)->show();
    // The entry of the front window gets the check mark, so bringing the second window forward
    // decides which caption carries the star below.
    f.app->windowList().bringToFront(second);
    pass(second);
    const QList<Qix::WindowMenuEntry> entries = Qix::windowMenuEntries(f.app->menus().model());
    QStringList captions;
    for (const Qix::WindowMenuEntry &entry : entries)
        captions << entry.caption + (entry.checked ? u" *"_s : QString());
    EXPECT_EQ(captions, (QStringList{u"Media Information"_s, u"untitled"_s, u"untitled 2 *"_s}))
        << "sorted by title, the front one checked, hidden, floating and dialog windows left out";
    EXPECT_EQ(entries.at(2).window, quintptr(second));
    QMenu *shown = f.app->menus().windowMenu(second, u"WindowMenu"_s);
    // Emitting the signal fills the menu as opening it would, without a popup on the screen.
    emit shown->aboutToShow();
    // Nine actions are the menu's six own rows followed by the three windows. The entries
    // therefore sit at 6, 7 and 8, and the checked one, untitled 2, is the last.
    ASSERT_EQ(shown->actions().size(), 9);
    EXPECT_TRUE(shown->actions().at(6)->isEnabled()) << "entries made by this very pass too";
    EXPECT_TRUE(shown->actions().at(8)->isChecked());
    const Qix::MenuItem *menu = f.app->menus().model().item(u"WindowMenu"_s);
    EXPECT_EQ(menu->childCount(), 9);
    EXPECT_EQ(menu->child(0)->name(), u"WindowMinimize"_s) << "Minimize keeps its place";
    EXPECT_EQ(menu->child(0)->key(), u"Ctrl+M"_s);

    // An entry brings its window forward and, as entries do, reports nothing handled.
    EXPECT_FALSE(f.app->menus().choose(window, *menu->child(7)));
    EXPECT_EQ(f.app->windowList().windows().first(), window);
    EXPECT_TRUE(f.app->menus().choose(window, u"WindowMinimize"_s));
    EXPECT_TRUE(window->isMinimized()) << "the front document window";
    window->showNormal();
    EXPECT_TRUE(f.app->menus().choose(second, u"WindowZoom"_s));
    // The command is chosen from the second window's menu but acts on whichever document window is
    // in front, so that is the one asked about.
    EXPECT_TRUE(f.app->windowManager()->frontDocumentWindow()->isMaximized());
}

TEST_F(AppMenus, help_links_open_the_makers_pages_and_the_settings_folder_opens_by_address)
{
    Qix::MenuRegistry &menus = f.app->menus();
    // The order of these names is also the order of the addresses expected below, because each
    // choice appends one to the list.
    for (const char *name : {"HelpGuide", "HelpLicense", "VisitWebSite", "VisitSupportPage",
                             "VisitLabs"})
        EXPECT_TRUE(menus.choose(window, QLatin1String(name))) << name;
    EXPECT_EQ(f.openedUrls,
              (QStringList{u"https://svc.example/applink/win/3.0/docs/"_s,
                           u"https://svc.example/applink/win/3.0/eula/"_s,
                           u"https://svc.example/applink/win/3.0/home/"_s,
                           u"https://svc.example/applink/win/3.0/support/"_s,
                           u"https://svc.example/applink/win/3.0/labs/"_s}));
    f.openedUrls.clear();
    // This command is run directly by name and not through a menu item. Only the start of the
    // address is checked, since the folder itself differs between machines.
    EXPECT_TRUE(f.app->runMenuCommand(u"DebugRevealv25Settings"_s));
    ASSERT_EQ(f.openedUrls.size(), 1);
    EXPECT_TRUE(f.openedUrls.first().startsWith(u"file://"_s));
}

TEST_F(AppMenus, a_crashing_command_ends_in_the_exception_dialog_and_the_program_goes_on)
{
    // The exception must be caught inside runMenuCommand(), which then reports the command as not
    // handled. An exception that escaped would end the test here.
    EXPECT_FALSE(f.app->runMenuCommand(u"DebugCrashQixNoterra"_s));
    // An assertion and not an expectation: if the step is missing the list may be empty, and
    // last() must not be called on an empty list.
    ASSERT_TRUE(f.steps.contains(u"telemetryError"_s));
    EXPECT_TRUE(f.steps.last().startsWith(u"exceptionDialog"_s)) << f.steps.last().toStdString();
    EXPECT_FALSE(f.steps.contains(u"exit"_s));
}

TEST_F(AppMenus, the_application_answers_its_thirty_three_commands_and_no_window_binds_them)
{
    const QStringList names = {
        u"AppleCheckforUpdates"_s, u"DebugCrashQixNoterra"_s, u"DebugInspectMediaFileReferences"_s,
        u"DebugMenuDumpObjects"_s, u"DebugMenuLogMemoryStatus"_s, u"DebugRevealv25Settings"_s,
        u"EditEditSnippets"_s, u"EditManageDevices"_s, u"EditPreferences"_s,
        u"EditSetUpFootPedal"_s, u"FileNew"_s, u"FileNewDocumentforMediaFile"_s, u"FileOpen"_s,
        u"FileQuit"_s, u"HelpGuide"_s, u"HelpLicense"_s, u"HelpMakeSuggestion"_s,
        u"HelpReportBug"_s, u"MediaEditShortcuts"_s, u"MediaEnableShortcuts"_s,
        u"MediaShowRecentlyOpenedMedia"_s, u"MediaShowRecentTranscriptions"_s,
        u"ToolsManageWhisperModels"_s, u"ToolsShowBackups"_s, u"ToolsShowFirstTimeWizard"_s,
        u"ToolsShowLibrary"_s, u"ToolsShowStatus"_s, u"VisitLabs"_s, u"VisitSupportPage"_s,
        u"VisitWebSite"_s, u"WindowBringAlltoFront"_s, u"WindowMinimize"_s, u"WindowZoom"_s};
    // The number guards the list itself, so that a name dropped by accident does not quietly
    // shrink what is checked.
    ASSERT_EQ(names.size(), 33);
    const Qix::MenuRouter::Chain chain = f.app->menus().chainFor(window);
    for (const QString &name : names) {
        EXPECT_TRUE(f.app->menuHandlers()->binds(name)) << name.toStdString();
        for (const Qix::MenuHandlers *context : chain) {
            // The chain holds every handler set asked for this window, and the application's own
            // may be among them. It is skipped because it must bind the names, while a second set
            // binding one could make the answer depend on the chain's order.
            if (context != f.app->menuHandlers()) {
                EXPECT_FALSE(context->binds(name)) << name.toStdString();
            }
        }
    }
}

TEST_F(AppMenus, document_and_status_windows_show_the_same_bar)
{
    Qix::StatusWindow *status = f.app->statsWindow();
    ASSERT_TRUE(f.app->menus().hasMenuBar(status));
    ASSERT_TRUE(f.app->menus().hasMenuBar(window));
    QMenu *a = f.app->menus().windowMenu(window, u"FileMenu"_s);
    QMenu *b = f.app->menus().windowMenu(status, u"FileMenu"_s);
    emit a->aboutToShow();
    emit b->aboutToShow();
    // The same item objects; only the submenus are each window's own.
    const auto commands = [](QMenu *menu) {
        // Actions with a submenu are taken out because each window has its own copy of those. The
        // rest are compared as pointers, so equal lists mean shared actions in the same order and
        // not merely equal texts.
        QList<QAction *> actions = menu->actions();
        actions.removeIf([](QAction *action) { return action->menu() != nullptr; });
        return actions;
    };
    // Without this count two menus that were both left empty would compare as equal.
    EXPECT_EQ(commands(a).size(), 17);
    EXPECT_EQ(commands(a), commands(b));
    EXPECT_TRUE(f.app->menus().choose(status, u"ToolsShowStatus"_s));
    EXPECT_TRUE(status->isVisible());
    // Closing only hides this window, so the pointer is still good for the check that follows.
    EXPECT_TRUE(f.app->menus().choose(status, u"FileClose"_s));
    EXPECT_FALSE(status->isVisible()) << "the status window hides on Close Window";
}

} // namespace

TEST_F(AppMenus, options_opens_the_preferences_window)
{
    // The steps were not cleared after the start-up, so the test counts this one step and does not
    // compare the whole list.
    EXPECT_TRUE(f.app->menus().choose(window, u"EditPreferences"_s));
    EXPECT_EQ(f.steps.count(u"showPreferences"_s), 1);
}
