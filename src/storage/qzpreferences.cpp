/*
 * Offers typed preferences on top of the untyped Settings store. A getter asks the store for its
 * key with an invalid QVariant as the fallback, then converts what it finds or answers a default
 * fixed here in the code. A setter puts its value into the store under the same key, in a few
 * cases after limiting it, and save() later writes the file and tells listeners. Call initialize()
 * first, because until the file is read the getters answer only defaults and values set since. The
 * version check goes its own way and writes the file as soon as it moves its date.
 */
#include "storage/qzpreferences.h"

#include "base/zyl_broadcaster.h"
#include "base/zyl_debug.h"
#include "base/zyl_message.h"
#include "storage/version2reportsources.h"
#include "timecode/timecode.h"
#include "timecode/videoaspectratio.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

#ifdef Q_OS_WIN
// Serves both as the separator of the report's lines and as an element of its own before each
// section, see toReportableString().
static const QString PlatformLineBreak = u"\r\n"_s;
#else
static const QString PlatformLineBreak = u"\n"_s;
#endif

// The broadcaster is held as a plain pointer and not deleted here, so it must outlive the last
// call that notifies listeners.
QZPreferences::QZPreferences(ZYL_Broadcaster *broadcaster, QObject *parent)
    : QObject(parent)
    , m_broadcaster(broadcaster)
{}

QZPreferences::~QZPreferences() = default;

// The logging switch comes after read() because its value is taken from the store that read()
// fills; it is applied even when reading failed.
Result<void> QZPreferences::initialize()
{
    const Result<void> readResult = read();
    // Logging that is already active is left alone, so a stored 0 or an absent key cannot silence
    // it at startup.
    if (!ZYL_Debug::debugLoggingActive())
        ZYL_Debug::setDebugLoggingActive(getLogDebugMessages());
    // A missing or unopenable file reads as empty; only a read broken off part-way counts.
    if (!readResult && readResult.error().code == ErrorCode::IoError)
        return readResult;
    return {};
}

// With nothing changed this succeeds without touching the file or sending a message. When the
// write fails, the error goes to the caller and listeners hear nothing.
Result<void> QZPreferences::save()
{
    if (!isDirty())
        return {};
    const Result<void> written = write();
    if (written)
        notifyListeners();
    return written;
}

// Does not look at whether anything changed, so a direct call sends the message even without a
// save.
void QZPreferences::notifyListeners()
{
    if (m_broadcaster)
        m_broadcaster->broadcastMessage(ZYL_Message(this, u"prefs.changed"_s));
}

QString QZPreferences::textPreference(const QString &key, const QString &defaultValue) const
{
    // The invalid QVariant marks an absent key. A stored value wins even when it is empty text;
    // passing defaultValue to the store instead would hide that difference.
    const QVariant value = getDefault(key, QVariant());
    return value.isValid() ? toString(value) : defaultValue;
}

qint64 QZPreferences::integerPreference(const QString &key, qint64 defaultValue) const
{
    const QVariant value = getDefault(key, QVariant());
    return value.isValid() ? valueToInteger(value) : defaultValue;
}

double QZPreferences::doublePreference(const QString &key, double defaultValue) const
{
    const QVariant value = getDefault(key, QVariant());
    return value.isValid() ? valueToDouble(value) : defaultValue;
}

// The version check takes the time from here rather than from QDateTime directly, so that a
// replaced clock governs both setting and testing the date.
QDateTime QZPreferences::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

bool QZPreferences::getBooleanPreference(const QString &key, bool defaultValue) const
{
    const QVariant value = getDefault(key, QVariant());
    if (!value.isValid())
        return defaultValue;
    // Exactly 1 means true. Another stored number, such as 2 or -1, reads as false and does not
    // fall back to defaultValue.
    return valueToInteger(value) == 1;
}

void QZPreferences::setBooleanPreference(const QString &key, bool value)
{
    set(key, qint64(value ? 1 : 0));
}

bool QZPreferences::getAutoSave() const
{
    return getBooleanPreference(u"autoSave"_s, true);
}
void QZPreferences::setAutoSave(bool value)
{
    setBooleanPreference(u"autoSave"_s, value);
}

