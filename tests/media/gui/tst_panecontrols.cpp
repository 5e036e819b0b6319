/*
 * Tests the smaller parts of the media pane on their own: the message overlay, the play/pause and
 * play-rate buttons, and the imprecise-timing dialog. The painted widgets are given flat test
 * pictures, grabbed into an image and checked pixel by pixel, where tileColor tells which tile was
 * drawn. The state logic of the buttons is checked without painting, through tables of mouse
 * state, enabling and latching. The dialog tests use a preferences file in a temporary folder and
 * close the dialog by its OK button or by dismiss.
 */
#include "panetesting.h"

#include "media/gui/imprecisewarningdialog.h"
#include "media/gui/moviemessagecanvas.h"
#include "media/gui/playpausebutton.h"
#include "media/gui/playratebutton.h"
#include "storage/apppreferences.h"

#include "storage/logcapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qix;
using namespace Qt::StringLiterals;

// --- message overlay -------------------------------------------------------------------------

TEST(MessageOverlay, has_a_blue_gradient_cached_per_height)
{
    // The gradient is one pixel wide and as high as the canvas, so its content depends on the
    // height alone; row 90 is the middle of the 180.
    MovieMessageCanvas canvas;
    canvas.resize(320, 180);
    const QImage first = canvas.getGradient();
    ASSERT_EQ(first.size(), QSize(1, 180));
    EXPECT_EQ(first.pixelColor(0, 0), QColor(37, 56, 221));
    EXPECT_EQ(first.pixelColor(0, 90), QColor(39, 59, 238));
    // Copies of a QImage share their cache key until one is changed, so an equal key after the
    // resize shows that the picture was not built again.
    const qint64 key = canvas.getGradient().cacheKey();
    canvas.resize(200, 180);
    EXPECT_EQ(canvas.getGradient().cacheKey(), key) << "a new width keeps the picture";
    canvas.resize(200, 100);
    EXPECT_EQ(canvas.getGradient().height(), 100);
}

// The provider has its icon and message from the start, yet event 21 must leave the canvas empty;
// event 1 makes it fetch both.
TEST(MessageOverlay, takes_message_and_icon_on_event_one_only)
{
    FlatPictures pictures;
    SteppedMediaClock clock;
    FakeProvider provider(MediaSource{}, clock);
    provider.setDisplayIcon(u"clock"_s);
    provider.setDisplayMessage(u"Time of day"_s);
    MovieMessageCanvas canvas;
    canvas.providerEvent(&provider, 21);
    EXPECT_FALSE(canvas.hasMessage());
    canvas.providerEvent(&provider, 1);
    EXPECT_EQ(canvas.message(), u"Time of day"_s);
    EXPECT_FALSE(canvas.icon().isNull());
    canvas.setMessage(u" "_s);
    EXPECT_TRUE(canvas.hasMessage()) << "a blank is a message";
}

// Samples single points instead of comparing a whole picture, because the exact glyphs depend on
// the fonts of the machine.
TEST(MessageOverlay, paints_the_icon_and_the_text_centred_together)
{
    FlatPictures pictures;
    MovieMessageCanvas canvas;
    canvas.resize(320, 180);
    canvas.setIcon(MediaPictures::picture(u"mediaTimerIcon"_s, 1));
    canvas.setMessage(u"Stopwatch timing"_s);
    const QImage shot = canvas.grab().toImage();
    // The 32-pixel icon sits in the middle column, above the centre line.
    EXPECT_EQ(shot.pixelColor(160, 70), tileColor(0, 0));
    EXPECT_NE(shot.pixelColor(160, 20), tileColor(0, 0));
    // Text pixels appear below the icon, nowhere near the top.
    int textRows = 0;
    // Counts light pixels in a band below the icon. The gradient's red is just 37 to 39 at the
    // points tested above, so a red above 100 must come from the text.
    for (int y = 100; y < 130; ++y)
        for (int x = 53; x < 267; ++x)
            textRows += shot.pixelColor(x, y).red() > 100 ? 1 : 0;
    EXPECT_GT(textRows, 0);
}

// --- play/pause and play-rate buttons ----------------------------------------------------------

struct RowCase
{
    const char *name;
    // Selects the icon before the state is applied; a new button shows the play icon.
    bool pause;
    bool enabled;
    LayeredButton::MouseStates mouse;
    // The latched state, which is separate from a mouse button being held down.
    bool pressed;
    int row;
};

class PlayPauseRow : public testing::TestWithParam<RowCase>
{
};

