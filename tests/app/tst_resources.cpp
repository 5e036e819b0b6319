/*
 * Covers what the program relies on when it starts: its version texts, its built-in pictures and
 * texts, and the check for the system parts it needs. The requirement tests climb from plain facts
 * to a status, through probes that run commands, to the dialog and a run of the whole program.
 * Tools answer from the event loop, so a test has to let it run before it reads their results. The
 * picture lookup and the environment are shared by the whole process, so tests that change them
 * set them back.
 */
#include "programrun.h"
#include "support/printers.h"

#include "app/appversion.h"
#include "app/builtinpictures.h"
#include "app/requirementscheck.h"
#include "app/systemrequirements.h"
#include "app/windowsrequirementsdialog.h"
#include "base/util/qixweb.h"
#include "controls/gui/customwebview.h"
#include "storage/apppreferences.h"
#include "storage/preferencesenvironment.h"
#include "storage/logcapture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qix;

TEST(AppVersion, texts_and_stage)
{
    EXPECT_EQ(AppVersion::displayVersion(), QStringLiteral("3.0.1.430"));
    EXPECT_EQ(AppVersion::dottedVersion(), QStringLiteral("3.0.1.430"));
    EXPECT_FALSE(AppVersion::isBeta());
}

TEST(AppVersion, the_preferences_and_the_build_tell_the_same_version)
{
    // The update check asks for the version the preferences report; it must be this one.
    EXPECT_EQ(Qix::PreferencesEnvironment::standard().dottedVersion(), AppVersion::dottedVersion());
    EXPECT_EQ(Qix::AppPreferences().appcastVersion(), AppVersion::dottedVersion());
    // The build's string has three parts, 3.0.1, while the texts above carry the fourth as well,
    // 3.0.1.430.
    EXPECT_EQ(QStringLiteral(QIX_VERSION_STRING),
              QStringLiteral("%1.%2.%3").arg(AppVersion::Major).arg(AppVersion::Minor).arg(
                  AppVersion::Bug));
}

namespace {

/// Serves pictures only once the test has "put the file in place".
class CountingLookup : public PictureLookup
{
public:
    std::optional<QImage> image(const QString &fileName) override
    {
        // Counted before the check for the name, so a failed lookup counts as a read too.
        ++reads[fileName];
        if (!available.contains(fileName))
            return std::nullopt;
        // Any available name gives the same 4x4 picture, the @2x names included, so the two
        // resolutions can't be told apart by size.
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    }
    // Ignores which file is asked for, and gives no text until the test sets one.
    std::optional<QString> text(const QString &fileName) override
    {
        ++reads[fileName];
        return textValue;
    }
    // File names that image() will serve; text() does not look here.
    QStringList available;
    std::optional<QString> textValue;
    QHash<QString, int> reads;
};

class Pictures : public testing::Test
{
protected:
    void SetUp() override { BuiltinPictures::setLookup(&lookup); }
    // The lookup is a member and dies with the fixture, so the pointer to it must be taken back
    // before that.
    void TearDown() override { BuiltinPictures::setLookup(nullptr); }
    CountingLookup lookup;
};

} // namespace

TEST_F(Pictures, a_loaded_picture_is_the_same_object_and_read_once)
{
    lookup.available = {"mediaCueTiles.png", "mediaCueTiles@2x.png"};
    const QIcon *first = BuiltinPictures::mediaCueTiles();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(BuiltinPictures::mediaCueTiles(), first);
    // Two calls but one read: the second is answered with the icon kept from the first, which is
    // why the pointers match.
    EXPECT_EQ(lookup.reads.value("mediaCueTiles.png"), 1);
    EXPECT_EQ(first->availableSizes().size(), 1) << "both files are one 4x4 picture here";
}

TEST_F(Pictures, a_missing_picture_is_tried_again_later)
{
    EXPECT_EQ(BuiltinPictures::clock_icon(), nullptr);
    lookup.available = {"clock_icon.bmp"};
    EXPECT_NE(BuiltinPictures::clock_icon(), nullptr);
    // One read for the call that found nothing and one for the call that succeeded. A failure is
    // therefore not remembered, unlike a loaded picture.
    EXPECT_EQ(lookup.reads.value("clock_icon.bmp"), 2);
}

