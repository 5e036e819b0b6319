/*
 * Runs MMF_Provider against real media, either generated once for the suite or written byte by
 * byte, and checks loading, seeking, commands, state and the two canvases. Loading and seeking
 * finish asynchronously, so a test starts an action, polls through waitFor and only then reads the
 * result. Tests that depend on sox or ffmpeg skip themselves when the tool could not produce the
 * file. Further tests cover the factory's choice of provider, formats encoded on the spot and the
 * codec name table.
 */
#include "support/printers.h"

#include "media/gui/mediaproviderfactory.h"
#include "media/gui/mmf_provider.h"
#include "media/mediabroadcaster.h"
#include "media/mediaformats.h"
#include "media/offlinestopwatchprovider.h"
#include "filesource.h"
#include "generatedmedia.h"
#include "wavfixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonObject>
#include <QMediaFormat>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVideoSink>
#include <QWidget>

#include <functional>
#include <limits>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Keeps the type of each broadcast in order and, for seek.completed, the first parameter as a
// number. A message without parameters would be recorded as 0.0, because value(0) then yields an
// invalid QVariant.
class RecordingBroadcaster : public MediaBroadcaster
{
public:
    void broadcast(const QString &type, QObject *, const QVariantList &params) override
    {
        types.append(type);
        if (type == u"seek.completed"_s)
            seekSeconds.append(params.value(0).toDouble());
    }
    QStringList types;
    QList<double> seekSeconds;
};

// Media files are made once for the whole suite.
class MediaFiles : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        files = new GeneratedMedia;
        wav = files->wav;
        mp3 = files->mp3;
        mp4 = files->mp4;
    }
    static void TearDownTestSuite()
    {
        delete files;
        files = nullptr;
    }

    // Returns a provider that may still be opening, so callers wait with loaded() or a predicate
    // of their own. It holds pointers to the fixture's canvases and broadcaster, which outlive it
    // because the test body's locals are destroyed before the fixture.
    std::unique_ptr<MMF_Provider> load(const QString &path, QObject *videoOutput = nullptr)
    {
        auto p = std::make_unique<MMF_Provider>(fileSource(path), videoOutput, &videoCanvas,
                                                &messageCanvas);
        p->setBroadcaster(&broadcaster);
        return p;
    }

    // Polls until there is an error or a known duration; leaving Opening alone is not enough. It
    // returns true for an error too, so a test that needs a playable file must also check for
    // LoadState::Loaded.
    static bool loaded(MediaProvider &p)
    {
        return waitFor([&p] {
            p.checkLoadProgress();
            return p.loadState() != MediaProvider::LoadState::Opening
                   && (p.loadState() == MediaProvider::LoadState::Error || p.attrs().duration > 0);
        });
    }

    // Shared by the tests of the suite, whereas the broadcaster and widgets below are new for each
    // test, so recorded messages and visibility don't carry over.
    static inline GeneratedMedia *files = nullptr;
    static inline QString wav;
    static inline QString mp3;
    static inline QString mp4;
    RecordingBroadcaster broadcaster;
    QWidget videoCanvas;
    QWidget messageCanvas;
};

// One frame at 30 per second, about 0.033 s, used as the tolerance for positions even in files
// without video.
constexpr double kFrame = 1.0 / 30.0;

} // namespace

