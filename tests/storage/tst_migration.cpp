/*
 * Runs the move from version 2 preferences to version 3 inside a sandbox of folders and checks the
 * files it leaves behind. A test writes version 2 files, starts Version2to3Migrator directly or
 * through AppPreferences, and then reads the JSON settings, the copied files and what the fakes
 * recorded. The fakes for updater, shortcuts, environment and broadcaster reach the migrator
 * through one MigrationServices object. Input files have to be in place before the migration
 * starts, since a later launch leaves an already migrated folder alone.
 */
#include <gtest/gtest.h>

#include "storage/apppreferences.h"
#include "storage/qzpreferences.h"
#include "storage/version2to3migrator.h"

#include "logcapture.h"
#include "support/printers.h"
#include "tst_prefstesting.h"

#include <QDir>
#include <QLocalServer>

using namespace Qix;
using namespace Qt::StringLiterals;
using prefstesting::FakeEnvironment;
using prefstesting::LocationsSandbox;
using prefstesting::MessageRecorder;
using prefstesting::readFile;
using prefstesting::readJsonObject;
using prefstesting::RecordingShortcutImporter;
using prefstesting::RecordingUpdater;
using prefstesting::writeFile;

namespace {

class Migration : public testing::Test
{
protected:
    // The services object holds plain pointers to members of this fixture, so it owns nothing and
    // must not be used after the test ends.
    Migration()
    {
        services.broadcaster = &broadcaster;
        services.environment = &environment;
        services.updater = &updater;
        services.shortcuts = &importer;
    }

    QString v2(const QString &name) const { return sandbox.version2Folder() + u'/' + name; }
    QString v3(const QString &name) const { return sandbox.settingsFolder() + u'/' + name; }
    void installVersion2(const QByteArray &preferences)
    {
        writeFile(v2(u"QixNoterra Preferences"_s), preferences);
    }
    // The check stops a run on an empty fixture, which would fall back to the version 2 defaults
    // and make later failures hard to trace. A failed ASSERT leaves just this helper, not the
    // calling test.
    void installFixture()
    {
        installVersion2(readFile(QStringLiteral(TEST_DATA_DIR "/version2-preferences.txt")));
        ASSERT_FALSE(readFile(v2(u"QixNoterra Preferences"_s)).isEmpty());
    }
    // Stands for the launch of the application. With these flags the run covers settings,
    // shortcuts, recent files and backups; the two reset tests use narrower entry points instead.
    Result<void> startupMigration()
    {
        return Version2to3Migrator::migrate(true, true, false, services);
    }

    LocationsSandbox sandbox;
    ZYL_Broadcaster broadcaster;
    FakeEnvironment environment;
    RecordingUpdater updater;
    RecordingShortcutImporter importer;
    MigrationServices services;
};

} // namespace

