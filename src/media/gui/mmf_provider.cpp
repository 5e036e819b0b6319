/*
 * Wraps a QMediaPlayer as a MediaProvider: the player's signals become load states, attributes and
 * broadcasts, while the overridden methods turn provider requests into player calls. The
 * constructor connects the signals and reads the WAV facts before it sets the source, so early
 * reports find everything in place. Two fields correct the position the player reports:
 * m_seekTarget stands in while a seek is pending, and m_atEnd holds the time at the end once the
 * medium has run out. After goodbyeKiss there is no player, so the methods that use it test for
 * null first.
 */
#include "media/gui/mmf_provider.h"

#include "base/logger.h"
#include "media/gui/framegrabber.h"
#include "media/mediabroadcaster.h"
#include "media/mediaformats.h"
#include "media/wavheader.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QGraphicsVideoItem>
#include <QMediaFormat>
#include <QMediaMetaData>
#include <QSize>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

// Integer factor from the player's milliseconds to TimeCode ticks: 1500 ms becomes 1500 *
// kTicksPerMs ticks on SecondsBase.
static constexpr qint64 kTicksPerMs = TimeCode::SecondsBase / 1000;

const MediaClock &MMF_Provider::systemClock()
{
    // A function-local static is built on first use and lives until the program ends, so the
    // reference handed to the base class stays valid for every provider.
    static const SystemMediaClock clock;
    return clock;
}

// Shared by the constructor and createFrameSource, so that the player and a frame grabber open the
// same address. An empty path gives an empty URL, which both callers check for.
static QUrl mediaUrl(const MediaSource &source)
{
    return source.kind == MediaSource::Kind::File ? QUrl::fromLocalFile(source.path)
                                                  : QUrl(source.url);
}

MMF_Provider::MMF_Provider(const MediaSource &source, QObject *videoOutput, QWidget *videoCanvas,
                           QWidget *messageCanvas, const MediaClock *clock, QObject *parent)
    : MediaProvider(source, clock ? *clock : systemClock(), parent)
    , m_audio(std::make_unique<QAudioOutput>())
    , m_player(std::make_unique<QMediaPlayer>())
    , m_videoOutput(videoOutput)
    , m_videoCanvas(videoCanvas)
    , m_messageCanvas(messageCanvas)
{
    m_player->setAudioOutput(m_audio.get());
    // Whatever the output's type, frames are picked up at its sink. An output of another type
    // leaves m_sink null; it still goes to the player, but getCurrentFrame then has no picture to
    // give.
    if (videoOutput) {
        m_player->setVideoOutput(videoOutput);
        if (auto *widget = qobject_cast<QVideoWidget *>(videoOutput))
            m_sink = widget->videoSink();
        else if (auto *item = qobject_cast<QGraphicsVideoItem *>(videoOutput))
            m_sink = item->videoSink();
        else
            m_sink = qobject_cast<QVideoSink *>(videoOutput);
        if (m_sink)
            connect(m_sink, &QVideoSink::videoFrameChanged, this, &MMF_Provider::onFrame);
    }
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, &MMF_Provider::onMediaStatus);
    connect(m_player.get(), &QMediaPlayer::positionChanged, this, &MMF_Provider::onPosition);
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &message) {
                Logger::error(u"media"_s, u"Media player error: "_s + message);
                // Must be set before checkLoadProgress, which would otherwise judge by the media
                // status alone. Nothing clears it again, so an error is final for this provider.
                m_errored = true;
                setDisplayMessage(message);
                checkLoadProgress();
            });
    // The attributes are rebuilt before the event goes out, so a listener that reads them in
    // response sees the new values.
    const auto refresh = [this] {
        updateAttributes();
        notify(LoadStateOrMessageChanged);
    };
    connect(m_player.get(), &QMediaPlayer::durationChanged, this, refresh);
    connect(m_player.get(), &QMediaPlayer::metaDataChanged, this, refresh);
    connect(m_player.get(), &QMediaPlayer::tracksChanged, this, refresh);
    connect(m_player.get(), &QMediaPlayer::hasAudioChanged, this, refresh);
    connect(m_player.get(), &QMediaPlayer::hasVideoChanged, this, refresh);
    connect(m_player.get(), &QMediaPlayer::seekableChanged, this, refresh);
    // The player may learn of its video only after it reports LoadedMedia. The showFirstFrame call
    // in onMediaStatus has then returned without effect, and this one makes up for it.
    connect(m_player.get(), &QMediaPlayer::hasVideoChanged, this, [this](bool video) {
        if (video && loadState() == LoadState::Loaded)
            showFirstFrame();
    });

    // Done before the source is set, because updateAttributes copies m_bwf and m_audioHertz and
    // can run as soon as the player reports something.
    readFileHeaders();
    const QUrl url = mediaUrl(source);
    setLoadState(LoadState::Opening);
    if (url.isEmpty()) {
        // The player would wait for a source for ever; a reference without one cannot load.
        Logger::error(u"media"_s, u"Media player error: no media file or address"_s);
        m_errored = true;
        checkLoadProgress();
        // Called directly because no source was set, so no media status change will come to switch
        // the canvases.
        showCanvases(false);
        return;
    }
    m_player->setSource(url);
}