TEST_F(MediaFiles, wav_loads_seeks_changes_rate_and_stops_at_end)
{
    if (wav.isEmpty())
        GTEST_SKIP() << "sox is not installed";
    auto p = load(wav);
    // Connected only after load() has returned, so the check for the Loaded event below also
    // requires that it is sent later, during polling.
    QList<int> events;
    QObject::connect(p.get(), &MediaProvider::providerEvent, p.get(),
                     [&events](MediaProvider *, int code) { events.append(code); });
    ASSERT_TRUE(loaded(*p));
    ASSERT_EQ(p->loadState(), MediaProvider::LoadState::Loaded);
    EXPECT_TRUE(events.contains(MediaProvider::Loaded));
    EXPECT_NEAR(p->rawEndTime().getSeconds(), 3.0, kFrame);
    EXPECT_TRUE(p->attrs().hasAudio);
    EXPECT_TRUE(p->attrs().canTranscribe);
    EXPECT_FALSE(p->attrs().hasVideo);
    EXPECT_EQ(p->attrs().audioHertz, 44100);
    EXPECT_TRUE(p->attrs().canSetPosition);
    EXPECT_FALSE(messageCanvas.isVisibleTo(messageCanvas.parentWidget())
                 && messageCanvas.isVisible());

    // 900 ticks at 600 per second are 1.5 s. The position is read twice: at once, when the pending
    // target must already be reported to within a millisecond, and again after the seek, when a
    // frame of error is allowed.
    p->setRawCurrentTime(TimeCode(900, 600));
    EXPECT_NEAR(p->rawCurrentTime().getSeconds(), 1.5, 0.001);
    ASSERT_TRUE(waitFor([&] { return !p->isSeekPending(); }));
    EXPECT_NEAR(p->rawCurrentTime().getSeconds(), 1.5, kFrame);
    EXPECT_TRUE(broadcaster.types.contains(u"seek.completed"_s));
    p->setVolume(50, true);
    EXPECT_EQ(p->getVolume(), 50);
    // The first command 42 takes the volume from 50 to 0 and the second brings back 50, so the
    // earlier level has to be remembered while muted.
    p->doCommand({42, {}});
    EXPECT_EQ(p->getVolume(), 0);
    p->doCommand({42, {}});
    EXPECT_EQ(p->getVolume(), 50);
    ASSERT_FALSE(broadcaster.seekSeconds.isEmpty());
    EXPECT_GE(broadcaster.seekSeconds.first(), 0.0);

    // Moving by command goes through the same seek.
    const qsizetype completed = broadcaster.seekSeconds.size();
    // The argument is relative: 1.5 s plus 0.5 s gives 2.0 s. The count taken before it shows that
    // one move yields exactly one seek.completed.
    p->doCommand({8, {0.5}});
    ASSERT_TRUE(waitFor([&] { return !p->isSeekPending(); }));
    EXPECT_NEAR(p->rawCurrentTime().getSeconds(), 2.0, kFrame);
    EXPECT_EQ(broadcaster.seekSeconds.size(), completed + 1);

    // 1500 / 600 is 2.5 s, which leaves half a second of the 3 s file. At double rate the end
    // comes after about a quarter of a second, so the wait for Stop stays short.
    p->setRawCurrentTime(TimeCode(1500, 600));
    ASSERT_TRUE(waitFor([&] { return !p->isSeekPending(); }));
    p->doCommand({10, {}});
    EXPECT_EQ(p->currentState().logicalState, MediaState::Play);
    p->setPlayRate(2.0);
    EXPECT_DOUBLE_EQ(p->player()->playbackRate(), 2.0);
    EXPECT_TRUE(events.contains(MediaProvider::PlayRateChanged));
    // Nothing asks for a stop here; the state must change by itself when playback reaches the end.
    ASSERT_TRUE(waitFor([&] { return p->state().logicalState == MediaState::Stop; }));
    EXPECT_NEAR(p->rawCurrentTime().getSeconds(), 3.0, 0.25);
}

TEST_F(MediaFiles, a_far_off_seek_stops_at_the_end)
{
    if (wav.isEmpty())
        GTEST_SKIP() << "sox is not installed";
    auto p = load(wav);
    ASSERT_TRUE(loaded(*p));
    // Far enough that its milliseconds no longer fit in 64 bits.
    p->setRawCurrentTime(TimeCode(std::numeric_limits<qint64>::max(), 1));
    // Read without waiting for the seek, so the limit must already apply to the reported target.
    // The huge time becomes the 3 s end, and -600 / 600, which is -1 s, becomes 0.
    EXPECT_NEAR(p->rawCurrentTime().getSeconds(), 3.0, kFrame);
    p->setRawCurrentTime(TimeCode(-600, 600));
    EXPECT_NEAR(p->rawCurrentTime().getSeconds(), 0.0, kFrame);
}

TEST_F(MediaFiles, mp3_reports_its_duration)
{
    if (mp3.isEmpty())
        GTEST_SKIP() << "ffmpeg with an MP3 encoder is not installed";
    auto p = load(mp3);
    ASSERT_TRUE(loaded(*p));
    ASSERT_EQ(p->loadState(), MediaProvider::LoadState::Loaded);
    // MP3 stores sound in whole frames with encoder padding, so the length is less exact than for
    // WAV and two frames, about 0.067 s, are allowed.
    EXPECT_NEAR(p->rawEndTime().getSeconds(), 3.0, kFrame * 2);
    EXPECT_TRUE(p->attrs().hasAudio);
    EXPECT_FALSE(p->attrs().hasVideo);
    EXPECT_EQ(p->attrs().audioHertz, 0); // only WAV headers are read
}

