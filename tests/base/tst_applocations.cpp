/*
 * Checks where AppLocations puts the application's folders and files, which of them it creates on
 * request, and what it logs when it cannot. The Locations fixture points its roots into a
 * temporary folder and routes the Logger into a list of lines. The tests then prepare the disk,
 * ask for a path, and compare the returned value, the state on disk and the logged lines. Roots
 * and logger are global state, so they are set before each fixture test and reset after it.
 */
#include <gtest/gtest.h>

#include "base/applocations.h"
#include "base/logger.h"
#include "support/loglines.h"
#include "support/printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Creates an empty file, or empties an existing one; the QFile destructor closes it. The parent
// folder must exist. A failed ASSERT here leaves just this helper, though the test is still marked
// as failed.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

class Locations : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Drops whatever an earlier test left in the logger, so that log holds lines from the
        // current test.
        Logger::reset();
        Logger::setLogWindow(&log);
        // The data root does not exist yet, as on a first launch.
        AppLocations::setApplicationDataFolder(dir.filePath(u"data"_s));
        AppLocations::setUserPreferencesFolder(dir.filePath(u"prefs"_s));
        AppLocations::setResourcesFolder(dir.filePath(u"res"_s));
        // The expected settings folder is the data root plus "QixNoterra". It is written out by
        // hand so that the tests do not take it from the code they check.
        settings = dir.filePath(u"data/QixNoterra"_s);
    }
    // Runs before the fixture's members are destroyed, so the logger lets go of log, and the roots
    // stop pointing into the temporary folder, while both still exist.
    void TearDown() override
    {
        AppLocations::resetRoots();
        Logger::reset();
    }

    QTemporaryDir dir;
    LogLines log;
    QString settings;
};

// Pairs a getter with the file name expected inside the settings folder; name becomes the suffix
// of the test's name.
struct ChildCase
{
    const char *name;
    std::function<std::optional<QString>()> location;
    const char *entry;
};

// Locations already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second testing::Test base.
class SettingsFiles : public Locations, public testing::WithParamInterface<ChildCase>
{
};

} // namespace

