/*
 * Exercises AppPreferences from its defaults through setters, saving, loading and resets, against
 * a settings.json in a temporary folder. Values go from a setter into the dictionary, from there
 * into JSON on save, and a second object reads them back to show what really reached the disk. A
 * load accepts a file just when its type and schema stamp fit; otherwise the defaults stand and
 * the refused content is kept at the next save. A fake environment supplies the date, the beta
 * flag and the dark mode, and recorders collect messages, log lines and updater calls.
 */
#include <gtest/gtest.h>

#include "storage/apppreferences.h"
#include "timecode/videoaspectratio.h"

#include "folderlock.h"
#include "logcapture.h"
#include "support/printers.h"
#include "tst_prefstesting.h"

#include <QJsonArray>

using namespace Qix;
using namespace Qt::StringLiterals;
using prefstesting::FakeEnvironment;
using prefstesting::MessageRecorder;
using prefstesting::readFile;
using prefstesting::readJsonObject;
using prefstesting::RecordingUpdater;
using prefstesting::writeFile;

namespace {

// The exact log line for a wrong stamp. One check compares it as a whole line, so level and
// category belong to it.
const QString SchemaLine = u"ERROR [settings] Settings type/schema invalid"_s;

class Preferences : public testing::Test
{
protected:
    // The file is named here but not loaded, so that a test can write its content first and choose
    // when to load.
    Preferences()
        : prefs(&broadcaster, &environment)
    {
        prefs.setFile(file());
    }
    QString file() const { return QDir(m_dir.path()).filePath(u"settings.json"_s); }
    // A fresh object reading what prefs saved.
    std::unique_ptr<AppPreferences> reloaded()
    {
        // Uses the same environment, so date and colours agree with prefs, but no broadcaster, so
        // a reload does not show up in a MessageRecorder.
        auto other = std::make_unique<AppPreferences>(nullptr, &environment);
        other->setFile(file());
        other->load();
        return other;
    }

    QTemporaryDir m_dir;
    ZYL_Broadcaster broadcaster;
    FakeEnvironment environment;
    // Declared last because it is built with pointers to the broadcaster and the environment.
    // Members are destroyed in reverse order, so it goes before the objects it points to.
    AppPreferences prefs;
};

} // namespace

// A missing file is a normal start and not an error: the log stays empty and firstRun() is true.
TEST_F(Preferences, without_a_file_every_preference_is_its_default)
{
    LogCapture log;
    prefs.load();
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_TRUE(prefs.firstRun());
    EXPECT_TRUE(prefs.autosaveEnabled());
    EXPECT_EQ(prefs.autosaveInterval(), 10);
    EXPECT_TRUE(prefs.autoSpellCheck());
    EXPECT_TRUE(prefs.autoUpdateEnabled());
    // The default date is the current moment of the environment, which is why the update check is
    // due at once further down.
    EXPECT_EQ(prefs.autoUpdateWhen(), environment.moment);
    EXPECT_TRUE(prefs.firstTimeLibrary());
    EXPECT_EQ(prefs.lastSeenBetaNotes(), 0);
    EXPECT_EQ(prefs.lastSeenWelcomeSetup(), 0);
    EXPECT_EQ(prefs.logLevel(), u"warning"_s);
    EXPECT_EQ(prefs.mediaAspectRatio().name, u"Use Media Ratio"_s);
    EXPECT_EQ(prefs.newWindowDimensions(), QSizeF(1024, 800));
    // A margin of 1 on all four sides: left and top at 1, and no distance from them to the right
    // and bottom margins.
    EXPECT_EQ(prefs.printMargins(), QRectF(1, 1, 0, 0));
    EXPECT_EQ(prefs.printUnits(), 1);
    EXPECT_TRUE(prefs.promptToTranscribe());
    EXPECT_TRUE(prefs.restoreDocumentWindows());
    EXPECT_EQ(prefs.serverURL(), AppPreferences::productionServerURL());
    EXPECT_TRUE(prefs.shareTelemetryData());
    EXPECT_TRUE(prefs.shortcutsEnabled());
    EXPECT_FALSE(prefs.timecodeAllowUnbracketed());
    EXPECT_TRUE(prefs.timecodeColoring());
    EXPECT_EQ(prefs.timecodeColorName(), u"blue"_s);
    EXPECT_EQ(prefs.timecodeColor(), 0x0000b0u);
    EXPECT_EQ(prefs.timecodeFormat(), u"[x]"_s);
    EXPECT_EQ(prefs.timecodeFPS(), 30);
    EXPECT_FALSE(prefs.timecodeIncludeSource());
    EXPECT_FALSE(prefs.timecodeOmitFrames());
    EXPECT_EQ(prefs.timelineIdleInterval(), 100);
    EXPECT_EQ(prefs.transcriptFont(), u"Arial"_s);
    EXPECT_EQ(prefs.transcriptFontSize(), 16);
    EXPECT_TRUE(prefs.warnImpreciseMedia());
    EXPECT_TRUE(prefs.getKnownDevices().isEmpty());
    EXPECT_EQ(prefs.appcastVersion(), u"3.0.1.430"_s);
    EXPECT_FALSE(prefs.hasHiddenPreferences());
    EXPECT_TRUE(prefs.showWelcomeSetup());
    EXPECT_TRUE(prefs.timeForAutoUpdateCheck());
    // All the getters above have run by now, and none has stored its default as an entry.
    EXPECT_TRUE(prefs.copyInternalDictionary().isEmpty());
}

