/*
 * Checks the program's start-up as a chain of named, deferred steps, with no real waiting between
 * them. Event_Open defers dispatchEvents, which shows the splash and defers startupCore, which
 * does the rest and defers a few late checks; a test fires these by name through the fixture's
 * scheduler or all together with runStartup. What happened is read from f.steps, one ordered
 * record, and from the app's state, settings and windows. Requests to open or create documents
 * that arrive early are collected, then passed to the window restore or, if that handles nothing,
 * opened by the app itself. Fixture switches must be set before the step that reads them.
 */
#include "appfixture.h"
#include "support/printers.h"

#include "base/appbroadcaster.h"
#include "base/gui/statuslogmodel.h"
#include "base/zyl_listener.h"
#include "base/zyl_message.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace QixTest;

// Gives the core's steps as far as the requirements check, because what follows depends on its
// outcome and on the run, so a caller appends that part. The whole list is compared, which makes
// the order part of the expectation. A first run changes one entry: the updater gets 0 instead of
// 1.
static QStringList expectedCore(bool firstRun)
{
    return {QStringLiteral("fileTypes"),
            QStringLiteral("initRemote"),
            QStringLiteral("menus"),
            QStringLiteral("migrate 1 1 0"),
            QStringLiteral("preferences"),
            firstRun ? QStringLiteral("updater 0") : QStringLiteral("updater 1"),
            QStringLiteral("shortcuts 1"),
            QStringLiteral("models"),
            QStringLiteral("recentFiles"),
            QStringLiteral("searchOptions"),
            QStringLiteral("images"),
            QStringLiteral("windowManager"),
            QStringLiteral("closeSplash"),
            QStringLiteral("library"),
            QStringLiteral("requirements")};
}

TEST(StartupSequence, runs_every_step_in_order_with_its_delays)
{
    // A fresh fixture counts as a first run with the library and welcome windows still due, so the
    // expected list holds those steps as well.
    AppFixture f;
    f.app->Event_Open();
    EXPECT_EQ(f.steps, QStringList{"defer dispatchEvents 200"});
    f.steps.clear();
    ASSERT_TRUE(f.scheduler.run("dispatchEvents"));
    EXPECT_EQ(f.steps, (QStringList{"showSplash", "defer startupCore 1000"}));
    // Dispatching has left the stats window made but hidden, while the state stays 0 because the
    // core has not run.
    EXPECT_EQ(f.app->startupState(), 0);
    ASSERT_NE(f.app->statsWindow(), nullptr);
    EXPECT_FALSE(f.app->statsWindow()->isVisible());
    f.steps.clear();

    ASSERT_TRUE(f.scheduler.run("startupCore"));
    // The restore step is written as the new-document flag, a space and the documents joined by
    // commas. With no request and no document that gives "restoreUIState 0 ", so the blank at the
    // end belongs to the expected text.
    QStringList expected = expectedCore(true);
    expected << "floatingWindows"
             << "selfTests"
             << "restoreUIState 0 "
             << "showLibrary"
             << "savePreferences"
             << "welcome"
             << "defer showIfBackupsPresent 1000"
             << "defer telemetryLaunched 2000"
             << "defer notifyHiddenPreferences 2000";
    EXPECT_EQ(f.steps, expected);
    EXPECT_EQ(f.app->startupState(), Qix::App::StateFinal);
    EXPECT_FALSE(f.settings.firstLibrary) << "the first-run library flag is saved as false";

    // The delays were recorded above, so the three late checks can be run by hand here. The empty
    // pending list then shows that none of them deferred anything further.
    f.steps.clear();
    EXPECT_TRUE(f.scheduler.run("showIfBackupsPresent"));
    EXPECT_TRUE(f.scheduler.run("telemetryLaunched"));
    EXPECT_TRUE(f.scheduler.run("notifyHiddenPreferences"));
    EXPECT_EQ(f.steps, (QStringList{"backups", "telemetry", "hiddenPreferences"}));
    EXPECT_TRUE(f.scheduler.pending.isEmpty());
}

TEST(StartupSequence, second_run_keeps_updates_and_skips_first_run_windows)
{
    AppFixture f;
    // The three flags are separate settings, so all of them are cleared to describe a settings
    // folder that has been used before.
    f.settings.isFirstRun = false;
    f.settings.firstLibrary = false;
    f.settings.welcome = false;
    f.runStartup();
    EXPECT_TRUE(f.steps.contains("updater 1"));
    EXPECT_FALSE(f.steps.contains("welcome"));
    EXPECT_FALSE(f.steps.contains("savePreferences"));
    EXPECT_TRUE(f.scheduler.has("showIfBackupsPresent")) << "the backups check runs every time";
}