TEST_F(Migration, the_first_launch_carries_every_preference_over)
{
    installFixture();
    MessageRecorder changes(broadcaster, u"preference.changed"_s);
    LogCapture log;
    ASSERT_TRUE(startupMigration());
    EXPECT_EQ(log.countContaining(u"INFO [settings] Migrating version 2 preferences"_s), 1);

    const QJsonObject json = readJsonObject(sandbox.settingsFile());
    // QJsonObject returns its keys sorted, so this list has to stay in alphabetical order, with
    // the underscore names ahead of the lowercase ones. Comparing whole lists also catches a key
    // that should not have been written.
    const QStringList expectedKeys = {u"__schema__"_s,
                                      u"__type__"_s,
                                      u"autosave.enabled"_s,
                                      u"autosave.interval"_s,
                                      u"autoupdate.enabled"_s,
                                      u"autoupdate.when"_s,
                                      u"media.aspect.ratio"_s,
                                      u"new.window.dimensions"_s,
                                      u"print.margins"_s,
                                      u"print.units"_s,
                                      u"timecode.allow.unbracketed"_s,
                                      u"timecode.color"_s,
                                      u"timecode.coloring"_s,
                                      u"timecode.format"_s,
                                      u"timecode.fps"_s,
                                      u"timecode.include.source"_s,
                                      u"timecode.omit.frames"_s,
                                      u"transcript.font"_s,
                                      u"transcript.font.size"_s};
    EXPECT_EQ(json.keys(), expectedKeys);
    EXPECT_EQ(json.value(u"__type__"_s).toString(), u"settings"_s);
    EXPECT_EQ(json.value(u"__schema__"_s).toInt(), 30);
    EXPECT_EQ(json.value(u"autosave.enabled"_s), QJsonValue(false));
    EXPECT_EQ(json.value(u"autosave.interval"_s), QJsonValue(5));
    EXPECT_EQ(json.value(u"timecode.coloring"_s), QJsonValue(true));
    EXPECT_EQ(json.value(u"timecode.color"_s).toString(), u"#ff0000"_s);
    const QJsonObject size = json.value(u"new.window.dimensions"_s).toObject();
    EXPECT_EQ(size.value(u"width"_s).toDouble(), 1280);
    EXPECT_EQ(size.value(u"height"_s).toDouble(), 720);
    EXPECT_DOUBLE_EQ(json.value(u"media.aspect.ratio"_s).toDouble(), 16.0 / 9);
    EXPECT_EQ(json.value(u"autoupdate.enabled"_s), QJsonValue(false));
    EXPECT_EQ(json.value(u"autoupdate.when"_s).toString(), u"2024-06-01"_s);
    // Margins are stored as a rectangle: left and top are positions, width and height are the
    // distances to the right and bottom margins. Left 0.75 with width 0.25 therefore means a right
    // margin of 1, and top 0.5 with height 0.5 a bottom margin of 1.
    const QJsonObject margins = json.value(u"print.margins"_s).toObject();
    EXPECT_EQ(margins.value(u"top"_s).toDouble(), 0.5) << "written as 0,5";
    EXPECT_EQ(margins.value(u"left"_s).toDouble(), 0.75);
    EXPECT_EQ(margins.value(u"width"_s).toDouble(), 0.25);
    EXPECT_EQ(margins.value(u"height"_s).toDouble(), 0.5);
    EXPECT_EQ(json.value(u"print.units"_s).toString(), u"cm"_s);
    // The sign is part of the value and must come through the migration unchanged.
    EXPECT_EQ(json.value(u"timecode.fps"_s), QJsonValue(-29));
    // Without the C++ escapes this is the three characters \x\, so a backslash at the very end has
    // to survive too.
    EXPECT_EQ(json.value(u"timecode.format"_s).toString(), u"\\x\\"_s);
    EXPECT_EQ(json.value(u"timecode.include.source"_s), QJsonValue(true));
    EXPECT_EQ(json.value(u"timecode.omit.frames"_s), QJsonValue(true));
    EXPECT_EQ(json.value(u"timecode.allow.unbracketed"_s), QJsonValue(true));
    EXPECT_EQ(json.value(u"transcript.font"_s).toString(), u"Courier New"_s);
    EXPECT_EQ(json.value(u"transcript.font.size"_s), QJsonValue(14));

    // Seventeen stores, then the stamp of the save.
    EXPECT_EQ(changes.params.size(), 19);
    // The list of 19 keys splits into 17 migrated preferences and the 2 stamp keys, and mid(17)
    // picks out that last pair. A new migrated preference changes the count, this offset and the
    // expected key list together.
    EXPECT_EQ(changes.params.mid(17), QStringList({u"__schema__"_s, u"__type__"_s}));
    EXPECT_EQ(updater.calls, QList<bool>({false})) << "firstRun keeps automatic checks off";

    // ASSERT rather than EXPECT, because the lines below index the first import and must not run
    // on an empty list.
    ASSERT_EQ(importer.imports.size(), 1);
    EXPECT_EQ(importer.imports[0].text, u"Play=F5\nStop=F6"_s);
    EXPECT_EQ(importer.imports[0].version, 2);
    EXPECT_EQ(importer.imports[0].inputMapping, u"pedal left=play\nright=stop"_s);
    EXPECT_EQ(importer.imports[0].file, v3(u"shortcuts.json"_s));
    EXPECT_TRUE(QFile::exists(v3(u"shortcuts.json"_s)));

    // The application's own preferences read what the migration wrote.
    AppPreferences prefs(nullptr, &environment);
    // setFile() just names the file; the values arrive with load(). This object has no
    // broadcaster, so it adds nothing to the recorded changes.
    prefs.setFile(sandbox.settingsFile());
    prefs.load();
    EXPECT_FALSE(prefs.firstRun());
    EXPECT_EQ(prefs.transcriptFontSize(), 14);
    EXPECT_EQ(prefs.timecodeColorName(), u"blue"_s) << "the colour name is not migrated";
    EXPECT_EQ(prefs.autosaveInterval(), 5);
    // The stored text cm maps to the number 2; in the preferences tests in maps to 1 and mm to 3.
    EXPECT_EQ(prefs.printUnits(), 2);
}

