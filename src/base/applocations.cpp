/*
 * Builds the paths of the program's files from three roots, each either redirected or left at its
 * Qt default. The roots sit in one mutex-guarded record that the setters write and each lookup
 * reads afresh, so a redirect takes effect at the next call. Settings paths go through
 * settingsFolder, which first tries to create the folder, and then through a check that a folder
 * is really there. Older-version and resources paths only look at the disk and create nothing.
 * Getting a path back does not mean that the file exists.
 */
#include "base/applocations.h"

#include "base/logger.h"
#include "base/privatefiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// An empty string means that the root is not redirected and its default applies. Hold mutex to
// read or write the strings.
struct Roots
{
    QMutex mutex;
    QString applicationData;
    QString preferences;
    QString resources;
};

Roots &roots()
{
    static Roots r;
    return r;
}

// The redirected root, or the default that fallback gives.
QString rootOr(QString Roots::*member, QString (*fallback)())
{
    QString redirected;
    {
        // The lock covers just the copy, so fallback runs without it; QMutex is not recursive, and
        // a fallback that came back here would deadlock under it.
        Roots &r = roots();
        QMutexLocker lock(&r.mutex);
        redirected = r.*member;
    }
    return redirected.isEmpty() ? fallback() : redirected;
}

void setOverride(QString Roots::*member, const QString &path)
{
    Roots &r = roots();
    QMutexLocker lock(&r.mutex);
    // QDir takes an empty path as the current folder, so empty is stored as it is to mean no
    // redirect. A relative path is fixed here: "data" set while in /tmp stays /tmp/data after a
    // later change of folder.
    r.*member = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

QString entry(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

// name inside folder when folder is a folder on disk.
std::optional<QString> entryOfFolder(const QString &folder, const QString &name)
{
    if (!isFolder(folder))
        return std::nullopt;
    return entry(folder, name);
}

// The resources folder when it is there at all.
std::optional<QString> existingResourcesFolder()
{
    const QString folder = AppLocations::resourcesFolder();
    if (folder.isEmpty() || !QFileInfo::exists(folder))
        return std::nullopt;
    return folder;
}

} // namespace

QString AppLocations::applicationDataFolder()
{
    return rootOr(&Roots::applicationData, [] {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    });
}

QString AppLocations::userPreferencesFolder()
{
    return rootOr(&Roots::preferences, [] {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    });
}

QString AppLocations::resourcesFolder()
{
    return rootOr(&Roots::resources, [] {
        // applicationDirPath needs an application object; before there is one, the empty result
        // makes existingResourcesFolder report none.
        return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    });
}

void AppLocations::setApplicationDataFolder(const QString &path)
{
    setOverride(&Roots::applicationData, path);
}

void AppLocations::setUserPreferencesFolder(const QString &path)
{
    setOverride(&Roots::preferences, path);
}

void AppLocations::setResourcesFolder(const QString &path)
{
    setOverride(&Roots::resources, path);
}

void AppLocations::resetRoots()
{
    // Each call locks for itself, so another thread can see some roots restored and others still
    // redirected.
    setApplicationDataFolder({});
    setUserPreferencesFolder({});
    setResourcesFolder({});
}

QString AppLocations::settingsFolder()
{
    const QString folder = entry(applicationDataFolder(), u"QixNoterra"_s);
    // It holds the log, the backups and the library: the user's words, for the user alone.
    if (!PrivateFiles::ensureFolder(folder, u"settings"_s))
        Logger::error(u"settings"_s,
                      u"Cannot create QixNoterra settings folder. Using default settings."_s);
    return folder;
}

std::optional<QString> AppLocations::settingsFolderChild(const QString &name)
{
    return entryOfFolder(settingsFolder(), name);
}

std::optional<QString> AppLocations::preferencesFile()
{
    return settingsFolderChild(u"settings.json"_s);
}

std::optional<QString> AppLocations::shortcutsFile()
{
    return settingsFolderChild(u"shortcuts.json"_s);
}

std::optional<QString> AppLocations::recentFilesFile()
{
    return settingsFolderChild(u"recents.bin"_s);
}

std::optional<QString> AppLocations::uiStateFile()
{
    return settingsFolderChild(u"uistate.json"_s);
}

std::optional<QString> AppLocations::libraryDatabaseFile()
{
    return settingsFolderChild(u"Library.db"_s);
}

std::optional<QString> AppLocations::logFile()
{
    return settingsFolderChild(u"qixnoterra_log.txt"_s);
}

std::optional<QString> AppLocations::backupFolder()
{
    const std::optional<QString> folder = settingsFolderChild(u"Backups"_s);
    if (!folder)
        return std::nullopt;
    // Something other than a folder under this name is handed back untouched, with no attempt to
    // create a folder over it.
    if (QFileInfo::exists(*folder) && !isFolder(*folder))
        return folder;
    if (!PrivateFiles::ensureFolder(*folder, u"backup"_s))
        Logger::error(u"backup"_s, u"Cannot create QixNoterra backups folder."_s);
    return folder;
}

std::optional<QString> AppLocations::transcriptionModelsFolder()
{
    std::optional<QString> folder = settingsFolderChild(u"Models"_s);
    if (folder && (!QFileInfo::exists(*folder) || isFolder(*folder)))
        PrivateFiles::ensureFolder(*folder, u"settings"_s);
    // The disk decides here, not ensureFolder's result: a plain file named Models skips the step
    // above, is reset here and ends as none with an error logged.
    if (folder && !isFolder(*folder))
        folder.reset();
    if (!folder)
        Logger::error(u"settings"_s, u"Cannot retrieve Models folder"_s);
    return folder;
}

QString AppLocations::settingsFolderVersion2()
{
    return entry(userPreferencesFolder(), u"QixNoterra"_s);
}

std::optional<QString> AppLocations::version2Child(const QString &name)
{
    return entryOfFolder(settingsFolderVersion2(), name);
}

std::optional<QString> AppLocations::preferencesFileVersion2()
{
    return version2Child(u"QixNoterra Preferences"_s);
}

std::optional<QString> AppLocations::recentFilesFileVersion2()
{
    return version2Child(u"QixNoterra Recent Files"_s);
}

std::optional<QString> AppLocations::backupFolderVersion2()
{
    return version2Child(u"Backups"_s);
}

std::optional<QString> AppLocations::transcodeTool()
{
    const std::optional<QString> folder = existingResourcesFolder();
    if (!folder)
        return std::nullopt;
    return entry(*folder, u"wav-trans.exe"_s);
}

std::optional<QString> AppLocations::whisperTool()
{
    const std::optional<QString> folder = existingResourcesFolder();
    if (!folder)
        return std::nullopt;
    // With an existing resources folder /opt/app this gives /opt/app/whisper-cli/qixwhisper;
    // whether the tool is there is left to the caller.
    return entry(entry(*folder, u"whisper-cli"_s), u"qixwhisper"_s);
}

} // namespace Qix
