// The splash, the welcome wizard, the tips window and the rename question as the program's
// start-up hooks make them for the application.
#include "appfixture.h"
#include "support/loglines.h"
#include "support/modaldialogs.h"
#include "support/printers.h"

#include "app/appwindowmanager.h"
#include "app/preferencessettings.h"
#include "app/programhooks.h"
#include "app/transcriptdocumentsource.h"
#include "base/logger.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextfield.h"
#include "input/gamecombo.h"
#include "input/qz_shortcut.h"
#include "input/shortcutmanager.h"
#include "storage/apppreferences.h"
#include "transcription/gui/whisperpaneroles.h"
#include "ui/gui/aboutwindow.h"
#include "ui/gui/askdialog.h"
#include "ui/gui/floatingwindows.h"
#include "ui/gui/tipswindow.h"
#include "ui/gui/welcomewizard.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Calls the program's start-up hooks on a running application and checks the windows they make:
// splash, welcome wizard, tips and the rename question. The fixture starts the application, then
// gives the hooks dialog utilities whose factory makes real ask dialogs, so a test can type and
// click in them. The order of the hooks counts: the wizard needs loaded preferences, the tips
// window comes with the floating windows, and the rename question comes with the model manager.
class AskFactory : public Qix::DialogFactory
{
public:
    std::unique_ptr<Qix::AskPrompt> createAsk() override
    {
        return std::make_unique<Qix::AskDialog>();
    }
};

// The members are built in the order they need each other: the dialogs take the factory and the
// bug-report sources, the document source takes the dialogs, and the hooks take what stands before
// them. Moving one changes what exists when the next is built.
class WelcomeHooks : public testing::Test
{
protected:
    void SetUp() override
    {
        QApplication::setFont(QFont(u"DejaVu Sans"_s, 9));
        f.runStartup();
        program.setDialogUtilities(&dialogs);
        Qix::Logger::setLevel(Qix::LogLevel::Debug);
        Qix::Logger::setLogWindow(&log);
    }
    void TearDown() override { Qix::Logger::reset(); }

    // Kept out of SetUp so that a test can first look at the hooks without preferences.
    void loadPreferences()
    {
        settings.setFile(Qix::AppLocations::preferencesFile());
        settings.load();
    }
    // Searches the application's top-level widgets. A window that is closed but not yet deleted is
    // left out, because it is no longer visible.
    static QList<Qix::AboutWindow *> visibleAboutWindows()
    {
        QList<Qix::AboutWindow *> found;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *w = qobject_cast<Qix::AboutWindow *>(top); w && w->isVisible())
                found << w;
        }
        return found;
    }

    AppFixture f;
    AskFactory factory;
    Qix::BugReportSources sources;
    Qix::DialogUtilities dialogs{f.runner, factory, sources};
    Qix::TranscriptDocumentSource source{dialogs};
    Qix::PreferencesSettings settings{[] { return nullptr; }};
    // The application is fetched through a callback at the time of use, because the hooks are
    // constructed before SetUp runs the start-up.
    Qix::ProgramStartupHooks program{[this] { return f.app.get(); }, source, settings, f.runner};
    LogLines log;
};

} // namespace


TEST_F(WelcomeHooks, the_splash_is_the_about_window_until_the_core_start_up_closes_it)
{
    program.showSplash();
    ASSERT_EQ(visibleAboutWindows().size(), 1);
    // A QPointer turns null when its window is deleted, which is how the test can tell closing
    // from mere hiding once the pending deletes have run.
    QPointer<Qix::AboutWindow> splash = visibleAboutWindows().first();
    EXPECT_TRUE(splash->isSplash());
    EXPECT_EQ(f.app->windowList().kindOf(splash), Qix::AppWindowList::Kind::Tool)
        << "never keeps the program running";
    EXPECT_EQ(f.app->aboutWindow(), splash) << "About during the splash finds the splash";
    program.closeSplash();
    AppFixture::flushDeletes();
    EXPECT_TRUE(splash.isNull());
    program.closeSplash(); // none open: one is made and closed at once
    AppFixture::flushDeletes();
    EXPECT_TRUE(visibleAboutWindows().isEmpty());
    EXPECT_TRUE(log.lines.filter(u"Splash closing"_s).isEmpty())
        << "the core start-up logs the splash's end, the hook does not again";
}

