#include "media/gui/framegrabber.h"

#include "base/logger.h"

#include <QImage>
#include <QMediaPlayer>
#include <QPointer>
#include <QVideoSink>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

FrameGrabber::FrameGrabber(const QUrl &media, const TimeCode &start, QObject *parent)
    : FrameSource(parent)
    , m_player(std::make_unique<QMediaPlayer>())
    , m_sink(std::make_unique<QVideoSink>())
    , m_start(start)
{
    // No audio output: the grabber's player is silent.
    m_player->setVideoSink(m_sink.get());
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FrameGrabber::onTimeout);
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &FrameGrabber::onFrame);
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, &FrameGrabber::onMediaStatus);
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &message) {
                Logger::warning(u"media"_s, u"Frame grabber: "_s + message);
                m_stage = Stage::Failed;
                failAll();
            });
    if (media.isEmpty()) {
        m_stage = Stage::Failed;
        return;
    }
    m_player->setSource(media);
}

FrameGrabber::~FrameGrabber()
{
    // The player goes before the sink it draws into.
    m_player->stop();
    m_player.reset();
}

void FrameGrabber::requestFrame(const TimeCode &time)
{
    m_requests.push_back(time);
    // Never answered inside this call: the caller may not be ready for the signal yet.
    QTimer::singleShot(0, this, &FrameGrabber::serveNext);
}

void FrameGrabber::onMediaStatus()
{
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
        if (m_stage != Stage::Loading)
            return;
        if (!m_player->hasVideo()) {
            m_stage = Stage::Failed;
            failAll();
            return;
        }
        // Pausing shows the first frame; seeks are served once it came.
        m_stage = Stage::Prerolling;
        m_player->pause();
        if (!m_requests.empty())
            m_timer.start(m_timeLimitMs);
        return;
    case QMediaPlayer::InvalidMedia:
        m_stage = Stage::Failed;
        failAll();
        return;
    default:
        return;
    }
}

void FrameGrabber::onFrame(const QVideoFrame &frame)
{
    if (!frame.isValid())
        return;
    if (m_stage == Stage::Prerolling) {
        m_frame = frame;
        m_framePosition = m_player->position();
        m_stage = Stage::Ready;
        m_timer.stop();
        // Not from inside the delivery of the first frame: the player is still settling into
        // its pause then, and a seek at that moment breaks its stream.
        QTimer::singleShot(0, this, &FrameGrabber::serveNext);
        return;
    }
    if (m_stage != Stage::Ready || !m_seeking)
        return;
    m_seeking = false;
    m_timer.stop();
    m_frame = frame;
    m_framePosition = m_player->position();
    answer(QVariant::fromValue(frame.toImage()));
}

void FrameGrabber::onTimeout()
{
    if (m_requests.empty())
        return;
    switch (m_stage) {
    case Stage::Prerolling:
        // No first frame: seeks may still give some.
        m_stage = Stage::Ready;
        serveNext();
        return;
    case Stage::Ready:
        if (m_seeking) {
            m_seeking = false;
            answer({});
        }
        return;
    case Stage::Loading:
    case Stage::Failed:
        answer({});
        return;
    }
}

void FrameGrabber::serveNext()
{
    if (m_requests.empty() || m_seeking)
        return;
    switch (m_stage) {
    case Stage::Failed:
        failAll();
        return;
    case Stage::Loading:
    case Stage::Prerolling:
        if (!m_timer.isActive())
            m_timer.start(m_timeLimitMs);
        return;
    case Stage::Ready:
        break;
    }
    TimeCode raw = m_requests.front();
    raw.subtract(m_start);
    const double seconds = raw.getSeconds();
    const qint64 duration = m_player->duration();
    qint64 ms = std::isfinite(seconds) ? qint64(std::llround(seconds * 1000.0)) : -1;
    if (ms < 0 || (duration > 0 && ms > duration)) {
        answer({});
        return;
    }
    // A seek to the very end shows nothing; the last frame stands just before it.
    if (duration > 0 && ms == duration)
        ms = duration - 1;
    if (ms == m_framePosition && m_frame.isValid()) {
        // The player does not move for a seek to where it is, so it would send no frame.
        answer(QVariant::fromValue(m_frame.toImage()));
        return;
    }
    m_seeking = true;
    m_timer.start(m_timeLimitMs);
    m_player->setPosition(ms);
}

void FrameGrabber::answer(const QVariant &picture)
{
    if (m_requests.empty())
        return;
    const TimeCode time = m_requests.front();
    m_requests.pop_front();
    const QVariant shown = picture.value<QImage>().isNull() ? QVariant() : picture;
    // Queued, in order: a receiver may delete the grabber, which must not happen inside a
    // signal of its own player or sink.
    QMetaObject::invokeMethod(
        this,
        [this, time, shown] {
            QPointer<FrameGrabber> alive(this);
            emit frameReady(time, shown);
            if (alive)
                serveNext();
        },
        Qt::QueuedConnection);
}

void FrameGrabber::failAll()
{
    m_timer.stop();
    m_seeking = false;
    while (!m_requests.empty())
        answer({});
}

} // namespace Qix
