/*
 * Holds the program's settings in a keyed dictionary that is read from and written to a JSON file.
 * load() fills it and notes whether the file was missing or rejected; getters then answer with the
 * stored value or a default, setters change the dictionary, and save() writes it out. Two results
 * of load() live on: m_firstRun holds back automatic update checks, and m_rejectedFilePending
 * makes save() keep a copy first. Time, appearance and build kind come from the environment
 * object.
 */
#include "storage/apppreferences.h"

#include "base/logger.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_message.h"
#include "storage/preferencesenvironment.h"
#include "storage/updatecheckswitch.h"
#include "storage/version2to3migrator.h"
#include "timecode/videoaspectratio.h"

#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Keys of "settings.json".
const QString AutosaveEnabledKey = u"autosave.enabled"_s;
// These texts are what settings files contain: if a key is changed, the value a user saved earlier
// is no longer found and the getter returns its default.
const QString AutosaveIntervalKey = u"autosave.interval"_s;
const QString SpellKey = u"spell.enabled"_s;
const QString AutoUpdateEnabledKey = u"autoupdate.enabled"_s;
const QString AutoUpdateWhenKey = u"autoupdate.when"_s;
const QString FirstTimeLibraryKey = u"first.time.library"_s;
const QString LastBetaNotesKey = u"notes.last_beta"_s;
const QString LastWelcomeKey = u"welcome.last_build"_s;
const QString LogLevelKey = u"log.level"_s;
const QString AspectRatioKey = u"media.aspect.ratio"_s;
const QString WindowDimensionsKey = u"new.window.dimensions"_s;
const QString PrintMarginsKey = u"print.margins"_s;
const QString PrintUnitsKey = u"print.units"_s;
const QString PromptTranscribeKey = u"prompt.transcribe"_s;
const QString RestoreDocumentsKey = u"restore.documents"_s;
const QString DebugServerKey = u"debug.server"_s;
const QString TelemetryKey = u"share.telemetry"_s;
const QString ShortcutsEnabledKey = u"shortcuts.enabled"_s;
const QString AllowUnbracketedKey = u"timecode.allow.unbracketed"_s;
const QString TimecodeColorKey = u"timecode.color"_s;
const QString TimecodeColoringKey = u"timecode.coloring"_s;
const QString TimecodeColorNameKey = u"timecode.colorname"_s;
const QString TimecodeFormatKey = u"timecode.format"_s;
const QString TimecodeFpsKey = u"timecode.fps"_s;
const QString IncludeSourceKey = u"timecode.include.source"_s;
const QString OmitFramesKey = u"timecode.omit.frames"_s;
const QString TimelineIdleKey = u"timeline.idle.interval"_s;
const QString TranscriptFontKey = u"transcript.font"_s;
const QString TranscriptFontSizeKey = u"transcript.font.size"_s;
const QString WarnImpreciseKey = u"prompt.imprecise"_s;
const QString KnownDevicesKey = u"devices.known"_s;
const QString AppcastVersionKey = u"appcast.version"_s;

// light and dark are 0xRRGGBB values for the two appearances; black, for instance, turns into
// white (0xffffff) in the dark one.
struct NamedColor
{
    const char16_t *name;
    quint32 light;
    quint32 dark;
};

// The same pairs the document window draws time codes with.
constexpr NamedColor TextColors[] = {
    {u"red", 0xb00000, 0xf54828},   {u"yellow", 0xa0a000, 0xe9e51c}, {u"green", 0x00b000, 0x29f128},
    {u"teal", 0x00b0b0, 0x3affff},  {u"blue", 0x0000b0, 0x8ba2ff},   {u"gray", 0x808080, 0xc0c0c0},
    {u"black", 0x000000, 0xffffff},
};

QString nativePath(const QString &file)
{
    return QDir::toNativeSeparators(file);
}

} // namespace