MMF_Provider::~MMF_Provider()
{
    if (m_player)
        m_player->stop();
}

void MMF_Provider::readFileHeaders()
{
    const MediaSource source = getMedia();
    if (source.kind != MediaSource::Kind::File)
        return;
    const QString suffix = QFileInfo(source.path).suffix();
    if (suffix.compare(u"wav"_s, Qt::CaseInsensitive) != 0
        && suffix.compare(u"bwf"_s, Qt::CaseInsensitive) != 0)
        return;
    m_bwf = BWF_Info::parseWAV(source.path);
    if (const Result<WavHeader> header = WavHeader::read(source.path); header && header->valid)
        m_audioHertz = header->samplesPerSecond;
}

// Derives the load state afresh from the player on each call. A missing player or an earlier error
// outranks the media status, and a stalled medium counts as Opening again, so Loaded is not
// necessarily the last state.
void MMF_Provider::checkLoadProgress()
{
    if (!m_player || m_errored) {
        setLoadState(LoadState::Error);
        return;
    }
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::InvalidMedia:
        setLoadState(LoadState::Error);
        break;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        setLoadState(LoadState::Loaded);
        break;
    case QMediaPlayer::NoMedia:
    case QMediaPlayer::LoadingMedia:
    case QMediaPlayer::StalledMedia:
        setLoadState(LoadState::Opening);
        break;
    }
}

void MMF_Provider::onMediaStatus(QMediaPlayer::MediaStatus status)
{
    // Comes first, since the canvas choice below reads the load state it sets. While the state is
    // Opening, the canvases stay as they are.
    checkLoadProgress();
    if (loadState() == LoadState::Loaded)
        showCanvases(true);
    else if (loadState() == LoadState::Error)
        showCanvases(false);
    if (status == QMediaPlayer::LoadedMedia)
        showFirstFrame();
    if (status == QMediaPlayer::EndOfMedia) {
        // Set before the Stop command, so that a playerPause call made while stopping finds the
        // flag and leaves the player alone.
        m_atEnd = true;
        const int s = currentState().logicalState;
        if (s == MediaState::Play || s == MediaState::FastForward)
            doCommand(RemoteCommand{MediaState::Stop, {}});
    }
}

void MMF_Provider::showFirstFrame()
{
    // A loaded player stays stopped and drops its frames, so the canvas would be black until
    // the first play. Paused, it shows the frame where it stands, and after each seek the frame
    // there, as a player does; playing and pausing work from there as from a stop.
    if (!m_player || !m_player->hasVideo()
        || m_player->playbackState() != QMediaPlayer::StoppedState)
        return;
    // Play may have been requested while the player itself has not started yet; pausing now would
    // cancel that request.
    const int state = currentState().logicalState;
    if (state == MediaState::Play || state == MediaState::FastForward)
        return;
    m_player->pause();
}

void MMF_Provider::showCanvases(bool opened)
{
    if (m_messageCanvas)
        m_messageCanvas->setVisible(!opened);
    if (m_videoCanvas)
        m_videoCanvas->setVisible(opened);
}

// The first position report after a seek counts as its confirmation, whatever its value; reports
// during normal playback return at once. The broadcast carries seconds, so 250,000,000 ns goes out
// as 0.25.
void MMF_Provider::onPosition(qint64 ms)
{
    if (m_seekTarget < 0)
        return;
    Q_UNUSED(ms);
    m_seekTarget = -1;
    if (auto *b = broadcaster())
        b->broadcast(u"seek.completed"_s, this,
                     {static_cast<double>(m_seekTimer.nsecsElapsed()) / 1e9});
}

void MMF_Provider::onFrame(const QVideoFrame &frame)
{
    // Invalid frames are skipped, so the last real picture stays available to getCurrentFrame.
    if (frame.isValid())
        m_lastFrame = frame;
}

