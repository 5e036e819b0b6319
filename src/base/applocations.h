#pragma once

#include <QString>

#include <optional>

namespace Qix {

/// Where the program keeps its files. Nothing is cached: every call looks at the disk again and
/// creates the folders its table says. Paths are absolute; "none" is std::nullopt.
/// The three roots (the user's application-data folder, the user's preferences folder and the
/// program's resources folder) can be redirected, so tests never touch the real settings folder.
class AppLocations
{
public:
    /// The settings folder "QixNoterra" in the application-data folder, created owner-only when
    /// missing and made owner-only when others may enter it. When it cannot be created, an
    /// error is logged and the path is returned even so.
    static QString settingsFolder();
    /// The entry name in the settings folder (it need not exist); none when the settings folder
    /// is not a usable folder.
    static std::optional<QString> settingsFolderChild(const QString &name);

    static std::optional<QString> preferencesFile();     ///< "settings.json"
    static std::optional<QString> shortcutsFile();       ///< "shortcuts.json"
    static std::optional<QString> recentFilesFile();     ///< "recents.bin"
    static std::optional<QString> uiStateFile();         ///< "uistate.json"
    static std::optional<QString> libraryDatabaseFile(); ///< "Library.db"
    static std::optional<QString> logFile();             ///< "qixnoterra_log.txt"
    /// "Backups", created owner-only when missing (and made so when it is not); returned when it
    /// exists at all (even as a file).
    static std::optional<QString> backupFolder();
    /// "Models", created when missing; none when it cannot be had as a folder.
    static std::optional<QString> transcriptionModelsFolder();

    /// The older version's folder "QixNoterra" in the preferences folder; never created.
    static QString settingsFolderVersion2();
    static std::optional<QString> preferencesFileVersion2(); ///< "QixNoterra Preferences"
    static std::optional<QString> recentFilesFileVersion2(); ///< "QixNoterra Recent Files"
    static std::optional<QString> backupFolderVersion2();    ///< "Backups"

    /// "wav-trans.exe" in the resources folder; none when that folder is missing.
    static std::optional<QString> transcodeTool();
    /// "whisper-cli/qixwhisper" (the recognizer this program builds) in the resources folder;
    /// none when that folder is missing.
    static std::optional<QString> whisperTool();

    /// The roots in use. By default: GenericDataLocation, GenericConfigLocation and the
    /// program's own folder.
    static QString applicationDataFolder();
    static QString userPreferencesFolder();
    static QString resourcesFolder();

    /// Redirect a root; an empty path restores the default.
    static void setApplicationDataFolder(const QString &path);
    static void setUserPreferencesFolder(const QString &path);
    static void setResourcesFolder(const QString &path);
    /// Restores all three defaults.
    static void resetRoots();

private:
    static std::optional<QString> version2Child(const QString &name);
};

} // namespace Qix