// Asking for a file's path creates the folder around it but not the file, so a caller must still
// expect the file to be missing.
TEST_P(SettingsFiles, lie_in_the_settings_folder_and_are_not_created)
{
    const std::optional<QString> path = GetParam().location();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, settings + u"/"_s + QString::fromLatin1(GetParam().entry));
    EXPECT_TRUE(QFileInfo(settings).isDir());
    EXPECT_FALSE(QFileInfo::exists(*path));
    EXPECT_TRUE(log.lines.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    AppLocations, SettingsFiles,
    testing::Values(ChildCase{"preferences", &AppLocations::preferencesFile, "settings.json"},
                    ChildCase{"shortcuts", &AppLocations::shortcutsFile, "shortcuts.json"},
                    ChildCase{"recents", &AppLocations::recentFilesFile, "recents.bin"},
                    ChildCase{"uistate", &AppLocations::uiStateFile, "uistate.json"},
                    ChildCase{"library", &AppLocations::libraryDatabaseFile, "Library.db"},
                    ChildCase{"log", &AppLocations::logFile, "qixnoterra_log.txt"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Locations, folders_are_created_on_first_request)
{
    EXPECT_EQ(AppLocations::settingsFolder(), settings);
    // The settings folder's parent was not there at the start, so these calls also show that
    // missing levels above are made.
    EXPECT_EQ(AppLocations::backupFolder(), std::optional<QString>(settings + u"/Backups"_s));
    EXPECT_TRUE(QFileInfo(settings + u"/Backups"_s).isDir());
    EXPECT_EQ(AppLocations::transcriptionModelsFolder(),
              std::optional<QString>(settings + u"/Models"_s));
    EXPECT_TRUE(QFileInfo(settings + u"/Models"_s).isDir());
    // Once there, they are simply returned.
    EXPECT_EQ(AppLocations::backupFolder(), std::optional<QString>(settings + u"/Backups"_s));
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(Locations, a_file_in_place_of_the_settings_folder_gives_no_children_and_logs_each_call)
{
    // Only the data root is made here, so that touch can put a plain file where the settings
    // folder belongs.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"data"_s)));
    touch(settings);

    EXPECT_EQ(AppLocations::settingsFolder(), settings);
    EXPECT_FALSE(AppLocations::preferencesFile().has_value());
    EXPECT_FALSE(AppLocations::backupFolder().has_value());
    const QString error
        = u"ERROR [settings] Cannot create QixNoterra settings folder. Using default settings."_s;
    // Three calls gave three equal lines, so the failure is reported on each call and not
    // remembered. settingsFolder logs it too but still returns its path, while the getters for its
    // children return nothing.
    EXPECT_EQ(log.lines, QStringList(3, error));

    log.lines.clear();
    EXPECT_FALSE(AppLocations::transcriptionModelsFolder().has_value());
    // The models getter logs twice: first the settings folder's failure, then its own.
    EXPECT_EQ(log.lines, (QStringList{error, u"ERROR [settings] Cannot retrieve Models folder"_s}));
}

TEST_F(Locations, a_file_named_models_is_refused_but_a_file_named_backups_is_returned)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"data"_s)));
    // Made with owner rights alone, because an open folder would be tightened with a warning and
    // so add a line to the log checked below.
    ASSERT_TRUE(QDir().mkdir(settings, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    touch(settings + u"/Models"_s);
    touch(settings + u"/Backups"_s);

    EXPECT_FALSE(AppLocations::transcriptionModelsFolder().has_value());
    EXPECT_EQ(log.lines, QStringList{u"ERROR [settings] Cannot retrieve Models folder"_s});
    EXPECT_EQ(AppLocations::backupFolder(), std::optional<QString>(settings + u"/Backups"_s));
    // Still the one line from the models call: the backup getter accepted the plain file without a
    // message.
    EXPECT_EQ(log.lines.size(), 1);
}

// A mask for group and other rights. Permissions combined with it give zero when the owner alone
// has access.
constexpr QFile::Permissions OthersRights = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                           | QFile::ReadOther | QFile::WriteOther
                                           | QFile::ExeOther;

TEST_F(Locations, the_settings_and_backup_folders_are_made_for_their_owner_alone)
{
    EXPECT_EQ(AppLocations::settingsFolder(), settings);
    EXPECT_EQ(AppLocations::backupFolder(), std::optional<QString>(settings + u"/Backups"_s));
    EXPECT_EQ(QFileInfo(settings).permissions() & OthersRights, QFile::Permissions());
    EXPECT_TRUE(QFileInfo(settings).permissions().testFlag(QFile::ExeOwner));
    EXPECT_EQ(QFileInfo(settings + u"/Backups"_s).permissions() & OthersRights,
              QFile::Permissions());
    // Only the leaf is ours: the parents keep the usual rights.
    EXPECT_TRUE(QFileInfo(dir.filePath(u"data"_s)).permissions().testFlag(QFile::ReadOther));
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(Locations, open_folders_are_tightened_once_with_a_warning_and_their_files_too)
{
    // These flags add up to 0755, the mode quoted in the expected warnings.
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                    | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                    | QFile::ExeOther;
    ASSERT_TRUE(QDir().mkpath(settings + u"/Backups"_s));
    // Set explicitly because folders made by mkpath get rights that depend on the process umask.
    ASSERT_TRUE(QFile::setPermissions(settings, open));
    ASSERT_TRUE(QFile::setPermissions(settings + u"/Backups"_s, open));
    touch(settings + u"/Backups/1.qixntr"_s);
    ASSERT_TRUE(QFile::setPermissions(settings + u"/Backups/1.qixntr"_s,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

    // Called twice on purpose. The first call tightens both folders, and the second finds them
    // private and logs nothing, so two lines remain in total. The file inside loses its read right
    // for others without a line of its own.
    AppLocations::backupFolder();
    AppLocations::backupFolder();
    EXPECT_EQ(QFileInfo(settings).permissions() & OthersRights, QFile::Permissions());
    EXPECT_EQ(QFileInfo(settings + u"/Backups"_s).permissions() & OthersRights,
              QFile::Permissions());
    EXPECT_EQ(QFileInfo(settings + u"/Backups/1.qixntr"_s).permissions() & OthersRights,
              QFile::Permissions());
    EXPECT_EQ(log.lines,
              (QStringList{u"WARN [settings] Made %1 private to its owner (it was 0755)"_s.arg(
                               settings),
                           u"WARN [backup] Made %1/Backups private to its owner (it was 0755)"_s.arg(
                               settings)}));
}

// The version 2 folder lies under the preferences root and is never created by these getters. Its
// path is always given, but its children have no value until the folder exists.
TEST_F(Locations, version2_children_exist_only_with_the_old_folder)
{
    const QString old = dir.filePath(u"prefs/QixNoterra"_s);
    EXPECT_EQ(AppLocations::settingsFolderVersion2(), old);
    EXPECT_FALSE(AppLocations::preferencesFileVersion2().has_value());
    EXPECT_FALSE(AppLocations::recentFilesFileVersion2().has_value());
    EXPECT_FALSE(AppLocations::backupFolderVersion2().has_value());
    EXPECT_FALSE(QFileInfo::exists(old));

    ASSERT_TRUE(QDir().mkpath(old));
    EXPECT_EQ(AppLocations::preferencesFileVersion2(),
              std::optional<QString>(old + u"/QixNoterra Preferences"_s));
    EXPECT_EQ(AppLocations::recentFilesFileVersion2(),
              std::optional<QString>(old + u"/QixNoterra Recent Files"_s));
    EXPECT_EQ(AppLocations::backupFolderVersion2(), std::optional<QString>(old + u"/Backups"_s));
    // Even with the old folder there, its Backups path is returned without being made.
    EXPECT_FALSE(QFileInfo::exists(old + u"/Backups"_s));
}

// SetUp names the resources folder but does not create it, so both tools are unavailable at first.
// Once the folder exists the paths are returned although neither program is there, so having a
// value does not mean the tool can run.
TEST_F(Locations, tools_need_the_resources_folder_but_not_the_tool)
{
    EXPECT_FALSE(AppLocations::transcodeTool().has_value());
    EXPECT_FALSE(AppLocations::whisperTool().has_value());

    const QString res = dir.filePath(u"res"_s);
    ASSERT_TRUE(QDir().mkpath(res));
    EXPECT_EQ(AppLocations::transcodeTool(), std::optional<QString>(res + u"/wav-trans.exe"_s));
    EXPECT_EQ(AppLocations::whisperTool(),
              std::optional<QString>(res + u"/whisper-cli/qixwhisper"_s));
}

// Has no fixture, so it resets the roots itself, before and after. The last reset both proves that
// the default returns and leaves no override for later tests.
TEST(AppLocationsRoots, default_root_is_the_generic_data_location)
{
    AppLocations::resetRoots();
    AppLocations::setApplicationDataFolder(u"/somewhere/else"_s);
    EXPECT_EQ(AppLocations::applicationDataFolder(), u"/somewhere/else"_s);
    AppLocations::resetRoots();
    EXPECT_EQ(AppLocations::applicationDataFolder(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}
