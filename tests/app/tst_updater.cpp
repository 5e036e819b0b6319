// The update checker: the feed, the offer, the automatic rule, and what a bad feed leaves.
#include "support/loglines.h"
#include "support/modaldialogs.h"
#include "support/printers.h"
#include "support/shots.h"
#include "support/testhttpserver.h"

#include "hooksfixture.h"

#include "app/softwareupdater.h"
#include "base/gui/scripteddialogrunner.h"
#include "base/gui/widgetdialogrunner.h"
#include "base/logger.h"
#include "storage/apppreferences.h"
#include "storage/preferencesenvironment.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Runs a real SoftwareUpdater against a local HTTP server and judges a check by the requests the
// server got, the messages a scripted dialog runner recorded and the log lines. The fixture owns
// the preferences, a hand-set clock, the server and the runner, and passes them to the updater
// through a struct of callbacks and pointers. A typical test sets the server's answer, starts a
// run of the preferences, builds the updater and waits for checkFinished before looking at
// results. The last test goes through the program's hooks instead, with no server.
const QString kUpdateKey = u"9UPtI/+MYCi6Q+8x/6uHXkCu3wMh7/QKkReXyaCXwMs="_s;

// Makes one item per version, in the order given, so a test can put the newest one anywhere. The
// text goes into the XML unescaped, so a version must hold no markup characters. An empty list
// gives a feed without items.
QByteArray appcast(const QStringList &versions)
{
    QByteArray items;
    for (const QString &version : versions) {
        items += "<item><title>QixNoterra " + version.toUtf8()
                 + "</title><enclosure url=\"https://example.org/QixNoterra.exe\" "
                   "sparkle:version=\""
                 + version.toUtf8() + "\" length=\"10\" type=\"application/octet-stream\"/></item>";
    }
    // The sparkle prefix has to be declared on the root, since the version attribute of the items
    // uses it. A namespace-aware reader would reject the feed otherwise.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/"
           "sparkle\"><channel><title>QixNoterra</title>"
           + items + "</channel></rss>";
}

// Time stands still here until a test assigns a new value to clock, which lets the weekly rule be
// checked to the day without waiting.
class ClockEnvironment : public PreferencesEnvironment
{
public:
    QDateTime now() const override { return clock; }
    // A check made on 14 March 2025 puts the next one on 21 March, the date the schedule test
    // expects.
    QDateTime clock = QDateTime(QDate(2025, 3, 14), QTime(9, 0));
};

// The preferences are declared after the environment they point to, so they are destroyed before
// it. An updater is a local of its test and so goes before the server and the runner that it
// reaches by pointer.
class UpdaterTest : public testing::Test
{
protected:
    // Debug level is needed because several tests look for DEBUG lines. The fixed font keeps the
    // rendered offer from depending on the platform's default.
    void SetUp() override
    {
        Logger::setLevel(LogLevel::Debug);
        Logger::setLogWindow(&log);
        QApplication::setFont(QFont(u"DejaVu Sans"_s, 9));
    }
    // The logger was given the address of log, so it is reset here, while that member still
    // exists.
    void TearDown() override { Logger::reset(); }