// The values set here all differ from their defaults, so an entry lost on the way to the file or
// back shows up as a failed comparison.
TEST_F(Preferences, every_preference_survives_save_and_load)
{
    TypedDictionary device;
    device.setString(u"name"_s, u"pedal"_s);
    device.setString(u"displayName"_s, u"Foot Pedal"_s);
    device.setBoolean(u"active"_s, true);

    prefs.setAutosaveEnabled(false);
    prefs.setAutosaveInterval(3);
    prefs.setAutoSpellCheck(false);
    prefs.setAutoUpdateEnabled(false);
    // The time of day is set on purpose. The file keeps just the day, 2025-02-03, so the date
    // comes back as midnight and not as 17:45.
    prefs.setAutoUpdateWhen(QDateTime(QDate(2025, 2, 3), QTime(17, 45)));
    prefs.setFirstTimeLibrary(false);
    prefs.setLastSeenBetaNotes(421);
    prefs.setLastSeenWelcomeSetup(430);
    // The entry at index 3 is 2.35:1, which is stored as the number 2.35 and found again by that
    // number on loading.
    prefs.setMediaAspectRatio(*VideoAspectRatio::all().at(3));
    prefs.setNewWindowDimensions(QSizeF(1280, 720));
    // The arguments are top, left, bottom and right. They become x 1, y 0.5, width 1.25 - 1 = 0.25
    // and height 0.75 - 0.5 = 0.25.
    prefs.setPrintMargins(AppPreferences::newPrintMargins(0.5, 1, 0.75, 1.25));
    prefs.setPrintUnits(3);
    prefs.setPromptToTranscribe(false);
    prefs.setRestoreDocumentWindows(false);
    prefs.setShareTelemetryData(false);
    prefs.setShortcutsEnabled(false);
    prefs.setTimecodeAllowUnbracketed(true);
    // Stored in the file as #ff0000, yet the colour name set below takes precedence on reading, so
    // teal gives 0x00b0b0.
    prefs.setTimecodeColor(0xff0000);
    prefs.setTimecodeColoring(false);
    prefs.setTimecodeColorName(u"teal"_s);
    prefs.setTimecodeFormat(u"{x}"_s);
    prefs.setTimecodeFPS(-29);
    prefs.setTimecodeIncludeSource(true);
    prefs.setTimecodeOmitFrames(true);
    prefs.setTimelineIdleInterval(250);
    prefs.setTranscriptFont(u"Courier New"_s);
    prefs.setTranscriptFontSize(22);
    prefs.setWarnImpreciseMedia(false);
    prefs.setKnownDevices({device});
    ASSERT_TRUE(prefs.save());

    // Looks at the raw JSON as well as at the reloaded object, because a matching mistake in
    // writing and reading would cancel out in a round trip.
    const QJsonObject json = readJsonObject(file());
    EXPECT_EQ(json.value(u"__type__"_s).toString(), u"settings"_s);
    EXPECT_EQ(json.value(u"__schema__"_s).toInt(), 30);
    EXPECT_EQ(json.value(u"autoupdate.when"_s).toString(), u"2025-02-03"_s);
    EXPECT_EQ(json.value(u"print.units"_s).toString(), u"mm"_s);
    EXPECT_EQ(json.value(u"timecode.color"_s).toString(), u"#ff0000"_s);
    EXPECT_DOUBLE_EQ(json.value(u"media.aspect.ratio"_s).toDouble(), 2.35);
    const QJsonObject margins = json.value(u"print.margins"_s).toObject();
    EXPECT_EQ(margins.value(u"top"_s).toDouble(), 0.5);
    EXPECT_EQ(margins.value(u"left"_s).toDouble(), 1);
    EXPECT_EQ(margins.value(u"width"_s).toDouble(), 0.25);
    EXPECT_EQ(margins.value(u"height"_s).toDouble(), 0.25);
    EXPECT_EQ(json.value(u"devices.known"_s).toArray().size(), 1);

    const std::unique_ptr<AppPreferences> back = reloaded();
    EXPECT_FALSE(back->firstRun());
    EXPECT_FALSE(back->autosaveEnabled());
    EXPECT_EQ(back->autosaveInterval(), 3);
    EXPECT_FALSE(back->autoSpellCheck());
    EXPECT_FALSE(back->autoUpdateEnabled());
    EXPECT_EQ(back->autoUpdateWhen(), QDateTime(QDate(2025, 2, 3), QTime(0, 0)));
    EXPECT_FALSE(back->firstTimeLibrary());
    EXPECT_EQ(back->lastSeenBetaNotes(), 421);
    EXPECT_EQ(back->lastSeenWelcomeSetup(), 430);
    EXPECT_EQ(back->mediaAspectRatio().name, u"2.35:1"_s);
    EXPECT_EQ(back->newWindowDimensions(), QSizeF(1280, 720));
    EXPECT_EQ(back->printMargins(), QRectF(1, 0.5, 0.25, 0.25));
    EXPECT_EQ(back->printUnits(), 3);
    EXPECT_FALSE(back->promptToTranscribe());
    EXPECT_FALSE(back->restoreDocumentWindows());
    EXPECT_FALSE(back->shareTelemetryData());
    EXPECT_FALSE(back->shortcutsEnabled());
    EXPECT_TRUE(back->timecodeAllowUnbracketed());
    EXPECT_FALSE(back->timecodeColoring());
    EXPECT_EQ(back->timecodeColorName(), u"teal"_s);
    EXPECT_EQ(back->timecodeColor(), 0x00b0b0u) << "the name decides the colour";
    EXPECT_EQ(back->timecodeFormat(), u"{x}"_s);
    EXPECT_EQ(back->timecodeFPS(), -29);
    EXPECT_TRUE(back->timecodeIncludeSource());
    EXPECT_TRUE(back->timecodeOmitFrames());
    EXPECT_EQ(back->timelineIdleInterval(), 250);
    EXPECT_EQ(back->transcriptFont(), u"Courier New"_s);
    EXPECT_EQ(back->transcriptFontSize(), 22);
    EXPECT_FALSE(back->warnImpreciseMedia());
    ASSERT_EQ(back->getKnownDevices().size(), 1);
    EXPECT_EQ(back->getKnownDevices().at(0).getString(u"displayName"_s, {}), u"Foot Pedal"_s);
    EXPECT_TRUE(back->getKnownDevices().at(0).getBoolean(u"active"_s, false));
    // The recorded 430 is what turns this off; with the default 0 a fresh object still wants to
    // show the setup.
    EXPECT_FALSE(back->showWelcomeSetup());
    EXPECT_TRUE(back->hasHiddenPreferences()) << "timeline.idle.interval is hidden";
}