TEST_F(Pictures, the_text_is_read_once_even_when_empty)
{
    EXPECT_EQ(BuiltinPictures::media_lookups(), QString());
    lookup.textValue = QStringLiteral("{}");
    // A text is remembered even when there was none: the value set after the first call is not
    // seen, and the read count stays at 1. Pictures behave the other way and are tried again.
    EXPECT_EQ(BuiltinPictures::media_lookups(), QString());
    EXPECT_EQ(lookup.reads.value("media_lookups.json"), 1);
}

TEST(DefaultPictures, every_resource_has_a_drawn_picture_in_both_resolutions)
{
    // Without a lookup of the test's own, the accessors fall back to the pictures and texts that
    // come with the program.
    BuiltinPictures::setLookup(nullptr);
    for (auto accessor : {BuiltinPictures::mediaStartTiles, BuiltinPictures::mediaPlayPauseTiles,
                          BuiltinPictures::appIcon, BuiltinPictures::app_background_3,
                          BuiltinPictures::mediaUndefinedIcon}) {
        const QIcon *icon = accessor();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->availableSizes().size(), 2);
    }
    EXPECT_NE(BuiltinPictures::helpbrowser(), nullptr);
    EXPECT_TRUE(BuiltinPictures::media_lookups().contains(QLatin1Char('{')))
        << "the media-format names ship with the program";
}

struct PlaceholderCase
{
    const char *name;
    // Size in pixels of the whole strip at standard resolution, not of a single tile.
    int width;
    int height;
};
class PlaceholderTiles : public testing::TestWithParam<PlaceholderCase>
{
};

// The size is that of all states together. mediaStartTiles is 36 by 120 for four tiles, so one
// tile is 36 by 30, and its @2x picture is 72 by 240.
TEST_P(PlaceholderTiles, stack_their_states_top_to_bottom_at_the_controls_size)
{
    const PlaceholderCase &c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    const QImage standard = DefaultPictureLookup::drawPlaceholder(name + QStringLiteral(".png"));
    EXPECT_EQ(standard.size(), QSize(c.width, c.height));
    const QImage doubled = DefaultPictureLookup::drawPlaceholder(name + QStringLiteral("@2x.png"));
    EXPECT_EQ(doubled.size(), QSize(2 * c.width, 2 * c.height));
    BuiltinPictures::setLookup(nullptr);
    EXPECT_NE(BuiltinPictures::named(name), nullptr);
}