qint64 QZPreferences::getAutoSaveInterval() const
{
    return integerPreference(u"autoSaveInterval"_s, 10);
}

void QZPreferences::setAutoSaveInterval(qint64 minutes)
{
    set(u"autoSaveInterval"_s, std::max<qint64>(minutes, 1));
}

bool QZPreferences::getAutoUpdate() const
{
    return getBooleanPreference(u"autoUpdate"_s, true);
}
void QZPreferences::setAutoUpdate(bool value)
{
    setBooleanPreference(u"autoUpdate"_s, value);
}

bool QZPreferences::getColorizeTimeCodes() const
{
    return getBooleanPreference(u"colorizeTimeCodes"_s, false);
}

void QZPreferences::setColorizeTimeCodes(bool value)
{
    setBooleanPreference(u"colorizeTimeCodes"_s, value);
}

const VideoAspectRatio &QZPreferences::getDefaultAspectRatio() const
{
    // An absent key takes the same path as a stored number: 0 is looked up among the ratios like
    // any other value.
    return VideoAspectRatio::fromDouble(doublePreference(u"defaultAspectRatio"_s, 0));
}

void QZPreferences::setDefaultAspectRatio(const VideoAspectRatio &ratio)
{
    set(u"defaultAspectRatio"_s, ratio.ratio);
}

qint64 QZPreferences::getDefaultTimeCodeFPS() const
{
    return integerPreference(u"defaultFPS"_s, 30);
}

void QZPreferences::setDefaultTimeCodeFPS(qint64 rate)
{
    set(u"defaultFPS"_s, rate);
}

qint64 QZPreferences::getDefaultWindowHeight() const
{
    return integerPreference(u"defaultWindowHeight"_s, 800);
}

void QZPreferences::setDefaultWindowHeight(qint64 height)
{
    set(u"defaultWindowHeight"_s, height);
}

qint64 QZPreferences::getDefaultWindowWidth() const
{
    return integerPreference(u"defaultWindowWidth"_s, 1024);
}

void QZPreferences::setDefaultWindowWidth(qint64 width)
{
    set(u"defaultWindowWidth"_s, width);
}

bool QZPreferences::getFirstRun() const
{
    // An absent key means true, so a fresh store counts as a first run until false is stored.
    return getBooleanPreference(u"firstRun"_s, true);
}
void QZPreferences::setFirstRun(bool value)
{
    setBooleanPreference(u"firstRun"_s, value);
}

bool QZPreferences::getIncludeSourceName() const
{
    return getBooleanPreference(u"includeSourceName"_s, false);
}

void QZPreferences::setIncludeSourceName(bool value)
{
    setBooleanPreference(u"includeSourceName"_s, value);
}

QString QZPreferences::getInputMapping() const
{
    return textPreference(u"inputMapping"_s, QString());
}

void QZPreferences::setInputMapping(const QString &mapping)
{
    set(u"inputMapping"_s, mapping);
}

bool QZPreferences::getLogDebugMessages() const
{
    return getBooleanPreference(u"logDebugMessages"_s, false);
}

void QZPreferences::setLogDebugMessages(bool value)
{
    setBooleanPreference(u"logDebugMessages"_s, value);
    // Takes effect at once and does not wait for save().
    ZYL_Debug::setDebugLoggingActive(value);
}

bool QZPreferences::getNewDocumentPrompt() const
{
    // The key does not follow the method's name. Getter and setter must keep this spelling, or
    // choices in existing files are no longer found.
    return getBooleanPreference(u"promptUndefined"_s, true);
}

void QZPreferences::setNewDocumentPrompt(bool value)
{
    setBooleanPreference(u"promptUndefined"_s, value);
}

bool QZPreferences::getOmitFrames() const
{
    return getBooleanPreference(u"omitFrames"_s, false);
}
void QZPreferences::setOmitFrames(bool value)
{
    setBooleanPreference(u"omitFrames"_s, value);
}

bool QZPreferences::getPitchLock() const
{
    return getBooleanPreference(u"pitchLock"_s, true);
}
void QZPreferences::setPitchLock(bool value)
{
    setBooleanPreference(u"pitchLock"_s, value);
}