// The type is written with a capital S, so the stamp is compared without regard to letter case.
TEST_F(Preferences, a_stamped_file_loads_quietly)
{
    writeFile(file(), R"({"__type__": "Settings", "__schema__": 30, "autosave.interval": 5})");
    LogCapture log;
    prefs.load();
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_FALSE(prefs.firstRun());
    EXPECT_EQ(prefs.autosaveInterval(), 5);
}

// One refused file with the traces it must leave. The cases fall into two groups: content that
// yields no JSON object, and an object whose stamp does not fit.
struct RejectCase
{
    const char *name;
    QByteArray content;
    bool schemaLine; // else a JSON error line of the typed dictionary
    // True where no JSON object could be read, as if there were no file. A readable object with
    // the wrong stamp still shows that the application has run before.
    bool firstRunAfter;
};

class RejectedSettings : public Preferences, public testing::WithParamInterface<RejectCase>
{
};

// Follows a refused file through load, save and a second save. The load must leave the defaults in
// force, and the first save must put the old bytes aside before it writes new ones.
TEST_P(RejectedSettings, defaults_stand_and_the_file_is_kept_before_the_save)
{
    const RejectCase &c = GetParam();
    writeFile(file(), c.content);
    {
        // Its own scope ends the capture before the save, so the count for the kept file starts
        // from an empty log.
        LogCapture log;
        prefs.load();
        EXPECT_EQ(log.countContaining(SchemaLine), c.schemaLine ? 1 : 0);
        if (c.schemaLine) {
            // value(0) gives an empty string when nothing was logged, so the check fails cleanly
            // instead of reading past the end.
            EXPECT_EQ(log.lines().value(0), SchemaLine);
        } else {
            EXPECT_EQ(log.countContaining(u"ERROR [settings] Settings file rejected: "_s), 1);
        }
        // The array case is well-formed JSON of the wrong shape. The parse error is therefore
        // expected just for content that opens an object and does not finish it.
        if (c.content.startsWith('{') && !c.schemaLine) {
            EXPECT_EQ(log.countContaining(u"ERROR [typedict] Invalid JSON file"_s), 1);
        }
    }
    EXPECT_EQ(prefs.firstRun(), c.firstRunAfter);
    // Several of the refused files hold 5 for this key. Reading 10 shows that no entry of such a
    // file is taken over.
    EXPECT_EQ(prefs.autosaveInterval(), 10);
    // The file with the older schema sets log.level, a hidden preference, so a leaked entry would
    // show here too.
    EXPECT_FALSE(prefs.hasHiddenPreferences());

    prefs.setTranscriptFont(u"Georgia"_s);
    LogCapture log;
    ASSERT_TRUE(prefs.save());
    // The copy must match byte for byte, so that even content that is not valid JSON can be
    // recovered by hand.
    EXPECT_EQ(readFile(file() + u".rejected"_s), c.content);
    EXPECT_EQ(log.countContaining(u"WARN [settings] The rejected settings file was kept as"_s), 1);
    EXPECT_EQ(reloaded()->transcriptFont(), u"Georgia"_s);

    // Only the first save after the rejection keeps a copy.
    writeFile(file() + u".rejected"_s, "older");
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(readFile(file() + u".rejected"_s), QByteArray("older"));
}

