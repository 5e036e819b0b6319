/*
 * Checks the time bar on its own, without real media: play rate, volume, the time display and the
 * panels that appear under the mouse. A fake provider records what the bar sends it, and a stepped
 * clock moves only when a test advances it, so the throttling of rate changes can be followed to
 * the millisecond. The bar learns of its provider through providerEvent, which must come before
 * rate or volume requests can have an effect. Tables of cases cover the rate steps, the rate text
 * and the hover layout. The bars are never shown, so the tests ask isHidden() and call the timer
 * and layout methods directly.
 */
#include "panetesting.h"

#include "media/gui/mediatimebar.h"
#include "media/gui/playratebutton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A bar with a provider bound by its first event.
struct BarFixture
{
    BarFixture()
    {
        bar.setClock(&clock);
        bar.resize(320, 36);
        // Set before the event below, because the bar takes over the sound attribute when an event
        // arrives; without it the volume slider would be disabled.
        provider.attributes().hasAudio = true;
        bar.providerEvent(&provider, 1);
    }

    // The order of these members matters: the provider is built with the clock, and the bar, which
    // refers to both, is destroyed first.
    SteppedMediaClock clock;
    FakeProvider provider{MediaSource{}, clock};
    MediaTimeBar bar;
};

void sendWheel(QWidget *target, int notches)
{
    // 120 is the angle Qt reports for one notch of an ordinary wheel. Positive notches turn away
    // from the user, which raises the rate or the volume.
    QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(target, &event);
}

} // namespace

// --- rate ------------------------------------------------------------------------------------

struct LadderCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other cases.
    const char *name;
    double from;
    int steps;
    double to;
};

class RateLadder : public testing::TestWithParam<LadderCase>
{
};

TEST_P(RateLadder, steps_along_the_ladder_and_clamps_at_the_ends)
{
    const LadderCase &c = GetParam();
    BarFixture f;
    // Set on the provider directly, past the bar's throttle, so that adjustRate below is the first
    // request the bar makes and passes at once.
    f.provider.setPlayRate(c.from);
    f.bar.adjustRate(c.steps);
    EXPECT_NEAR(f.provider.getPlayRate(), c.to, 1e-9);
}

// The steps grow with the rate: 0.1 up to 2, then 0.2 (2 to 2.2, 3 down to 2.8), 0.5 below 5 and 1
// above it. At a boundary the direction picks the spacing, so 2 goes up to 2.2 but down to 1.9.
// There are nine steps from 1.0 down to 0.1, so -12 runs into the floor. A rate between two steps
// moves to the next one in the direction asked for: 1.23 becomes 1.3, not 1.33.
INSTANTIATE_TEST_SUITE_P(TimeBar, RateLadder,
                         testing::Values(LadderCase{"up_three", 1.0, 3, 1.3},
                                         LadderCase{"down_to_the_floor", 1.0, -12, 0.1},
                                         LadderCase{"ceiling", 10.0, 1, 10.0},
                                         LadderCase{"floor", 0.1, -1, 0.1},
                                         LadderCase{"up_from_two", 2.0, 1, 2.2},
                                         LadderCase{"down_from_two", 2.0, -1, 1.9},
                                         LadderCase{"up_from_five", 5.0, 1, 6.0},
                                         LadderCase{"down_from_five", 5.0, -1, 4.5},
                                         LadderCase{"down_from_three", 3.0, -1, 2.8},
                                         LadderCase{"preset_half", 0.5, 1, 0.6},
                                         LadderCase{"off_ladder_snaps", 1.23, 1, 1.3},
                                         LadderCase{"off_ladder_coarse", 4.2, 1, 4.5}),
                         [](const auto &info) { return std::string(info.param.name); });

struct TextCase
{
    const char *name;
    double rate;
    const char *text;
};

class RateText : public testing::TestWithParam<TextCase>
{
};

TEST_P(RateText, has_one_decimal_unless_it_is_zero)
{
    EXPECT_EQ(MediaTimeBar::rateToString(GetParam().rate), QString::fromUtf8(GetParam().text));
}