QString QZPreferences::getPreferredMediaPlayer() const
{
    return textPreference(u"preferredMediaPlayer"_s, u"quicktime"_s);
}

void QZPreferences::setPreferredMediaPlayer(const QString &player)
{
    set(u"preferredMediaPlayer"_s, player);
}

QString QZPreferences::getPrintFont() const
{
    return textPreference(u"printFont"_s, u"Geneva"_s);
}

void QZPreferences::setPrintFont(const QString &font)
{
    set(u"printFont"_s, font);
}

qint64 QZPreferences::getPrintFontSize() const
{
    return integerPreference(u"printSize"_s, 12);
}
void QZPreferences::setPrintFontSize(qint64 size)
{
    set(u"printSize"_s, size);
}

// The margins are four independent keys, each with its own default: a store holding only
// "printTop" as 2 gives 2, 1, 1, 1.
void QZPreferences::getPrintMargins(double &top, double &left, double &bottom, double &right) const
{
    top = doublePreference(u"printTop"_s, 1);
    left = doublePreference(u"printLeft"_s, 1);
    bottom = doublePreference(u"printBottom"_s, 1);
    right = doublePreference(u"printRight"_s, 1);
}

void QZPreferences::setPrintMargins(double top, double left, double bottom, double right)
{
    set(u"printTop"_s, top);
    set(u"printLeft"_s, left);
    set(u"printBottom"_s, bottom);
    set(u"printRight"_s, right);
}

qint64 QZPreferences::getPrintUnits() const
{
    return integerPreference(u"printUnits"_s, 1);
}
void QZPreferences::setPrintUnits(qint64 unit)
{
    set(u"printUnits"_s, unit);
}

double QZPreferences::getRewindStep() const
{
    return doublePreference(u"rewindStep"_s, 2);
}
void QZPreferences::setRewindStep(double seconds)
{
    set(u"rewindStep"_s, seconds);
}

bool QZPreferences::getStartupShortcuts() const
{
    return getBooleanPreference(u"startupShortcuts"_s, true);
}

void QZPreferences::setStartupShortcuts(bool value)
{
    setBooleanPreference(u"startupShortcuts"_s, value);
}

bool QZPreferences::getStartupSnippets() const
{
    return getBooleanPreference(u"startupSnippets"_s, true);
}

void QZPreferences::setStartupSnippets(bool value)
{
    setBooleanPreference(u"startupSnippets"_s, value);
}

bool QZPreferences::getStartupTips() const
{
    return getBooleanPreference(u"startupTips"_s, true);
}
void QZPreferences::setStartupTips(bool value)
{
    setBooleanPreference(u"startupTips"_s, value);
}

QString QZPreferences::getTextFont() const
{
    return textPreference(u"textFont"_s, u"Tahoma"_s);
}
void QZPreferences::setTextFont(const QString &font)
{
    set(u"textFont"_s, font);
}

qint64 QZPreferences::getTextFontSize() const
{
    return integerPreference(u"textSize"_s, 12);
}
void QZPreferences::setTextFontSize(qint64 size)
{
    set(u"textSize"_s, size);
}

// Builds 0x00RRGGBB by shifting in one field at a time: "255,128" gives 0xFF, then 0xFF80, then
// 0xFF8000 as the missing blue counts as 0. Fields after the third are ignored.
quint32 QZPreferences::getTimeCodeColor() const
{
    const QString text = textPreference(u"timeCodeColor"_s, u"0,0,255"_s);
    const QStringList fields = text.split(u',');
    quint32 rgb = 0;
    for (int i = 0; i < 3; ++i) {
        const qint64 component = i < fields.size() ? textToInteger(fields.at(i)) : 0;
        // The clamp keeps a component inside its own eight bits. Unclamped, 300 (0x12C) would also
        // set a bit of the component before it.
        rgb = rgb << 8 | quint32(std::clamp<qint64>(component, 0, 255));
    }
    return rgb; // alpha 0: opaque
}

// The mask drops the alpha byte, so 0x80102030 is stored as 0x102030. The getter reads the value
// back as text, so SettingsColor must convert to "red,green,blue".
void QZPreferences::setTimeCodeColor(quint32 argb)
{
    set(u"timeCodeColor"_s, QVariant::fromValue(SettingsColor{argb & 0xffffff}));
}