// Schema 30 has to match exactly: 29 and 31 are both refused, and so is 30 written as text. A
// change of the current schema means new numbers here and in the other stamped files of these
// tests.
INSTANTIATE_TEST_SUITE_P(
    Files, RejectedSettings,
    testing::Values(
        RejectCase{"bad_json", R"({"__type__": "settings", "autosave.interval": 5,)", false, true},
        RejectCase{"array", R"([1, 2])", false, true},
        RejectCase{"other_type", R"({"__type__": "shortcuts", "__schema__": 30,
                   "autosave.interval": 5})",
                   true, false},
        RejectCase{"no_type", R"({"__schema__": 30, "autosave.interval": 5})", true, false},
        RejectCase{"older_schema", R"({"__type__": "settings", "__schema__": 29,
                   "autosave.interval": 5, "log.level": "debug"})",
                   true, false},
        RejectCase{"newer_schema", R"({"__type__": "settings", "__schema__": 31,
                   "autosave.interval": 5})",
                   true, false},
        RejectCase{"schema_as_text", R"({"__type__": "settings", "__schema__": "30"})", true,
                   false}),
    [](const auto &info) { return std::string(info.param.name); });

// Two ways to have no folder: an empty path and a path into a folder that does not exist. Saving
// creates no folder by itself; it returns an error and logs one line.
TEST_F(Preferences, saving_without_a_settings_folder_is_logged_and_reported)
{
    LogCapture log;
    prefs.setFile(QString());
    const Result<void> none = prefs.save();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().code, ErrorCode::NotFound);
    EXPECT_EQ(log.countContaining(u"ERROR [settings] Cannot save settings"_s), 1);

    prefs.setFile(QDir(m_dir.path()).filePath(u"gone/settings.json"_s));
    const Result<void> missing = prefs.save();
    ASSERT_FALSE(missing);
    // The capture covers both saves, so the count is 2 after the second.
    EXPECT_EQ(log.countContaining(u"ERROR [settings] Cannot save settings"_s), 2);
    EXPECT_FALSE(QFile::exists(prefs.file()));
}