// Whole numbers lose their ".0". Adding 0.1 three times to 1.0 gives slightly more than 1.3 in
// binary floating point, and rounding to one decimal hides that.
INSTANTIATE_TEST_SUITE_P(TimeBar, RateText,
                         testing::Values(TextCase{"one", 1.0, "1"}, TextCase{"half", 0.5, "0.5"},
                                         TextCase{"ladder", 2.4, "2.4"},
                                         TextCase{"ten", 10.0, "10"},
                                         TextCase{"float_noise", 1.0 + 0.1 + 0.1 + 0.1, "1.3"},
                                         TextCase{"tenth", 0.1, "0.1"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TimeBar, throttles_rate_changes_and_delivers_the_last_request)
{
    BarFixture f;
    // Time is counted from the request at 1000. The next two come at 1100 and are held back, the
    // later replacing the earlier, so 0.7 is never delivered. A tick at 1250 is still too early,
    // and the one at 1350 delivers 0.5.
    f.clock.advance(1000);
    f.bar.setRate(2);
    EXPECT_DOUBLE_EQ(f.provider.getPlayRate(), 2.0) << "the first request passes at once";
    f.clock.advance(100);
    f.bar.setRate(0.7);
    f.bar.setRate(0.5);
    EXPECT_DOUBLE_EQ(f.provider.getPlayRate(), 2.0);
    EXPECT_TRUE(f.bar.isWaitingToChangeRate());
    EXPECT_TRUE(f.bar.RateThrottleTimer()->isActive());
    EXPECT_DOUBLE_EQ(f.bar.getPromisedRate(), 0.5) << "the button shows what is coming";

    f.clock.advance(150);
    f.bar.RateThrottleTimer_Action();
    EXPECT_DOUBLE_EQ(f.provider.getPlayRate(), 2.0) << "still inside the 300 ms";
    f.clock.advance(100);
    f.bar.RateThrottleTimer_Action();
    EXPECT_DOUBLE_EQ(f.provider.getPlayRate(), 0.5);
    EXPECT_FALSE(f.bar.isWaitingToChangeRate());
    // One more tick with nothing left to deliver must leave the timer stopped.
    f.bar.RateThrottleTimer_Action();
    EXPECT_FALSE(f.bar.RateThrottleTimer()->isActive());

    MediaTimeBar unbound;
    unbound.setRate(2);
    EXPECT_DOUBLE_EQ(unbound.getPromisedRate(), 1.0) << "dropped without a provider";
}

TEST(TimeBar, the_presets_and_the_wheel_change_the_rate)
{
    BarFixture f;
    emit f.bar.Preset2x()->Action();
    EXPECT_DOUBLE_EQ(f.provider.getPlayRate(), 2.0);
    // 400 ms is more than the 300 ms throttle, so the next change reaches the provider at once
    // instead of waiting for a timer tick.
    f.clock.advance(400);
    sendWheel(f.bar.RateButton(), 1);
    EXPECT_NEAR(f.provider.getPlayRate(), 2.2, 1e-9);
    f.clock.advance(400);
    emit f.bar.RateSlower()->Action();
    EXPECT_NEAR(f.provider.getPlayRate(), 2.0, 1e-9);
}

// --- volume ----------------------------------------------------------------------------------

TEST(TimeBar, volume_tiles_follow_the_level)
{
    // Both sides of each threshold are tried: 0 has a tile to itself, 1 to 34 share tile 2, 35 to
    // 69 tile 1, and from 70 up it is tile 0.
    for (auto [volume, tile] : {std::pair{0, 3}, {1, 2}, {34, 2}, {35, 1}, {69, 1}, {70, 0},
                                {100, 0}})
        EXPECT_EQ(MediaTimeBar::volumeTile(volume), tile) << volume;
}

TEST(TimeBar, the_volume_button_and_slider_follow_every_change)
{
    // Declared before the bar so that it is in place when the bar is built and outlasts it. The
    // button can then be checked by the colour of one pixel.
    FlatPictures pictures;
    BarFixture f;
    const auto tileShown = [&f] {
        return f.bar.VolumeButton()->grab().toImage().pixelColor(13, 13);
    };
    f.provider.setVolume(80, true);
    // The volume was changed at the provider, behind the bar's back, so the bar has to be told to
    // read it again.
    f.bar.updateVolume();
    // The slider's values are the volume plus 100: 80 stands at 180, and a slider at 150 means a
    // volume of 50.
    EXPECT_EQ(f.bar.VolumeSlider()->value(), 180);
    EXPECT_EQ(tileShown(), tileColor(0, 0));

    const int writes = f.provider.volumeWrites;
    f.bar.VolumeSlider()->setValue(150);
    EXPECT_EQ(f.provider.getVolume(), 50);
    // Moving the slider sets the volume, and the change of volume moves the slider. A second write
    // here would mean that this circle is not broken.
    EXPECT_EQ(f.provider.volumeWrites, writes + 1) << "sent once, not echoed back";
    EXPECT_EQ(tileShown(), tileColor(1, 0));

    QTest::mouseClick(f.bar.VolumeButton(), Qt::LeftButton);
    EXPECT_EQ(f.provider.getVolume(), 0);
    EXPECT_EQ(f.bar.VolumeSlider()->value(), 100);
    EXPECT_EQ(tileShown(), tileColor(3, 0));

    sendWheel(f.bar.VolumeButton(), 20);
    EXPECT_EQ(f.provider.getVolume(), 20) << "from mute the wheel starts at 0";
    EXPECT_EQ(f.bar.VolumeSlider()->value(), 120);
    EXPECT_EQ(tileShown(), tileColor(2, 0));
    EXPECT_EQ(f.bar.getVolumeLabel(), u"V20"_s);
}

TEST(TimeBar, media_without_sound_disables_the_slider)
{
    BarFixture f;
    f.provider.attributes().hasAudio = false;
    // The attribute was changed after the fixture had bound the provider, so another event is
    // needed for the bar to notice it.
    f.bar.providerEvent(&f.provider, 1);
    EXPECT_FALSE(f.bar.VolumeSlider()->isEnabled());
    sendWheel(f.bar.VolumeSlider(), 5);
    EXPECT_EQ(f.provider.volumeWrites, 0);

    MediaTimeBar unbound;
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(unbound.VolumeButton(), &event);
    EXPECT_TRUE(event.isAccepted()) << "consumed without a provider, changing nothing";
}

// --- display and hover ------------------------------------------------------------------------

TEST(TimeBar, a_click_on_the_time_inserts_it_and_an_alt_click_goes_to_a_time)
{
    MediaTimeBar bar;
    QStringList heard;
    QObject::connect(&bar, &MediaTimeBar::insertTime, [&] { heard.append(u"insert"_s); });
    QObject::connect(&bar, &MediaTimeBar::openGoToTime, [&] { heard.append(u"goto"_s); });
    QTest::mouseClick(bar.CurrentTimeDisplay(), Qt::LeftButton);
    QTest::mouseClick(bar.CurrentTimeDisplay(), Qt::LeftButton, Qt::AltModifier);
    // Comparing the whole list also proves that the alt click does not insert the time as well.
    EXPECT_EQ(heard, (QStringList{u"insert"_s, u"goto"_s}));
}

TEST(TimeBar, the_display_is_as_wide_as_its_text_and_centred)
{
    PaneFixture p;
    MediaTimeBar bar;
    bar.resize(320, 36);
    const QFontMetricsF metrics(bar.CurrentTimeDisplay()->font());
    // The display is the width of its text, cut to whole pixels, plus 8.
    EXPECT_EQ(bar.getTimecodeLabelWidth(), int(metrics.horizontalAdvance(u"00:00:00.00"_s)) + 8);

    bar.setDocument(&p.document);
    // A changed document setting takes effect in the display with this call, so it is repeated
    // after the settings are altered below.
    bar.transcriptSettingsChanged();
    const int framed = bar.CurrentTimeDisplay()->width();
    p.document.setTimecodeOmitFrames(true);
    bar.transcriptSettingsChanged();
    EXPECT_LT(bar.CurrentTimeDisplay()->width(), framed);
    EXPECT_EQ(bar.CurrentTimeDisplay()->x(), (320 - bar.CurrentTimeDisplay()->width()) / 2);
    p.document.setTimecodeOmitFrames(false);
    // Milliseconds take three digits where frames take two, so the display must grow beyond its
    // width with frames.
    p.document.setTimecodeFPS(TimeCode::RateMilliseconds);
    bar.transcriptSettingsChanged();
    EXPECT_GT(bar.CurrentTimeDisplay()->width(), framed);

    // A source name in front of the time widens the display rather than being cut.
    SteppedMediaClock clock;
    FakeProvider named(MediaSource{}, clock);
    named.position = TimeCode(600, 600);
    named.position.setSource(u"CAMERA_REEL_NUMBER_ONE"_s);
    p.document.setTimecodeIncludeSource(true);
    bar.providerEvent(&named, 1);
    const QString text = bar.CurrentTimeDisplay()->text();
    ASSERT_TRUE(text.startsWith(u"CAMERA_REEL_NUMBER_ONE"_s)) << text.toStdString();
    EXPECT_GE(bar.CurrentTimeDisplay()->width(), int(metrics.horizontalAdvance(text)));
}

struct HoverCase
{
    const char *name;
    int width;
    int x;
    bool display;
    bool volume;
    bool rate;
};

class HoverLayout : public testing::TestWithParam<HoverCase>
{
};

TEST_P(HoverLayout, shows_the_panels_beside_the_display)
{
    const HoverCase &c = GetParam();
    MediaTimeBar bar;
    bar.resize(c.width, 36);
    bar.resizeControls();
    bar.updateVisibleControls(true, c.x);
    // isHidden() tells whether the control itself was hidden. isVisible() would be false for all
    // three, since the bar is never shown.
    EXPECT_EQ(!bar.CurrentTimeDisplay()->isHidden(), c.display);
    EXPECT_EQ(!bar.VolumeExtras()->isHidden(), c.volume);
    EXPECT_EQ(!bar.RateExtras()->isHidden(), c.rate);
}

// With the display about 100 wide, 700 leaves room for everything; 240 for nothing beside it.
INSTANTIATE_TEST_SUITE_P(TimeBar, HoverLayout,
                         testing::Values(HoverCase{"wide_bar", 700, 350, true, true, true},
                                         HoverCase{"narrow_middle", 240, 120, true, false, false},
                                         HoverCase{"narrow_left", 240, 5, false, true, false},
                                         HoverCase{"narrow_right", 240, 235, false, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TimeBar, the_volume_side_ends_where_the_panels_meet)
{
    MediaTimeBar wide;
    wide.resize(700, 36);
    wide.resizeControls();
    // 4 + 26 + 68 = 98 and 700 - 30 - 140 = 530 do not overlap: the middle decides.
    EXPECT_TRUE(wide.shouldMouseDisplayVolume(314));
    // The middle is (98 + 530) / 2 = 314, the last column that counts as the volume side.
    EXPECT_FALSE(wide.shouldMouseDisplayVolume(315));

    MediaTimeBar narrow;
    narrow.resize(200, 36);
    narrow.resizeControls();
    // 98 and 30 overlap: the rate panel's edge counts while it shows, else the volume's.
    EXPECT_TRUE(narrow.shouldMouseDisplayVolume(98));
    // 200 - 30 - 140 = 30 lies left of 98, so there is no gap to halve. With the rate panel
    // hidden, the volume side reaches through 98.
    EXPECT_FALSE(narrow.shouldMouseDisplayVolume(99));
    narrow.RateExtras()->show();
    EXPECT_FALSE(narrow.shouldMouseDisplayVolume(31));

    narrow.VolumeButton()->show();
    // The button covers 4 to 30 across and 5 to 31 down, with both ends included. It must be shown
    // first, because a hidden control contains no point, as the last check confirms with 10, 10.
    EXPECT_TRUE(MediaTimeBar::withinControl(4, 5, narrow.VolumeButton()));
    EXPECT_TRUE(MediaTimeBar::withinControl(30, 31, narrow.VolumeButton())) << "edges count";
    EXPECT_FALSE(MediaTimeBar::withinControl(31, 31, narrow.VolumeButton()));
    narrow.VolumeButton()->hide();
    EXPECT_FALSE(MediaTimeBar::withinControl(10, 10, narrow.VolumeButton()));
}

TEST(TimeBar, leaving_or_resizing_hides_both_panels)
{
    MediaTimeBar bar;
    bar.resize(700, 36);
    bar.resizeControls();
    bar.updateVisibleControls(true, 350);
    ASSERT_FALSE(bar.VolumeExtras()->isHidden());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    EXPECT_TRUE(bar.VolumeExtras()->isHidden());
    EXPECT_TRUE(bar.RateExtras()->isHidden());
    EXPECT_FALSE(bar.CurrentTimeDisplay()->isHidden());
}

TEST(TimeBar, a_new_provider_replaces_the_old_one_on_any_event)
{
    BarFixture f;
    FakeProvider second(MediaSource{}, f.clock);
    // The event number differs from the one the fixture used, since binding must not depend on
    // which event comes first from a new provider.
    f.bar.providerEvent(&second, 30);
    EXPECT_EQ(f.bar.provider(), &second);
}
