// The program's library window in the application: made once, shown from the menus and by
// notifications, and closed by the application's last-window and quitting rules.
#include "appfixture.h"
#include "support/printers.h"

#include "app/preferencessettings.h"
#include "app/programhooks.h"
#include "app/transcriptdocumentsource.h"
#include "controls/gui/customwebview.h"
#include "library/gui/librarydatabasewindow.h"
#include "library/librarydatabase.h"
#include "transcription/whisperjob.h"
#include "ui/gui/menuregistry.h"

#include <QCloseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace QixTest;
using namespace Qt::StringLiterals;
using Qix::LibraryDatabaseWindow;

namespace {

/// A main window that refuses every close, as a window with a running download does.
class StubbornWindow : public QWidget
{
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

// These tests pair the application fixture, whose start-up hooks are fakes that record steps, with
// a real ProgramStartupHooks object. The tests call that object directly, and it reaches the
// application through the lambda, so f.app is looked up when needed and not while the fixture is
// being built.
class ProgramLibraryWindow : public testing::Test
{
protected:
    static void SetUpTestSuite() { Qix::CustomWebView::prepareEngine(); }

    void SetUp() override
    {
        ASSERT_TRUE(resources.isValid());
        Qix::AppLocations::setResourcesFolder(resources.path());
        // Pending notifications are static and outlive a test. They are discarded before and after
        // each one, because the notification test compares the whole list and text left by a
        // neighbour would break it.
        Qix::LibraryDatabaseWindow::discardPendingNotifications();
        f.hooks.restoreHandled = false;
        f.settings.firstLibrary = false;
        f.runStartup();
        // The start-up records steps of its own. Clearing them lets a test compare f.steps with an
        // exact list.
        f.steps.clear();
    }
    void TearDown() override
    {
        Qix::LibraryDatabaseWindow::discardPendingNotifications();
        Qix::AppLocations::setResourcesFolder(QString());
    }

    /// The only visible main window, once made.
    LibraryDatabaseWindow *showOnlyLibrary()
    {
        // A visible status window would count as another main window, and closing the library
        // would then hide it instead of leading to a quit.
        if (f.app->statsWindow())
            f.app->statsWindow()->hide();
        // The library has to be loaded first: without it showLibraryWindow() returns false and
        // libraryWindow() returns null.
        program.loadLibrary();
        EXPECT_TRUE(program.showLibraryWindow());
        return program.libraryWindow();
    }
    bool quitScheduled() const
    {
        // The recording scheduler only keeps its calls, so the quit is looked for among them and
        // does not run. Both the label and the delay must match: a doQuit call with another delay
        // does not count.
        for (const RecordingScheduler::Call &call : f.scheduler.pending) {
            if (call.label == u"doQuit"_s && call.delayMs == 10)
                return true;
        }
        return false;
    }

    // The order of the members matters. The program's hooks refer to the source, the settings and
    // the fixture's runner, so they are declared last and destroyed first.
    QTemporaryDir resources;
    AppFixture f;
    Qix::TranscriptDocumentSource source{f.dialogs};
    Qix::PreferencesSettings settings{[] { return nullptr; }};
    Qix::ProgramStartupHooks program{[this] { return f.app.get(); }, source, settings, f.runner};
};

} // namespace

TEST_F(ProgramLibraryWindow, is_made_once_with_the_library_and_counts_as_a_main_window)
{
    EXPECT_FALSE(program.hasMenuCommandTarget(Qix::MenuCommandTarget::Library));
    EXPECT_EQ(program.libraryWindow(), nullptr) << "no window before the library";
    EXPECT_FALSE(program.showLibraryWindow());
    program.loadLibrary();
    EXPECT_TRUE(program.hasMenuCommandTarget(Qix::MenuCommandTarget::Library));

    LibraryDatabaseWindow *window = program.libraryWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible()) << "visible when made";
    EXPECT_EQ(window->windowTitle(), u"Library"_s);
    EXPECT_EQ(program.libraryWindow(), window);
    // Hiding must not lead to a second window: showing it again has to bring back the same
    // pointer.
    window->hide();
    EXPECT_TRUE(program.showLibraryWindow());
    EXPECT_EQ(program.libraryWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(f.app->windowList().kindOf(window), Qix::AppWindowList::Kind::AppWindow);
    EXPECT_TRUE(f.app->menus().hasMenuBar(window));
}

TEST_F(ProgramLibraryWindow, as_the_last_main_window_it_stays_and_the_quit_follows_10_ms_later)
{
    LibraryDatabaseWindow *window = showOnlyLibrary();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(quitScheduled());

    // The first close left a quit pending. It is removed so that the last check sees only what the
    // second close schedules.
    f.scheduler.pending.clear();
    QWidget other;
    f.app->windowList().add(&other, Qix::AppWindowList::Kind::AppWindow);
    other.show();
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isVisible()) << "hidden while another main window shows";
    EXPECT_FALSE(quitScheduled());
}