TEST_F(Preferences, a_folder_in_place_of_the_file_is_reported_not_thrown)
{
    QDir().mkpath(file());
    prefs.load();
    EXPECT_TRUE(prefs.firstRun());
    // Starts after the load, so just the lines of the failing save are counted.
    LogCapture log;
    const Result<void> saved = prefs.save();
    EXPECT_FALSE(saved);
    EXPECT_EQ(log.countContaining(u"ERROR [typedict] Unable to write JSON"_s), 1);
    EXPECT_TRUE(QFileInfo(file()).isDir());
}

// The second load succeeds and cancels the pending copy of the first. Otherwise the save would put
// the good file aside as rejected.
TEST_F(Preferences, a_file_mended_before_the_save_is_not_kept_as_rejected)
{
    writeFile(file(), R"({"__type__": "settings", "__schema__": 31})");
    prefs.load();
    writeFile(file(), R"({"__type__": "settings", "__schema__": 30})");
    prefs.load();
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(QFile::exists(file() + u".rejected"_s));
}

// Unlike the missing folder, this fails in the writing itself, so the error line comes from the
// typedict category and not from settings.
TEST_F(Preferences, a_settings_folder_that_cannot_be_written_is_reported)
{
    const QString folder = QDir(m_dir.path()).filePath(u"locked"_s);
    QDir().mkpath(folder);
    FolderLock lock(folder);
    if (!lock.locked())
        GTEST_SKIP() << "cannot make a folder refuse new files here";
    prefs.setFile(folder + u"/settings.json"_s);
    LogCapture log;
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(log.countContaining(u"ERROR [typedict] Unable to write JSON"_s), 1);
    EXPECT_FALSE(QFile::exists(prefs.file()));
}

TEST_F(Preferences, a_change_is_announced_once_with_its_key)
{
    MessageRecorder changes(broadcaster, u"preference.changed"_s);
    // Storing 10 is announced although it equals the default, because no entry existed before. The
    // second call finds the same entry and stays silent, so one message is expected.
    prefs.setAutosaveInterval(10);
    prefs.setAutosaveInterval(10);
    EXPECT_EQ(changes.params, QStringList({u"autosave.interval"_s}));
    EXPECT_EQ(changes.senders.value(0), &prefs);

    changes.params.clear();
    prefs.setShareTelemetryData(true); // the default: nothing stored
    // This setter treats its default differently from the autosave interval: with no entry
    // present, setting true leaves the dictionary as it is.
    EXPECT_FALSE(prefs.hasKey(u"share.telemetry"_s));
    prefs.setShareTelemetryData(false);
    EXPECT_EQ(changes.params, QStringList({u"share.telemetry"_s}));
    EXPECT_EQ(environment.noticesShown, 0) << "no beta build";

    changes.params.clear();
    prefs.setKnownDevices({});
    prefs.setKnownDevices({});
    EXPECT_EQ(changes.params.size(), 2) << "device lists announce every store";

    ASSERT_TRUE(prefs.save());
    // Drops the messages for the stamp that the save sends, so that an empty list afterwards
    // speaks for the load alone.
    changes.params.clear();
    prefs.load();
    EXPECT_TRUE(changes.params.isEmpty()) << "loading sends nothing";
    // The reset empties the preferences and saves at once. The removed entries are not announced;
    // the two messages are those of the new stamp.
    ASSERT_TRUE(prefs.resetToDefaults());
    EXPECT_EQ(changes.params, QStringList({u"__schema__"_s, u"__type__"_s}));
    const QJsonObject json = readJsonObject(file());
    EXPECT_EQ(json.keys(), QStringList({u"__schema__"_s, u"__type__"_s}));
}