QString QZPreferences::getTimeFormat() const
{
    return textPreference(u"timeFormat"_s, u"[x]"_s);
}
void QZPreferences::setTimeFormat(const QString &format)
{
    set(u"timeFormat"_s, format);
}

bool QZPreferences::getUnbracketedTimeCodes() const
{
    const QVariant value = getDefault(u"allowUnbracketedTimeCodes"_s, QVariant());
    // The setter stores a real bool here instead of 1 or 0, hence valueToBoolean() and not the
    // comparison with 1 in getBooleanPreference().
    return value.isValid() ? valueToBoolean(value) : false;
}

void QZPreferences::setUnbracketedTimeCodes(bool value)
{
    set(u"allowUnbracketedTimeCodes"_s, value);
}

qint64 QZPreferences::getUpdateRate() const
{
    return integerPreference(u"updateRate"_s, 50);
}

// A rate of 150 is stored as 100 and -5 as 0.
void QZPreferences::setUpdateRate(qint64 rate)
{
    set(u"updateRate"_s, std::clamp<qint64>(rate, 0, 100));
}

QString QZPreferences::getWindowPosition(const QString &key) const
{
    return textPreference(key, QString());
}

// Stores the size and not the right and bottom edges, which QRect reports one less than left +
// width and top + height. A frame at 10,20 sized 300 by 200 becomes "10,20,300,200". The key
// shares one namespace with the other preferences, so it must not match one of theirs.
void QZPreferences::setWindowPosition(const QString &key, const QRect &frame)
{
    set(key,
        u"%1,%2,%3,%4"_s.arg(frame.left()).arg(frame.top()).arg(frame.width()).arg(frame.height()));
}

bool QZPreferences::needVersionCheck()
{
    const double next = doublePreference(u"nextVersionCheck"_s, 0);
    // 0 is both the default and the sign that no date was ever set, so the first call only starts
    // the waiting period, and writes the file in doing so.
    if (next == 0) {
        resetVersionCheck();
        return false;
    }
    // The date is not moved here: once it has passed, each call answers true until
    // resetVersionCheck() runs. In the very second that is stored the answer is still false.
    return double(now().toSecsSinceEpoch()) > next;
}

Result<void> QZPreferences::resetVersionCheck()
{
    set(u"nextVersionCheck"_s, double(now().addDays(7).toSecsSinceEpoch()));
    // Goes to write() directly and not through save(), so moving the date sends no
    // "prefs.changed".
    return write();
}

// Only the template comes from the preferences. Rate, source and frame choices are the caller's,
// and the stored "defaultFPS", "includeSourceName" and "omitFrames" are not consulted.
QString QZPreferences::formatTimeDEPRECATED(const TimeCode *timeCode, qint64 rate,
                                            bool includeSource, bool omitFrames) const
{
    if (!timeCode)
        return QString();
    return timeCode->toFormattedString(getTimeFormat(), rate, includeSource, omitFrames);
}

QString QZPreferences::toReportableString(const Version2ReportSources *sources) const
{
    QStringList lines;
    lines.append(u"--- Preference Settings ---"_s);
    for (const Dictionary::Entry &entry : getDictionary()) {
        // The comparison ignores case, so a key spelled "Shortcuts_V2" is left out as well.
        if (entry.key.compare(u"shortcuts_v2"_s, Qt::CaseInsensitive) == 0)
            continue;
        lines.append(entry.key + u'=' + toString(entry.value));
    }
    const auto section = [&](const QString &title, const QString &text) {
        // This element is itself a line break and is joined with one on either side, which leaves
        // two blank lines before each section title.
        lines.append(PlatformLineBreak);
        lines.append(title);
        lines.append(text);
    };
    section(u"--- Shortcuts ---"_s, sources ? sources->shortcutsText() : QString());
    section(u"--- Input Mappings ---"_s, sources ? sources->inputMappingsText() : QString());
    section(u"--- Input Device Elements ---"_s,
            sources ? sources->inputDeviceElementsText() : QString());
    return lines.join(PlatformLineBreak);
}

} // namespace Qix
