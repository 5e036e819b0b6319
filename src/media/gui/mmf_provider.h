#pragma once

#include "media/bwf_info.h"
#include "media/mediaclock.h"
#include "media/mediaprovider.h"

#include <QElapsedTimer>
#include <QImage>
#include <QVideoFrame>
#include <QMediaPlayer>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QAudioOutput;
class QVideoSink;
QT_END_NAMESPACE

namespace Qix {

/// The media-file provider: plays a file or web address through QMediaPlayer with a
/// QAudioOutput, showing video on the given output (a QVideoWidget, a QGraphicsVideoItem or a
/// QVideoSink; none for sound only). Reports seeks to the broadcaster as "seek.completed" (with
/// the seconds the player took) and "seek.dropped" (a new seek before the last was confirmed).
class MMF_Provider : public MediaProvider
{
    Q_OBJECT

public:
    /// videoCanvas is shown and messageCanvas hidden once the medium opens, the other way round
    /// on a load error; neither is moved or sized. Both may be null. The clock (for scanning)
    /// must outlive the provider; null uses the system clock.
    MMF_Provider(const MediaSource &source, QObject *videoOutput, QWidget *videoCanvas,
                 QWidget *messageCanvas, const MediaClock *clock = nullptr,
                 QObject *parent = nullptr);
    ~MMF_Provider() override;

    void checkLoadProgress() override;
    TimeCode rawCurrentTime() const override;
    void setRawCurrentTime(const TimeCode &time) override;
    /// The player's duration once known; one second before that.
    TimeCode rawEndTime() const override;
    void sanityCheckState() override;
    /// Releases the player; the provider then plays nothing.
    void goodbyeKiss() override;

    /// The last picture shown (a QImage); null when none arrived.
    QVariant getCurrentFrame() const override;
    /// A FrameGrabber on the same medium, once it is known to have video; none before.
    std::unique_ptr<FrameSource> createFrameSource() const override;
    /// The Broadcast Wave facts of a WAV/BWF file, when it has them.
    const std::optional<BWF_Info> &bwfInfo() const { return m_bwf; }
    QMediaPlayer *player() const { return m_player.get(); }
    bool isSeekPending() const { return m_seekTarget >= 0; }

protected:
    void updateAttributes() override;
    void playerPlay(double rate) override;
    void playerPause() override;
    double playerRate() const override;
    int playerVolume() const override;
    void setPlayerVolume(int volume) override;

private:
    void onMediaStatus(QMediaPlayer::MediaStatus status);
    void onPosition(qint64 ms);
    void onFrame(const QVideoFrame &frame);
    void readFileHeaders();
    void showCanvases(bool opened);
    /// Puts a loaded video's player into pause, which shows its frame.
    void showFirstFrame();
    static const MediaClock &systemClock();

    std::unique_ptr<QAudioOutput> m_audio;
    std::unique_ptr<QMediaPlayer> m_player;
    QPointer<QObject> m_videoOutput;
    QPointer<QWidget> m_videoCanvas;
    QPointer<QWidget> m_messageCanvas;
    QPointer<QVideoSink> m_sink;
    /// Kept as the frame: converting every frame to a picture would cost for nothing.
    QVideoFrame m_lastFrame;
    std::optional<BWF_Info> m_bwf;
    qint64 m_audioHertz = 0;
    QElapsedTimer m_seekTimer;
    qint64 m_seekTarget = -1; // ms, -1 when no seek waits for its confirmation
    bool m_errored = false;
    /// The player reached the end and stopped there; it then reports its position as 0, and
    /// a pause would start it again at 0.
    bool m_atEnd = false;
};

} // namespace Qix
