/*
 * Runs generated sound and video files through a complete media pane and checks playing, seeking,
 * layout and the painted picture. The media are made once for the suite, while the window and the
 * pane are new in each test. Most tests call open(), assert the loaded flag it leaves behind, then
 * click the pane's widgets. Loading, playing and seeking take their own time, so their results are
 * awaited with waitFor before values are compared.
 */
#include "panetesting.h"

#include "media/gui/mediatimebar.h"
#include "media/gui/mmf_canvas.h"
#include "media/gui/mmf_provider.h"
#include "media/gui/moviemessagecanvas.h"
#include "media/gui/playpausebutton.h"
#include "media/gui/timelinecanvas.h"

#include "media/generatedmedia.h"
#include "support/shots.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Real media in a real pane: made once for the suite.
class PaneMedia : public testing::Test
{
protected:
    static void SetUpTestSuite() { files = new GeneratedMedia; }
    static void TearDownTestSuite()
    {
        delete files;
        files = nullptr;
    }

    // Returns the pane even when the wait fails; the outcome is in loaded, so the caller must
    // assert that before using the pane. A known duration and a stopped loading timer are awaited
    // besides the Loaded state, because the tests go on to read the end time and the layout.
    std::unique_ptr<TestPane> open(const QString &path)
    {
        f.window.show();
        auto pane = f.embed(MediaReference::newFileReference(path, QString(), f.preferences));
        loaded = waitFor([&pane] {
            const MediaProvider *p = pane->getProvider();
            return p->loadState() == MediaProvider::LoadState::Loaded && p->attrs().duration > 0
                   && !pane->LoadingTimer()->isActive();
        });
        return pane;
    }

    static inline GeneratedMedia *files = nullptr;
    PaneFixture f;
    bool loaded = false;
};

} // namespace

TEST_F(PaneMedia, a_wav_plays_its_time_moves_and_a_timeline_click_seeks)
{
    if (files->wav.isEmpty())
        GTEST_SKIP() << "sox is not installed";
    auto pane = open(files->wav);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(pane->IdleTimer()->isActive());
    EXPECT_TRUE(pane->RemotePlayPauseBtn()->isEnabled());
    EXPECT_NEAR(pane->adjustedEndTime().getSeconds(), 3.0, 0.1);
    EXPECT_TRUE(pane->MMF_Canvas()->isHidden() || pane->MMF_Canvas()->height() == 0)
        << "sound only: the video takes no room";

    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));
    ASSERT_TRUE(waitFor([&] { return pane->adjustedCurrentTime().getSeconds() > 0.3; }));
    ASSERT_TRUE(waitFor([&] { return pane->RemotePlayPauseBtn()->showPause(); }));
    ASSERT_TRUE(waitFor([&] {
        return pane->TimeBar()->CurrentTimeDisplay()->text() != u"00:00:00.00"_s;
    })) << "the idle tick moves the display";
    // The button shows pause by now, so this click stops playback; otherwise the position would
    // run on past the click's target before it is read.
    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));

    TimelineCanvas *timeline = pane->TimelineView();
    // The timeline must have drawn its picture first, since a click is turned into a time with the
    // start and end known from drawing.
    ASSERT_TRUE(waitFor([&] { return !timeline->offscreen().isNull() && !timeline->needsUpdate(); }));
    // Column 1 is the start and width - 1 the end. At a width of 320 this gives 1 + 318 / 2 = 160,
    // halfway along, so in a 3-second file the click means 1.5 s.
    const int middle = 1 + (timeline->width() - 2) / 2;
    QTest::mouseClick(timeline, Qt::LeftButton, Qt::NoModifier, QPoint(middle, 25));
    auto *player = qobject_cast<MMF_Provider *>(pane->getProvider());
    ASSERT_NE(player, nullptr);
    // The seek finishes later than the click; a time read while it is pending could still be the
    // old one.
    ASSERT_TRUE(waitFor([&] { return !player->isSeekPending(); }));
    EXPECT_NEAR(pane->adjustedCurrentTime().getSeconds(), 1.5, 0.15);
}

