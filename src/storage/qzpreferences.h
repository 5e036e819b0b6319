#pragma once

#include "storage/settings.h"

#include <QDateTime>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

namespace Qix {

class TimeCode;
class Version2ReportSources;
class VideoAspectRatio;
class ZYL_Broadcaster;

/// The older design's preferences ("QixNoterra Preferences"): a Settings store with one typed
/// getter and setter per key. Getters answer the default for an absent key and never store it;
/// booleans are kept as 1/0 (but "allowUnbracketedTimeCodes" as "True"/"False"). Only the
/// migration reads it in this version. Main thread only.
class QZPreferences : public QObject, public Settings
{
    Q_OBJECT

public:
    /// broadcaster receives "prefs.changed" after a save that wrote the file; may be null.
    explicit QZPreferences(ZYL_Broadcaster *broadcaster = nullptr, QObject *parent = nullptr);
    ~QZPreferences() override;

    /// Reads the file (a missing or unopenable one leaves the store empty), then turns debug
    /// logging on from "logDebugMessages" unless it is on already. Fails only with IoError
    /// when reading broke off part-way.
    Result<void> initialize();
    /// Writes the file when something changed and then sends "prefs.changed".
    Result<void> save();
    Result<void> saveShortcuts() { return save(); }
    void notifyListeners();

    bool getBooleanPreference(const QString &key, bool defaultValue) const;
    void setBooleanPreference(const QString &key, bool value);

    bool getAutoSave() const;
    void setAutoSave(bool value);
    /// Minutes; unclamped as stored.
    qint64 getAutoSaveInterval() const;
    /// Stores 1 for anything below 1.
    void setAutoSaveInterval(qint64 minutes);
    bool getAutoUpdate() const;
    void setAutoUpdate(bool value);
    bool getBackgroundControl() const { return false; }
    void setBackgroundControl(bool) {}
    bool getColorizeTimeCodes() const;
    void setColorizeTimeCodes(bool value);
    /// The listed ratio within 0.01 of the stored number, else "Use Media Ratio".
    const VideoAspectRatio &getDefaultAspectRatio() const;
    void setDefaultAspectRatio(const VideoAspectRatio &ratio);
    qint64 getDefaultTimeCodeFPS() const;
    void setDefaultTimeCodeFPS(qint64 rate);
    qint64 getDefaultWindowHeight() const;
    void setDefaultWindowHeight(qint64 height);
    qint64 getDefaultWindowWidth() const;
    void setDefaultWindowWidth(qint64 width);
    bool getFirstRun() const;
    void setFirstRun(bool value);
    bool getIncludeSourceName() const;
    void setIncludeSourceName(bool value);
    QString getInputMapping() const;
    void setInputMapping(const QString &mapping);
    bool getLogDebugMessages() const;
    /// Also switches debug logging on or off.
    void setLogDebugMessages(bool value);
    bool getNewDocumentPrompt() const;
    void setNewDocumentPrompt(bool value);
    bool getOmitFrames() const;
    void setOmitFrames(bool value);
    bool getPitchLock() const;
    void setPitchLock(bool value);
    QString getPreferredMediaPlayer() const;
    void setPreferredMediaPlayer(const QString &player);
    QString getPrintFont() const;
    void setPrintFont(const QString &font);
    qint64 getPrintFontSize() const;
    void setPrintFontSize(qint64 size);
    /// Each margin in the print units, default 1.
    void getPrintMargins(double &top, double &left, double &bottom, double &right) const;
    void setPrintMargins(double top, double left, double bottom, double right);
    /// 1 inches, 2 centimetres, 3 millimetres.
    qint64 getPrintUnits() const;
    void setPrintUnits(qint64 unit);
    double getRewindStep() const;
    void setRewindStep(double seconds);
    bool getStartupShortcuts() const;
    void setStartupShortcuts(bool value);
    bool getStartupSnippets() const;
    void setStartupSnippets(bool value);
    bool getStartupTips() const;
    void setStartupTips(bool value);
    QString getTextFont() const;
    void setTextFont(const QString &font);
    qint64 getTextFontSize() const;
    void setTextFontSize(qint64 size);
    /// Opaque ARGB from "red,green,blue" (missing fields 0, components held to 0..255).
    quint32 getTimeCodeColor() const;
    void setTimeCodeColor(quint32 argb);
    QString getTimeFormat() const;
    void setTimeFormat(const QString &format);
    bool getUnbracketedTimeCodes() const;
    void setUnbracketedTimeCodes(bool value);
    /// As stored, unclamped.
    qint64 getUpdateRate() const;
    /// Held to 0..100.
    void setUpdateRate(qint64 rate);
    /// "left,top,width,height" stored under key; empty when absent.
    QString getWindowPosition(const QString &key) const;
    void setWindowPosition(const QString &key, const QRect &frame);

    /// False (and the next check set a week ahead) when no check was ever set; else whether
    /// the moment stored under "nextVersionCheck" has passed.
    bool needVersionCheck();
    /// Sets the next check seven calendar days from now and writes the file at once.
    Result<void> resetVersionCheck();

    /// The time code in the stored template ("[x]" by default); empty without a time code.
    QString formatTimeDEPRECATED(const TimeCode *timeCode, qint64 rate, bool includeSource,
                                 bool omitFrames) const;
    /// Every key but "shortcuts_v2" as key=value, then the shortcut and input sections from
    /// sources (left empty without one), lines joined by the platform's line break.
    QString toReportableString(const Version2ReportSources *sources = nullptr) const;

    /// Replaces the clock of the version check (tests); an empty function restores the real one.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    QString textPreference(const QString &key, const QString &defaultValue) const;
    qint64 integerPreference(const QString &key, qint64 defaultValue) const;
    double doublePreference(const QString &key, double defaultValue) const;
    QDateTime now() const;

    ZYL_Broadcaster *m_broadcaster;
    std::function<QDateTime()> m_clock;
};

} // namespace Qix
