#pragma once

#include "base/result.h"
#include "storage/typeddictionary.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Qix {

class PreferencesEnvironment;
class UpdateCheckSwitch;
class VideoAspectRatio;
class ZYL_Broadcaster;

/// The application's preferences, saved as "settings.json" (a typed dictionary stamped with
/// "__type__" "settings" and "__schema__" 30). A preference's getter gives its default while
/// the key is absent; nothing is stored until something sets it. Every stored change is
/// broadcast as "preference.changed" with the key. Nothing saves automatically: whoever changes
/// a preference calls save(). Main thread only.
class AppPreferences : public QObject, public TypedDictionary
{
    Q_OBJECT

public:
    static constexpr const char *FileType = "settings";
    static constexpr qint64 Schema = 30;
    /// Suffix of the copy kept of a settings file that load() rejected.
    static constexpr const char *RejectedSuffix = ".rejected";

    /// Neither pointer is owned; both may be null (no messages; the standard environment).
    explicit AppPreferences(ZYL_Broadcaster *broadcaster = nullptr,
                            PreferencesEnvironment *environment = nullptr,
                            QObject *parent = nullptr);
    ~AppPreferences() override;

    ZYL_Broadcaster *broadcaster() const { return m_broadcaster; }
    PreferencesEnvironment &environment() const;
    /// The update checker, once the start-up has made it; not owned, may be null.
    UpdateCheckSwitch *updater() const { return m_updater; }
    void setUpdater(UpdateCheckSwitch *updater) { m_updater = updater; }

    /// True until load() has read a settings file in this run.
    bool firstRun() const { return m_firstRun; }
    QString file() const { return m_file; }
    /// The file load() reads and save() writes; empty when there is no settings folder.
    void setFile(const QString &file) { m_file = file; }

    /// Reads the file into the entries. A missing file leaves them as they are; an unreadable
    /// or invalid one is logged and dropped; one of another type or schema is logged
    /// ("Settings type/schema invalid") and empties the entries. A rejected file is copied
    /// beside itself with RejectedSuffix before the next save replaces it. Sends no message.
    void load();
    /// Stamps type and schema and writes the file safely. Failures are logged and returned:
    /// no file or no settings folder (NotFound), or the write's own error. A failure like the
    /// last one logged is not logged again until a save succeeds.
    Result<void> save();
    /// Removes every entry, then save().
    Result<void> resetToDefaults();
    /// Removes every entry, save(), writes the older version's preferences over the file
    /// through the migration, then load().
    Result<void> resetToVersion2Preferences();

    /// The hidden keys: "debug.server", "log.level", "timeline.idle.interval".
    static QStringList secretKeys();
    bool hasHiddenPreferences() const;
    /// One NOTIFY line in "preferences" per hidden key that is present.
    void notifyHiddenPreferences() const;
    /// Whether the welcome wizard is due: last seen before build 390.
    bool showWelcomeSetup() const;
    bool timeForAutoUpdateCheck() const;

    QList<TypedDictionary> getKnownDevices() const;
    void setKnownDevices(const QList<TypedDictionary> &devices);