// Recent files get a new name on the way, recents.bin. Backups are chosen by extension without
// regard to letter case, so two.NTR is taken and notes.txt is left out. A backup already present
// under the same name wins over the version 2 one.
TEST_F(Migration, recent_files_and_backups_are_copied_without_replacing)
{
    installFixture();
    writeFile(v2(u"QixNoterra Recent Files"_s), "recent");
    writeFile(v2(u"Backups/one.qixntr"_s), "one");
    writeFile(v2(u"Backups/two.NTR"_s), "two");
    writeFile(v2(u"Backups/notes.txt"_s), "notes");
    writeFile(v2(u"Backups/kept.qixntr"_s), "older backup");
    writeFile(v3(u"Backups/kept.qixntr"_s), "newer backup");
    ASSERT_TRUE(startupMigration());

    EXPECT_EQ(readFile(v3(u"recents.bin"_s)), QByteArray("recent"));
    EXPECT_EQ(readFile(v3(u"Backups/one.qixntr"_s)), QByteArray("one"));
    EXPECT_EQ(readFile(v3(u"Backups/two.NTR"_s)), QByteArray("two"));
    EXPECT_FALSE(QFile::exists(v3(u"Backups/notes.txt"_s)));
    EXPECT_EQ(readFile(v3(u"Backups/kept.qixntr"_s)), QByteArray("newer backup"));
}

TEST_F(Migration, the_next_launch_changes_nothing)
{
    installFixture();
    ASSERT_TRUE(startupMigration());
    // Replacing the migrated settings with an empty object makes a second rewrite visible. The
    // recent files appear after the first launch for the same reason: a second full run would copy
    // them to recents.bin.
    writeFile(sandbox.settingsFile(), "{}");
    writeFile(v2(u"QixNoterra Recent Files"_s), "recent");
    LogCapture log;
    ASSERT_TRUE(startupMigration());
    EXPECT_EQ(readFile(sandbox.settingsFile()), QByteArray("{}"));
    // The one import is that of the first launch; the second adds none.
    EXPECT_EQ(importer.imports.size(), 1);
    EXPECT_FALSE(QFile::exists(v3(u"recents.bin"_s)));
    EXPECT_TRUE(log.lines().isEmpty());
}

// The version 2 defaults differ from those of version 3, for example Tahoma 12 against Arial 16
// and colouring off against on. The migration therefore has to write them out, or a user who never
// changed them would see a different look.
TEST_F(Migration, missing_version2_keys_carry_the_version2_defaults)
{
    installVersion2("autoSave=1\n");
    ASSERT_TRUE(startupMigration());
    const QJsonObject json = readJsonObject(sandbox.settingsFile());
    EXPECT_EQ(json.value(u"transcript.font"_s).toString(), u"Tahoma"_s);
    EXPECT_EQ(json.value(u"transcript.font.size"_s), QJsonValue(12));
    EXPECT_EQ(json.value(u"timecode.coloring"_s), QJsonValue(false));
    EXPECT_EQ(json.value(u"timecode.color"_s).toString(), u"#0000ff"_s);
    EXPECT_FALSE(json.contains(u"timecode.colorname"_s));
    EXPECT_EQ(json.value(u"print.margins"_s).toObject().value(u"width"_s).toDouble(), 0);
    EXPECT_EQ(json.value(u"media.aspect.ratio"_s).toDouble(), 0);
    ASSERT_EQ(importer.imports.size(), 1);
    // With no shortcut text in the file the importer still gets one call, with this marker word in
    // place of a list and version 2.
    EXPECT_EQ(importer.imports[0].text, u"useDefaults"_s);
    EXPECT_EQ(importer.imports[0].version, 2);
}

