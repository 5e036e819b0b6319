/*
 * Checks the timeline strip over a fake medium: how columns map to times, which ticks are drawn,
 * and how it answers the mouse and the wheel. The strip is never shown, so nothing paints it by
 * itself; TimelineFixture draws it once, and a test calls redraw() after changing the clock, the
 * position or the size. Mouse events go straight to the widget, and their effect is read from the
 * seeks the provider recorded, from pixels of the offscreen picture or from the log. Mapping a
 * column to a time relies on the start and end taken over while drawing.
 */
#include "panetesting.h"

#include "media/gui/timelinecanvas.h"

#include "storage/logcapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A timeline over a fake medium that has been drawn once, so its start and end are known.
struct TimelineFixture
{
    explicit TimelineFixture(double seconds, int width = 320)
    {
        // Length and attributes are set before configure and the first drawing, which then work
        // with the final values.
        provider.end = TimeCode::fromSeconds(seconds);
        provider.attributes().canSetPosition = true;
        timeline.setClock(&clock);
        timeline.resize(width, 61);
        timeline.configure(&document, &provider);
        redraw();
    }

    void redraw()
    {
        timeline.getOffscreenXXX();
        timeline.update();
    }

    PaneFixture pane;
    // Refers into pane, so pane must stay declared before it. The timeline comes last and is
    // therefore destroyed before the document, clock and provider it was given.
    TranscriptDocument &document = pane.document;
    SteppedMediaClock clock;
    FakeProvider provider{MediaSource{}, clock};
    TimelineCanvas timeline;
};

