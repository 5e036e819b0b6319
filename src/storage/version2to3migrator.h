#pragma once

#include "base/result.h"

#include <QString>

#include <memory>

namespace Qix {

class AppPreferences;
class PreferencesEnvironment;
class QZPreferences;
class UpdateCheckSwitch;
class Version2ShortcutImporter;
class ZYL_Broadcaster;

/// What a migration hands on to the objects it makes; none is owned, each may be null.
struct MigrationServices
{
    /// Receives the "preference.changed" messages of the preferences the migration writes.
    ZYL_Broadcaster *broadcaster = nullptr;
    PreferencesEnvironment *environment = nullptr;
    /// The update checker, which setting "autoupdate.enabled" switches.
    UpdateCheckSwitch *updater = nullptr;
    /// Writes "shortcuts.json"; without one the shortcuts are not migrated.
    Version2ShortcutImporter *shortcuts = nullptr;
};

/// Carries the older version's preferences, shortcuts, recent files and backups into this
/// version's settings folder. It works only when the older preferences file exists and
/// "settings.json" does not (or overwriting is asked for); nothing marks a migration as done
/// but "settings.json" itself. One object per migrate() call. Main thread only.
class Version2to3Migrator
{
public:
    Version2to3Migrator(bool migratePreferences, bool migrateShortcuts, bool overwriteV3,
                        MigrationServices services = {});
    ~Version2to3Migrator();

    /// Decides and runs doMigration(). Fails only when the older file broke off while being
    /// read; what earlier steps wrote stays written.
    Result<void> checkForMigration();
    Result<void> doMigration();
    Result<void> loadVersion2Preferences();
    /// Writes "settings.json" from the older preferences; a failed save is logged and returned.
    Result<void> writeVersion3Preferences();
    void writeVersion3Shortcuts();
    /// Copies the older recent-files file unless "recents.bin" exists.
    void copyRecentFiles();
    /// Copies the older backups (".qixntr", ".ntr") that the backups folder lacks.
    void copyBackupFiles();

    /// A migrator with the three flags runs checkForMigration().
    static Result<void> migrate(bool migratePreferences, bool migrateShortcuts, bool overwriteV3,
                                const MigrationServices &services = {});
    /// migrate(true, false, true).
    static Result<void> resetToVersion2Preferences(const MigrationServices &services = {});
    /// migrate(false, true, true).
    static Result<void> resetToVersion2Shortcuts(const MigrationServices &services = {});
    /// Whether the older preferences file exists.
    static bool version2PreferencesExist();

    /// The older preferences as read, once loadVersion2Preferences() ran (tests).
    const QZPreferences *version2Preferences() const { return m_v2Preferences.get(); }

private:
    bool m_migratePreferences;
    bool m_migrateShortcuts;
    bool m_overwriteV3;
    MigrationServices m_services;
    QString m_v2PrefFile;
    std::unique_ptr<QZPreferences> m_v2Preferences;
    QString m_v3PrefFile;
    std::unique_ptr<AppPreferences> m_v3Preferences;
};

} // namespace Qix
