#pragma once

#include "media/framesource.h"

#include <QTimer>
#include <QUrl>
#include <QVideoFrame>

#include <deque>
#include <memory>

QT_BEGIN_NAMESPACE
class QMediaPlayer;
class QVideoSink;
QT_END_NAMESPACE

namespace Qix {

/// Takes pictures of a video file's frames with a paused player of its own, so the playback of
/// the medium elsewhere is untouched. Each request seeks there and takes the first valid frame
/// that arrives (the player delivers one per seek). A time at the medium's end takes its last
/// frame; a time past the end or before its start, a medium without video, a load error, or no
/// frame within the time limit, gives no picture. Requests wait while the medium loads and are
/// answered in order. Main thread.
class FrameGrabber : public FrameSource
{
    Q_OBJECT

public:
    static constexpr int DefaultTimeLimitMs = 3000;

    /// media: a file URL or web address. start: the document time of the medium's time 0 (the
    /// media reference's start).
    explicit FrameGrabber(const QUrl &media, const TimeCode &start = TimeCode(),
                          QObject *parent = nullptr);
    ~FrameGrabber() override;

    void requestFrame(const TimeCode &time) override;

    /// How long one picture (and the loading before the first) may take.
    void setTimeLimit(int ms) { m_timeLimitMs = ms; }
    /// Requests not yet answered, the one in progress included.
    qsizetype pendingRequests() const { return qsizetype(m_requests.size()); }

private:
    enum class Stage { Loading, Prerolling, Ready, Failed };

    void onMediaStatus();
    void onFrame(const QVideoFrame &frame);
    void onTimeout();
    /// Starts the first waiting request, or answers it at once when no seek can give a frame.
    void serveNext();
    void answer(const QVariant &picture);
    /// Answers every waiting request with no picture.
    void failAll();

    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QVideoSink> m_sink;
    TimeCode m_start;
    Stage m_stage = Stage::Loading;
    std::deque<TimeCode> m_requests;
    bool m_seeking = false;
    /// The last valid frame and the position (ms) it was taken at; -1 before the first.
    QVideoFrame m_frame;
    qint64 m_framePosition = -1;
    QTimer m_timer;
    int m_timeLimitMs = DefaultTimeLimitMs;
};

} // namespace Qix