// Reads nothing yet: load() has to run before stored values are seen. With a null broadcaster no
// change messages are sent; with a null environment the standard one serves.
AppPreferences::AppPreferences(ZYL_Broadcaster *broadcaster, PreferencesEnvironment *environment,
                               QObject *parent)
    : QObject(parent)
    , m_broadcaster(broadcaster)
    , m_environment(environment)
{}

AppPreferences::~AppPreferences() = default;

PreferencesEnvironment &AppPreferences::environment() const
{
    return m_environment ? *m_environment : PreferencesEnvironment::standard();
}

// Leaves m_firstRun true unless the file was read and parsed. A file of the wrong type or schema
// still clears it, but its entries are dropped and the file is marked to be kept.
void AppPreferences::load()
{
    m_firstRun = true;
    m_rejectedFilePending = false;
    if (m_file.isEmpty() || !QFileInfo(m_file).isFile())
        return;
    const Result<void> loaded = loadJSONFile(m_file, BoundedFile::SettingsMaxBytes);
    if (!loaded) {
        // Damaged content is kept aside before a save replaces it; an unreadable file is not
        // ours to copy (the save will most likely fail the same way).
        if (loaded.error().code == ErrorCode::InvalidInput) {
            Logger::error(u"settings"_s, u"Settings file rejected: "_s + loaded.error().detail);
            m_rejectedFilePending = true;
        }
        return;
    }
    m_firstRun = false;
    if (!hasFileType(QLatin1StringView(FileType), Schema)) {
        Logger::error(u"settings"_s, u"Settings type/schema invalid"_s);
        resetDictionary();
        m_rejectedFilePending = true;
    }
}

// Copies the rejected file to the same name plus RejectedSuffix, at most once per load(). A failed
// copy is logged but does not stop the save.
void AppPreferences::keepRejectedFile()
{
    if (!m_rejectedFilePending)
        return;
    // Cleared before the attempt: otherwise the next save would copy the newly written file over
    // the kept one.
    m_rejectedFilePending = false;
    if (!QFileInfo(m_file).isFile())
        return;
    const QString kept = m_file + QLatin1StringView(RejectedSuffix);
    // QFile::copy() does not overwrite, so an older kept file has to go first.
    if (QFileInfo::exists(kept))
        QFile::remove(kept);
    if (QFile::copy(m_file, kept)) {
        Logger::warning(u"settings"_s,
                        u"The rejected settings file was kept as %1"_s.arg(nativePath(kept)));
    } else {
        Logger::error(u"settings"_s, u"Could not keep the rejected settings file %1 as %2; "
                                     u"it is replaced by the current settings"_s.arg(
                                         nativePath(m_file), nativePath(kept)));
    }
}

// Returns an error without writing when there is no file path or its folder is missing; the folder
// is not created here. The type and schema are set first, since load() rejects a file without
// them.
Result<void> AppPreferences::save()
{
    setFileType(QLatin1StringView(FileType), Schema);
    if (m_file.isEmpty()) {
        logSaveFailure(u"settings"_s, u"Cannot save settings: there is no settings folder"_s);
        return makeError(ErrorCode::NotFound, u"There is no settings folder to save to."_s);
    }
    const QString folder = QFileInfo(m_file).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        logSaveFailure(
            u"settings"_s,
            u"Cannot save settings: the settings folder %1 is missing"_s.arg(nativePath(folder)));
        return makeError(ErrorCode::NotFound,
                         u"The settings folder %1 is missing."_s.arg(nativePath(folder)));
    }
    // Must come before the write, which replaces the file that is to be kept.
    keepRejectedFile();
    const Result<void> saved = writeJSONFile(m_file);
    if (!saved)
        logSaveFailure(u"typedict"_s, writeFailureText(m_file, saved.error()));
    else
        m_loggedSaveFailure.clear();
    return saved;
}

// Only the latest text is remembered, so two failures that alternate are logged each time.
void AppPreferences::logSaveFailure(const QString &category, const QString &text)
{
    // The panes save at every keystroke: the same failure is told once, until a save works.
    if (text == m_loggedSaveFailure)
        return;
    m_loggedSaveFailure = text;
    Logger::error(category, text);
}