TEST_F(PaneMedia, an_mp4_sets_the_video_height_and_shows_its_picture)
{
    if (files->mp4.isEmpty())
        GTEST_SKIP() << "ffmpeg with an H.264 encoder is not installed";
    auto pane = open(files->mp4);
    ASSERT_TRUE(loaded);
    // The picture fills the width of the pane, so its height is 320 * 240 / 320 = 240.
    ASSERT_TRUE(waitFor([&] { return pane->MMF_Canvas()->height() == 240; }))
        << "320 x 240 in a 320-pixel pane; got " << pane->MMF_Canvas()->height();
    EXPECT_FALSE(pane->MMF_Canvas()->isHidden());
    EXPECT_TRUE(pane->MessageCanvas()->isHidden());
    EXPECT_EQ(pane->TimeBar()->y(), 24 + 240);

    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));
    ASSERT_TRUE(waitFor([&] { return !pane->MMF_Canvas()->currentFrame().isNull(); }));
    const QImage shot = pane->MMF_Canvas()->grab().toImage();
    QSet<QRgb> colours;
    // Every eighth pixel is enough to tell a pattern from a plain fill: 40 by 30 samples for a 320
    // x 240 shot.
    for (int y = 0; y < shot.height(); y += 8)
        for (int x = 0; x < shot.width(); x += 8)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 4) << "the test pattern, not one colour";
}

TEST_F(PaneMedia, a_missing_file_shows_the_overlay_instead_of_the_video)
{
    f.window.show();
    // open() is no use here: it waits for the Loaded state, which a path with no file behind it
    // does not reach.
    auto pane = f.embed(MediaReference::newFileReference(files->dir.filePath(u"gone.wav"_s),
                                                         QString(), f.preferences));
    ASSERT_TRUE(waitFor([&] {
        return pane->getProvider()->loadState() == MediaProvider::LoadState::Error;
    }));
    ASSERT_TRUE(waitFor([&] { return !pane->LoadingTimer()->isActive(); }));
    EXPECT_FALSE(pane->MessageCanvas()->isHidden());
    EXPECT_TRUE(pane->MMF_Canvas()->isHidden());
    EXPECT_FALSE(pane->IdleTimer()->isActive());
    EXPECT_EQ(pane->TimeBar()->y(), 24 + pane->MessageCanvas()->height());
}

// A video whose first second is red and whose second is blue; empty without ffmpeg and H.264.
static QString redThenBlue(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"red then blue.mp4"_s);
    // Joins two silent one-second clips into one stream, so blue starts at 1.0 s.
    const bool made = makeMedia(
        u"ffmpeg"_s, {u"-y"_s, u"-loglevel"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                      u"color=c=red:s=320x240:r=25:d=1"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                      u"color=c=blue:s=320x240:r=25:d=1"_s, u"-filter_complex"_s,
                      u"[0:v][1:v]concat=n=2:v=1:a=0"_s, u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s,
                      u"yuv420p"_s, path});
    return made ? path : QString();
}

// The colour the canvas shows in its middle, as painted.
static QColor middleOf(const MMF_Canvas &canvas)
{
    const QImage shot = const_cast<MMF_Canvas &>(canvas).grab().toImage();
    return shot.isNull() ? QColor() : shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

// Encoding and colour conversion shift pure colours a little, so a channel may be off by up to 59:
// a red of 200 still matches 255, 195 does not. An invalid colour, which middleOf gives for an
// empty shot, never matches.
static bool isNear(const QColor &colour, int red, int green, int blue)
{
    return colour.isValid() && std::abs(colour.red() - red) < 60
           && std::abs(colour.green() - green) < 60 && std::abs(colour.blue() - blue) < 60;
}

TEST_F(PaneMedia, a_loaded_video_shows_its_first_frame_before_any_play)
{
    const QString video = redThenBlue(files->dir);
    if (video.isEmpty())
        GTEST_SKIP() << "ffmpeg with an H.264 encoder is not installed";
    auto pane = open(video);
    ASSERT_TRUE(loaded);
    const MMF_Canvas &canvas = *pane->MMF_Canvas();
    ASSERT_TRUE(waitFor([&] { return isNear(middleOf(canvas), 255, 0, 0); }))
        << "the canvas shows " << middleOf(canvas).name().toStdString();
    EXPECT_FALSE(pane->RemotePlayPauseBtn()->showPause()) << "nothing plays";
    EXPECT_EQ(pane->getProvider()->currentState().logicalState, MediaState::Stop);
    EXPECT_LT(pane->adjustedCurrentTime().getSeconds(), 0.1);
    // With QIX_SHOT_DIR set, the pane as the user sees it is kept there.
    keepShot(*pane, u"mediapane-first-frame.png"_s);

    // Still not playing, a move shows the frame there.
    pane->setAdjustedCurrentTime(TimeCode::fromSeconds(1.5));
    ASSERT_TRUE(waitFor([&] { return isNear(middleOf(canvas), 0, 0, 255); }))
        << "the canvas shows " << middleOf(canvas).name().toStdString();
    EXPECT_FALSE(pane->RemotePlayPauseBtn()->showPause());

    // And playing goes on from there to the end.
    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));
    // 1.7 s lies past the 1.5 s set above and before the 2 s end, so the position must have
    // advanced by playing.
    ASSERT_TRUE(waitFor([&] { return pane->adjustedCurrentTime().getSeconds() > 1.7; }));
}