std::unique_ptr<FrameSource> MMF_Provider::createFrameSource() const
{
    // Relies on the attributes, so the answer is as recent as the last updateAttributes call.
    if (!attrs().hasVideo)
        return nullptr;
    const MediaSource source = getMedia();
    const QUrl url = mediaUrl(source);
    if (url.isEmpty())
        return nullptr;
    return std::make_unique<FrameGrabber>(url, source.start);
}

QVariant MMF_Provider::getCurrentFrame() const
{
    if (!m_lastFrame.isValid())
        return {};
    const QImage picture = m_lastFrame.toImage();
    if (picture.isNull())
        return {};
    return QVariant::fromValue(picture);
}

TimeCode MMF_Provider::rawCurrentTime() const
{
    if (!m_player)
        return TimeCode(0, TimeCode::SecondsBase);
    // Until the player confirms a seek its position still reports the old place.
    qint64 ms = m_seekTarget >= 0 ? m_seekTarget : m_player->position();
    // At the end the player may report 0. With a duration of 60000 ms the maximum gives 60000, so
    // the time stays at the end instead of jumping back to the start.
    if (m_atEnd && m_seekTarget < 0)
        ms = std::max(ms, m_player->duration());
    return TimeCode(ms * kTicksPerMs, TimeCode::SecondsBase);
}

// With a duration of 60000 ms, 75 s is clamped to 60000, -2 s to 0, and 12.3456 s is rounded to
// 12346. While the duration is unknown the limit is 9.0e15, which a double holds exactly and a
// qint64 can take.
void MMF_Provider::setRawCurrentTime(const TimeCode &time)
{
    if (!m_player)
        return;
    const qint64 end = m_player->duration();
    // Clamp before rounding: a far-off time must not overflow the millisecond count.
    const double limit = end > 0 ? static_cast<double>(end) : 9.0e15;
    const qint64 ms = qRound64(std::clamp(time.getSeconds() * 1000.0, 0.0, limit));
    if (m_seekTarget >= 0) {
        if (auto *b = broadcaster())
            b->broadcast(u"seek.dropped"_s, this, {});
    }
    // The target and the timer must be ready before setPosition, because the player may report the
    // new position from within that call and onPosition reads both. Clearing m_atEnd lets the time
    // leave the end.
    m_seekTarget = ms;
    m_atEnd = false;
    m_seekTimer.start();
    m_player->setPosition(ms);
}

TimeCode MMF_Provider::rawEndTime() const
{
    if (!m_player || m_player->duration() <= 0)
        return TimeCode(TimeCode::DefaultBase, TimeCode::DefaultBase);
    return TimeCode(m_player->duration() * kTicksPerMs, TimeCode::SecondsBase);
}

void MMF_Provider::sanityCheckState()
{
    MediaProvider::sanityCheckState();
    if (!m_player)
        return;
    // The player may stop on its own (end, error, a lost device): follow it.
    const int s = currentState().logicalState;
    // Only Play is corrected here; other logical states are left alone even when the player is not
    // playing.
    if (s == MediaState::Play && m_player->playbackState() != QMediaPlayer::PlayingState)
        setLogicalState(MediaState::Pause, getPlayRate());
}

void MMF_Provider::goodbyeKiss()
{
    if (!m_player)
        return;
    m_player->stop();
    // Disconnecting before the player is destroyed keeps its last signals from reaching this
    // object. The audio output is kept, so the volume methods go on working.
    m_player->disconnect(this);
    m_player.reset();
}