    // A run's preferences: a settings file read (when one is there), or none.
    AppPreferences &startRun()
    {
        // Replacing the object ends the previous run, and a reference returned by an earlier call
        // is invalid from then on. The folder and the clock stay, which is how a later run reads
        // what an earlier one saved.
        prefs = std::make_unique<AppPreferences>(nullptr, &environment);
        prefs->setFile(dir.filePath(u"settings.json"_s));
        prefs->load();
        return *prefs;
    }
    void writeSettings()
    {
        QFile file(dir.filePath(u"settings.json"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Just the type and schema marks are written, enough for the next load not to count as a
        // first run. The file is flushed when it goes out of scope, so startRun has to be called
        // after this helper.
        file.write(R"({"__type__": "settings", "__schema__": 30})");
    }

    // Returns a fresh, working set each time, so a test can spoil or switch one field without
    // touching the others. The callbacks capture the fixture and read its members when called, so
    // they follow a later startRun to the new preferences.
    SoftwareUpdaterServices services()
    {
        SoftwareUpdaterServices s;
        s.preferences = [this] { return prefs.get(); };
        s.serverUrl = [this] { return server.url(QString()).toString(); };
        s.dialogs = &runner;
        s.openHomePage = [this] { ++homePages; };
        s.dottedVersion = u"3.0.1.430"_s;
        s.feedPath = u"/appcasts/ch/win.xml"_s;
        s.betaFeedPath = u"/appcasts/ch/win-beta.xml"_s;
        s.betaWord = u"gantlex"_s;
        s.updateKey = kUpdateKey;
        // The test server speaks plain http. With this flag off the updater is disabled, which the
        // test of unusable settings relies on.
        s.loopbackHttpAllowed = true;
        return s;
    }

    // Runs a check to its end.
    void finish(SoftwareUpdater &updater, const std::function<void()> &start)
    {
        // The spy is connected before start runs because a check may end inside that call. The
        // count is then already 1 and waiting would be for a signal that has passed. Otherwise
        // wait runs the event loop for up to 30 seconds.
        QSignalSpy finished(&updater, &SoftwareUpdater::checkFinished);
        start();
        EXPECT_TRUE(finished.count() == 1 || finished.wait(30000)) << "the check ended";
    }

    // Holds settings.json for all runs within one test. It is new for each test, so without
    // writeSettings the first startRun is a first run.
    QTemporaryDir dir;
    ClockEnvironment environment;
    std::unique_ptr<AppPreferences> prefs;
    TestHttpServer server;
    ScriptedDialogRunner runner;
    LogLines log;
    int homePages = 0;
};

} // namespace

// The feed lists the running version first and a newer one second, so the offer has to come from
// comparing the items and not from taking the first.
TEST_F(UpdaterTest, a_newer_version_is_offered_and_visit_website_opens_the_home_page)
{
    writeSettings();
    startRun();
    server.answer("/appcasts/ch/win.xml",
                  HttpAnswer{.status = 200, .body = appcast({u"3.0.1.430"_s, u"3.1.0.450"_s})});
    SoftwareUpdater updater(services());
    ASSERT_TRUE(updater.isEnabled());
    // The answer is queued before the check starts, as the runner must have it when the offer
    // comes up.
    runner.addAnswer(DialogAnswer::Action);
    finish(updater, [&] { updater.manualUpdateCheck(); });

    ASSERT_EQ(server.requests().size(), 1) << "one GET";
    EXPECT_EQ(server.requests().at(0).method, "GET");
    EXPECT_FALSE(server.requests().at(0).headers.contains("x-beta"))
        << "a release sends no beta word";
    ASSERT_EQ(runner.messages().size(), 1);
    const MessageRequest &offer = runner.messages().at(0);
    EXPECT_EQ(offer.message, u"A new version of QixNoterra is available."_s);
    EXPECT_TRUE(offer.explanation.contains(u"3.1.0.450"_s));
    EXPECT_EQ(offer.actionCaption, u"Visit Website"_s);
    EXPECT_EQ(offer.cancelCaption, u"Later"_s);
    EXPECT_EQ(homePages, 1);
    EXPECT_TRUE(log.lines.contains(u"DEBUG [sparkle] Found update"_s));

    // Later opens nothing.
    runner.addAnswer(DialogAnswer::Cancel);
    // A second manual check runs straight after the first, so the weekly wait does not hold it
    // back. The count stays at the 1 left by the first offer.
    finish(updater, [&] { updater.manualUpdateCheck(); });
    EXPECT_EQ(homePages, 1);
    EXPECT_TRUE(log.lines.contains(u"DEBUG [sparkle] Update postponed"_s));
}

TEST_F(UpdaterTest, the_same_or_an_older_version_offers_nothing_and_a_manual_check_says_so)
{
    writeSettings();
    startRun();
    for (const QString &newest : {u"3.0.1.430"_s, u"3.0.0.999"_s, u"2.9"_s}) {
        // A new runner drops the messages of the round before, so the count of 1 below belongs to
        // this round. It is assigned in place, so the address that services() hands out stays the
        // same.
        runner = ScriptedDialogRunner();
        server.answer("/appcasts/ch/win.xml", HttpAnswer{.status = 200, .body = appcast({newest})});
        SoftwareUpdater updater(services());
        finish(updater, [&] { updater.manualUpdateCheck(); });
        ASSERT_EQ(runner.messages().size(), 1) << newest.toStdString();
        EXPECT_EQ(runner.messages().at(0).message, u"You're up to date."_s);
        EXPECT_EQ(homePages, 0);
    }
    EXPECT_TRUE(log.lines.contains(u"DEBUG [sparkle] Did not find update"_s));
}

namespace {

// The name becomes the end of the test's name, so it must be unique and made of letters, digits
// and underscores.
struct BadFeedCase
{
    const char *name;
    HttpAnswer answer;
};

// WithParamInterface adds the parameter without a second testing::Test base, which UpdaterTest
// already brings.
class BadFeed : public UpdaterTest, public testing::WithParamInterface<BadFeedCase>
{
};

} // namespace

// Each case is checked twice over the same answer: the automatic check must fail silently and
// leave an error in the log, and the manual one must show a single message.
TEST_P(BadFeed, offers_nothing_and_logs_an_error)
{
    writeSettings();
    startRun();
    server.answer("/appcasts/ch/win.xml", GetParam().answer);
    // The redirect's target offers a newer version on purpose. Following it would show up as an
    // offer and as a second request.
    server.answer("/elsewhere.xml", HttpAnswer{.status = 200, .body = appcast({u"9.0"_s})});
    SoftwareUpdater updater(services());
    // The settings file holds no time for a next check, so one is due and starts as soon as the
    // switch goes on.
    updater.setAutomaticUpdateCheck(true); // an automatic check: nothing is shown
    // The check is already under way when the spy is made. Its end arrives through the event loop,
    // which runs in the wait below.
    QSignalSpy finished(&updater, &SoftwareUpdater::checkFinished);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(runner.messages().isEmpty());
    EXPECT_EQ(homePages, 0);
    EXPECT_TRUE(log.lines.contains(u"ERROR [sparkle] error"_s));
    EXPECT_EQ(server.requests().size(), 1) << "no redirect followed";

    // Asked for, the failure is told.
    finish(updater, [&] { updater.manualUpdateCheck(); });
    ASSERT_EQ(runner.messages().size(), 1);
    EXPECT_EQ(runner.messages().at(0).message,
              u"QixNoterra could not check for updates right now."_s);
}

// Several cases carry 9.0, above the running version, so accepting such a feed would bring an
// offer. The entity case takes its version from a local file, and the oversized one is a good feed
// padded past the limit by its own length. In no_version, one text is not a number and the other
// has five parts. The damaged feed is cut after 120 bytes, still inside the rss start tag, while
// the html page is well formed but has no items.
INSTANTIATE_TEST_SUITE_P(
    Updater, BadFeed,
    testing::Values(
        BadFeedCase{"external_entity",
                    HttpAnswer{.status = 200,
                               .body = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY v SYSTEM "
                                       "\"file:///etc/hostname\">]><rss xmlns:sparkle=\"http://"
                                       "www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
                                       "<item><sparkle:version>&v;</sparkle:version></item>"
                                       "</channel></rss>"}},
        BadFeedCase{"oversized",
                    HttpAnswer{.status = 200,
                               .body = appcast({u"9.0"_s})
                                       + QByteArray(SoftwareUpdater::MaxFeedBytes, ' ')}},
        BadFeedCase{
            "redirect",
            HttpAnswer{.status = 302, .body = "", .headers = "Location: /elsewhere.xml\r\n"}},
        BadFeedCase{"server_error", HttpAnswer{.status = 500, .body = "down"}},
        BadFeedCase{"not_an_appcast", HttpAnswer{.status = 200, .body = "<html><p>9.0</p></html>"}},
        BadFeedCase{"no_version",
                    HttpAnswer{.status = 200, .body = appcast({u"latest"_s, u"1.2.3.4.5"_s})}},
        BadFeedCase{"damaged", HttpAnswer{.status = 200, .body = appcast({u"9.0"_s}).left(120)}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UpdaterTest, versions_compare_part_by_part_as_numbers)
{
    // The third part decides, 10 against 9, so the 999 behind it does not count. Compared as text,
    // "10" would come before "9".
    EXPECT_GT(SoftwareUpdater::compareVersions(u"3.0.10.1"_s, u"3.0.9.999"_s), 0);
    // Parts that are missing count as zero.
    EXPECT_EQ(SoftwareUpdater::compareVersions(u"3.0"_s, u"3.0.0.0"_s), 0);
    EXPECT_LT(SoftwareUpdater::compareVersions(u"3.0.1.429"_s, u"3.0.1.430"_s), 0);
    EXPECT_EQ(SoftwareUpdater::newestVersion(appcast({u"3.2"_s, u"3.10"_s, u"3.9.9.9"_s})).value(),
              u"3.10"_s);
}

TEST_F(UpdaterTest, without_usable_settings_it_is_disabled_and_a_manual_check_points_to_the_website)
{
    writeSettings();
    startRun();
    // Each entry spoils a working set in one respect, which shows that this fault alone is enough
    // to disable the updater.
    const QList<std::function<void(SoftwareUpdaterServices &)>> breakages = {
        [](SoftwareUpdaterServices &s) { s.updateKey.clear(); },
        [](SoftwareUpdaterServices &s) { s.updateKey = u"short"_s; },
        [](SoftwareUpdaterServices &s) { s.loopbackHttpAllowed = false; }, // http is refused
        [](SoftwareUpdaterServices &s) { s.feedPath.clear(); },
        [](SoftwareUpdaterServices &s) {
            // The word matters for a beta build, as a release does not send it, so this case has
            // to switch beta on too.
            s.beta = true;
            s.betaWord = u"Gantlex1"_s;
        },
    };
    for (const auto &breakage : breakages) {
        SoftwareUpdaterServices broken = services();
        breakage(broken);
        SoftwareUpdater updater(std::move(broken));
        EXPECT_FALSE(updater.isEnabled());
        // Switching automatic checks on has no effect on a disabled updater: the value reads back
        // as false and no request goes out.
        updater.setAutomaticUpdateCheck(true);
        EXPECT_FALSE(updater.automaticUpdateCheck());
    }
    // Five updaters give five lines, so the error is logged once for each and not again when it is
    // switched on. The count has to be taken before the sixth updater is made below.
    EXPECT_EQ(log.lines.count(u"ERROR [sparkle] failed to load framework"_s), breakages.size());
    EXPECT_TRUE(server.requests().isEmpty());

    SoftwareUpdaterServices broken = services();
    broken.updateKey.clear();
    SoftwareUpdater updater(std::move(broken));
    runner.addAnswer(DialogAnswer::Alternate);
    runner.addAnswer(DialogAnswer::Action);
    // The notice comes up within the call, so there is no checkFinished to wait for. The first
    // call takes the Alternate answer and the second takes Action, so just the first opens the
    // website.
    updater.manualUpdateCheck();
    updater.manualUpdateCheck();
    ASSERT_EQ(runner.messages().size(), 2);
    const MessageRequest &notice = runner.messages().at(0);
    EXPECT_EQ(notice.message, u"Update checking is not available right now. Please visit our "
                              u"website to check for new versions."_s);
    EXPECT_EQ(notice.actionCaption, u"OK"_s);
    EXPECT_TRUE(notice.alternateVisible);
    EXPECT_EQ(notice.alternateCaption, u"Visit Website"_s);
    EXPECT_FALSE(notice.cancelVisible);
    EXPECT_EQ(homePages, 1) << "Visit Website, then OK";
}

TEST_F(UpdaterTest, a_beta_build_reads_its_own_feed_with_the_beta_word)
{
    writeSettings();
    startRun();
    // Only the beta path gets a feed here. The version in it equals the running one, so no offer
    // needs an answer.
    server.answer("/appcasts/ch/win-beta.xml",
                  HttpAnswer{.status = 200, .body = appcast({u"3.0.1.430"_s})});
    SoftwareUpdaterServices beta = services();
    beta.beta = true;
    SoftwareUpdater updater(std::move(beta));
    EXPECT_EQ(updater.feedUrl().path(), u"/appcasts/ch/win-beta.xml"_s);
    finish(updater, [&] { updater.manualUpdateCheck(); });
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().at(0).path, "/appcasts/ch/win-beta.xml");
    EXPECT_EQ(server.requests().at(0).headers.value("x-beta"), "gantlex");
}

// Four runs share one settings file while the clock moves: two on 14 March, one on 20 March and
// one on 21 March. The server's request count goes 0, 1, 1, 2.
TEST_F(UpdaterTest, automatic_checks_wait_for_the_second_run_and_then_a_week)
{
    server.answer("/appcasts/ch/win.xml",
                  HttpAnswer{.status = 200, .body = appcast({u"3.0.1.430"_s})});
    // The first run, without a settings file: the start-up switches automatic checks off, and
    // turning the preference on during the run does not switch them on.
    {
        AppPreferences &first = startRun();
        ASSERT_TRUE(first.firstRun());
        SoftwareUpdater updater(services());
        first.setUpdater(&updater);
        // The rule of the start-up: the preference must be on and the run must not be the first.
        // Here the second half makes it false whatever the preference says.
        updater.setAutomaticUpdateCheck(first.autoUpdateEnabled() && !first.firstRun());
        first.setAutoUpdateEnabled(true);
        EXPECT_FALSE(updater.automaticUpdateCheck());
        // Saving creates the settings file, which is what makes the next startRun a second run.
        ASSERT_TRUE(first.save());
        // The updater dies at the end of this block but the preferences live on, so they must let
        // go of it first.
        first.setUpdater(nullptr);
    }
    EXPECT_TRUE(server.requests().isEmpty());

    // The second run checks at once, and not again before a week is over.
    {
        AppPreferences &second = startRun();
        ASSERT_FALSE(second.firstRun());
        SoftwareUpdater updater(services());
        QSignalSpy finished(&updater, &SoftwareUpdater::checkFinished);
        updater.setAutomaticUpdateCheck(second.autoUpdateEnabled() && !second.firstRun());
        ASSERT_TRUE(finished.wait(30000));
        EXPECT_EQ(server.requests().size(), 1);
        EXPECT_TRUE(runner.messages().isEmpty())
            << "an automatic check says nothing when up to date";
        EXPECT_EQ(second.autoUpdateWhen().date(), QDate(2025, 3, 21));
    }
    // 14 March plus 6 days is 20 March, one day before the next check is due.
    environment.clock = environment.clock.addDays(6);
    {
        AppPreferences &third = startRun();
        EXPECT_EQ(third.autoUpdateWhen().date(), QDate(2025, 3, 21)) << "saved";
        SoftwareUpdater updater(services());
        updater.setAutomaticUpdateCheck(true);
        // A due check starts as soon as the switch goes on, so asking at once is enough and no
        // waiting is needed.
        EXPECT_FALSE(updater.isChecking());
    }
    // Now exactly seven days have passed since the second run's check, and that already counts as
    // due.
    environment.clock = environment.clock.addDays(1);
    {
        startRun();
        SoftwareUpdater updater(services());
        QSignalSpy finished(&updater, &SoftwareUpdater::checkFinished);
        updater.setAutomaticUpdateCheck(true);
        ASSERT_TRUE(finished.wait(30000));
    }
    EXPECT_EQ(server.requests().size(), 2);
}

// Renders the offer as the user sees it; with QIX_SHOT_DIR set the picture is kept there.
TEST_F(UpdaterTest, picture_of_the_update_offer)
{
    writeSettings();
    startRun();
    server.answer("/appcasts/ch/win.xml",
                  HttpAnswer{.status = 200, .body = appcast({u"3.1.0.450"_s})});
    WidgetDialogRunner widgets;
    SoftwareUpdaterServices real = services();
    // The scripted runner is replaced by one that shows real widgets. It is declared before the
    // updater, so it outlives it.
    real.dialogs = &widgets;
    SoftwareUpdater updater(std::move(real));
    QImage shot;
    // Arranged before the check because the box waits for a button. The picture is taken before
    // the click, while the box is still on screen, and the click on Later lets the check end.
    whenShownWithin<QMessageBox>(30000, [&](QMessageBox *box) {
        shot = box->grab().toImage();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == u"Later"_s)
                button->click();
        }
    });
    finish(updater, [&] { updater.manualUpdateCheck(); });
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(homePages, 0);
    keepShot(shot, u"update-offer.png"_s);
}