// One row of the shortcut table: the version 2 file content and the text and version the importer
// must receive from it.
struct ShortcutCase
{
    // Becomes the last part of the test name, so it must be unique in the table and use just
    // letters, digits and underscores.
    const char *name;
    QByteArray preferences;
    QString text;
    // 1 for text from the shortcuts key, 2 for text from shortcuts_v2 and for the useDefaults
    // marker.
    int version;
};

// Adds the parameter to the sandbox and fakes of Migration, so the rows run under the same
// conditions as the plain tests.
class MigratedShortcuts : public Migration, public testing::WithParamInterface<ShortcutCase>
{
};

TEST_P(MigratedShortcuts, the_newest_shortcut_text_is_imported)
{
    const ShortcutCase &c = GetParam();
    installVersion2(c.preferences);
    ASSERT_TRUE(startupMigration());
    ASSERT_EQ(importer.imports.size(), 1);
    EXPECT_EQ(importer.imports[0].text, c.text);
    EXPECT_EQ(importer.imports[0].version, c.version);
}

// The row named both fixes the precedence: old and new are present, and the importer gets new with
// version 2. A single old text is still used, but marked as version 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, MigratedShortcuts,
    testing::Values(ShortcutCase{"only_old", "shortcuts=old\n", u"old"_s, 1},
                    ShortcutCase{"both", "shortcuts=old\nshortcuts_v2=new\n", u"new"_s, 2},
                    ShortcutCase{"only_new", "shortcuts_v2=new\n", u"new"_s, 2},
                    ShortcutCase{"neither", "autoSave=1\n", u"useDefaults"_s, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Migration, nothing_happens_without_a_version2_file)
{
    EXPECT_FALSE(Version2to3Migrator::version2PreferencesExist());
    // The folder alone does not count as a version 2 installation; the preferences file itself has
    // to be there.
    QDir().mkpath(sandbox.version2Folder());
    EXPECT_FALSE(Version2to3Migrator::version2PreferencesExist());
    LogCapture log;
    ASSERT_TRUE(startupMigration());
    EXPECT_FALSE(QFile::exists(sandbox.settingsFile()));
    EXPECT_TRUE(importer.imports.isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());

    AppPreferences prefs(&broadcaster, &environment);
    prefs.setFile(sandbox.settingsFile());
    prefs.setTranscriptFont(u"Georgia"_s);
    // A reset succeeds even with nothing to migrate. It drops the Georgia set above, so the font
    // reads Arial again, and saves a file that holds just the two stamp keys.
    ASSERT_TRUE(prefs.resetToVersion2Preferences());
    EXPECT_EQ(prefs.transcriptFont(), u"Arial"_s) << "the defaults stand";
    EXPECT_EQ(readJsonObject(sandbox.settingsFile()).keys(),
              QStringList({u"__schema__"_s, u"__type__"_s}));
}

// Recent files, backups and a shortcuts file are laid out beforehand so that the checks at the end
// can show that the reset touches none of them.
TEST_F(Migration, resetting_to_version2_preferences_rewrites_only_the_settings)
{
    installFixture();
    writeFile(v2(u"QixNoterra Recent Files"_s), "recent");
    writeFile(v2(u"Backups/one.qixntr"_s), "one");
    writeFile(v3(u"shortcuts.json"_s), "mine");
    ASSERT_TRUE(Version2to3Migrator::version2PreferencesExist());

    AppPreferences prefs(&broadcaster, &environment);
    prefs.setUpdater(&updater);
    prefs.setFile(sandbox.settingsFile());
    prefs.setTranscriptFont(u"Georgia"_s);
    // Version 2 supplies no value for this key, which makes it the witness for replacement:
    // merging would leave the 430 in place, replacing brings back the default 0.
    prefs.setLastSeenWelcomeSetup(430);
    ASSERT_TRUE(prefs.save());
    // Loading the saved file ends the first run of this object, as the application would have it
    // before a user asks for a reset.
    prefs.load();

    ASSERT_TRUE(prefs.resetToVersion2Preferences());
    EXPECT_EQ(prefs.transcriptFont(), u"Courier New"_s);
    EXPECT_EQ(prefs.lastSeenWelcomeSetup(), 0) << "replaced, not merged";
    EXPECT_FALSE(prefs.firstRun());
    EXPECT_EQ(updater.calls, QList<bool>({false})) << "the migration's own object switched it";
    EXPECT_EQ(readFile(v3(u"shortcuts.json"_s)), QByteArray("mine"));
    EXPECT_TRUE(importer.imports.isEmpty());
    EXPECT_FALSE(QFile::exists(v3(u"recents.bin"_s)));
    EXPECT_FALSE(QFile::exists(v3(u"Backups/one.qixntr"_s)));
}

// The mirror image of the settings reset: the shortcuts file is rewritten although it already
// exists, and the settings keep their bytes.
TEST_F(Migration, resetting_to_version2_shortcuts_rewrites_only_the_shortcuts)
{
    installFixture();
    writeFile(sandbox.settingsFile(), "{}");
    writeFile(v3(u"shortcuts.json"_s), "mine");
    ASSERT_TRUE(Version2to3Migrator::resetToVersion2Shortcuts(services));
    ASSERT_EQ(importer.imports.size(), 1);
    EXPECT_EQ(readFile(v3(u"shortcuts.json"_s)), QByteArray("Play=F5\nStop=F6"));
    EXPECT_EQ(readFile(sandbox.settingsFile()), QByteArray("{}"));
}

TEST_F(Migration, an_unreadable_version2_file_migrates_the_version2_defaults)
{
    // Courier tells the outcomes apart. Had the file been read, the font would be Courier; Tahoma
    // shows that the version 2 default was used.
    installVersion2("textFont=Courier\n");
    // Leaving just the write permission takes away reading. An administrator can read the file all
    // the same, so the next line asks before going on and skips the test if need be.
    QFile::setPermissions(v2(u"QixNoterra Preferences"_s), QFileDevice::WriteOwner);
    if (QFileInfo(v2(u"QixNoterra Preferences"_s)).isReadable())
        GTEST_SKIP() << "running with rights that ignore file permissions";
    ASSERT_TRUE(startupMigration());
    EXPECT_EQ(readJsonObject(sandbox.settingsFile()).value(u"transcript.font"_s).toString(),
              u"Tahoma"_s);
}

// What no rights can read, not even an administrator's: a folder or a socket in the file's place.
TEST_F(Migration, a_folder_or_socket_in_place_of_the_version2_file_migrates_the_defaults)
{
    const QString file = v2(u"QixNoterra Preferences"_s);
    // Creates a folder that bears the name of the preferences file. The existence check accepts
    // it, so the migration starts and then finds nothing it can read.
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_TRUE(Version2to3Migrator::version2PreferencesExist());
    ASSERT_TRUE(startupMigration());
    EXPECT_EQ(readJsonObject(sandbox.settingsFile()).value(u"transcript.font"_s).toString(),
              u"Tahoma"_s);

    // Both must go before the second round. The folder occupies the path the socket needs, and a
    // remaining settings file would supply the Tahoma of the first round and hide a failure.
    ASSERT_TRUE(QDir().rmdir(file));
    ASSERT_TRUE(QFile::remove(sandbox.settingsFile()));
    // On Unix a server that listens on a full path creates a socket file there. The object has to
    // live through the migration, because closing it removes that file again.
    QLocalServer socket;
    if (!socket.listen(file))
        GTEST_SKIP() << "cannot make a socket here: " << socket.errorString().toStdString();
    ASSERT_TRUE(startupMigration());
    EXPECT_EQ(readJsonObject(sandbox.settingsFile()).value(u"transcript.font"_s).toString(),
              u"Tahoma"_s);
}