// Applies the four inputs and reads the row of the tile picture that would be painted, without
// showing the button.
TEST_P(PlayPauseRow, follows_the_icon_and_the_mouse)
{
    const RowCase &c = GetParam();
    PlayPauseButton button;
    if (c.pause)
        button.showPauseIcon();
    button.setEnabled(c.enabled);
    button.setMouseState(c.mouse);
    button.setPressed(c.pressed);
    EXPECT_EQ(button.currentRow(), c.row);
}

using MS = LayeredButton::MouseStates;
// With the play icon the rows are 0 normal, 1 hover, 2 down and 3 disabled. The pause icon swaps 0
// and 2, so it rests on row 2 and goes to 0 when pressed. Latched counts as down, a drag off the
// button as normal, and disabled wins over any mouse state.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PlayPauseRow,
    testing::Values(RowCase{"play_normal", false, true, MS::Idle, false, 0},
                    RowCase{"play_latched", false, true, MS::Idle, true, 2},
                    RowCase{"play_dragged_off", false, true, MS::DownOutside, false, 0},
                    RowCase{"play_down", false, true, MS::DownInside, false, 2},
                    RowCase{"play_hover", false, true, MS::Hover, false, 1},
                    RowCase{"play_disabled", false, false, MS::DownInside, false, 3},
                    RowCase{"pause_normal", true, true, MS::Idle, false, 2},
                    RowCase{"pause_latched", true, true, MS::Idle, true, 0},
                    RowCase{"pause_dragged_off", true, true, MS::DownOutside, false, 2},
                    RowCase{"pause_down", true, true, MS::DownInside, false, 0},
                    RowCase{"pause_hover", true, true, MS::Hover, false, 1},
                    RowCase{"pause_disabled", true, false, MS::Hover, false, 3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Buttons, play_pause_paints_its_tile_and_nothing_before_it_opened)
{
    // Made while no flat pictures exist, and never shown, so it must not have loaded its tiles.
    PlayPauseButton before;
    before.resize(100, 84);
    EXPECT_TRUE(before.tiles().isNull());

    FlatPictures pictures;
    QWidget window;
    PlayPauseButton button(&window);
    button.resize(100, 84);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The pointer of the screen may rest over the new window.
    button.setMouseState(MS::Idle);
    EXPECT_EQ(button.grab().toImage().pixelColor(50, 42), tileColor(0, 0));
    button.showPauseIcon();
    // The first number is the row and the second the icon: the resting pause icon is on row 2 of
    // column 1, and disabling it moves to row 3 of the same column.
    EXPECT_EQ(button.grab().toImage().pixelColor(50, 42), tileColor(2, 1));
    button.setEnabled(false);
    EXPECT_EQ(button.grab().toImage().pixelColor(50, 42), tileColor(3, 1));
}

struct CaptionCase
{
    const char *name;
    bool enabled;
    LayeredButton::MouseStates mouse;
    bool pressed;
    QColor color;
};

class RateCaption : public testing::TestWithParam<CaptionCase>
{
};

// Checks the caption's colour through the accessor; the test below looks at the painted result.
TEST_P(RateCaption, has_the_colour_of_its_state)
{
    const CaptionCase &c = GetParam();
    PlayRateButton button(u"2x"_s);
    button.setEnabled(c.enabled);
    button.setMouseState(c.mouse);
    button.setPressed(c.pressed);
    EXPECT_EQ(button.captionColor(), c.color);
}

// Disabled comes first, even under the pointer. Latched and held down share one colour, and a drag
// off the button falls back to the normal one.
INSTANTIATE_TEST_SUITE_P(
    Buttons, RateCaption,
    testing::Values(CaptionCase{"disabled", false, MS::Hover, false, QColor(0x6d, 0x6d, 0x6d)},
                    CaptionCase{"latched", true, MS::Idle, true, QColor(0x77, 0xdb, 0x00)},
                    CaptionCase{"normal", true, MS::Idle, false, QColor(0x88, 0x88, 0x88)},
                    CaptionCase{"dragged_off", true, MS::DownOutside, false,
                                QColor(0x88, 0x88, 0x88)},
                    CaptionCase{"down", true, MS::DownInside, false, QColor(0x77, 0xdb, 0x00)},
                    CaptionCase{"hover", true, MS::Hover, false, QColor(0x96, 0x94, 0x6a)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Buttons, a_play_rate_key_draws_its_tile_under_the_caption)
{
    FlatPictures pictures;
    QWidget window;
    PlayRateButton button(u"+"_s, &window);
    button.resize(24, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    button.setMouseState(MS::Idle);
    // The pixel at (1, 1) lies in the corner, away from the centred caption, so it shows the tile
    // itself.
    EXPECT_EQ(button.grab().toImage().pixelColor(1, 1), tileColor(0, 0));
    button.setMouseState(MS::Hover);
    EXPECT_EQ(button.grab().toImage().pixelColor(1, 1), tileColor(1, 0));
    button.setEnabled(false);
    const QImage disabled = button.grab().toImage();
    EXPECT_EQ(disabled.pixelColor(1, 1), tileColor(3, 0));
    bool captionDrawn = false;
    // Looks for the exact disabled colour. Smoothed glyph edges blend with the tile, so it takes
    // one fully covered pixel to match.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x)
            captionDrawn |= disabled.pixelColor(x, y) == QColor(0x6d, 0x6d, 0x6d);
    EXPECT_TRUE(captionDrawn);
}

// --- imprecise-timing warning --------------------------------------------------------------------

namespace {

struct PreferencesFixture
{
    // The members are constructed before this body runs, so the folder already exists. It is
    // declared ahead of the preferences and therefore outlives them.
    PreferencesFixture() { preferences.setFile(dir.filePath(u"settings.json"_s)); }
    QTemporaryDir dir;
    AppPreferences preferences;
};

} // namespace

// Fixes the parts of the text that matter, its opening and the tool it names, and leaves the rest
// of the wording free to change.
TEST(ImpreciseWarning, says_what_imprecise_timing_means_and_what_helps_here)
{
    ImpreciseWarningDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), u"Imprecise Timing"_s);
    EXPECT_EQ(dialog.size(), QSize(480, 280));
    EXPECT_EQ(dialog.Label2()->text(), u"This media uses imprecise timing."_s);
    EXPECT_TRUE(dialog.Label1()->text().startsWith(u"\"Imprecise timing\" means that inserted"_s));
    EXPECT_TRUE(dialog.Label1()->text().contains(u"ffmpeg"_s));
    EXPECT_FALSE(dialog.Label1()->text().contains(u"QuickTime"_s));
    EXPECT_TRUE(dialog.OKButton()->isDefault());
}

// The folder starts empty, so the existence of the file proves that the dialog saved the
// preference and did not merely change it in memory. The callback must run exactly once.
TEST(ImpreciseWarning, ok_with_the_switch_checked_turns_the_warning_off_and_saves)
{
    PreferencesFixture f;
    int refreshed = 0;
    ImpreciseWarningDialog dialog(nullptr, &f.preferences, [&] { ++refreshed; });
    dialog.showPreferenceSwitch(true);
    dialog.DontShowAgainCheck()->setChecked(true);
    dialog.OKButton()->click();
    EXPECT_FALSE(f.preferences.warnImpreciseMedia());
    EXPECT_TRUE(QFile::exists(f.dir.filePath(u"settings.json"_s)));
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The preference may change only if the switch is both offered and checked. The first dialog has
// it checked but not offered, the second offered but unchecked.
TEST(ImpreciseWarning, without_the_switch_ok_never_changes_the_preference)
{
    PreferencesFixture f;
    ImpreciseWarningDialog dialog(nullptr, &f.preferences);
    dialog.showPreferenceSwitch(false);
    dialog.DontShowAgainCheck()->setChecked(true);
    dialog.dismiss();
    EXPECT_TRUE(f.preferences.warnImpreciseMedia());

    ImpreciseWarningDialog unchecked(nullptr, &f.preferences);
    unchecked.showPreferenceSwitch(true);
    unchecked.dismiss();
    EXPECT_TRUE(f.preferences.warnImpreciseMedia());
}

TEST(ImpreciseWarning, a_failed_save_is_logged_and_the_dialog_closes)
{
    AppPreferences preferences;
    // The folder does not exist, so the file cannot be written.
    preferences.setFile(u"/nonexistent-folder-for-this-test/settings.json"_s);
    // Created before the dialog is dismissed, so that it catches the message of the failed save.
    LogCapture log;
    ImpreciseWarningDialog dialog(nullptr, &preferences);
    dialog.showPreferenceSwitch(true);
    dialog.DontShowAgainCheck()->setChecked(true);
    dialog.dismiss();
    EXPECT_EQ(log.countContaining(u"Could not save the preferences"_s), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// notifyUser blocks until the dialog is closed, so the callback that clicks OK is queued
// beforehand and runs in the dialog's event loop. The flag starts as true so that a callback that
// never ran would fail the test.
TEST(ImpreciseWarning, runs_modally_until_ok)
{
    bool sawSwitch = true;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<ImpreciseWarningDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        sawSwitch = dialog->DontShowAgainCheck()->isVisible();
        dialog->OKButton()->click();
    });
    ImpreciseWarningDialog::notifyUser(nullptr, false);
    EXPECT_FALSE(sawSwitch);
}