TEST(StartupSequence, missing_requirements_stop_start_up_and_quit)
{
    AppFixture f;
    f.requirementsMet = false;
    f.runStartup();
    const qsizetype at = f.steps.indexOf("requirements");
    // This guard is needed because indexOf gives -1 for a missing step, and mid(0) would then
    // compare the whole record. Comparing all that follows the failed check proves that no window
    // is restored or shown on the way out.
    ASSERT_GE(at, 0);
    EXPECT_EQ(f.steps.mid(at + 1), (QStringList{"saveUIState", "updaterCleanup", "exit"}));
    EXPECT_EQ(f.exitCode, 0);
    EXPECT_FALSE(f.scheduler.has("showIfBackupsPresent"));
    EXPECT_NE(f.app->startupState(), Qix::App::StateFinal);
}

TEST(StartupSequence, launch_documents_and_new_request_reach_the_restore_together)
{
    AppFixture f;
    const QString a = f.makeFile("a.qixntr");
    const QString b = f.makeFile("b.ntr");
    // Mixes the requests on purpose: the two new-document requests fold into the single flag 1,
    // the text file is left out, and the two documents keep their order of arrival, giving
    // "restoreUIState 1 a,b" with their full paths.
    f.app->Event_OpenDocument(a);
    f.app->Event_NewDocument();
    f.app->Event_OpenDocument(f.makeFile("notes.txt"));
    f.app->Event_NewDocument();
    f.app->Event_OpenDocument(b);
    f.runStartup();
    EXPECT_TRUE(f.steps.contains(QStringLiteral("restoreUIState 1 %1,%2").arg(a, b)))
        << f.steps.join('\n').toStdString();
    EXPECT_TRUE(f.documents.opened.isEmpty()) << "the window manager restores them";
}

TEST(StartupSequence, hand_over_during_start_up_waits_for_its_end)
{
    AppFixture f;
    // A restore that reports nothing handled leaves the opening to the app, which makes the held
    // document visible in f.documents.opened. The default would hand it to the window manager
    // instead.
    f.hooks.restoreHandled = false;
    const QString doc = f.makeFile("handed.qixntr");
    f.app->Event_Open();
    f.scheduler.run("dispatchEvents");
    // Between open-complete and the core start-up nothing would show a window yet.
    f.app->handleCommandParams(QStringLiteral("/usr/bin/QixNoterra ") + doc);
    EXPECT_TRUE(f.documents.opened.isEmpty());
    f.scheduler.run("startupCore");
    ASSERT_EQ(f.documents.opened, QStringList{doc});
    ASSERT_EQ(f.app->windowList().documentWindows().size(), 1);
    EXPECT_TRUE(f.app->windowList().documentWindows().first()->isVisible());
}

TEST(StartupSequence, new_request_without_library_window_opens_an_untitled_document)
{
    AppFixture f;
    // With neither a restore nor a library window, an untitled document is what is left to show.
    // The first-library flag stays true here, so the library is still due on a later launch.
    f.hooks.restoreHandled = false;
    f.hooks.hasLibraryWindow = false;
    f.app->Event_NewDocument();
    f.runStartup();
    ASSERT_EQ(f.app->windowList().documentWindows().size(), 1);
    EXPECT_EQ(f.app->frontTranscriptWindow()->document()->title(), QStringLiteral("untitled"));
    EXPECT_TRUE(f.settings.firstLibrary) << "no library window was shown";
}

TEST(StartupSequence, launch_whose_documents_all_fail_still_shows_a_window)
{
    // Named at launch: one missing, one the reader refuses. Without a window the program
    // would run on unseen, and later launches would hand their documents to it.
    AppFixture f;
    // Both other sources of a window are switched off, so the test passes only if the app falls
    // back to an untitled document after the failed opens.
    f.hooks.restoreHandled = false;
    f.hooks.hasLibraryWindow = false;
    f.app->Event_OpenDocument(f.dir.filePath("missing.qixntr"));
    f.app->Event_OpenDocument(f.makeFile("broken.qixntr"));
    f.runStartup();
    ASSERT_EQ(f.app->windowList().documentWindows().size(), 1);
    EXPECT_EQ(f.app->frontTranscriptWindow()->document()->title(), QStringLiteral("untitled"));
    EXPECT_TRUE(f.app->frontTranscriptWindow()->isVisible());
}

