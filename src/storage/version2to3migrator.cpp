/*
 * Turns the older settings into the current ones in a single pass. A static entry point builds a
 * short-lived migrator, checkForMigration settles the two preferences paths and whether to go on,
 * and doMigration reads the older file and then runs the writing steps the flags ask for. The
 * order matters: the preferences and shortcuts steps draw on m_v2Preferences, which is empty until
 * the older file has been loaded. An absent older file or an already existing newer one ends the
 * run as a success, so a good result does not prove that anything was migrated.
 */
#include "storage/version2to3migrator.h"

#include "base/applocations.h"
#include "base/logger.h"
#include "storage/apppreferences.h"
#include "storage/preferencesenvironment.h"
#include "storage/qzpreferences.h"
#include "storage/version2shortcutimporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Qix {

static bool isFile(const std::optional<QString> &path)
{
    // An empty optional counts as no file, and so does a folder of that name.
    return path && QFileInfo(*path).isFile();
}

// The older preferences count as present when anything stands under their name: what cannot be
// read (a folder, a socket, a file without read rights) migrates the older defaults.
static bool version2FilePresent(const std::optional<QString> &path)
{
    return path && QFileInfo::exists(*path);
}

static bool isFolder(const std::optional<QString> &path)
{
    return path && QFileInfo(*path).isDir();
}

Version2to3Migrator::Version2to3Migrator(bool migratePreferences, bool migrateShortcuts,
                                         bool overwriteV3, MigrationServices services)
    : m_migratePreferences(migratePreferences)
    , m_migrateShortcuts(migrateShortcuts)
    , m_overwriteV3(overwriteV3)
    , m_services(services)
{}

// Defined here, where QZPreferences and AppPreferences are complete: the header only
// forward-declares them, and unique_ptr needs the full type to delete its object.
Version2to3Migrator::~Version2to3Migrator() = default;

Result<void> Version2to3Migrator::checkForMigration()
{
    const std::optional<QString> v3File = AppLocations::preferencesFile();
    if (!v3File)
        return {};
    m_v3PrefFile = *v3File;
    const bool v3Exists = QFileInfo::exists(m_v3PrefFile);
    const std::optional<QString> v2File = AppLocations::preferencesFileVersion2();
    if (!version2FilePresent(v2File))
        return {};
    m_v2PrefFile = *v2File;
    // With overwriting off, an existing target ends the run before the older file is even opened,
    // so shortcuts, recent files and backups are not revisited either.
    if (v3Exists && !m_overwriteV3)
        return {};
    Logger::info(u"settings"_s, u"Migrating version 2 preferences"_s);
    return doMigration();
}

Result<void> Version2to3Migrator::doMigration()
{
    // Reading comes first, so a failed load ends the migration before any of the steps below has
    // written something.
    const Result<void> loaded = loadVersion2Preferences();
    if (!loaded)
        return loaded;
    // A failed save has been logged; the shortcuts and copies still go ahead.
    if (m_migratePreferences)
        writeVersion3Preferences();
    if (m_migrateShortcuts)
        writeVersion3Shortcuts();
    // Recent files and backups belong to a first migration. The two reset functions pass
    // overwriteV3 as true and so leave both alone.
    if (!m_overwriteV3) {
        copyRecentFiles();
        copyBackupFiles();
    }
    return {};
}

Result<void> Version2to3Migrator::loadVersion2Preferences()
{
    m_v2Preferences = std::make_unique<QZPreferences>(m_services.broadcaster);
    m_v2Preferences->setFile(m_v2PrefFile);
    return m_v2Preferences->initialize();
}

Result<void> Version2to3Migrator::writeVersion3Preferences()
{
    // Tested again because this step can be called by itself: the path is empty until
    // checkForMigration has set it. Both cases return success without writing.
    if (m_v3PrefFile.isEmpty() || (QFileInfo::exists(m_v3PrefFile) && !m_overwriteV3))
        return {};
    if (!m_v2Preferences)
        return makeError(ErrorCode::Failed, u"The version 2 preferences were not read."_s);
    const QZPreferences &v2 = *m_v2Preferences;

    // Not loaded: whatever the file held is replaced, not merged.
    m_v3Preferences
        = std::make_unique<AppPreferences>(m_services.broadcaster, m_services.environment);
    AppPreferences &v3 = *m_v3Preferences;
    v3.setUpdater(m_services.updater);
    v3.setFile(m_v3PrefFile);

    v3.setAutosaveEnabled(v2.getAutoSave());
    v3.setAutosaveInterval(v2.getAutoSaveInterval());
    v3.setTimecodeColoring(v2.getColorizeTimeCodes());
    v3.setTimecodeColor(v2.getTimeCodeColor());
    const qint64 width = v2.getDefaultWindowWidth();
    const qint64 height = v2.getDefaultWindowHeight();
    v3.setNewWindowDimensions(QSizeF(width, height));
    v3.setMediaAspectRatio(v2.getDefaultAspectRatio());
    v3.setAutoUpdateEnabled(v2.getAutoUpdate());
    // Counted from the environment's clock, not taken over from the older file: a migration on the
    // 10th stores the 12th.
    v3.setAutoUpdateWhen(v3.environment().now().addDays(2));
    // Filled by reference in the order top, left, bottom, right, which newPrintMargins takes too;
    // swapped doubles would still compile.
    double top = 0, left = 0, bottom = 0, right = 0;
    v2.getPrintMargins(top, left, bottom, right);
    v3.setPrintMargins(AppPreferences::newPrintMargins(top, left, bottom, right));
    v3.setPrintUnits(v2.getPrintUnits());
    v3.setTimecodeFPS(v2.getDefaultTimeCodeFPS());
    v3.setTimecodeFormat(v2.getTimeFormat());
    v3.setTimecodeIncludeSource(v2.getIncludeSourceName());
    v3.setTimecodeOmitFrames(v2.getOmitFrames());
    v3.setTimecodeAllowUnbracketed(v2.getUnbracketedTimeCodes());
    v3.setTranscriptFont(v2.getTextFont());
    v3.setTranscriptFontSize(v2.getTextFontSize());
    return v3.save();
}