    // Preferences. Setters store only a changed value, replacing an entry of a wrong kind.
    QString appcastURL() const;
    QString appcastVersion() const;
    bool autosaveEnabled() const;
    void setAutosaveEnabled(bool value);
    /// Minutes.
    qint64 autosaveInterval() const;
    void setAutosaveInterval(qint64 minutes);
    bool autoSpellCheck() const;
    void setAutoSpellCheck(bool value);
    bool autoUpdateEnabled() const;
    /// Also switches the update checker: off while firstRun(), else to the value.
    void setAutoUpdateEnabled(bool value);
    /// Now when absent; a stored day reads as its midnight, local time.
    QDateTime autoUpdateWhen() const;
    /// Stored as the calendar day only.
    void setAutoUpdateWhen(const QDateTime &when);
    bool firstTimeLibrary() const;
    void setFirstTimeLibrary(bool value);
    qint64 lastSeenBetaNotes() const;
    void setLastSeenBetaNotes(qint64 build);
    qint64 lastSeenWelcomeSetup() const;
    void setLastSeenWelcomeSetup(qint64 build);
    /// Hidden; the logger's threshold by name. Read only.
    QString logLevel() const;
    const VideoAspectRatio &mediaAspectRatio() const;
    void setMediaAspectRatio(const VideoAspectRatio &ratio);
    QSizeF newWindowDimensions() const;
    void setNewWindowDimensions(const QSizeF &size);
    /// left and top are the left and top margins, width and height the right margin minus the
    /// left and the bottom margin minus the top (see newPrintMargins).
    QRectF printMargins() const;
    void setPrintMargins(const QRectF &margins);
    /// 1 inches, 2 centimetres, 3 millimetres; stored as "in", "cm", "mm".
    qint64 printUnits() const;
    void setPrintUnits(qint64 unit);
    bool promptToTranscribe() const;
    void setPromptToTranscribe(bool value);
    bool restoreDocumentWindows() const;
    void setRestoreDocumentWindows(bool value);
    /// The service base address (no trailing "/"): staging when "debug.server" is "staging".
    QString serverURL() const;
    bool shareTelemetryData() const;
    /// Does nothing for the value held; turning it off in a beta build shows the data notice.
    void setShareTelemetryData(bool value);
    bool shortcutsEnabled() const;
    void setShortcutsEnabled(bool value);
    bool timecodeAllowUnbracketed() const;
    void setTimecodeAllowUnbracketed(bool value);
    /// The named colour of timecodeColorName() for the current appearance, ARGB (alpha 0).
    quint32 timecodeColor() const;
    /// Stores "timecode.color", which nothing reads back: the name decides the colour.
    void setTimecodeColor(quint32 argb);
    bool timecodeColoring() const;
    void setTimecodeColoring(bool value);
    /// The stored name when it is one of textColorNames(), else "blue".
    QString timecodeColorName() const;
    /// Stored unchecked.
    void setTimecodeColorName(const QString &name);
    QString timecodeFormat() const;
    void setTimecodeFormat(const QString &format);
    qint64 timecodeFPS() const;
    void setTimecodeFPS(qint64 rate);
    bool timecodeIncludeSource() const;
    void setTimecodeIncludeSource(bool value);
    bool timecodeOmitFrames() const;
    void setTimecodeOmitFrames(bool value);
    /// Hidden.
    qint64 timelineIdleInterval() const;
    void setTimelineIdleInterval(qint64 interval);
    QString transcriptFont() const;
    void setTranscriptFont(const QString &font);
    qint64 transcriptFontSize() const;
    void setTranscriptFontSize(qint64 size);
    bool warnImpreciseMedia() const;
    void setWarnImpreciseMedia(bool value);

    /// The print margins as a rectangle: left, top, right - left, bottom - top.
    static QRectF newPrintMargins(double top, double left, double bottom, double right);
    /// "in" 1, "cm" 2, "mm" 3 (letter case ignored); 1 for anything else.
    static qint64 abbrevToUnit(const QString &abbreviation);
    /// "cm" for 2, "mm" for 3, "in" for any other code.
    static QString unitToAbbrev(qint64 unit);
    /// The named time-code colours: "red", "yellow", "green", "teal", "blue", "gray", "black".
    static QStringList textColorNames();
    /// The colour of a name for the light or dark appearance; none for an unknown name.
    static std::optional<quint32> textColor(const QString &name, bool dark);
    static QString productionServerURL();
    static QString stagingServerURL();

protected:
    /// Sends "preference.changed" with the key, synchronously.
    void keyChanged(const QString &key) override;

private:
    void keepRejectedFile();
    void logSaveFailure(const QString &category, const QString &text);
    void storeOver(const QString &key, const std::function<Result<void>()> &store);
    void storeBoolean(const QString &key, bool value);
    void storeInteger(const QString &key, qint64 value);
    void storeDouble(const QString &key, double value);
    void storeString(const QString &key, const QString &value);

    ZYL_Broadcaster *m_broadcaster;
    PreferencesEnvironment *m_environment;
    UpdateCheckSwitch *m_updater = nullptr;
    bool m_firstRun = true;
    bool m_rejectedFilePending = false;
    QString m_file;
    QString m_loggedSaveFailure;
};

} // namespace Qix