TEST_F(MediaFiles, mp4_has_video_size_rate_and_steps_by_its_frames)
{
    if (mp4.isEmpty())
        GTEST_SKIP() << "ffmpeg with an H.264 encoder is not installed";
    // Declared before the provider so that it is destroyed after it.
    QVideoSink sink;
    auto p = load(mp4, &sink);
    ASSERT_TRUE(loaded(*p));
    ASSERT_EQ(p->loadState(), MediaProvider::LoadState::Loaded);
    // loaded() waits only for a duration, and the video details can arrive later, so they get a
    // wait of their own.
    ASSERT_TRUE(waitFor([&] { return p->attrs().hasVideo && p->attrs().width > 0; }));
    EXPECT_NEAR(p->rawEndTime().getSeconds(), 2.0, 1.0 / 25.0);
    EXPECT_EQ(p->attrs().width, 320);
    EXPECT_EQ(p->attrs().height, 240);
    EXPECT_TRUE(p->attrs().hasAudio);
    EXPECT_TRUE(videoCanvas.isVisibleTo(&videoCanvas) || !videoCanvas.isHidden());
    EXPECT_TRUE(messageCanvas.isHidden());
    p->setRawCurrentTime(TimeCode(600, 600));
    ASSERT_TRUE(waitFor([&] { return !p->isSeekPending(); }));
    const double before = p->rawCurrentTime().getSeconds();
    p->doCommand({12, {}});
    // At 25 frames per second one step is 0.04 s. If no frame rate is reported, the step is
    // expected to be 1/30 s. The position is compared before the step's seek finishes, which is
    // why 0.002 s is tolerance enough.
    const double step
        = p->attrs().videoFrameRate > 0 ? 1.0 / p->attrs().videoFrameRate : 1.0 / 30.0;
    EXPECT_NEAR(p->rawCurrentTime().getSeconds() - before, step, 0.002);
    if (p->attrs().videoFrameRate > 0) {
        EXPECT_NEAR(p->attrs().videoFrameRate, 25.0, 0.01);
    }
    // Lets the step's seek finish before playback starts, so the two don't overlap.
    ASSERT_TRUE(waitFor([&] { return !p->isSeekPending(); }));
    p->doCommand({10, {}});
    // A picture exists only once the sink has received a frame, so this waits during playback and
    // pauses afterwards.
    EXPECT_TRUE(waitFor([&] { return p->getCurrentFrame().isValid(); }, 10000));
    p->doCommand({2, {}});
    EXPECT_EQ(p->currentState().logicalState, MediaState::Pause);
    EXPECT_NE(p->createFrameSource(), nullptr) << "a video gives pictures";
}