void Version2to3Migrator::writeVersion3Shortcuts()
{
    // The shortcuts file has its own existence test, so existing shortcuts survive even when the
    // preferences were just written for the first time.
    const std::optional<QString> target = AppLocations::shortcutsFile();
    if (!target || (QFileInfo::exists(*target) && !m_overwriteV3))
        return;
    if (!m_v2Preferences)
        return;
    if (!m_services.shortcuts) {
        Logger::warning(u"settings"_s, u"Version 2 shortcuts not migrated: no shortcut importer"_s);
        return;
    }
    const QZPreferences &v2 = *m_v2Preferences;
    QString text;
    int version = 2;
    // The format 1 entry counts only when "shortcuts_v2" is absent. With both stored,
    // "shortcuts_v2" wins; with neither, the text becomes "useDefaults" with version 2.
    if (v2.exists(u"shortcuts"_s) && !v2.exists(u"shortcuts_v2"_s)) {
        text = v2.toString(v2.getDefault(u"shortcuts"_s, QString()));
        version = 1;
    } else {
        text = v2.toString(v2.getDefault(u"shortcuts_v2"_s, u"useDefaults"_s));
    }
    m_services.shortcuts->importShortcuts(text, version, v2.getInputMapping(), *target);
}

void Version2to3Migrator::copyRecentFiles()
{
    const std::optional<QString> source = AppLocations::recentFilesFileVersion2();
    const std::optional<QString> target = AppLocations::recentFilesFile();
    if (!target || !isFile(source) || QFileInfo::exists(*target))
        return;
    QFile::copy(*source, *target); // a failed copy only means no recent files
}

void Version2to3Migrator::copyBackupFiles()
{
    const std::optional<QString> source = AppLocations::backupFolderVersion2();
    const std::optional<QString> target = AppLocations::backupFolder();
    // The target folder is not created here; while it does not exist, no backup is copied.
    if (!isFolder(source) || !isFolder(target))
        return;
    const QDir from(*source);
    const QDir to(*target);
    const QFileInfoList items = from.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &item : items) {
        // suffix() is the part after the last dot, so "play.v2.NTR" passes and "play.ntr.old" does
        // not.
        const QString extension = item.suffix();
        if (extension.compare(u"qixntr"_s, Qt::CaseInsensitive) != 0
            && extension.compare(u"ntr"_s, Qt::CaseInsensitive) != 0) {
            continue;
        }
        const QString copy = to.filePath(item.fileName());
        if (QFileInfo::exists(copy))
            continue; // the backup already there is kept
        QFile::copy(item.filePath(), copy);
    }
}

Result<void> Version2to3Migrator::migrate(bool migratePreferences, bool migrateShortcuts,
                                          bool overwriteV3, const MigrationServices &services)
{
    // The migrator and the preferences it made end with this call, so it needs the objects in
    // services only until it returns.
    Version2to3Migrator migrator(migratePreferences, migrateShortcuts, overwriteV3, services);
    return migrator.checkForMigration();
}

Result<void> Version2to3Migrator::resetToVersion2Preferences(const MigrationServices &services)
{
    // With no older file this still returns success and leaves the current preferences as they
    // are.
    return migrate(true, false, true, services);
}

Result<void> Version2to3Migrator::resetToVersion2Shortcuts(const MigrationServices &services)
{
    return migrate(false, true, true, services);
}

// Uses the same test as checkForMigration, so true means that something stands under the older
// name, not that it can be read.
bool Version2to3Migrator::version2PreferencesExist()
{
    return version2FilePresent(AppLocations::preferencesFileVersion2());
}

} // namespace Qix