// Starts from reset attributes, so nothing survives from an earlier report; without a player they
// stay reset. Seeking, fast forward and rewind depend on a seekable medium, while playing needs
// only a loaded one.
void MMF_Provider::updateAttributes()
{
    resetAttributes();
    if (!m_player)
        return;
    MediaAttributes &a = mutableAttrs();
    const bool loaded = loadState() == LoadState::Loaded;
    a.canPlay = loaded;
    a.canGetPosition = loaded;
    a.canSetPosition = loaded && m_player->isSeekable();
    a.canFastForward = a.canSetPosition;
    a.canRewind = a.canSetPosition;
    a.canPlayVariableRate = loaded;
    a.hasAudio = m_player->hasAudio();
    a.hasVideo = m_player->hasVideo();
    a.canTranscribe = a.hasAudio;
    a.duration = static_cast<double>(m_player->duration()) / 1000.0;
    a.audioHertz = m_audioHertz;

    const QMediaMetaData meta = m_player->metaData();
    QMediaMetaData audioMeta;
    QMediaMetaData videoMeta;
    // The active track index is -1 when none is selected; the maximum with 0 then takes the first
    // track's metadata.
    if (!m_player->audioTracks().isEmpty())
        audioMeta = m_player->audioTracks().value(std::max(0, m_player->activeAudioTrack()));
    if (!m_player->videoTracks().isEmpty())
        videoMeta = m_player->videoTracks().value(std::max(0, m_player->activeVideoTrack()));
    auto value = [&](QMediaMetaData::Key key, const QMediaMetaData &track) {
        const QVariant v = track.value(key);
        return v.isValid() ? v : meta.value(key);
    };

    if (a.hasAudio) {
        const QVariant codec = value(QMediaMetaData::AudioCodec, audioMeta);
        if (codec.isValid()) {
            const QString name
                = QMediaFormat::audioCodecName(codec.value<QMediaFormat::AudioCodec>());
            if (!name.isEmpty())
                a.audioFormat = MediaFormats::getGUIDName(name);
        }
        a.audioRate = value(QMediaMetaData::AudioBitRate, audioMeta).toDouble();
    }
    if (a.hasVideo) {
        const QVariant codec = value(QMediaMetaData::VideoCodec, videoMeta);
        if (codec.isValid()) {
            const QString name
                = QMediaFormat::videoCodecName(codec.value<QMediaFormat::VideoCodec>());
            if (!name.isEmpty())
                a.videoFormat = MediaFormats::getGUIDName(name);
        }
        a.videoRate = value(QMediaMetaData::VideoBitRate, videoMeta).toDouble();
        a.videoFrameRate = value(QMediaMetaData::VideoFrameRate, videoMeta).toDouble();
        const QSize size = value(QMediaMetaData::Resolution, videoMeta).toSize();
        a.width = size.width();
        a.height = size.height();
    }

    const MediaSource source = getMedia();
    if (source.kind == MediaSource::Kind::File)
        a.dataSize = QFileInfo(source.path).size();
    for (const QMediaMetaData::Key key : meta.keys()) {
        const QString text = meta.stringValue(key);
        if (!text.isEmpty())
            a.extraAttributes.insert(QMediaMetaData::metaDataKeyToString(key), text);
    }
    if (m_bwf) {
        a.extraAttributes.insert(u"BWF Description"_s, m_bwf->Description);
        a.extraAttributes.insert(u"BWF Originator"_s, m_bwf->Originator);
        a.extraAttributes.insert(u"BWF Originator Reference"_s, m_bwf->OriginatorReference);
        a.extraAttributes.insert(u"BWF Origination Date"_s,
                                 m_bwf->OriginationDate->toString(Qt::ISODate));
        a.extraAttributes.insert(u"BWF Time Reference"_s, QString::number(m_bwf->TimeReference));
        a.extraAttributes.insert(u"BWF Version"_s, QString::number(m_bwf->Version));
        // Without a sample rate the time reference cannot become a time.
        if (const auto start = m_bwf->timeReferenceTime()) {
            a.hasEmbeddedTimecode = true;
            a.embeddedStartTime = *start;
            a.embeddedFrameRate = TimeCode::RateMilliseconds;
        }
    }
}

void MMF_Provider::playerPlay(double rate)
{
    if (!m_player)
        return;
    // The rate is set first so that playback starts at it. m_atEnd is cleared because playing
    // after the end starts over, and rawCurrentTime must follow the real position again.
    m_player->setPlaybackRate(rate);
    m_atEnd = false;
    m_player->play();
}

void MMF_Provider::playerPause()
{
    // At the end the player has stopped already; pausing it would move it back to the start.
    if (m_player && !m_atEnd)
        m_player->pause();
}

double MMF_Provider::playerRate() const
{
    // playbackRate keeps its value while the player is paused or stopped, so the playback state
    // decides whether the rate is 0.
    if (!m_player || m_player->playbackState() != QMediaPlayer::PlayingState)
        return 0;
    return m_player->playbackRate();
}

int MMF_Provider::playerVolume() const
{
    // Rounding undoes the float error: a volume of 35 is stored as about 0.34999999, which
    // truncation would turn into 34.
    return static_cast<int>(std::lround(m_audio->volume() * 100.0));
}

void MMF_Provider::setPlayerVolume(int volume)
{
    m_audio->setVolume(static_cast<float>(volume) / 100.0f);
}

} // namespace Qix