// The notice belongs to the step from on to off in a beta build; switching back on leaves the
// count at 1. The beta flag also selects another feed address.
TEST_F(Preferences, turning_telemetry_off_in_a_beta_build_shows_the_notice)
{
    environment.beta = true;
    prefs.setShareTelemetryData(false);
    EXPECT_EQ(environment.noticesShown, 1);
    prefs.setShareTelemetryData(true);
    EXPECT_EQ(environment.noticesShown, 1);
    EXPECT_TRUE(prefs.appcastURL().endsWith(u"/appcasts/qixnoterra2_beta.xml"_s));
}

// Texts match without regard to letter case, so MM gives 3. The ratio 1.78 is a rounded 16/9,
// which is 1.777..., and still finds 16:9. An unknown colour name falls back to blue.
TEST_F(Preferences, stored_texts_and_numbers_map_onto_their_tables)
{
    writeFile(file(), R"({"__type__": "settings", "__schema__": 30, "print.units": "MM",
        "media.aspect.ratio": 1.78, "timecode.colorname": "purple"})");
    prefs.load();
    EXPECT_EQ(prefs.printUnits(), 3);
    EXPECT_EQ(prefs.mediaAspectRatio().name, u"16:9"_s);
    EXPECT_EQ(prefs.timecodeColorName(), u"blue"_s);
    // The same name gives a different colour in dark mode: blue is 0x0000b0 in light mode and
    // 0x8ba2ff here.
    environment.dark = true;
    EXPECT_EQ(prefs.timecodeColor(), 0x8ba2ffu);

    // 5 lies outside the table, so the setter stores the first unit, in. An unknown text such as
    // pt reads as 1 for the same reason.
    prefs.setPrintUnits(5);
    EXPECT_EQ(prefs.getString(u"print.units"_s, {}), u"in"_s);
    prefs.setString(u"print.units"_s, u"pt"_s);
    EXPECT_EQ(prefs.printUnits(), 1);
    prefs.setDouble(u"media.aspect.ratio"_s, 1.5);
    // No table entry fits 1.5, so the choice falls back to the ratio of the media itself.
    EXPECT_EQ(prefs.mediaAspectRatio().name, u"Use Media Ratio"_s);
    prefs.setTimecodeColorName(u"Red"_s);
    EXPECT_EQ(prefs.timecodeColorName(), u"Red"_s);
    // Dark mode is still on from above, so this is the dark variant of red. The name matches in
    // any letter case but keeps its stored spelling.
    EXPECT_EQ(prefs.timecodeColor(), 0xf54828u);
}

// A hand-edited value of the wrong kind used to refuse every new value for its key.
TEST_F(Preferences, a_setter_replaces_an_entry_of_the_wrong_kind)
{
    // A text where a number belongs, a number where a truth value belongs and a number where an
    // object belongs. Reading gives the default for all three.
    writeFile(file(), R"({"__type__": "settings", "__schema__": 30,
        "autosave.interval": "often", "spell.enabled": 1, "print.margins": 2})");
    prefs.load();
    EXPECT_EQ(prefs.autosaveInterval(), 10);
    EXPECT_TRUE(prefs.autoSpellCheck());
    EXPECT_EQ(prefs.printMargins(), QRectF(1, 1, 0, 0));
    prefs.setAutosaveInterval(5);
    prefs.setAutoSpellCheck(false);
    prefs.setPrintMargins(QRectF(2, 2, 1, 1));
    ASSERT_TRUE(prefs.save());
    const std::unique_ptr<AppPreferences> back = reloaded();
    EXPECT_EQ(back->autosaveInterval(), 5);
    EXPECT_FALSE(back->autoSpellCheck());
    EXPECT_EQ(back->printMargins(), QRectF(2, 2, 1, 1));
}

// The name is compared without regard to letter case, and anything unknown, such as elsewhere,
// leads to the production address.
TEST_F(Preferences, the_debug_server_selects_the_service_address)
{
    prefs.setString(u"debug.server"_s, u"Staging"_s);
    EXPECT_EQ(prefs.serverURL(), AppPreferences::stagingServerURL());
    prefs.setString(u"debug.server"_s, u"production"_s);
    EXPECT_EQ(prefs.serverURL(), AppPreferences::productionServerURL());
    prefs.setString(u"debug.server"_s, u"elsewhere"_s);
    EXPECT_EQ(prefs.appcastURL(),
              AppPreferences::productionServerURL() + u"/appcasts/qixnoterra2.xml"_s);
    prefs.setString(u"appcast.version"_s, u"3.1.0.500"_s);
    EXPECT_EQ(prefs.appcastVersion(), u"3.1.0.500"_s);
}

