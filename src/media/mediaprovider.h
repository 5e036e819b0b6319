#pragma once

#include "media/framesource.h"
#include "media/mediaattributes.h"
#include "media/mediaclock.h"
#include "media/mediasource.h"
#include "media/mediastate.h"
#include "media/remotecommand.h"
#include "timecode/timecode.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace Qix {

class MediaBroadcaster;

/// The player behind a document's media pane. Runs the transport command switch on a few
/// player primitives that each provider implements. Times are raw (the medium's own) unless
/// named adjusted (document time: raw shifted by the source's start).
///
/// Scanning (fast forward, rewind, cue, review) and backward play are done here by moving the
/// position on every updateScanPosition() call, by the clock's elapsed time times the rate.
class MediaProvider : public QObject
{
    Q_OBJECT

public:
    enum class LoadState : int { None = 0, Opening = 1, Error = 2, Loaded = 3 };
    enum Event : int {
        LoadStateOrMessageChanged = 1,
        Loaded = 2,
        TransportStateChanged = 21,
        PlayRateChanged = 22,
    };

    /// The clock must outlive the provider.
    MediaProvider(const MediaSource &source, const MediaClock &clock, QObject *parent = nullptr);
    ~MediaProvider() override;

    void setBroadcaster(MediaBroadcaster *broadcaster) { m_broadcaster = broadcaster; }

    const MediaAttributes &attrs() const { return m_attrs; }
    virtual MediaSource getMedia() const { return m_source; }
    /// Stores the changed reference and refreshes the attributes; the medium is not reloaded.
    virtual void updateMediaReference(const MediaSource &source);

    // --- load state -------------------------------------------------------------------
    LoadState loadState() const { return m_loadState; }
    void setLoadState(LoadState state);
    /// Brings loadState up to date; the base counts as loaded at once.
    virtual void checkLoadProgress();

    // --- messages ---------------------------------------------------------------------
    QString getDisplayMessage() const { return m_displayMessage; }
    void setDisplayMessage(const QString &message);
    /// Name of the icon shown with the message; the pane turns it into a picture.
    QString getDisplayIcon() const { return m_displayIcon; }
    void setDisplayIcon(const QString &icon) { m_displayIcon = icon; }

    // --- times ------------------------------------------------------------------------
    virtual TimeCode rawCurrentTime() const = 0;
    virtual void setRawCurrentTime(const TimeCode &time) = 0;
    virtual TimeCode rawStartTime() const { return TimeCode(0, TimeCode::DefaultBase); }
    /// One hour unless the provider knows its end.
    virtual TimeCode rawEndTime() const { return TimeCode(2160000, TimeCode::DefaultBase); }
    TimeCode rawToAdjustedTime(const TimeCode &raw) const;
    TimeCode adjustedToRawTime(const TimeCode &adjusted) const;
    TimeCode adjustedCurrentTime() const { return rawToAdjustedTime(rawCurrentTime()); }
    TimeCode adjustedStartTime() const { return rawToAdjustedTime(rawStartTime()); }
    TimeCode adjustedEndTime() const { return rawToAdjustedTime(rawEndTime()); }
    void setAdjustedCurrentTime(const TimeCode &adjusted);
    void scrubTo(const TimeCode &adjusted) { setAdjustedCurrentTime(adjusted); }

    // --- transport --------------------------------------------------------------------
    /// Lets the provider check its play state, then returns it.
    MediaState state();
    const MediaState &currentState() const { return m_state; }
    void doCommand(const RemoteCommand &command);
    void doCommandReleased(const RemoteCommand &command);
    void doToggle(double skipSeconds);
    void doVariablePlay(double rate, int direction);
    void doCueReview(double rate, int direction);
    /// The command that will restore the state a cue or review interrupted, if any.
    std::optional<RemoteCommand> priorCommand() const;
    /// Signed rate at which the medium moves now; 0 when it stands.
    double currentRate() const;

    double getPlayRate() const { return m_playRate; }
    void setPlayRate(double rate);
    static bool ratesMatch(double a, double b);

    int getVolume() const;
    void setVolume(int volume, bool remember);
    void toggleMute();
    bool isMuted() const { return m_muted; }

    /// Document frame-rate code; used for stepping when the medium has no frame rate.
    qint64 mTranscriptFrameRate = TimeCode::Rate30;

    /// Scan tick: moves the position while scanning or playing backward.
    virtual void updateScanPosition();
    /// Idle tick: stops at the end (forward) or start (backward); lets the provider re-sync.
    virtual void sanityCheckState();
    /// Called once when the pane closes.
    virtual void goodbyeKiss() {}

    /// The picture (a QImage in a QVariant) at the current position; null when none.
    virtual QVariant getCurrentFrame() const { return {}; }
    /// A source of the medium's frames at any time, independent of playback and of this
    /// provider's life; none when the provider can give no pictures.
    virtual std::unique_ptr<FrameSource> createFrameSource() const { return nullptr; }

signals:
    /// Every provider event, also sent as a "media.provider" message.
    void providerEvent(Qix::MediaProvider *provider, int eventCode);
    /// An unknown command was given; the pane sounds the beep.
    void beepRequested();

protected:
    /// Re-reads what the provider knows into attrs; called on every load-state change.
    virtual void updateAttributes() {}
    MediaAttributes &mutableAttrs() { return m_attrs; }
    void resetAttributes() { m_attrs = MediaAttributes(); }
    void notify(int eventCode);
    void setLogicalState(int logicalState, double rate);
    const MediaClock &clock() const { return m_clock; }
    MediaBroadcaster *broadcaster() const { return m_broadcaster; }

    // Player primitives. Rates are positive; the player only plays forward.
    virtual void playerPlay(double rate) = 0;
    virtual void playerPause() = 0;
    /// Signed rate of the player itself (0 while paused).
    virtual double playerRate() const = 0;
    virtual int playerVolume() const { return m_volume; }
    virtual void setPlayerVolume(int volume) { m_volume = volume; }
    /// One frame in seconds: the medium's own, else the document's rate.
    double frameSeconds() const;

private:
    void stop();
    void pause();
    void play(int direction, double rate);
    void scan(int logicalState, double rate);
    void moveBy(double seconds);
    void stepFrame(int direction);
    void jumpTo(const TimeCode &raw);
    void doSkipBackToggle(const RemoteCommand &command);

    MediaSource m_source;
    const MediaClock &m_clock;
    MediaBroadcaster *m_broadcaster = nullptr;
    MediaAttributes m_attrs;
    LoadState m_loadState = LoadState::None;
    QString m_displayMessage;
    QString m_displayIcon;
    MediaState m_state;
    std::optional<MediaState> m_prior;
    double m_playRate = 1.0;
    double m_skipRate = 1.0;
    int m_volume = 100;
    int m_unmutedVolume = 100;
    bool m_muted = false;
    qint64 m_lastScanMs = 0;
};

} // namespace Qix