TEST_F(WelcomeHooks, the_wizard_comes_with_the_preferences_and_is_kept_for_the_run)
{
    // Before the preferences are loaded the command has no target, and asking for the wizard makes
    // none.
    EXPECT_FALSE(program.hasMenuCommandTarget(Qix::MenuCommandTarget::WelcomeWizard));
    program.showWelcomeWizard();
    EXPECT_EQ(program.welcomeWizard(), nullptr) << "nothing to set up before the preferences";
    loadPreferences();
    program.initRemote();
    program.startupShortcuts(true);
    EXPECT_TRUE(program.hasMenuCommandTarget(Qix::MenuCommandTarget::WelcomeWizard));

    program.showWelcomeWizard();
    Qix::WelcomeWizard *wizard = program.welcomeWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(f.app->windowList().kindOf(wizard), Qix::AppWindowList::Kind::Listed);
    EXPECT_EQ(settings.preferences()->lastSeenWelcomeSetup(), 430);
    // A second preferences object reads the file itself, so the number cannot come from memory.
    Qix::AppPreferences reread;
    reread.setFile(Qix::AppLocations::preferencesFile().value_or(QString()));
    reread.load();
    EXPECT_EQ(reread.lastSeenWelcomeSetup(), 430) << "saved at once";
    EXPECT_TRUE(wizard->SetupCompleteLabel()->isHidden()) << "key shortcuts only";
    EXPECT_TRUE(wizard->SetupFootPedalButton()->isEnabled());
    EXPECT_FALSE(wizard->DownloadModelButton()->isEnabled()) << "no catalogue yet";
    // Emptied so that the comparison below sees the address opened by this click alone.
    f.openedUrls.clear();
    wizard->WhatWeCollectButton()->click();
    EXPECT_EQ(f.openedUrls, QStringList{u"https://svc.example/applink/win/3.0/telemetry/"_s})
        << "the application's page opener";

    // Any device trigger counts as a pedal that is set up.
    auto pedal = std::make_shared<Qix::QZ_Shortcut>();
    // A trigger without any button set is enough to count.
    pedal->trigger = std::make_shared<Qix::GameCombo>();
    program.shortcuts()->add(pedal);
    // Hidden and shown again because the label is looked at after a new showing. The wizard must
    // be the same object as before.
    wizard->hide();
    program.showWelcomeWizard();
    EXPECT_EQ(program.welcomeWizard(), wizard);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(wizard->SetupCompleteLabel()->isHidden());

    // close() returns false because the wizard refuses the close and hides instead, which keeps it
    // for the next call.
    EXPECT_FALSE(wizard->close()) << "the close box hides";
    program.showWelcomeWizard();
    QPointer<Qix::WelcomeWizard> kept = wizard;
    f.app->doQuit();
    // The pointer is still set after quitting, so the check below is about a live window that has
    // been hidden, not a deleted one.
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(kept->isVisible()) << "quitting closes it";
}

TEST_F(WelcomeHooks, the_tips_fill_their_floating_window_which_show_tips_brings_up)
{
    f.app->doHelpTips(); // before the floating windows: nothing
    program.createFloatingWindows();
    Qix::TipsWindow *tips = program.tipsWindow();
    ASSERT_NE(tips, nullptr);
    // The window manager holds the outer window, and the hooks put the tips inside it as a child.
    // Showing and hiding act on the outer one.
    QWidget *shell = f.app->windowManager()->floatingWindow(Qix::FloatingWindows::Tips);
    ASSERT_EQ(tips->parentWidget(), shell);
    EXPECT_EQ(shell->windowTitle(), u"QixNoterra Tips"_s);
    EXPECT_TRUE(tips->Counter()->text().endsWith(u" / 14"_s));
    // Which tip comes first is left open, so the text is compared with the entry at the current
    // index.
    EXPECT_EQ(tips->MyTip()->text(), Qix::TipsWindow::tips().at(tips->tipIndex()));
    shell->hide(); // a first run shows it
    f.app->doHelpTips();
    EXPECT_TRUE(shell->isVisible());
}

TEST_F(WelcomeHooks, a_job_is_renamed_through_the_programs_one_line_question)
{
    // The question does not exist until the model manager has been made.
    EXPECT_EQ(program.nameQuestion(), nullptr);
    program.createModelManager();
    Qix::OneLineQuestion *question = program.nameQuestion();
    ASSERT_NE(question, nullptr);
    // Arranged before ask, which does not return until the dialog has been answered.
    whenShown<Qix::AskDialog>([](Qix::AskDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), u"Edit Job Name"_s);
        EXPECT_EQ(dialog->AnswerField()->text(), u"Interview"_s);
        dialog->AnswerField()->setText(u"Interview 2"_s);
        dialog->ChangeButton()->click();
    });
    EXPECT_EQ(question->ask(u"Edit Job Name"_s, u"New Job Name"_s, u"Interview"_s),
              std::optional<QString>(u"Interview 2"_s));
    whenShown<Qix::AskDialog>([](Qix::AskDialog *dialog) { dialog->CancelButton()->click(); });
    // Cancel gives no value at all, which a caller can tell apart from a name confirmed unchanged.
    EXPECT_EQ(question->ask(u"Edit Job Name"_s, u"New Job Name"_s, u"Interview"_s), std::nullopt);
}