// With the dictionary emptied, the getters fall back to their defaults. A failed save is returned,
// yet the values in memory stay reset.
Result<void> AppPreferences::resetToDefaults()
{
    resetDictionary();
    return save();
}

// Saves a cleared dictionary, runs the migrator, then loads the file again. The later steps run
// even if an earlier one fails, and a save error is returned in preference to a migration error.
Result<void> AppPreferences::resetToVersion2Preferences()
{
    resetDictionary();
    const Result<void> saved = save();
    MigrationServices services;
    services.broadcaster = m_broadcaster;
    services.environment = m_environment;
    services.updater = m_updater;
    const Result<void> migrated = Version2to3Migrator::resetToVersion2Preferences(services);
    load();
    if (!saved)
        return saved;
    return migrated;
}

// The message carries just the key, so a receiver has to read the new value itself.
void AppPreferences::keyChanged(const QString &key)
{
    if (m_broadcaster)
        m_broadcaster->broadcastMessage(ZYL_Message(this, u"preference.changed"_s, {key}));
}

QStringList AppPreferences::secretKeys()
{
    return {DebugServerKey, LogLevelKey, TimelineIdleKey};
}

bool AppPreferences::hasHiddenPreferences() const
{
    for (const QString &key : secretKeys()) {
        if (hasKey(key))
            return true;
    }
    return false;
}

void AppPreferences::notifyHiddenPreferences() const
{
    const QJsonObject entries = copyInternalDictionary();
    for (const QString &key : secretKeys()) {
        if (!hasKey(key))
            continue;
        QJsonValue value;
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            // Case is ignored, so an entry written Log.Level counts as log.level.
            if (it.key().compare(key, Qt::CaseInsensitive) == 0) {
                value = it.value();
                break;
            }
        }
        // A hand-edited file may hold a number where a text is expected.
        QString text;
        // Whole numbers go through CBOR so that 1000000 is printed in full and not as 1e+06; a
        // fraction takes its shortest exact form, such as 0.5. An array, an object or null leaves
        // the text empty.
        if (value.isString())
            text = value.toString();
        else if (const QCborValue number = QCborValue::fromJsonValue(value); number.isInteger())
            text = QString::number(number.toInteger());
        else if (value.isDouble())
            text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        else if (value.isBool())
            text = value.toBool() ? u"true"_s : u"false"_s;
        Logger::notify(u"preferences"_s, u"Secret preference "_s + key + u" = "_s + text);
    }
}

// With nothing stored the last seen build is 0, so the welcome is shown; 389 still shows it, 390
// does not.
bool AppPreferences::showWelcomeSetup() const
{
    return lastSeenWelcomeSetup() < 390;
}

// Reaching the stored moment exactly counts as due. When automatic updates are off, the date is
// not looked at.
bool AppPreferences::timeForAutoUpdateCheck() const
{
    if (!autoUpdateEnabled())
        return false;
    return environment().now() >= autoUpdateWhen();
}

QList<TypedDictionary> AppPreferences::getKnownDevices() const
{
    return getDictArray(KnownDevicesKey);
}

void AppPreferences::setKnownDevices(const QList<TypedDictionary> &devices)
{
    setDictArray(KnownDevicesKey, devices);
}

// Runs store and, if that is refused, deletes the entry and runs it once more, so store must be
// repeatable. For example, a text under autosave.interval makes setInteger() fail; the text is
// removed and the number goes in. The second result is not passed on.
void AppPreferences::storeOver(const QString &key, const std::function<Result<void>()> &store)
{
    // A hand-edited entry of another kind would otherwise refuse every new value.
    if (!store()) {
        removeKey(key);
        store();
    }
}

void AppPreferences::storeBoolean(const QString &key, bool value)
{
    storeOver(key, [&] { return setBoolean(key, value); });
}

void AppPreferences::storeInteger(const QString &key, qint64 value)
{
    storeOver(key, [&] { return setInteger(key, value); });
}