// Hidden preferences are reported when an entry exists for them, so the first pass gives one line
// and the second three. The lines come as debug.server, log.level, timeline.idle.interval, not in
// the order in which the values were set.
TEST_F(Preferences, each_hidden_preference_that_is_set_gives_one_notice)
{
    writeFile(file(), R"({"__type__": "settings", "__schema__": 30, "log.level": "debug"})");
    prefs.load();
    EXPECT_TRUE(prefs.hasHiddenPreferences());
    EXPECT_EQ(prefs.logLevel(), u"debug"_s);
    {
        LogCapture log;
        prefs.notifyHiddenPreferences();
        EXPECT_EQ(log.lines(),
                  QList<QString>({u"NOTIFY [preferences] Secret preference log.level = debug"_s}));
    }
    prefs.setInteger(u"timeline.idle.interval"_s, 250);
    prefs.setString(u"debug.server"_s, u"staging"_s);
    LogCapture log;
    prefs.notifyHiddenPreferences();
    EXPECT_EQ(log.lines(),
              QList<QString>({u"NOTIFY [preferences] Secret preference debug.server = staging"_s,
                              u"NOTIFY [preferences] Secret preference log.level = debug"_s,
                              u"NOTIFY [preferences] Secret preference "
                              u"timeline.idle.interval = 250"_s}));
}

// 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; passing through one
// would print a final 2. The 0.1 must not grow a tail of digits either. Both values are noted as
// stored, even the number under log.level.
TEST_F(Preferences, hidden_numbers_are_noted_in_their_shortest_exact_form)
{
    writeFile(file(), R"({"__type__": "settings", "__schema__": 30,
                          "timeline.idle.interval": 0.1, "log.level": 9007199254740993})");
    prefs.load();
    LogCapture log;
    prefs.notifyHiddenPreferences();
    EXPECT_EQ(log.lines(), QList<QString>({u"NOTIFY [preferences] Secret preference log.level = "
                                           u"9007199254740993"_s,
                                           u"NOTIFY [preferences] Secret preference "
                                           u"timeline.idle.interval = 0.1"_s}));
}

TEST_F(Preferences, the_update_checker_stays_off_in_a_run_without_a_settings_file)
{
    RecordingUpdater updater;
    prefs.setUpdater(&updater);
    // Asks for automatic checks during a first run, so the updater is told false although the
    // preference says true.
    prefs.setAutoUpdateEnabled(true);
    EXPECT_EQ(updater.calls, QList<bool>({false}));

    // Saving creates the file and loading it ends the first run; from then on the updater follows
    // the preference.
    ASSERT_TRUE(prefs.save());
    prefs.load();
    ASSERT_FALSE(prefs.firstRun());
    // The preference was already true, yet the updater is called again. An unchanged value must
    // still reach it, because the call in the first run switched it off.
    prefs.setAutoUpdateEnabled(true);
    prefs.setAutoUpdateEnabled(false);
    EXPECT_EQ(updater.calls, QList<bool>({false, true, false}));
}

// The comparison works on days: the stored date counts from its midnight, so today is due at once
// and tomorrow is not.
TEST_F(Preferences, an_update_check_is_due_once_its_day_has_come)
{
    prefs.setAutoUpdateWhen(environment.moment.addDays(-1));
    EXPECT_TRUE(prefs.timeForAutoUpdateCheck());
    prefs.setAutoUpdateWhen(environment.moment);
    EXPECT_TRUE(prefs.timeForAutoUpdateCheck()) << "midnight of today has passed";
    prefs.setAutoUpdateWhen(environment.moment.addDays(1));
    EXPECT_FALSE(prefs.timeForAutoUpdateCheck());
    prefs.setAutoUpdateWhen(environment.moment.addDays(-1));
    // Yesterday's date would make the check due, so the false result comes from the switch alone.
    prefs.setAutoUpdateEnabled(false);
    EXPECT_FALSE(prefs.timeForAutoUpdateCheck());
}