TEST_F(MediaFiles, damaged_file_is_a_load_error)
{
    const QString path = files->dir.filePath(u"broken.mp4"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    auto p = load(path);
    // Waits for Error itself and not through loaded(), which would also accept a duration.
    ASSERT_TRUE(waitFor([&] {
        p->checkLoadProgress();
        return p->loadState() == MediaProvider::LoadState::Error;
    }));
    EXPECT_FALSE(messageCanvas.isHidden());
    EXPECT_TRUE(videoCanvas.isHidden());
    EXPECT_FALSE(p->attrs().canPlay);
    // A play command after a failed load must be ignored and leave the state other than Play.
    p->doCommand({10, {}});
    EXPECT_NE(p->currentState().logicalState, MediaState::Play);
}

TEST_F(MediaFiles, damaged_wav_header_does_not_stop_loading)
{
    const QString path = files->dir.filePath(u"badheader.wav"_s);
    // Both chunks claim more than they hold: bext is given a size of 602 for five bytes of
    // content, and fmt 0xFFFFFFFF for one. A reader that trusted these sizes would run past the
    // end of the file.
    ASSERT_TRUE(WavBytes().chunk("bext", "short", 602).chunk("fmt ", "x", 0xFFFFFFFFu).write(path));
    // Until the player has decided, one way or the other.
    const auto settled = [](auto &provider) {
        // Unlike loaded(), this asks for no duration, since either outcome counts as settled.
        return waitFor([&] {
            provider->checkLoadProgress();
            return provider->loadState() != MediaProvider::LoadState::Opening;
        });
    };
    auto p = load(path);
    ASSERT_TRUE(settled(p));
    // The header is no use, and nothing playable follows it: a load error, not a hang.
    EXPECT_EQ(p->loadState(), MediaProvider::LoadState::Error);
    EXPECT_FALSE(p->bwfInfo().has_value());
    EXPECT_EQ(p->attrs().audioHertz, 0);

    // A playable file whose Broadcast Wave chunk is cut short loads all the same.
    const QString playable = files->dir.filePath(u"badbext.wav"_s);
    // The fmt and data chunks come before the damaged bext, so they can still be read. The result
    // is a mixed one: bwfInfo() stays empty while the sample rate of 8000 is reported.
    ASSERT_TRUE(WavBytes()
                    .chunk("fmt ", WavBytes::pcmFmt(8000))
                    .chunk("data", QByteArray(16000, '\0'))
                    .chunk("bext", "short", 602)
                    .write(playable));
    auto q = load(playable);
    ASSERT_TRUE(settled(q));
    EXPECT_EQ(q->loadState(), MediaProvider::LoadState::Loaded);
    EXPECT_FALSE(q->bwfInfo().has_value());
    EXPECT_EQ(q->attrs().audioHertz, 8000);
}

TEST_F(MediaFiles, goodbye_releases_the_player)
{
    if (wav.isEmpty())
        GTEST_SKIP() << "sox is not installed";
    auto p = load(wav);
    ASSERT_TRUE(loaded(*p));
    // Once the player is gone, play, seek and polling must still be accepted without a player to
    // act on. The seek to 600 / 600, or 1 s, has no effect: the position stays at 0 ticks and the
    // load state reads Error.
    p->goodbyeKiss();
    EXPECT_EQ(p->player(), nullptr);
    p->doCommand({10, {}});
    p->setRawCurrentTime(TimeCode(600, 600));
    p->checkLoadProgress();
    EXPECT_EQ(p->loadState(), MediaProvider::LoadState::Error);
    EXPECT_EQ(p->rawCurrentTime().ticks(), 0);
}

TEST(MediaProviderFactory, chooses_by_source_kind)
{
    SteppedMediaClock clock;
    QWidget video;
    QWidget message;
    // Hidden first, so that finding it shown afterwards proves that creating the offline provider
    // did it.
    message.hide();
    MediaSource stopwatch;
    stopwatch.kind = MediaSource::Kind::OfflineStopwatch;
    auto p = MediaProviderFactory::create(stopwatch, clock, nullptr, &video, &message);
    EXPECT_TRUE(dynamic_cast<OfflineStopwatchProvider *>(p.get()));
    EXPECT_FALSE(message.isHidden());
    EXPECT_TRUE(video.isHidden());
    // The path need not exist, because the choice of provider depends on the kind of source and
    // not on whether the file opens.
    auto f = MediaProviderFactory::create(fileSource(u"/nonexistent/x.wav"_s), clock, nullptr,
                                          &video, &message);
    EXPECT_TRUE(dynamic_cast<MMF_Provider *>(f.get()));
}

namespace {

struct FormatCase
{
    const char *name;
    // The extension matters: no output format is passed, so ffmpeg picks the container from this
    // name.
    const char *file;
    QStringList encode; // ffmpeg output options
    bool video;
};

class PlayableFormats : public testing::TestWithParam<FormatCase>
{
};

} // namespace

TEST_P(PlayableFormats, load_with_duration_and_streams)
{
    const FormatCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(c.file));
    QStringList args{u"-y"_s,
                     u"-loglevel"_s,
                     u"error"_s,
                     u"-f"_s,
                     u"lavfi"_s,
                     u"-i"_s,
                     u"sine=frequency=440:duration=2"_s};
    if (c.video)
        args << u"-f"_s << u"lavfi"_s << u"-i"_s << u"testsrc=size=160x120:rate=25:duration=2"_s;
    // ffmpeg applies options to the next file named, so the encoder options must follow the inputs
    // and come directly before the output path. With -shortest the output ends with its shorter
    // stream.
    args << c.encode << u"-shortest"_s << path;
    if (!makeMedia(u"ffmpeg"_s, args))
        GTEST_SKIP() << "ffmpeg cannot write " << c.file;
    // Built without a video output, canvases or broadcaster, so loading also has to work when
    // these are null.
    MMF_Provider p(fileSource(path), nullptr, nullptr, nullptr);
    ASSERT_TRUE(waitFor([&p] {
        p.checkLoadProgress();
        return p.loadState() == MediaProvider::LoadState::Error
               || (p.loadState() == MediaProvider::LoadState::Loaded && p.attrs().duration > 0);
    }));
    ASSERT_EQ(p.loadState(), MediaProvider::LoadState::Loaded);
    EXPECT_NEAR(p.rawEndTime().getSeconds(), 2.0, 0.1);
    EXPECT_TRUE(p.attrs().hasAudio);
    EXPECT_TRUE(p.attrs().canTranscribe);
    if (c.video) {
        // Stream details may follow the duration, so the video flag is polled for and not read
        // once.
        EXPECT_TRUE(waitFor([&p] { return p.attrs().hasVideo; }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    MediaFiles, PlayableFormats,
    testing::Values(FormatCase{"m4a_aac", "tone.m4a", {u"-c:a"_s, u"aac"_s}, false},
                    FormatCase{"webm_vp8_opus",
                               "clip.webm",
                               {u"-c:a"_s, u"libopus"_s, u"-c:v"_s, u"libvpx"_s},
                               true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MediaFiles, a_missing_file_is_a_load_error_with_its_message)
{
    auto p = load(files->dir.filePath(u"gone.wav"_s));
    // Puts both canvases in the opposite of the expected state after load() has returned, so the
    // swap must happen while the error is being polled for.
    videoCanvas.show();
    messageCanvas.hide();
    ASSERT_TRUE(waitFor([&] {
        p->checkLoadProgress();
        return p->loadState() == MediaProvider::LoadState::Error;
    }));
    EXPECT_FALSE(messageCanvas.isHidden());
    EXPECT_TRUE(videoCanvas.isHidden());
    EXPECT_FALSE(p->getDisplayMessage().isEmpty());
    EXPECT_FALSE(p->attrs().canPlay);
}

TEST_F(MediaFiles, a_reference_without_a_file_or_address_is_a_load_error)
{
    for (const MediaSource::Kind kind : {MediaSource::Kind::File, MediaSource::Kind::Url}) {
        MediaSource source;
        source.kind = kind;
        // Reset on each pass, because the previous one left the canvases swapped. It comes before
        // construction here, so the swap counts whether the constructor or the first poll makes
        // it.
        videoCanvas.show();
        messageCanvas.hide();
        MMF_Provider p(source, nullptr, &videoCanvas, &messageCanvas);
        // A single poll must be enough: with an empty path or address there is nothing to open and
        // so nothing to wait for.
        p.checkLoadProgress();
        EXPECT_EQ(p.loadState(), MediaProvider::LoadState::Error);
        EXPECT_FALSE(messageCanvas.isHidden());
        EXPECT_TRUE(videoCanvas.isHidden());
        p.doCommand({10, {}});
        EXPECT_NE(p.currentState().logicalState, MediaState::Play);
    }
}

// The shipped name table must parse and name every codec the player can report, by the very
// text the provider looks up.
TEST(MediaFormatsLookups, the_shipped_table_names_every_player_codec)
{
    // Reads the table from the path that the build supplies as a string literal. If the file can't
    // be opened, the loader returns an error that carries the file name.
    MediaFormats::setLookupsLoader([]() -> Result<QByteArray> {
        QFile f(QStringLiteral(QIX_MEDIA_LOOKUPS_FILE));
        if (!f.open(QIODevice::ReadOnly))
            return Error{ErrorCode::NotFound, f.fileName()};
        return f.readAll();
    });
    EXPECT_TRUE(MediaFormats::lookups().value(u"fourccs"_s).isObject());
    const QJsonObject guids = MediaFormats::lookups().value(u"guids"_s).toObject();
    EXPECT_EQ(MediaFormats::getGUIDName(u"H264"_s), u"H.264 / AVC"_s);
    const int lastVideo = static_cast<int>(QMediaFormat::VideoCodec::LastVideoCodec);
    // The codec enums count from 0 up to and including their Last value; Unspecified is -1 and so
    // is left out. Because the keys are Qt's own codec names, a Qt release that adds or renames a
    // codec makes this fail until the table has the new key.
    for (int i = 0; i <= lastVideo; ++i) {
        const QString name = QMediaFormat::videoCodecName(QMediaFormat::VideoCodec(i));
        EXPECT_TRUE(guids.contains(name)) << name.toStdString();
    }
    const int lastAudio = static_cast<int>(QMediaFormat::AudioCodec::LastAudioCodec);
    for (int i = 0; i <= lastAudio; ++i) {
        const QString name = QMediaFormat::audioCodecName(QMediaFormat::AudioCodec(i));
        EXPECT_TRUE(guids.contains(name)) << name.toStdString();
    }
    // The loader belongs to the class and not to an object, so it would stay in place for later
    // tests in the same process. The checks above are EXPECTs, which don't leave the test early,
    // so a failed one still reaches this line.
    MediaFormats::setLookupsLoader({});
}