// Selects what the test puts at the path before launch. Missing has no branch there, so nothing is
// created for it.
enum class ArgumentKind { File, Folder, Pipe, ZeroLink, Missing };
// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The argument is relative to the fixture's folder, and the reason is a piece of the
// explanation, not its full text.
struct BadArgumentCase
{
    const char *name;
    const char *argument;
    ArgumentKind kind;
    const char *reason;
};
class BadLaunchArgument : public testing::TestWithParam<BadArgumentCase>
{
};

TEST_P(BadLaunchArgument, gets_one_message_with_its_reason_and_then_the_library)
{
    // A used settings folder: the library is not due for a first launch.
    const BadArgumentCase &c = GetParam();
    AppFixture f;
    f.hooks.restoreHandled = false;
    f.settings.firstLibrary = false;
    // Writes the message into the same record as the start-up steps, so that its place relative to
    // showLibrary can be compared below.
    f.runner.setWhileShown([&f](const Qix::MessageRequest &) { f.steps << "message"; });
    const QString path = f.dir.filePath(QString::fromUtf8(c.argument));
    // Pipe and ZeroLink need a check of the file's kind before any read: opening a pipe that has
    // no writer can block, and /dev/zero never reaches an end.
    if (c.kind == ArgumentKind::Folder)
        ASSERT_TRUE(QDir().mkpath(path));
    else if (c.kind == ArgumentKind::File)
        f.makeFile(QString::fromUtf8(c.argument), "\x01\x02");
    else if (c.kind == ArgumentKind::Pipe)
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (c.kind == ArgumentKind::ZeroLink)
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
    f.app->Event_OpenDocument(path);
    f.runStartup();

    ASSERT_EQ(f.runner.messages().size(), 1);
    const Qix::MessageRequest &message = f.runner.messages().first();
    // The message names the file without its folder, and the cause is kept apart in the
    // explanation.
    EXPECT_EQ(
        message.message,
        QStringLiteral("There was a problem opening file '%1'.").arg(QFileInfo(path).fileName()));
    EXPECT_EQ(message.title, QStringLiteral("Error Opening File"));
    EXPECT_TRUE(message.explanation.contains(QString::fromUtf8(c.reason)))
        << message.explanation.toStdString();
    const qsizetype shown = f.steps.indexOf(QStringLiteral("message"));
    EXPECT_GE(shown, 0);
    // A library that was not shown gives -1, which fails this comparison too, since shown is at
    // least 0.
    EXPECT_GT(f.steps.indexOf(QStringLiteral("showLibrary")), shown)
        << f.steps.join('\n').toStdString();
    EXPECT_TRUE(f.app->windowList().documentWindows().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    App, BadLaunchArgument,
    testing::Values(
        BadArgumentCase{"not_a_document", "random.bin", ArgumentKind::File,
                        "not a QixNoterra document"},
        BadArgumentCase{"missing", "gone.qixntr", ArgumentKind::Missing, "could not be found"},
        BadArgumentCase{"folder", "notes", ArgumentKind::Folder, "folder"},
        BadArgumentCase{"folder_named_as_a_document", "notes.qixntr", ArgumentKind::Folder,
                        "a folder, not a document"},
        BadArgumentCase{"dev_zero_named_as_a_document", "zero.qixntr", ArgumentKind::ZeroLink,
                        "not a regular file"},
        BadArgumentCase{"pipe_named_as_a_document", "pipe.qixntr", ArgumentKind::Pipe,
                        "not a regular file"},
        BadArgumentCase{"refused_by_the_reader", "broken.qixntr", ArgumentKind::File, "damaged"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StartupSequence, shift_gives_debug_until_the_preferences_decide)
{
    AppFixture f;
    f.shift = true;
    // Shift takes effect during dispatchEvents, before any preferences are loaded. The core's
    // preferences step then sets the level to Warn, and the launch line is still the first row
    // afterwards.
    f.app->Event_Open();
    f.scheduler.run("dispatchEvents");
    EXPECT_EQ(Qix::Logger::level(), Qix::LogLevel::Debug);
    f.scheduler.run("startupCore");
    EXPECT_EQ(Qix::Logger::level(), Qix::LogLevel::Warn);
    const Qix::StatusLogModel *rows = f.app->statsWindow()->logModel();
    ASSERT_GE(rows->rowCount(), 1);
    EXPECT_TRUE(rows->row(0).message.startsWith(QStringLiteral("[app] Launch at ")));
}

TEST(StartupSequence, debug_marker_turns_on_the_debug_menu)
{
    // The marker counts by its existence, as a file or as a folder. Each round takes a fresh
    // fixture, so the marker of one cannot turn on the menu in the other.
    for (bool folder : {false, true}) {
        AppFixture f;
        QDir().mkpath(f.dir.filePath("program"));
        if (folder)
            QDir().mkpath(f.dir.filePath("program/QixDebug"));
        else
            f.makeFile("program/QixDebug");
        f.runStartup();
        EXPECT_TRUE(f.app->showDebugMenu());
    }
    AppFixture without;
    without.runStartup();
    EXPECT_FALSE(without.app->showDebugMenu());
}

TEST(DeferredOpenEvents, are_raised_in_order_once_200ms_after_open)
{
    AppFixture f;
    f.hooks.restoreHandled = false;
    const QString a = f.makeFile("first.qixntr");
    const QString b = f.makeFile("second.qixntr");
    // One document arrives before Event_Open and one after it. Both are collected until
    // dispatchEvents closes the collection, and the core then opens them in order of arrival.
    f.app->Event_OpenDocument(a);
    f.app->Event_Open();
    f.app->Event_OpenDocument(b);
    EXPECT_TRUE(f.app->collectsOpenEvents());
    f.scheduler.run("dispatchEvents");
    EXPECT_FALSE(f.app->collectsOpenEvents());
    EXPECT_EQ(f.app->startupOpenDocuments(), (QStringList{a, b}));
    EXPECT_FALSE(f.app->startupNewDocumentRequest());
    f.scheduler.run("startupCore");
    EXPECT_EQ(f.documents.opened, (QStringList{a, b}));
    // After start-up a report acts at once.
    const QString c = f.makeFile("third.qixntr");
    f.app->Event_OpenDocument(c);
    EXPECT_EQ(f.documents.opened.last(), c);
    f.app->Event_NewDocument();
    // No new document was requested earlier in this run, so this is the first untitled one and has
    // index 1.
    EXPECT_EQ(f.app->frontTranscriptWindow()->document()->untitledIndex(), 1);
}

namespace {
// Each message adds one entry to all three lists, so entries at the same index belong together and
// a second announcement would show as an extra entry.
struct DarkModeListener : Qix::ZYL_Listener
{
    void handleMessage(const Qix::ZYL_Message &message) override
    {
        types << message.getType();
        senders << message.getSender();
        params << message.countParams();
    }
    QStringList types;
    QList<QObject *> senders;
    QList<qint64> params;
};
} // namespace

TEST(AppEvents, appearance_change_is_announced_once_the_broadcaster_exists)
{
    AppFixture f;
    // The call has to return quietly, because the broadcaster is not made until start-up runs.
    f.app->Event_AppearanceChanged(); // nothing to send through yet
    f.runStartup();
    DarkModeListener listener;
    f.app->broadcaster()->addGlobalListener(&listener);
    f.app->Event_AppearanceChanged();
    EXPECT_EQ(listener.types, QStringList{"darkmode.changed"});
    EXPECT_EQ(listener.senders, QList<QObject *>{f.app.get()});
    EXPECT_EQ(listener.params, QList<qint64>{0});
}

TEST(AppEvents, preferences_read_early_are_loaded_once)
{
    AppFixture f;
    f.app->Event_Open();
    f.scheduler.run("dispatchEvents");
    // The level is changed before the first read, so Error below proves that preferences() loads
    // and applies them at once. The core must then not load them again, hence a count of 1.
    f.settings.level = QStringLiteral("error");
    f.app->preferences();
    EXPECT_EQ(Qix::Logger::level(), Qix::LogLevel::Error);
    f.scheduler.run("startupCore");
    EXPECT_EQ(f.steps.count("preferences"), 1);
    EXPECT_EQ(f.settings.file, Qix::AppLocations::preferencesFile());
}

TEST(AppEvents, foreground_follows_activation)
{
    AppFixture f;
    EXPECT_FALSE(f.app->inForeground());
    f.app->Event_Activate();
    EXPECT_TRUE(f.app->inForeground());
    f.app->Event_Deactivate();
    EXPECT_FALSE(f.app->inForeground());
}