TEST(ProgramUpdater, the_start_up_makes_it_hands_it_to_the_preferences_and_offers_its_command)
{
    QixTest::HooksFixture f;
    f.settings.setFile(f.dir.filePath(u"settings.json"_s));
    f.settings.load();
    EXPECT_FALSE(f.hooks.hasMenuCommandTarget(MenuCommandTarget::Updater));
    f.hooks.manualUpdateCheck(); // before the core start-up: nothing
    EXPECT_TRUE(f.runner.messages().isEmpty());

    // Without the build's service settings it cannot check: the notice says where to look.
    f.hooks.createUpdater(true);
    ASSERT_NE(f.hooks.updater(), nullptr);
    EXPECT_TRUE(f.hooks.hasMenuCommandTarget(MenuCommandTarget::Updater));
    // The preferences and the hooks must hold the same object, so that a changed preference
    // reaches the updater in use.
    EXPECT_EQ(f.settings.preferences()->updater(), f.hooks.updater());
    EXPECT_FALSE(f.hooks.updater()->isEnabled());
    f.hooks.manualUpdateCheck();
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_TRUE(f.runner.messages().at(0).message.startsWith(
        u"Update checking is not available right now."_s));
    // Called while the fixture and its preferences, which refer to the updater, still exist.
    f.hooks.updaterCleanup();
}
