#include "panetesting.h"

#include "media/gui/mediatimebar.h"
#include "media/gui/mmf_canvas.h"
#include "media/gui/mmf_provider.h"
#include "media/gui/moviemessagecanvas.h"
#include "media/gui/playpausebutton.h"
#include "media/gui/timelinecanvas.h"

#include "media/generatedmedia.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSet>
#include <QTest>
#include <QTimer>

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
    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));

    TimelineCanvas *timeline = pane->TimelineView();
    ASSERT_TRUE(waitFor([&] { return !timeline->offscreen().isNull() && !timeline->needsUpdate(); }));
    const int middle = 1 + (timeline->width() - 2) / 2;
    QTest::mouseClick(timeline, Qt::LeftButton, Qt::NoModifier, QPoint(middle, 25));
    auto *player = qobject_cast<MMF_Provider *>(pane->getProvider());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(waitFor([&] { return !player->isSeekPending(); }));
    EXPECT_NEAR(pane->adjustedCurrentTime().getSeconds(), 1.5, 0.15);
}

TEST_F(PaneMedia, an_mp4_sets_the_video_height_and_shows_its_picture)
{
    if (files->mp4.isEmpty())
        GTEST_SKIP() << "ffmpeg with an H.264 encoder is not installed";
    auto pane = open(files->mp4);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(waitFor([&] { return pane->MMF_Canvas()->height() == 240; }))
        << "320 x 240 in a 320-pixel pane; got " << pane->MMF_Canvas()->height();
    EXPECT_FALSE(pane->MMF_Canvas()->isHidden());
    EXPECT_TRUE(pane->MessageCanvas()->isHidden());
    EXPECT_EQ(pane->TimeBar()->y(), 24 + 240);

    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 42));
    ASSERT_TRUE(waitFor([&] { return !pane->MMF_Canvas()->currentFrame().isNull(); }));
    const QImage shot = pane->MMF_Canvas()->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 8)
        for (int x = 0; x < shot.width(); x += 8)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 4) << "the test pattern, not one colour";
}

TEST_F(PaneMedia, a_missing_file_shows_the_overlay_instead_of_the_video)
{
    f.window.show();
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