// Four tiles of one column for the tile buttons; two columns (play, pause) for play/pause.
INSTANTIATE_TEST_SUITE_P(DefaultPictures, PlaceholderTiles,
                         testing::Values(PlaceholderCase{"mediaStartTiles", 36, 120},
                                         PlaceholderCase{"mediaSkipBackTiles", 50, 168},
                                         PlaceholderCase{"mediaPlayPauseTiles", 200, 336},
                                         PlaceholderCase{"volumeLevelTiles", 26, 104},
                                         PlaceholderCase{"mediaPlayRateTiles", 24, 80},
                                         PlaceholderCase{"app_background_3", 500, 400}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DefaultPictures, only_the_accessors_names_are_found_by_name)
{
    BuiltinPictures::setLookup(nullptr);
    EXPECT_EQ(BuiltinPictures::named(QStringLiteral("mediaCueTiles")),
              BuiltinPictures::mediaCueTiles());
    // A name that no accessor has gives nullptr, even when it is a path to an existing file.
    EXPECT_EQ(BuiltinPictures::named(QStringLiteral("../etc/passwd")), nullptr);
}

struct WindowsCase
{
    const char *name;
    int major, minor, build;
    bool meets;
};
class WindowsVersion : public testing::TestWithParam<WindowsCase>
{
};

TEST_P(WindowsVersion, needs_build_19045_of_windows_10)
{
    const WindowsCase &c = GetParam();
    EXPECT_EQ(SystemRequirements::windowsVersionMeets(c.major, c.minor, c.build), c.meets);
}

INSTANTIATE_TEST_SUITE_P(Requirements, WindowsVersion,
                         testing::Values(WindowsCase{"exact", 10, 0, 19045, true},
                                         WindowsCase{"older_build", 10, 0, 19044, false},
                                         WindowsCase{"windows_11", 10, 0, 22631, true},
                                         WindowsCase{"windows_8", 6, 3, 99999, false},
                                         WindowsCase{"newer_major", 11, 0, 0, true}),
                         [](const auto &info) { return std::string(info.param.name); });

struct DotNetCase
{
    const char *name;
    // Text as the runtime listing prints it: on each line a name, a version and a folder in
    // brackets.
    const char *output;
    bool meets;
};
class DotNetRuntimes : public testing::TestWithParam<DotNetCase>
{
};

// A line counts when it names Microsoft.NETCore.App, in any letter case, with major version 8.
// Versions 6 and 9 together don't make up for it, nor does version 8 of the ASP.NET or desktop
// runtime.
TEST_P(DotNetRuntimes, need_the_core_runtime_8)
{
    EXPECT_EQ(SystemRequirements::dotNetOutputMeets(QString::fromUtf8(GetParam().output)),
              GetParam().meets);
}

INSTANTIATE_TEST_SUITE_P(
    Requirements, DotNetRuntimes,
    testing::Values(DotNetCase{"six_and_nine",
                               "Microsoft.NETCore.App 6.0.2 [x]\nMicrosoft.NETCore.App 9.0.1 [x]\n",
                               false},
                    DotNetCase{"eight", "Microsoft.NETCore.App 8.0.11 [C:\\dotnet]\n", true},
                    DotNetCase{"lower_case", "microsoft.netcore.app 8.0.0 [x]", true},
                    DotNetCase{"asp_net_only",
                               "Microsoft.AspNetCore.App 8.0.1 [x]\n"
                               "Microsoft.WindowsDesktop.App 8.0.1 [x]",
                               false},
                    DotNetCase{"nothing", "", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Requirements, linux_needs_the_web_runtime_and_only_warns_without_the_audio_tool)
{
    // Collects from here on and is not emptied between evaluations, so each later check sees the
    // lines of the earlier ones too.
    LogCapture log;
    SystemFacts facts;
    facts.browserVersion = QStringLiteral("108.0");
    facts.toolsFinished = true;
    facts.toolsExitCode = 0;
    facts.recognizerFinished = true;
    facts.recognizerExitCode = 0;
    EXPECT_TRUE(SystemRequirements::evaluate(facts).allMet());
    EXPECT_TRUE(log.lines().filter(QStringLiteral("WARN")).isEmpty());

    facts.toolsFinished = false; // ran past its time limit, or is not there
    const RequirementsStatus noTool = SystemRequirements::evaluate(facts);
    // The exit code is still 0 from above; a tool that did not finish counts as missing all the
    // same.
    EXPECT_FALSE(noTool.hasTools);
    EXPECT_TRUE(noTool.allMet()) << "a missing ffmpeg must not block start-up";
    EXPECT_EQ(log.lines().filter(QStringLiteral("WARN")),
              QStringList{QStringLiteral("WARN [requirements] Transcription needs ffmpeg, which is "
                                         "not installed. Install the package \"ffmpeg\" (on "
                                         "Debian: sudo apt install ffmpeg) and try again.")});

    // The tool is put back first, so the missing web runtime is the one thing left that can fail
    // allMet().
    facts.toolsFinished = true;
    facts.browserVersion.clear();
    const RequirementsStatus status = SystemRequirements::evaluate(facts);
    EXPECT_FALSE(status.windows);
    // On Linux this flag stands for the Qt WebEngine runtime, in spite of its name.
    EXPECT_FALSE(status.hasWebView2);
    EXPECT_FALSE(status.allMet());
    EXPECT_EQ(SystemRequirements::getBrowserVersion(facts), QStringLiteral("Unknown"));
    EXPECT_FALSE(log.lines().filter(QStringLiteral("DEBUG [requirements] Qt WebEngine")).isEmpty());
    EXPECT_TRUE(log.lines().filter(QStringLiteral("DEBUG [requirements] Windows")).isEmpty());
}

TEST(Requirements, linux_only_warns_without_the_speech_recognizer)
{
    LogCapture log;
    SystemFacts facts;
    facts.browserVersion = QStringLiteral("108.0");
    facts.toolsFinished = true;
    facts.toolsExitCode = 0;
    facts.recognizerProgram = QStringLiteral("/opt/qix/whisper-cli/qixwhisper");
    facts.recognizerFinished = true;
    facts.recognizerExitCode = 0;
    // The second line, "more", must not reach the log: the line expected below ends with the first
    // line of the output.
    facts.recognizerOutput = QStringLiteral("qixwhisper 3.0.1 (whisper.cpp 1.9.1)\nmore");
    EXPECT_TRUE(SystemRequirements::evaluate(facts).hasRecognizer);
    EXPECT_EQ(log.lines().filter(QStringLiteral("DEBUG [requirements] Speech recognizer")),
              QStringList{QStringLiteral(
                  "DEBUG [requirements] Speech recognizer: qixwhisper 3.0.1 (whisper.cpp 1.9.1)")});

    // Two ways to fail: a run that ended with code 2, and one that never finished, whose code 0
    // must not be taken for success.
    for (const auto &[finished, exitCode] : {std::pair{true, 2}, std::pair{false, 0}}) {
        facts.recognizerFinished = finished;
        facts.recognizerExitCode = exitCode;
        const RequirementsStatus status = SystemRequirements::evaluate(facts);
        EXPECT_FALSE(status.hasRecognizer);
        EXPECT_TRUE(status.allMet()) << "a missing recognizer must not block start-up";
    }
    // One warning for each of the two failed evaluations; the good one before them added none.
    EXPECT_EQ(log.lines().filter(QStringLiteral("WARN")).size(), 2);
    // value(0) gives an empty string when the list is empty, so a missing warning fails the
    // comparison instead of stopping the process.
    EXPECT_EQ(log.lines().filter(QStringLiteral("WARN")).value(0),
              QStringLiteral("WARN [requirements] Transcription needs the speech recognizer "
                             "qixwhisper, which does not run from "
                             "\"/opt/qix/whisper-cli/qixwhisper\". Reinstall QixNoterra."));
}

// Answers every program from a table, from the event loop, and records what ran, so the probe
// needs no real tools.
class TableCommandRunner : public CommandRunner
{
public:
    void start(const QString &program, const QStringList &arguments, int, QObject *context,
               Done done) override
    {
        ran << (QStringList{program} + arguments).join(QLatin1Char(' '));
        // The answer is looked up now but delivered from the event loop, and not at all if the
        // context is gone by then. A program without an entry gets a default Output, and the time
        // limit is ignored.
        QTimer::singleShot(0, context, [done, output = answers.value(program)] { done(output); });
    }
    // Keyed by the program alone; its arguments make no difference to the answer.
    QHash<QString, Output> answers;
    // Command lines in the order they were started, with arguments joined by spaces.
    QStringList ran;
};

// The tool facts a probe hands on, once every program has answered.
static std::optional<SystemFacts> probedTools(CommandRunner &runner, const QString &audioTool,
                                              const std::optional<QString> &recognizer)
{
    // Lives as long as the locals that the callback writes to, so an answer after the return has
    // nowhere to go.
    QObject context;
    std::optional<SystemFacts> tools;
    int answers = 0;
    SystemRequirements::probeTools(
        runner, &context,
        [&](const SystemFacts &facts) {
            tools = facts;
            ++answers;
        },
        audioTool, recognizer);
    // Read before the event loop has had a chance to run, so a probe that called back directly
    // would fail here.
    EXPECT_FALSE(tools) << "the answer comes from the event loop";
    EXPECT_TRUE(QTest::qWaitFor([&] { return tools.has_value(); }, 20000));
    // Two programs may run, yet the callback comes once, with the facts of both.
    EXPECT_EQ(answers, 1);
    return tools;
}

TEST(Requirements, linux_probe_asks_the_recognizer_its_version)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the recognizer is probed on Linux";
#endif
    TableCommandRunner runner;
    runner.answers[QStringLiteral("/x/qixwhisper")] = {true, 0, QStringLiteral("qixwhisper 3")};
    runner.answers[QStringLiteral("avconv")] = {true, 0, QStringLiteral("avconv 1")};
    const std::optional<SystemFacts> facts
        = probedTools(runner, QStringLiteral("avconv"), QStringLiteral("/x/qixwhisper"));
    ASSERT_TRUE(facts);
    // The list fixes both the order and the arguments: the audio tool comes first and takes one
    // dash, the recognizer takes two.
    EXPECT_EQ(runner.ran, (QStringList{QStringLiteral("avconv -version"),
                                       QStringLiteral("/x/qixwhisper --version")}));
    EXPECT_TRUE(facts->recognizerFinished);
    EXPECT_EQ(facts->recognizerOutput, QStringLiteral("qixwhisper 3"));
    EXPECT_TRUE(facts->toolsFinished);
    EXPECT_EQ(facts->toolsOutput, QStringLiteral("avconv 1"));

    // No resources folder, no recognizer: nothing to run, and the row is missing.
    TableCommandRunner none;
    // The last argument becomes an optional that holds an empty path, which is not the same as
    // passing no value. The runner has no answers, so ffmpeg gets the default one and the probe
    // still completes.
    const std::optional<SystemFacts> missing = probedTools(none, QStringLiteral("ffmpeg"), QString());
    ASSERT_TRUE(missing);
    EXPECT_EQ(none.ran, QStringList{QStringLiteral("ffmpeg -version")});
    EXPECT_FALSE(missing->recognizerFinished);
}

TEST(Requirements, windows_needs_all_three_of_its_rows)
{
    SystemFacts facts;
    facts.windows = true;
    facts.osMajor = 10;
    facts.osBuild = 19045;
    facts.runtimesOutput = QStringLiteral("Microsoft.NETCore.App 8.0.1 [C:\\dotnet]");
    facts.browserVersion = QStringLiteral("120.0");
    EXPECT_TRUE(SystemRequirements::evaluate(facts).allMet());
    facts.osBuild = 19044;
    EXPECT_FALSE(SystemRequirements::evaluate(facts).allMet());
    // Restored before the runtimes are cleared, so each failure has a single cause.
    facts.osBuild = 19045;
    facts.runtimesOutput.clear();
    EXPECT_FALSE(SystemRequirements::evaluate(facts).allMet());
}

TEST(Requirements, the_audio_tool_runs_without_a_shell_and_with_a_time_limit)
{
    ProcessCommandRunner runner;
    QObject context;
    struct Answer
    {
        // Counted apart from the output, because a second answer would overwrite the first without
        // a trace.
        int count = 0;
        CommandRunner::Output output;
    };
    Answer injected, slow, quick, gone;
    // Makes a callback that writes into the given Answer by reference, so that Answer has to
    // outlive the call it waits for.
    auto into = [](Answer &answer) {
        return [&answer](const CommandRunner::Output &output) {
            ++answer.count;
            answer.output = output;
        };
    };
    // A shell would run the second command; as one program name it cannot start.
    runner.start(QStringLiteral("true; false"), {}, 20000, &context, into(injected));
    // Sleeps 30 seconds under a limit of 200 ms, so it is the time limit that answers.
    runner.start(QStringLiteral("sleep"), {QStringLiteral("30")}, 200, &context, into(slow));
    // A shell would end the command at the semicolon; passed as one argument, the text comes back
    // whole.
    runner.start(QStringLiteral("echo"), {QStringLiteral("a;b")}, 20000, &context, into(quick));
    EXPECT_EQ(injected.count + slow.count + quick.count, 0) << "the runner never waits";
    QTRY_VERIFY_WITH_TIMEOUT(injected.count && slow.count && quick.count, 20000);
    // A program that can't start and one that ran out of time report the same: not finished.
    EXPECT_FALSE(injected.output.finished);
    EXPECT_FALSE(slow.output.finished);
    EXPECT_TRUE(quick.output.finished);
    EXPECT_EQ(quick.output.text.trimmed(), QStringLiteral("a;b"));
    // Each answers once, whatever came after its first answer; nothing is left running.
    QTRY_VERIFY_WITH_TIMEOUT(runner.findChildren<QProcess *>().isEmpty(), 20000);
    // Checked again once the processes are gone: the end of the killed sleep must not add a fourth
    // answer.
    EXPECT_EQ(injected.count + slow.count + quick.count, 3);

    // A receiver that has gone hears nothing; the runner kills what it still runs.
    {
        // Destroyed at the end of this block, well before the 200 ms are over. The process must
        // still go away, but its callback must not run.
        QObject shortLived;
        runner.start(QStringLiteral("sleep"), {QStringLiteral("30")}, 200, &shortLived, into(gone));
    }
    QTRY_VERIFY_WITH_TIMEOUT(runner.findChildren<QProcess *>().isEmpty(), 20000);
    EXPECT_EQ(gone.count, 0);
}

TEST(Requirements, windows_dialog_offers_the_maker_download_links_for_the_missing)
{
    // The web runtime is left unset and so is the one required part that is missing. The
    // recognizer is unset too, but its row is hidden on Windows.
    RequirementsStatus status;
    status.windows = true;
    status.hasWindows10 = true;
    status.hasDotNet = true;
    status.hasTools = true;
    QStringList opened;
    // The service address of the preferences, staging included.
    const Qix::QixWeb web(Qix::AppPreferences::stagingServerURL(), [&](const QUrl &address) {
        // Records the address instead of opening a browser.
        opened << address.toString();
        return true;
    });
    bool shown = false;
    const bool met = WindowsRequirementsDialog::meetsWindowsRequirements(
        status, web, [&](QDialog &dialog) {
            shown = true;
            // The callback gets a plain QDialog; the cast holds because this check shows no other
            // kind.
            auto &d = static_cast<WindowsRequirementsDialog &>(dialog);
            EXPECT_EQ(d.windowsStatus()->text(), QStringLiteral("\u2705 OK"));
            EXPECT_EQ(d.webViewStatus()->text(), QStringLiteral("\u274C Missing"));
            EXPECT_EQ(d.webViewLabel()->text(), QStringLiteral("Microsoft WebView2"));
            EXPECT_TRUE(d.downloadWindowsButton()->isHidden());
            EXPECT_FALSE(d.downloadWebViewButton()->isHidden());
            EXPECT_TRUE(d.toolsStatus()->isHidden());
            EXPECT_TRUE(d.recognizerStatus()->isHidden());
            d.downloadWebViewButton()->click();
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Missing System Requirements"));
        });
    // Clicking the download button does not make the requirement count as met.
    EXPECT_FALSE(met);
    EXPECT_TRUE(shown);
    EXPECT_EQ(opened, QStringList{QStringLiteral(
                          "https://staging.services.qixnoterra.com/applink/win/3.0/webview2/")});
    // With the last part in place the function returns true without calling the callback, which
    // would fail the test.
    status.hasWebView2 = true;
    EXPECT_TRUE(WindowsRequirementsDialog::meetsWindowsRequirements(
        status, web, [](QDialog &) { ADD_FAILURE() << "no dialog when all is there"; }));
}

TEST(Requirements, linux_dialog_names_its_own_rows_and_the_packages_to_install)
{
    // On Linux the web engine is carried by hasWebView2, which stays false here along with the
    // tools and the recognizer.
    RequirementsStatus status; // no web engine, no ffmpeg
    status.hasWindows10 = true;
    status.hasDotNet = true;
    const Qix::QixWeb web(Qix::AppPreferences::productionServerURL(), [](const QUrl &) {
        ADD_FAILURE() << "no download link on Linux";
        return false;
    });
    bool shown = false;
    EXPECT_FALSE(WindowsRequirementsDialog::meetsWindowsRequirements(
        status, web, [&](QDialog &dialog) {
            shown = true;
            auto &d = static_cast<WindowsRequirementsDialog &>(dialog);
            // Nothing claims Windows or .NET on a system that has neither.
            EXPECT_TRUE(d.windowsStatus()->isHidden());
            EXPECT_TRUE(d.dotNetStatus()->isHidden());
            EXPECT_TRUE(d.downloadWindowsButton()->isHidden());
            EXPECT_TRUE(d.downloadDotNetButton()->isHidden());
            EXPECT_TRUE(d.downloadWebViewButton()->isHidden());
            EXPECT_EQ(d.webViewLabel()->text(), QStringLiteral("Qt WebEngine runtime"));
            EXPECT_EQ(d.webViewStatus()->text(), QStringLiteral("\u274C Missing"));
            // A warning sign, not the cross of the web engine row: this part is missed later, when
            // transcribing, and does not block the start.
            EXPECT_EQ(d.toolsStatus()->text(), QStringLiteral("\u26A0\uFE0F Missing"));
            EXPECT_FALSE(d.webViewHint()->isHidden());
            EXPECT_FALSE(d.toolsHint()->isHidden());
            EXPECT_EQ(d.recognizerStatus()->text(), QStringLiteral("\u26A0\uFE0F Missing"));
            EXPECT_FALSE(d.recognizerHint()->isHidden());
            EXPECT_TRUE(d.explanation()->text().contains(
                QStringLiteral("sudo apt install libqt6webenginecore6-bin ffmpeg")));
            EXPECT_FALSE(d.explanation()->text().contains(QStringLiteral("Microsoft")));
        }));
    EXPECT_TRUE(shown);
    // The tools and the recognizer are still missing, yet nothing is shown: the web engine alone
    // decides whether the dialog comes.
    status.hasWebView2 = true;
    EXPECT_TRUE(WindowsRequirementsDialog::meetsWindowsRequirements(
        status, web, [](QDialog &) { ADD_FAILURE() << "a missing ffmpeg shows no dialog"; }));
}

TEST(Requirements, locale_is_cut_at_the_first_at_sign)
{
    EXPECT_EQ(SystemRequirements::getLocale(QStringLiteral("de_DE@euro")), QStringLiteral("de_DE"));
    EXPECT_EQ(SystemRequirements::getLocale(QStringLiteral("en_US")), QStringLiteral("en_US"));
    EXPECT_EQ(SystemRequirements::getLocale(QString()), QString());
}

// An audio tool and a recognizer that answer only once the test lets them: the first as an
// ffmpeg that works (unless told otherwise), the second as a recognizer that fails.
struct HeldTools
{
    // The argument is the end of the ffmpeg script, output and exit code included. The recognizer
    // always complains on stderr and exits with 3.
    explicit HeldTools(const QByteArray &ffmpegAnswer = "echo 'ffmpeg version 9'\nexit 0\n")
    {
        write(QStringLiteral("ffmpeg"), ffmpegAnswer);
        write(QStringLiteral("qixwhisper"), "echo 'cannot run' >&2\nexit 3\n");
    }
    // Writes a shell script that first leaves a file named after itself, such as ffmpeg.started,
    // and then looks for the release file every 0.05 seconds before it runs the answer. It gives
    // up waiting after 1200 rounds, about 60 seconds, so a script that is never released still
    // ends.
    void write(const QString &name, const QByteArray &answer)
    {
        QFile script(dir.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ntouch \"$0.started\"\nn=0\nwhile [ ! -e '"
                     + dir.filePath(QStringLiteral("release")).toUtf8()
                     + "' ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n+1)); done\n" + answer);
        // Closed before anyone runs it: this flushes the text, and Linux refuses to execute a file
        // that is open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // True once both scripts are running, which is not the same as having answered.
    bool started() const
    {
        return QFile::exists(path(QStringLiteral("ffmpeg.started")))
               && QFile::exists(path(QStringLiteral("qixwhisper.started")));
    }
    // Creating the empty file is the whole signal. Both scripts watch the same one, so this frees
    // them together.
    void release() const
    {
        QFile flag(path(QStringLiteral("release")));
        flag.open(QIODevice::WriteOnly);
    }
    // Holds the scripts and their flag files, and removes them all when the struct goes.
    QTemporaryDir dir;
};

// %1 takes the recognizer's path; arg() returns a filled copy, so the text can be used again.
static const QString s_recognizerWarning = QStringLiteral(
    "WARN [requirements] Transcription needs the speech recognizer qixwhisper, which does not run "
    "from \"%1\". Reinstall QixNoterra.");

TEST(RequirementsCheck, the_start_up_goes_on_while_the_tools_have_not_answered)
{
    // Without the web engine a required part would be missing, and meets() would show the dialog
    // that this test forbids.
    if (!CustomWebView::isAvailable())
        GTEST_SKIP() << "no web engine runtime here";
    LogCapture log;
    HeldTools tools;
    ProcessCommandRunner runner;
    RequirementsCheck check(runner);
    const QixWeb web(AppPreferences::productionServerURL(), [](const QUrl &) { return false; });
    check.start(tools.path(QStringLiteral("ffmpeg")), tools.path(QStringLiteral("qixwhisper")),
                60000);
    // Makes sure that both tools are really running and holding back, so the checks below don't
    // pass just because they had not started.
    QTRY_VERIFY_WITH_TIMEOUT(tools.started(), 20000);

    EXPECT_TRUE(check.meets(web, [](QDialog &) { ADD_FAILURE() << "nothing required is missing"; }));
    // A window shows and paints while both tools still hold their answers.
    QWidget window;
    window.resize(200, 100);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    EXPECT_FALSE(check.toolsAnswered());
    // An unanswered tool is not yet a missing one, so nothing is logged about it.
    EXPECT_TRUE(log.lines().filter(QStringLiteral("WARN")).isEmpty());

    // Set up before the release, so that the signal can't be missed. It comes once for both tools.
    QSignalSpy checked(&check, &RequirementsCheck::toolsChecked);
    tools.release();
    QTRY_COMPARE_WITH_TIMEOUT(checked.size(), 1, 20000);
    EXPECT_TRUE(check.status().hasTools);
    EXPECT_FALSE(check.status().hasRecognizer);
    EXPECT_EQ(log.lines().filter(QStringLiteral("WARN")),
              QStringList{s_recognizerWarning.arg(tools.path(QStringLiteral("qixwhisper")))});
    EXPECT_EQ(log.lines().filter(QStringLiteral("Audio tool")),
              QStringList{QStringLiteral("DEBUG [requirements] Audio tool: ffmpeg version 9")});
}

TEST(RequirementsCheck, the_dialog_fills_in_the_tool_rows_when_they_answer)
{
    LogCapture log;
    HeldTools tools;
    // No web engine: the dialog comes at once, before the tools have answered.
    const QByteArray saved = qgetenv("QTWEBENGINEPROCESS_PATH");
    // Names a helper that does not exist, so the web engine counts as missing on any machine. It
    // has to be in place before the check starts.
    qputenv("QTWEBENGINEPROCESS_PATH", tools.path(QStringLiteral("no-such-helper")).toUtf8());
    ProcessCommandRunner runner;
    RequirementsCheck check(runner);
    const QixWeb web(AppPreferences::productionServerURL(), [](const QUrl &) { return false; });
    check.start(tools.path(QStringLiteral("ffmpeg")), tools.path(QStringLiteral("qixwhisper")),
                60000);
    bool shown = false;
    EXPECT_FALSE(check.meets(web, [&](QDialog &dialog) {
        shown = true;
        auto &d = static_cast<WindowsRequirementsDialog &>(dialog);
        EXPECT_EQ(d.webViewStatus()->text(), QStringLiteral("\u274C Missing"));
        EXPECT_EQ(d.toolsStatus()->text(), QStringLiteral("Checking\u2026"));
        EXPECT_EQ(d.recognizerStatus()->text(), QStringLiteral("Checking\u2026"));
        EXPECT_TRUE(d.recognizerHint()->isHidden());
        EXPECT_TRUE(d.toolsHint()->isHidden());
        // Released while the dialog is open. The wait that follows runs the event loop, through
        // which the answers reach the rows.
        tools.release();
        QTRY_COMPARE_WITH_TIMEOUT(d.recognizerStatus()->text(),
                                  QStringLiteral("\u26A0\uFE0F Missing"), 20000);
        EXPECT_FALSE(d.recognizerHint()->isHidden());
        // Needs no wait of its own, because both rows are filled in by the same answer.
        EXPECT_EQ(d.toolsStatus()->text(), QStringLiteral("\u2705 OK"));
        EXPECT_TRUE(d.toolsHint()->isHidden());
    }));
    qputenv("QTWEBENGINEPROCESS_PATH", saved);
    // An empty value means that the variable was most likely not set before, so it is removed
    // rather than left empty for later tests.
    if (saved.isEmpty())
        qunsetenv("QTWEBENGINEPROCESS_PATH");
    EXPECT_TRUE(shown);
    // One warning, for the recognizer: filling in the dialog's rows does not log it again.
    EXPECT_EQ(log.lines().filter(QStringLiteral("WARN")),
              QStringList{s_recognizerWarning.arg(tools.path(QStringLiteral("qixwhisper")))});
}

TEST(RequirementsCheck, the_program_shows_its_windows_before_the_audio_tool_answers)
{
    // An ffmpeg that fails, so that its answer leaves a warning in the log that the test can wait
    // for.
    HeldTools tools("exit 1\n");
    QixTest::ProgramRun run;
    run.writeUsedSettings();
    // Put in front of the existing PATH, so the program finds this script before any installed
    // ffmpeg.
    run.env.insert(QStringLiteral("PATH"),
                   tools.dir.path() + QLatin1Char(':') + run.env.value(QStringLiteral("PATH")));
    // The start-up ends, its windows shown, while ffmpeg still holds its answer.
    ASSERT_TRUE(run.start()) << run.logText().toStdString();
    // Shows that the program did start the script, so the missing warning below means a held
    // answer and not a probe that never ran.
    EXPECT_TRUE(QFile::exists(tools.path(QStringLiteral("ffmpeg.started"))));
    const QString missing = QStringLiteral("WARN [requirements] Transcription needs ffmpeg");
    EXPECT_FALSE(run.logText().contains(missing)) << run.logText().toStdString();
    tools.release();
    EXPECT_TRUE(run.waitForLog(missing)) << run.logText().toStdString();
    EXPECT_TRUE(run.quit());
}