void mouse(QWidget *target, QEvent::Type type, int x, Qt::MouseButtons buttons)
{
    // Qt names the button that caused a press or release but none for a move. buttons is the state
    // after the event, so a release passes NoButton and a drag passes LeftButton.
    QMouseEvent event(type, QPointF(x, 20), target->mapToGlobal(QPointF(x, 20)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST(Timeline, maps_start_and_end_to_the_inner_pixels)
{
    TimelineFixture f(100);
    EXPECT_EQ(f.timeline.getTimePosition(TimeCode()), 1);
    EXPECT_EQ(f.timeline.getTimePosition(TimeCode::fromSeconds(100)), 319);
    // A width of 320 leaves 318 steps between column 1 and column 319. 30 of 100 seconds is 1 +
    // 318 * 0.3 = 96.4, cut to 96.
    EXPECT_EQ(f.timeline.getTimePosition(TimeCode::fromSeconds(30)), 96);

    f.timeline.mouseToTime(1);
    EXPECT_DOUBLE_EQ(f.timeline.mouseTime().getSeconds(), 0.0);
    f.timeline.mouseToTime(319);
    EXPECT_DOUBLE_EQ(f.timeline.mouseTime().getSeconds(), 100.0);
    // Column -10 is 11 columns before the start, about -3.5 s. Keeping a time within the medium is
    // left to whoever uses mouseTime.
    f.timeline.mouseToTime(-10);
    EXPECT_LT(f.timeline.mouseTime().getSeconds(), 0.0) << "not clamped";
}

TEST(Timeline, a_strip_of_two_pixels_or_less_maps_everything_to_the_start)
{
    // The mapping divides by width - 2, which is zero or negative here, so such widths need a case
    // of their own.
    for (int width : {0, 1, 2}) {
        TimelineFixture f(100, width);
        f.timeline.mouseToTime(1);
        EXPECT_DOUBLE_EQ(f.timeline.mouseTime().getSeconds(), 0.0) << width;
        f.timeline.mouseToTime(50);
        EXPECT_DOUBLE_EQ(f.timeline.mouseTime().getSeconds(), 0.0) << width;
    }
}

TEST(Timeline, ignores_the_mouse_before_it_has_a_provider)
{
    TimelineCanvas timeline;
    timeline.resize(320, 61);
    mouse(&timeline, QEvent::MouseButtonPress, 100, Qt::LeftButton);
    mouse(&timeline, QEvent::MouseMove, 120, Qt::LeftButton);
    mouse(&timeline, QEvent::MouseButtonRelease, 140, Qt::NoButton);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&timeline, &wheel);
    // Even a full press, drag and release must not start following the mouse, as there is nothing
    // to seek in.
    EXPECT_FALSE(timeline.followsMouse());
}

struct TickCase
{
    const char *name;
    double seconds;
    int interval;
    int count;
    int firstLong; // index of the first long tick, -1 for none
};

class TimelineTicks : public testing::TestWithParam<TickCase>
{
};

TEST_P(TimelineTicks, are_spaced_by_the_pixels_a_time_takes)
{
    const TickCase &c = GetParam();
    TimelineFixture f(c.seconds);
    // Over 318 pixels, an hour has a tick every 300 s, about 26 pixels apart. Start and end get
    // none, so 3600 / 300 - 1 = 11 remain, and index 5 is the long one at 30 minutes. A medium
    // without length has an interval but no ticks.
    EXPECT_EQ(f.timeline.tickPlan().first, c.interval);
    const QList<TimelineCanvas::Tick> ticks = f.timeline.ticks();
    EXPECT_EQ(ticks.size(), c.count);
    int firstLong = -1;
    for (qsizetype i = 0; i < ticks.size() && firstLong < 0; ++i)
        if (ticks.at(i).isLong)
            firstLong = int(i);
    EXPECT_EQ(firstLong, c.firstLong);
}

INSTANTIATE_TEST_SUITE_P(Timeline, TimelineTicks,
                         testing::Values(TickCase{"one_hour", 3600, 300, 11, 5},
                                         TickCase{"ten_seconds", 10, 1, 9, 4},
                                         TickCase{"no_length", 0, 3600, 0, -1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Timeline, draws_ticks_band_and_markers_into_its_picture)
{
    TimelineFixture f(3600);
    f.provider.position = TimeCode::fromSeconds(1000);
    f.redraw();
    const QImage image = f.timeline.offscreen().toImage();
    // The labels take the top of the picture, and the rows below are counted from the height of
    // their font.
    const int k = int(QFontMetricsF(TimelineCanvas::labelFont()).height());
    ASSERT_GT(image.height(), k + 16);
    // The long tick at 30 minutes reaches 8 pixels down; the short ones 4.
    const QList<TimelineCanvas::Tick> ticks = f.timeline.ticks();
    EXPECT_EQ(image.pixelColor(ticks.at(0).x, k + 4), TimelineCanvas::TickColor);
    EXPECT_NE(image.pixelColor(ticks.at(0).x, k + 7), TimelineCanvas::TickColor);
    EXPECT_EQ(image.pixelColor(ticks.at(5).x, k + 7), TimelineCanvas::TickColor);
    // The green marker of the current time.
    EXPECT_EQ(image.pixelColor(f.timeline.getTimePosition(f.provider.position), k + 12),
              TimelineCanvas::CurrentColor);
    // Column 3 is clear of the first tick, near column 27, and of the marker, near column 89, so
    // the bare band shows there.
    EXPECT_EQ(image.pixelColor(3, k + 12), TimelineCanvas::BandColor);
    EXPECT_EQ(image.pixelColor(3, k), QColor(Qt::black)) << "the frame";
}

TEST(Timeline, a_press_seeks_once_a_drag_scrubs_and_a_release_elsewhere_seeks)
{
    TimelineFixture f(100);
    mouse(&f.timeline, QEvent::MouseButtonPress, 160, Qt::LeftButton);
    ASSERT_EQ(f.provider.seeks.size(), 1);
    EXPECT_NEAR(f.provider.seeks.first().getSeconds(), 50.0, 0.2);
    // Moving and releasing in the column of the press adds no seek, so a plain click costs the
    // provider one.
    mouse(&f.timeline, QEvent::MouseMove, 160, Qt::LeftButton);
    mouse(&f.timeline, QEvent::MouseButtonRelease, 160, Qt::NoButton);
    EXPECT_EQ(f.provider.seeks.size(), 1) << "the press column is not sought again";

    mouse(&f.timeline, QEvent::MouseButtonPress, 32, Qt::LeftButton);
    mouse(&f.timeline, QEvent::MouseMove, 64, Qt::LeftButton);
    mouse(&f.timeline, QEvent::MouseButtonRelease, 96, Qt::NoButton);
    // One seek from the first click, then one each for the press at 32, the move to 64 and the
    // release at 96. The last is 95 / 318 of 100 s, about 29.9.
    ASSERT_EQ(f.provider.seeks.size(), 4);
    EXPECT_NEAR(f.provider.seeks.last().getSeconds(), 30.0, 0.2);
}

TEST(Timeline, the_wheel_steps_one_frame_without_consuming_the_turn)
{
    TimelineFixture f(100);
    LogCapture log;
    // Each direction must log its command once, and a turn of 0 must log neither. The event stays
    // unaccepted so that a parent widget can still handle it.
    for (int y : {-120, 120, 0}) {
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, y), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&f.timeline, &wheel);
        EXPECT_FALSE(wheel.isAccepted());
    }
    EXPECT_EQ(log.countContaining(u"doCommand: 12"_s), 1) << "toward the user: forward";
    EXPECT_EQ(log.countContaining(u"doCommand: 22"_s), 1);
}

TEST(Timeline, the_mouse_over_label_waits_ten_ticks_and_stands_on_the_open_side)
{
    TimelineFixture f(100);
    QEnterEvent enter(QPointF(200, 20), QPointF(200, 20), QPointF(200, 20));
    QApplication::sendEvent(&f.timeline, &enter);
    mouse(&f.timeline, QEvent::MouseMove, 200, Qt::NoButton);
    const auto blueAt = [&f](int x) {
        const QImage image = f.timeline.offscreen().toImage();
        const int k = int(QFontMetricsF(TimelineCanvas::labelFont()).height());
        return image.pixelColor(x, k + 5) == TimelineCanvas::MouseOverColor;
    };
    f.redraw();
    EXPECT_FALSE(blueAt(200)) << "not in the first ten ticks";
    // The clock has stood still since the mouse entered, which is why the first drawing has no
    // label. 200 is well past the ten ticks.
    f.clock.advance(200);
    f.redraw();
    EXPECT_TRUE(blueAt(200));

    // Half of 320 is 160. At 159 there is more room on the right and the label goes there; from
    // 160 on it goes to the left.
    EXPECT_LT(f.timeline.labelLeft(160, 40), 160) << "half the width is not greater than 160";
    EXPECT_GT(f.timeline.labelLeft(159, 40), 159);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&f.timeline, &leave);
    f.redraw();
    EXPECT_FALSE(blueAt(200));

    f.provider.attributes().canSetPosition = false;
    QApplication::sendEvent(&f.timeline, &enter);
    mouse(&f.timeline, QEvent::MouseMove, 200, Qt::NoButton);
    f.clock.advance(200);
    f.redraw();
    EXPECT_FALSE(blueAt(200)) << "never for media that cannot be positioned";
}

TEST(Timeline, its_picture_has_the_screens_pixel_ratio)
{
    TimelineFixture f(100);
    const QPixmap &picture = f.timeline.offscreen();
    EXPECT_EQ(picture.devicePixelRatio(), f.timeline.devicePixelRatioF());
    // The pixmap's width counts device pixels: at a ratio of 1.5, 320 becomes 480 and, after the
    // resize, 200 becomes 300.
    EXPECT_EQ(picture.width(), int(320 * f.timeline.devicePixelRatioF()));
    f.timeline.resize(200, 61);
    f.redraw();
    EXPECT_EQ(f.timeline.offscreen().width(), int(200 * f.timeline.devicePixelRatioF()));
}

TEST(Timeline, without_a_document_labels_fall_back_to_milliseconds)
{
    SteppedMediaClock clock;
    FakeProvider provider(MediaSource{}, clock);
    TimelineCanvas timeline;
    timeline.configure(nullptr, &provider);
    // Started after configure, so the count covers the conversion alone: it must warn once and
    // still return a usable text.
    LogCapture log;
    EXPECT_EQ(timeline.timecodeToString(TimeCode::fromSeconds(65.25)), u"00:01:05.250"_s);
    EXPECT_EQ(log.countContaining(u"timeline doesn't have a document"_s), 1);
}