void AppPreferences::storeDouble(const QString &key, double value)
{
    storeOver(key, [&] { return setDouble(key, value); });
}

void AppPreferences::storeString(const QString &key, const QString &value)
{
    storeOver(key, [&] { return setString(key, value); });
}

QString AppPreferences::productionServerURL()
{
    return u"https://services.qixnoterra.com"_s;
}

QString AppPreferences::stagingServerURL()
{
    return u"https://staging.services.qixnoterra.com"_s;
}

// Only "staging", in upper or lower case, selects the staging server; a misspelt value goes to
// production.
QString AppPreferences::serverURL() const
{
    const QString server = getString(DebugServerKey, u"production"_s);
    return server.compare(u"staging"_s, Qt::CaseInsensitive) == 0 ? stagingServerURL()
                                                                  : productionServerURL();
}

// Beta builds follow a feed of their own on whichever server is selected.
QString AppPreferences::appcastURL() const
{
    return serverURL()
           + (environment().isBetaBuild() ? u"/appcasts/qixnoterra2_beta.xml"_s
                                          : u"/appcasts/qixnoterra2.xml"_s);
}

// An empty stored text counts as none, and the environment's version is used.
QString AppPreferences::appcastVersion() const
{
    const QString version = getString(AppcastVersionKey, QString());
    return version.isEmpty() ? environment().dottedVersion() : version;
}

bool AppPreferences::autosaveEnabled() const
{
    return getBoolean(AutosaveEnabledKey, true);
}
void AppPreferences::setAutosaveEnabled(bool value)
{
    storeBoolean(AutosaveEnabledKey, value);
}

// In minutes; 10 when nothing is stored.
qint64 AppPreferences::autosaveInterval() const
{
    return getInteger(AutosaveIntervalKey, 10);
}

void AppPreferences::setAutosaveInterval(qint64 minutes)
{
    storeInteger(AutosaveIntervalKey, minutes);
}

bool AppPreferences::autoSpellCheck() const
{
    return getBoolean(SpellKey, true);
}
void AppPreferences::setAutoSpellCheck(bool value)
{
    storeBoolean(SpellKey, value);
}

bool AppPreferences::autoUpdateEnabled() const
{
    return getBoolean(AutoUpdateEnabledKey, true);
}

// Stores the choice and passes it to the updater, if there is one. In a first run the updater is
// told false even when value is true, while true is what gets stored.
void AppPreferences::setAutoUpdateEnabled(bool value)
{
    storeBoolean(AutoUpdateEnabledKey, value);
    // No automatic check in a run that started without a readable settings file.
    if (m_updater)
        m_updater->setAutomaticUpdateCheck(m_firstRun ? false : value);
}

// Without a stored date this is the current time, taken anew at each call.
QDateTime AppPreferences::autoUpdateWhen() const
{
    return getDate(AutoUpdateWhenKey, environment().now());
}

// An invalid date is ignored and the previous one stays.
void AppPreferences::setAutoUpdateWhen(const QDateTime &when)
{
    if (!when.isValid())
        return;
    storeOver(AutoUpdateWhenKey, [&] { return setDate(AutoUpdateWhenKey, when); });
}

bool AppPreferences::firstTimeLibrary() const
{
    return getBoolean(FirstTimeLibraryKey, true);
}
void AppPreferences::setFirstTimeLibrary(bool value)
{
    storeBoolean(FirstTimeLibraryKey, value);
}

qint64 AppPreferences::lastSeenBetaNotes() const
{
    return getInteger(LastBetaNotesKey, 0);
}
void AppPreferences::setLastSeenBetaNotes(qint64 build)
{
    storeInteger(LastBetaNotesKey, build);
}

qint64 AppPreferences::lastSeenWelcomeSetup() const
{
    return getInteger(LastWelcomeKey, 0);
}

void AppPreferences::setLastSeenWelcomeSetup(qint64 build)
{
    storeInteger(LastWelcomeKey, build);
}