TEST_F(ProgramLibraryWindow, closes_while_quitting_and_hides_again_after_a_refused_quit)
{
    StubbornWindow stubborn;
    f.app->windowList().add(&stubborn, Qix::AppWindowList::Kind::AppWindow);
    stubborn.show();
    LibraryDatabaseWindow *window = showOnlyLibrary();
    ASSERT_NE(window, nullptr);
    // One quit has to show both results: the library closes, and the stubborn window then breaks
    // the quit off.
    f.app->windowList().bringToFront(window);

    f.app->requestFrameworkQuit(0);
    EXPECT_FALSE(window->isVisible()) << "closed by the quit";
    EXPECT_FALSE(f.steps.contains(u"exit"_s)) << "the other window refused";
    EXPECT_FALSE(f.app->appQuitting());

    // The refused quit must leave no quitting state behind. With the stubborn window still
    // visible, an ordinary close is refused again and only hides the library.
    window->show();
    EXPECT_FALSE(window->close()) << "refused and hidden: the program runs on";
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ProgramLibraryWindow, the_menus_and_recent_files_show_their_category)
{
    // The application's own hooks are the fixture's fakes, so this command only leaves a step. The
    // rest of the test calls the real hooks.
    f.app->openLibraryFiles();
    EXPECT_EQ(f.steps, QStringList{u"showLibraryCategory docs"_s});

    program.loadLibrary();
    LibraryDatabaseWindow *window = program.libraryWindow();
    ASSERT_NE(window, nullptr);
    QStringList categories;
    window->setPostSink([&](const QJsonObject &message) {
        if (message.value(u"name"_s) == u"setCategory"_s)
            categories << message.value(u"category"_s).toString();
    });
    window->hide();
    program.showLibraryCategory(u"trans"_s);
    EXPECT_EQ(categories, QStringList{u"trans"_s});
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ProgramLibraryWindow, the_first_notification_makes_and_shows_the_window)
{
    program.loadLibrary();
    // The windows are counted through the application's list because program.libraryWindow() would
    // itself make the window and so hide a notification that failed to.
    const auto libraryWindows = [this] {
        int count = 0;
        for (QWidget *window : f.app->windowList().windows())
            count += qobject_cast<LibraryDatabaseWindow *>(window) != nullptr;
        return count;
    };
    EXPECT_EQ(libraryWindows(), 0);
    Qix::Logger::notify(u"preferences"_s, u"log.level is set"_s);
    // The window is not expected at once: the wait runs the event loop until it appears, for at
    // most 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return libraryWindows() == 1; }, 30000));
    EXPECT_TRUE(program.libraryWindow()->isVisible());
    // There is no page in this resources folder: the text waits for one.
    EXPECT_EQ(LibraryDatabaseWindow::pendingNotifications(),
              QStringList{u"[preferences] log.level is set"_s});
}

TEST_F(ProgramLibraryWindow, a_transcription_of_the_page_opens_in_a_new_document_window)
{
    program.loadLibrary();
    const QString media = f.makeFile(u"talk.wav"_s);
    Qix::WhisperJob job = Qix::WhisperJob::newJobForFile(program.library()->jobs(), media);
    // The page's message carries only the job's id as text, so the job must be stored before it
    // can be found by that id.
    ASSERT_TRUE(job.save());
    LibraryDatabaseWindow *window = program.libraryWindow();
    ASSERT_NE(window, nullptr);
    const qsizetype before = f.app->windowList().documentWindows().size();
    window->LibraryPage_JavaScriptMessage(
        {{u"name"_s, u"openTranscription"_s}, {u"id"_s, QString::number(job.dbObject().id())}});
    const QList<Qix::DocumentWindow *> windows = f.app->windowList().documentWindows();
    ASSERT_EQ(windows.size(), before + 1);
    EXPECT_EQ(windows.first()->document()->mediaFile(), media);
}