QString AppPreferences::logLevel() const
{
    return getString(LogLevelKey, u"warning"_s);
}

const VideoAspectRatio &AppPreferences::mediaAspectRatio() const
{
    return VideoAspectRatio::fromDouble(getDouble(AspectRatioKey, 0));
}

void AppPreferences::setMediaAspectRatio(const VideoAspectRatio &ratio)
{
    storeDouble(AspectRatioKey, ratio.ratio);
}

QSizeF AppPreferences::newWindowDimensions() const
{
    return getSize(WindowDimensionsKey, QSizeF(1024, 800));
}

void AppPreferences::setNewWindowDimensions(const QSizeF &size)
{
    SetSize(WindowDimensionsKey, size);
}

// The rectangle carries four edge distances, not an area; the default is 1 at each edge.
QRectF AppPreferences::printMargins() const
{
    return getRect(PrintMarginsKey, newPrintMargins(1, 1, 1, 1));
}

void AppPreferences::setPrintMargins(const QRectF &margins)
{
    setRect(PrintMarginsKey, margins);
}

qint64 AppPreferences::printUnits() const
{
    return abbrevToUnit(getString(PrintUnitsKey, u"in"_s));
}

void AppPreferences::setPrintUnits(qint64 unit)
{
    storeString(PrintUnitsKey, unitToAbbrev(unit));
}

bool AppPreferences::promptToTranscribe() const
{
    return getBoolean(PromptTranscribeKey, true);
}

void AppPreferences::setPromptToTranscribe(bool value)
{
    storeBoolean(PromptTranscribeKey, value);
}

bool AppPreferences::restoreDocumentWindows() const
{
    return getBoolean(RestoreDocumentsKey, true);
}

void AppPreferences::setRestoreDocumentWindows(bool value)
{
    storeBoolean(RestoreDocumentsKey, value);
}

bool AppPreferences::shareTelemetryData() const
{
    return getBoolean(TelemetryKey, true);
}

// Setting the value already in force does nothing, so the beta notice appears only on a change
// from on to off. As the default is true, a first call with true stores nothing.
void AppPreferences::setShareTelemetryData(bool value)
{
    if (value == shareTelemetryData())
        return;
    storeBoolean(TelemetryKey, value);
    if (!value && environment().isBetaBuild())
        environment().showBetaDataNotice();
}

bool AppPreferences::shortcutsEnabled() const
{
    return getBoolean(ShortcutsEnabledKey, true);
}
void AppPreferences::setShortcutsEnabled(bool value)
{
    storeBoolean(ShortcutsEnabledKey, value);
}

bool AppPreferences::timecodeAllowUnbracketed() const
{
    return getBoolean(AllowUnbracketedKey, false);
}

void AppPreferences::setTimecodeAllowUnbracketed(bool value)
{
    storeBoolean(AllowUnbracketedKey, value);
}

// Derived from the colour name and the current appearance, so it follows a change of either: teal
// gives 0x00b0b0 in light and 0x3affff in dark.
quint32 AppPreferences::timecodeColor() const
{
    return textColor(timecodeColorName(), environment().darkAppearance()).value_or(0x0000b0);
}

void AppPreferences::setTimecodeColor(quint32 argb)
{
    storeOver(TimecodeColorKey, [&] { return setColor(TimecodeColorKey, argb); });
}

bool AppPreferences::timecodeColoring() const
{
    return getBoolean(TimecodeColoringKey, true);
}
void AppPreferences::setTimecodeColoring(bool value)
{
    storeBoolean(TimecodeColoringKey, value);
}

// The lookup serves only to test that the name is in the table; an unknown or missing name becomes
// blue.
QString AppPreferences::timecodeColorName() const
{
    const QString name = getString(TimecodeColorNameKey, QString());
    return textColor(name, false) ? name : u"blue"_s;
}

// The name is stored unchecked; timecodeColorName() filters it when reading.
void AppPreferences::setTimecodeColorName(const QString &name)
{
    storeString(TimecodeColorNameKey, name);
}

QString AppPreferences::timecodeFormat() const
{
    return getString(TimecodeFormatKey, u"[x]"_s);
}

void AppPreferences::setTimecodeFormat(const QString &format)
{
    storeString(TimecodeFormatKey, format);
}

qint64 AppPreferences::timecodeFPS() const
{
    return getInteger(TimecodeFpsKey, 30);
}
void AppPreferences::setTimecodeFPS(qint64 rate)
{
    storeInteger(TimecodeFpsKey, rate);
}

bool AppPreferences::timecodeIncludeSource() const
{
    return getBoolean(IncludeSourceKey, false);
}

void AppPreferences::setTimecodeIncludeSource(bool value)
{
    storeBoolean(IncludeSourceKey, value);
}

bool AppPreferences::timecodeOmitFrames() const
{
    return getBoolean(OmitFramesKey, false);
}
void AppPreferences::setTimecodeOmitFrames(bool value)
{
    storeBoolean(OmitFramesKey, value);
}

// One of the secret keys, so notifyHiddenPreferences() logs it when the file has it.
qint64 AppPreferences::timelineIdleInterval() const
{
    return getInteger(TimelineIdleKey, 100);
}

void AppPreferences::setTimelineIdleInterval(qint64 interval)
{
    storeInteger(TimelineIdleKey, interval);
}

QString AppPreferences::transcriptFont() const
{
    return getString(TranscriptFontKey, u"Arial"_s);
}

void AppPreferences::setTranscriptFont(const QString &font)
{
    storeString(TranscriptFontKey, font);
}

qint64 AppPreferences::transcriptFontSize() const
{
    return getInteger(TranscriptFontSizeKey, 16);
}

void AppPreferences::setTranscriptFontSize(qint64 size)
{
    storeInteger(TranscriptFontSizeKey, size);
}

bool AppPreferences::warnImpreciseMedia() const
{
    return getBoolean(WarnImpreciseKey, true);
}
void AppPreferences::setWarnImpreciseMedia(bool value)
{
    storeBoolean(WarnImpreciseKey, value);
}

// Packs the distances so that left(), top(), right() and bottom() return them. Top 1, left 2,
// bottom 3, right 4 become QRectF(2, 1, 2, 2), whose right() is 2 + 2 = 4. Equal opposite edges
// give a width or height of 0, so isEmpty() says nothing about whether margins are set.
QRectF AppPreferences::newPrintMargins(double top, double left, double bottom, double right)
{
    return QRectF(left, top, right - left, bottom - top);
}

// Case is ignored, and anything unknown, an empty text included, counts as inches (1).
qint64 AppPreferences::abbrevToUnit(const QString &abbreviation)
{
    const QString unit = abbreviation.toLower();
    if (unit == u"cm"_s)
        return 2;
    if (unit == u"mm"_s)
        return 3;
    return 1;
}

// The inverse of abbrevToUnit() for 1 to 3; any other number becomes inches, so 7 comes back as 1.
QString AppPreferences::unitToAbbrev(qint64 unit)
{
    if (unit == 2)
        return u"cm"_s;
    if (unit == 3)
        return u"mm"_s;
    return u"in"_s;
}

// The names come in table order, red first, and textColor() accepts each of them.
QStringList AppPreferences::textColorNames()
{
    QStringList names;
    for (const NamedColor &color : TextColors)
        names.append(QString::fromUtf16(color.name));
    return names;
}

// Ignores case and returns nothing for an unknown name, which timecodeColorName() uses as its
// test. Blue with dark set gives 0x8ba2ff.
std::optional<quint32> AppPreferences::textColor(const QString &name, bool dark)
{
    for (const NamedColor &color : TextColors) {
        if (name.compare(QStringView(color.name), Qt::CaseInsensitive) == 0)
            return dark ? color.dark : color.light;
    }
    return std::nullopt;
}

} // namespace Qix
