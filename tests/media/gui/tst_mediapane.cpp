/*
 * Embeds media panes into the window of a PaneFixture and checks what they show, send and
 * announce. A typical test builds a media reference, embeds a pane for it, lets a setup function
 * fill in the FakeProvider's capabilities, and then drives the provider, the mouse or a timer
 * handler. Results are read back from the host's events and calls, from the pane's commands and
 * releases, and from the state of the widgets. Where a host or document setting must shape the
 * start of a pane, it is set before the embedding. One fixture can hold several panes in turn, so
 * some tests clear or count the records between steps.
 */
#include "panetesting.h"

#include "base/zyl_message.h"
#include "controls/gui/fourtilebutton.h"
#include "controls/gui/fourtilestickybutton.h"
#include "controls/gui/picturebutton.h"
#include "controls/gui/qixlabel.h"
#include "media/gui/imprecisewarningdialog.h"
#include "media/gui/mediatimebar.h"
#include "media/gui/mmf_canvas.h"
#include "media/gui/mmf_provider.h"
#include "media/gui/moviemessagecanvas.h"
#include "media/gui/playpausebutton.h"
#include "media/gui/timelinecanvas.h"
#include "media/offlineclockprovider.h"
#include "media/offlinenoneprovider.h"
#include "media/offlinestopwatchprovider.h"
#include "media/undefinedprovider.h"
#include "timecode/videoaspectratio.h"
#include "ui/formatmenusource.h"
#include "ui/gui/menuregistry.h"
#include "ui/menuhandlers.h"
#include "ui/menuitem.h"
#include "ui/menumodel.h"
#include "ui/menustartup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Hears "transcribe.request" on the bus.
class RequestRecorder : public ZYL_Listener
{
public:
    // Keeps the sender and nothing else. The message type is picked by the registration on the
    // bus, and the length of the list tells how many requests went out.
    void handleMessage(const ZYL_Message &message) override { senders.append(message.getSender()); }
    QList<QObject *> senders;
};

// Setup function for embed, for a provider that can play, seek and scan. It leaves video,
// transcription and imprecise timing alone, so a test that needs one of these calls it first and
// then sets the extra attribute.
void playable(FakeProvider &p)
{
    MediaAttributes &a = p.attributes();
    a.canPlay = a.canSetPosition = a.canGetPosition = true;
    a.canRewind = a.canFastForward = true;
    a.hasAudio = true;
}

} // namespace

// --- providers -----------------------------------------------------------------------------

struct ProviderCase
{
    // Becomes the suffix of the generated test name, which is why it is written with letters,
    // digits and underscores; two rows of one table must not share a name.
    const char *name;
    const char *type;
    const char *method;
    // Full class name with its namespace, as the meta-object reports it; a class without Q_OBJECT
    // would report the name of its base instead.
    const char *provider;
};

class ProviderChoice : public testing::TestWithParam<ProviderCase>
{
};

// Embeds a pane for the row's type and method and compares the class of the provider it ends up
// with. The class name is a C string, so the comparison has to be by text and not by pointer.
TEST_P(ProviderChoice, follows_the_type_and_the_offline_method)
{
    const ProviderCase &c = GetParam();
    PaneFixture f;
    auto pane = f.embed(f.reference(QString::fromUtf8(c.type), QString::fromUtf8(c.method)));
    // An ASSERT, because the next line dereferences the provider and would crash the whole test
    // program on null.
    ASSERT_NE(pane->getProvider(), nullptr) << "the pane always holds a provider";
    EXPECT_STREQ(pane->getProvider()->metaObject()->className(), c.provider);
}

// A type or an offline method that is not recognised ends in the undefined provider and not in a
// null one: "hologram", the empty type and the offline method "sundial" all give
// Qix::UndefinedProvider.
INSTANTIATE_TEST_SUITE_P(
    Pane, ProviderChoice,
    testing::Values(ProviderCase{"file", "file", "", "Qix::MMF_Provider"},
                    ProviderCase{"url", "url", "", "Qix::MMF_Provider"},
                    ProviderCase{"clock", "offline", "clock", "Qix::OfflineClockProvider"},
                    ProviderCase{"stopwatch", "offline", "stopwatch",
                                 "Qix::OfflineStopwatchProvider"},
                    ProviderCase{"none", "offline", "none", "Qix::OfflineNoneProvider"},
                    ProviderCase{"other_method", "offline", "sundial", "Qix::UndefinedProvider"},
                    ProviderCase{"recording", "recording", "", "Qix::UndefinedProvider"},
                    ProviderCase{"undefined", "undefined", "", "Qix::UndefinedProvider"},
                    ProviderCase{"empty", "", "", "Qix::UndefinedProvider"},
                    ProviderCase{"unknown", "hologram", "", "Qix::UndefinedProvider"}),
    [](const auto &info) { return std::string(info.param.name); });

// The pane is constructed directly, without the fixture's embed, so that initializeAfterEmbed
// meets a pane that sits in no window. The exception must leave no trace: neither a provider nor
// an event to the host.
TEST(Pane, refuses_to_start_before_it_is_embedded_and_makes_nothing)
{
    PaneFixture f;
    MediaContainer pane(f.document, f.reference(u"offline"_s, u"clock"_s), f.host);
    EXPECT_THROW(pane.initializeAfterEmbed(), std::runtime_error);
    EXPECT_EQ(pane.getProvider(), nullptr);
    EXPECT_TRUE(f.host.events.isEmpty());
}

TEST(Pane, shows_the_title_and_the_providers_message_and_icon)
{
    // Declared before the fixture and the pane, and so destroyed after both, which keeps the
    // pictures in place for as long as a widget may ask for one.
    FlatPictures pictures;
    PaneFixture f;
    MediaReference media = f.reference(u"offline"_s, u"stopwatch"_s);
    media.title = u"Interview"_s;
    auto pane = f.embed(media);
    // isHidden reads the widget's own flag. isVisible would also depend on the window being on
    // screen, which this test does not arrange.
    EXPECT_FALSE(pane->TitleLabel()->isHidden());
    EXPECT_EQ(pane->TitleLabel()->completeText(), u"Interview"_s);
    EXPECT_FALSE(pane->MessageCanvas()->isHidden());
    EXPECT_EQ(pane->MessageCanvas()->message(), u"Stopwatch timing: no media is played."_s);
    EXPECT_FALSE(pane->MessageCanvas()->icon().isNull());

    // Only the title differs from the embedded reference. The same provider pointer before and
    // after shows that the pane took over the new title without choosing a provider again.
    media.title = u"Second take"_s;
    MediaProvider *before = pane->getProvider();
    pane->updateMediaReference(media);
    EXPECT_EQ(pane->getProvider(), before) << "no reload";
    EXPECT_EQ(pane->TitleLabel()->completeText(), u"Second take"_s);
}

// --- events ----------------------------------------------------------------------------------

class PaneEvents : public testing::TestWithParam<bool>
{
};

// Runs once with provider messages travelling over the bus and once with the signal, and expects
// the same order from both. The order matters because the window may read the time bar or the
// transport buttons while it handles an event.
TEST_P(PaneEvents, reach_the_time_bar_then_the_window_once_each)
{
    PaneFixture f(GetParam());
    auto pane = f.embed(f.reference(u"file"_s), playable);
    // Drops whatever the embedding itself sent, so that the list compared below starts with the
    // events of this test.
    f.host.events.clear();

    // Each event: had the time bar its provider, and the transport its state, before the
    // window heard of it?
    QList<bool> timeBarFirst;
    // Filled inside the callback, at the moment the window hears an event. Reading the button
    // after the calls would show the final state and say nothing about the order.
    QList<bool> pauseShown;
    f.host.onEvent = [&](MediaProvider *provider, int) {
        timeBarFirst.append(pane->TimeBar()->provider() == provider);
        pauseShown.append(pane->RemotePlayPauseBtn()->showPause());
    };
    // Sends event 21 by itself; the two reports add 22 and 2, which makes the list 21, 22, 2.
    pane->fake->setTransport(MediaState::Play);
    pane->fake->report(22);
    pane->fake->report(2);
    EXPECT_EQ(f.host.events, (QList<int>{21, 22, 2}));
    EXPECT_EQ(timeBarFirst, (QList<bool>{true, true, true}));
    EXPECT_TRUE(pauseShown.first()) << "the transport is refreshed before event 21 goes on";

    // Another provider's messages, and other types from this one, are ignored.
    FakeProvider stranger(MediaSource{}, f.host.clock);
    // The first message has the right type but the wrong sender, the second the right sender but
    // the wrong type. Either one getting through would raise the count of three.
    if (GetParam()) {
        f.bus.broadcastMessage(ZYL_Message(&stranger, u"media.provider"_s, {1}));
        f.bus.broadcastMessage(ZYL_Message(pane->getProvider(), u"media.other"_s, {1}));
    }
    EXPECT_EQ(f.host.events.size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Pane, PaneEvents, testing::Values(true, false),
                         [](const auto &info) { return info.param ? "bus" : "signal"; });

// Walks one load through opening, failure and success. Event 30 is tied to the document's
// awaitingNewMediaLoad flag: the first successful load sends it and clears the flag, while an
// error leaves the flag set so that a later success still counts as the first.
TEST(Pane, announces_the_first_load_of_new_media_once)
{
    PaneFixture f;
    // Set before the embedding, since the pane already checks the load once while it is embedded.
    f.document.awaitingNewMediaLoad = true;
    // The setup function runs before that first check, so the provider is still opening when embed
    // returns and the loading timer has something to wait for.
    auto pane = f.embed(f.reference(u"file"_s), [](FakeProvider &p) {
        playable(p);
        p.scriptedLoad = MediaProvider::LoadState::Opening;
    });
    EXPECT_TRUE(pane->LoadingTimer()->isActive());
    // The embedding may have sent event 1 already, so the test counts from here and not from zero.
    const int before = f.host.count(1);
    pane->LoadingTimer_Action();
    EXPECT_EQ(f.host.count(1), before + 1) << "every loading tick sends event 1";
    EXPECT_EQ(f.host.count(30), 0);

    // The script is changed and the timer's handler called by hand, which makes each step happen
    // at once instead of after a timer interval.
    pane->fake->scriptedLoad = MediaProvider::LoadState::Error;
    pane->LoadingTimer_Action();
    EXPECT_FALSE(pane->LoadingTimer()->isActive());
    EXPECT_TRUE(f.document.awaitingNewMediaLoad) << "a failed load still awaits the first";

    // Two ticks after the load succeeded: the first sends event 30 and clears the flag, the second
    // finds it cleared and sends nothing more.
    pane->fake->scriptedLoad = MediaProvider::LoadState::Loaded;
    pane->LoadingTimer_Action();
    pane->LoadingTimer_Action();
    EXPECT_EQ(f.host.count(30), 1);
    EXPECT_FALSE(f.document.awaitingNewMediaLoad);

    // Reopened media was not newly assigned.
    PaneFixture g;
    // The second fixture leaves awaitingNewMediaLoad untouched, so its load succeeds without an
    // event 30.
    auto reopened = g.embed(g.reference(u"offline"_s, u"clock"_s));
    EXPECT_EQ(g.host.count(30), 0);
}

// Compares three providers: a clock has a running position to follow, the "none" provider has
// none, and a scripted file provider can scan. The idle timer follows the first case, the scan
// timer the last.
TEST(Pane, timers_follow_loading_position_and_scanning)
{
    PaneFixture f;
    auto clock = f.embed(f.reference(u"offline"_s, u"clock"_s));
    EXPECT_FALSE(clock->LoadingTimer()->isActive()) << "loaded at the first check";
    EXPECT_TRUE(clock->IdleTimer()->isActive());
    EXPECT_FALSE(clock->TimelineView()->isHidden());

    auto none = f.embed(f.reference(u"offline"_s, u"none"_s));
    EXPECT_FALSE(none->IdleTimer()->isActive());
    EXPECT_FALSE(none->TimelineView()->isHidden()) << "shown, but disabled";
    EXPECT_FALSE(none->TimelineView()->isEnabled());

    auto pane = f.embed(f.reference(u"file"_s), playable);
    // Cue is the forward scan, so the forward button goes down and the backward one must stay up.
    pane->fake->setTransport(MediaState::Cue);
    EXPECT_TRUE(pane->ScanTimer()->isActive());
    EXPECT_EQ(pane->RemoteFastBtn()->getButton().state(), PictureButton::StateDown);
    EXPECT_EQ(pane->RemoteFastRevBtn()->getButton().state(), PictureButton::StateUp);
    // An additional refresh in the middle of a scan must not stop the scan timer, although the
    // transport state has not changed.
    pane->updateRemoteState();
    EXPECT_TRUE(pane->ScanTimer()->isActive());
    pane->fake->setTransport(MediaState::Pause);
    EXPECT_FALSE(pane->ScanTimer()->isActive());
    EXPECT_FALSE(pane->RemotePlayPauseBtn()->showPause());
}

struct StateCase
{
    const char *name;
    // Handed to setTransport as the logical state of the provider.
    int state;
    bool pauseIcon;
    bool reviewDown;
    bool cueDown;
};

class TransportState : public testing::TestWithParam<StateCase>
{
};

// Puts the provider into the row's state and reads the three buttons that display it. The state is
// set through the provider and not by a click, so this covers the display alone.
TEST_P(TransportState, shows_the_icon_and_the_radio_buttons)
{
    const StateCase &c = GetParam();
    PaneFixture f;
    auto pane = f.embed(f.reference(u"file"_s), playable);
    // Mid-way, so that backward states are not stopped at the start.
    pane->fake->position = TimeCode(600 * 60, 600);
    pane->fake->setTransport(c.state);
    EXPECT_EQ(pane->RemotePlayPauseBtn()->showPause(), c.pauseIcon);
    // Both sides are booleans: the row says whether the button should be down, and any other
    // button state counts as not down.
    EXPECT_EQ(pane->RemoteFastRevBtn()->getButton().state() == PictureButton::StateDown,
              c.reviewDown);
    EXPECT_EQ(pane->RemoteFastBtn()->getButton().state() == PictureButton::StateDown, c.cueDown);
}

// The pause icon and the radio buttons are independent. State 20 shows the pause icon with both
// buttons up, while 21 and 25 also press the backward button and 11 the forward one.
INSTANTIATE_TEST_SUITE_P(Pane, TransportState,
                         testing::Values(StateCase{"stop", 1, false, false, false},
                                         StateCase{"pause", 2, false, false, false},
                                         StateCase{"play", 10, true, false, false},
                                         StateCase{"backwards", 20, true, false, false},
                                         StateCase{"rewind", 21, true, true, false},
                                         StateCase{"review", 25, true, true, false},
                                         StateCase{"fast_forward", 11, true, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- transport buttons -------------------------------------------------------------------------

struct ClickCase
{
    const char *name;
    // A pointer to the accessor and not to a button, because the table is built before any pane
    // exists.
    FourTileButton *(MediaContainer::*button)() const;
    bool alt;
    int action;
    // Compared as a whole, so an empty list demands a command without parameters, not one whose
    // parameter is zero.
    QList<double> params;
};

class TransportClick : public testing::TestWithParam<ClickCase>
{
};

// Clicks one button, with or without Alt, and expects exactly one command. An ASSERT guards the
// size because first() must not be called on an empty list.
TEST_P(TransportClick, sends_its_command)
{
    const ClickCase &c = GetParam();
    FlatPictures pictures;
    PaneFixture f;
    f.window.show();
    auto pane = f.embed(f.reference(u"file"_s), playable);
    // The parentheses are needed since a call binds tighter than the member-pointer operator, and
    // get() is needed since a unique_ptr does not offer that operator.
    QWidget *button = (pane.get()->*c.button)();
    QTest::mouseClick(button, Qt::LeftButton, c.alt ? Qt::AltModifier : Qt::NoModifier,
                      QPoint(10, 10));
    ASSERT_EQ(pane->commands.size(), 1);
    EXPECT_EQ(pane->commands.first().actionId, c.action);
    EXPECT_EQ(pane->commands.first().params, c.params);
}

// Alt turns a step back from action 5 with parameter 1 into action 22, and a step forward from 8
// with 1 into 12, but makes no difference to the start button. The skip buttons reuse actions 5
// and 8 with parameter 5 in place of 1.
INSTANTIATE_TEST_SUITE_P(
    Pane, TransportClick,
    testing::Values(ClickCase{"start", &MediaContainer::RemoteStartBtn, false, 24, {}},
                    ClickCase{"start_alt", &MediaContainer::RemoteStartBtn, true, 24, {}},
                    ClickCase{"step_back", &MediaContainer::RemoteStepRevBtn, false, 5, {1}},
                    ClickCase{"step_back_alt", &MediaContainer::RemoteStepRevBtn, true, 22, {}},
                    ClickCase{"step", &MediaContainer::RemoteStepBtn, false, 8, {1}},
                    ClickCase{"step_alt", &MediaContainer::RemoteStepBtn, true, 12, {}},
                    ClickCase{"end", &MediaContainer::RemoteEndBtn, false, 14, {}},
                    ClickCase{"skip_back_alt", &MediaContainer::RemoteSkipBackBtn, true, 5, {5}},
                    ClickCase{"skip_forward", &MediaContainer::RemoteSkipForwardBtn, false, 8,
                              {5}}),
    [](const auto &info) { return std::string(info.param.name); });

// Unlike the step buttons, this one ignores Alt: both clicks send action 3 with an empty parameter
// list, though the first click may have changed the transport state.
TEST(Pane, play_pause_toggles_without_a_parameter_with_or_without_alt)
{
    FlatPictures pictures;
    PaneFixture f;
    f.window.show();
    auto pane = f.embed(f.reference(u"file"_s), playable);
    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::AltModifier, QPoint(50, 40));
    QTest::mouseClick(pane->RemotePlayPauseBtn(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    EXPECT_EQ(pane->commands, (QList<RemoteCommand>{{3, {}}, {3, {}}}));
}

// Covers the two ways a radio button can work. A plain press starts a temporary command that ends
// with the release; with Alt the command stays in force after the button is let go, and the button
// remains down.
TEST(Pane, review_and_cue_run_while_held_and_their_alt_variants_keep_running)
{
    FlatPictures pictures;
    PaneFixture f;
    f.window.show();
    auto pane = f.embed(f.reference(u"file"_s), playable);
    QWidget *review = pane->RemoteFastRevBtn();
    // Press and release are sent separately, so that the state in between can be checked; a click
    // would be over before the first expectation.
    QTest::mousePress(review, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(pane->commands.size(), 1);
    EXPECT_EQ(pane->commands.first(), (RemoteCommand{25, {3.0}}));
    EXPECT_EQ(pane->getProvider()->currentState().logicalState, MediaState::Review);
    // Released well outside the button: the release still ends the review.
    QTest::mouseRelease(review, Qt::LeftButton, Qt::NoModifier, QPoint(-40, 60));
    // The release carries the same action and parameter as the press, 25 with 3.0, and clears the
    // temporary command, so a later release has nothing left to end.
    EXPECT_EQ(pane->releases, (QList<RemoteCommand>{{25, {3.0}}}));
    EXPECT_FALSE(pane->temporaryCommand().has_value());
    EXPECT_NE(pane->getProvider()->currentState().logicalState, MediaState::Review);

    QWidget *cue = pane->RemoteFastBtn();
    // Alt sends action 11 without a parameter. No temporary command is recorded for it, so the
    // count of releases stays at the one from the review above.
    QTest::mousePress(cue, Qt::LeftButton, Qt::AltModifier, QPoint(10, 10));
    QTest::mouseRelease(cue, Qt::LeftButton, Qt::AltModifier, QPoint(10, 10));
    EXPECT_EQ(pane->commands.last(), (RemoteCommand{11, {}}));
    EXPECT_EQ(pane->releases.size(), 1) << "fast forward is not released";
    EXPECT_EQ(pane->RemoteFastBtn()->getButton().state(), PictureButton::StateDown);

    // A press on a radio button that is shown down sends nothing, nor does its release.
    const qsizetype sent = pane->commands.size();
    // The forward button is still latched by the fast forward, which makes this a press on a
    // button that is already down.
    QTest::mouseClick(cue, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(pane->commands.size(), sent);
    EXPECT_EQ(pane->releases.size(), 1);
}

// Grants playing and rewinding and nothing else. The play/pause and backward buttons must come on,
// and the others must stay off, which shows that each group reads its own capability.
TEST(Pane, enables_each_button_from_the_capabilities)
{
    PaneFixture f;
    auto pane = f.embed(f.reference(u"file"_s), [](FakeProvider &p) {
        p.attributes().canPlay = true;
        p.attributes().canRewind = true;
    });
    EXPECT_TRUE(pane->RemotePlayPauseBtn()->isEnabled());
    EXPECT_TRUE(pane->RemoteFastRevBtn()->isEnabled());
    EXPECT_FALSE(pane->RemoteFastBtn()->isEnabled());
    // The casts give the list one element type, as the accessors return different pointer types or
    // may come to do so. The tooltip in the failure text tells which button was enabled.
    for (QWidget *b : {static_cast<QWidget *>(pane->RemoteStartBtn()),
                       static_cast<QWidget *>(pane->RemoteEndBtn()),
                       static_cast<QWidget *>(pane->RemoteSkipBackBtn()),
                       static_cast<QWidget *>(pane->RemoteSkipForwardBtn()),
                       static_cast<QWidget *>(pane->RemoteStepBtn()),
                       static_cast<QWidget *>(pane->RemoteStepRevBtn())})
        EXPECT_FALSE(b->isEnabled()) << b->toolTip().toStdString();
}

// --- window requests and transcription ---------------------------------------------------------

TEST(Pane, passes_clicks_on_title_overlay_and_time_to_the_window)
{
    PaneFixture f;
    f.window.show();
    auto undefined = f.embed(f.reference(u"undefined"_s));
    QTest::mouseClick(undefined->MessageCanvas(), Qt::LeftButton);
    QTest::mouseClick(undefined->TitleLabel(), Qt::LeftButton);
    QTest::mouseClick(undefined->TimeBar()->CurrentTimeDisplay(), Qt::LeftButton);
    QTest::mouseClick(undefined->TimeBar()->CurrentTimeDisplay(), Qt::LeftButton,
                      Qt::AltModifier);
    EXPECT_EQ(f.host.calls, (QStringList{u"define"_s, u"define"_s, u"insert"_s, u"goto"_s}));

    // The calls of the first pane would otherwise hide whether the second one sent any.
    f.host.calls.clear();
    auto defined = f.embed(f.reference(u"offline"_s, u"clock"_s));
    QTest::mouseClick(defined->MessageCanvas(), Qt::LeftButton);
    EXPECT_TRUE(f.host.calls.isEmpty()) << "defined media needs no choosing";
}

// Transcription needs three things at once: a host that offers it, media that allows it and no job
// in progress. The test takes these away in turn and calls handleTranscribeRequest directly, since
// the handler has to refuse on its own and not rely on a hidden or disabled button.
TEST(Pane, transcribes_only_what_can_be_transcribed_when_no_job_is_shown)
{
    PaneFixture f;
    RequestRecorder requests;
    f.bus.addTypeListener(&requests, &f.document, u"transcribe.request"_s);
    // Shared by both panes, so the host's transcription setting is the one difference between
    // them.
    auto audio = [](FakeProvider &p) {
        playable(p);
        p.attributes().canTranscribe = true;
    };

    auto unavailable = f.embed(f.reference(u"file"_s), audio);
    EXPECT_TRUE(unavailable->TranscribeButton()->isHidden())
        << "no transcription in this program yet";
    EXPECT_FALSE(unavailable->readyToTranscribe());
    unavailable->handleTranscribeRequest();
    EXPECT_TRUE(requests.senders.isEmpty());

    // Set before the next pane is embedded, so that its button is shown from the start.
    f.host.transcription = true;
    auto pane = f.embed(f.reference(u"file"_s), audio);
    EXPECT_FALSE(pane->TranscribeButton()->isHidden());
    EXPECT_TRUE(pane->TranscribeButton()->isDefault()) << "the text is empty";
    // The button is the default one just as long as there is no text yet; with text present it
    // stays usable but no longer answers to Enter.
    pane->setEmptyTextField(false);
    EXPECT_FALSE(pane->TranscribeButton()->isDefault());

    pane->setTranscriptionInProgress(true);
    EXPECT_FALSE(pane->TranscribeButton()->isEnabled());
    EXPECT_FALSE(pane->readyToTranscribe());
    pane->handleTranscribeRequest();
    EXPECT_TRUE(requests.senders.isEmpty());

    pane->setTranscriptionInProgress(false);
    // click() does nothing on a disabled button, so the request also proves that the end of the
    // job enabled it again.
    pane->TranscribeButton()->click();
    EXPECT_EQ(requests.senders, (QList<QObject *>{&f.document}));
}

// Clicks the sign of an imprecise pane and inspects the dialog it opens, which must come without
// the "don't show again" box.
TEST(Pane, the_warning_sign_shows_for_imprecise_media_and_explains_without_the_switch)
{
    PaneFixture f;
    f.window.show();
    auto precise = f.embed(f.reference(u"file"_s), playable);
    EXPECT_TRUE(precise->WarningsLabel()->isHidden());

    auto vague = f.embed(f.reference(u"file"_s), [](FakeProvider &p) {
        playable(p);
        p.attributes().hasPreciseTiming = false;
    });
    EXPECT_FALSE(vague->WarningsLabel()->isHidden());
    // The sign keeps its left edge 36 pixels from the right border: 320 - 36 = 284.
    EXPECT_EQ(vague->WarningsLabel()->x(), 320 - 36);
    bool shown = false;
    // Starts as the opposite of the expected value, as does the flag above, so a callback that
    // never ran cannot pass for a success.
    bool withSwitch = true;
    // Queued before the click, because the click does not return until the dialog closes. The
    // callback then runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<ImpreciseWarningDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        // Read before OK is clicked: once the dialog is closed, none of its children is visible
        // any more.
        withSwitch = dialog->DontShowAgainCheck()->isVisible();
        dialog->OKButton()->click();
    });
    QTest::mouseClick(vague->WarningsLabel(), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(withSwitch);
}

// Uses a real MMF_Provider to see that closing the pane gives up the player while the provider
// object itself can still be asked, then a scripted provider to see that the timers stop.
TEST(Pane, closing_says_goodbye_to_the_provider)
{
    PaneFixture f;
    auto pane = f.embed(f.reference(u"url"_s));
    auto *player = qobject_cast<MMF_Provider *>(pane->getProvider());
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->player(), nullptr);
    pane->close();
    EXPECT_EQ(player->player(), nullptr);

    // Held in the opening state so that the loading timer is still running when the pane is
    // closed; a finished load would have stopped it already.
    auto loading = f.embed(f.reference(u"file"_s), [](FakeProvider &p) {
        playable(p);
        p.scriptedLoad = MediaProvider::LoadState::Opening;
    });
    ASSERT_TRUE(loading->LoadingTimer()->isActive());
    loading->close();
    EXPECT_FALSE(loading->LoadingTimer()->isActive()) << "nothing is followed after the close";
    EXPECT_FALSE(loading->IdleTimer()->isActive());
}

// --- layout ----------------------------------------------------------------------------------

namespace {

// A pane showing a 1280 x 720 video with everything else visible.
std::unique_ptr<TestPane> videoPane(PaneFixture &f, int width, int naturalWidth = 1280,
                                    int naturalHeight = 720)
{
    // Set before the embedding, so that the Transcribe button takes part in the layout.
    f.host.transcription = true;
    auto pane = f.embed(
        f.reference(u"file"_s),
        [=](FakeProvider &p) {
            // The natural size is captured by copy. A natural width of 0 stands for media without
            // video, whatever the height.
            playable(p);
            p.attributes().canTranscribe = true;
            p.attributes().hasVideo = naturalWidth > 0;
            p.attributes().width = naturalWidth;
            p.attributes().height = naturalHeight;
        },
        width);
    // Shown by hand, so that the layout has a visible canvas to place.
    pane->MMF_Canvas()->show();
    return pane;
}

} // namespace

// The video gets 320 * 720 / 1280 = 180 pixels below the 24 of the title, so the time bar starts
// at 204 and, being 36 high, puts the timeline at 240. The remote is 226 wide and centred: (320 -
// 226) / 2 = 47.
TEST(PaneLayout, stacks_title_video_time_bar_timeline_remote_and_transcribe)
{
    PaneFixture f;
    auto pane = videoPane(f, 320);
    EXPECT_EQ(pane->MMF_Canvas()->geometry(), QRect(0, 24, 320, 180));
    EXPECT_EQ(pane->TimeBar()->y(), 204);
    EXPECT_EQ(pane->TimelineView()->y(), 240);
    EXPECT_EQ(pane->RemoteGroup()->pos(), QPoint(47, 321));
    EXPECT_EQ(pane->TranscribeButton()->pos(), QPoint(110, 511));
    EXPECT_EQ(pane->height(), 554);

    const QRect before = pane->TranscribeButton()->geometry();
    // The layout must not depend on the positions left by an earlier pass, or the pane would creep
    // with each resize.
    pane->resizeContainer();
    EXPECT_EQ(pane->TranscribeButton()->geometry(), before) << "a second layout changes nothing";
    EXPECT_EQ(pane->height(), 554);

    // The content needs 554 pixels, so a window of 300 forces the limit to apply.
    f.window.resize(700, 300);
    pane->resizeContainer();
    EXPECT_EQ(pane->height(), 300) << "never higher than the window";
}

struct RatioCase
{
    const char *name;
    int paneWidth;
    int ratio; // index in the list of aspect ratios
    int height;
};

class VideoHeight : public testing::TestWithParam<RatioCase>
{
};

// Applies the row's ratio and checks the calculated height, the canvas and the time bar under it,
// so that a correct calculation without a new layout fails as well.
TEST_P(VideoHeight, follows_the_width_and_the_aspect_ratio)
{
    const RatioCase &c = GetParam();
    PaneFixture f;
    auto pane = videoPane(f, c.paneWidth);
    // Index 0 is the media's own ratio, which is already in force, so for those rows the expected
    // height comes from the layout made at the embedding.
    pane->updateAspectRatio(*VideoAspectRatio::all().at(c.ratio));
    EXPECT_EQ(pane->calcPlayerHeight(), c.height);
    EXPECT_EQ(pane->MMF_Canvas()->height(), c.height);
    EXPECT_EQ(pane->TimeBar()->y(), 24 + c.height);
}

// Heights are cut and not rounded: 321 * 9 / 16 is 180.56 and gives 180. For a width of 368 the
// exact value would be 207, yet 206 is expected, so a change to rounding or to whole-number
// arithmetic makes that row fail.
INSTANTIATE_TEST_SUITE_P(PaneLayout, VideoHeight,
                         testing::Values(RatioCase{"media_320", 320, 0, 180},
                                         RatioCase{"four_three", 320, 1, 240},
                                         RatioCase{"sixteen_nine", 320, 2, 180},
                                         RatioCase{"cinema", 320, 3, 136},
                                         RatioCase{"sixteen_nine_321", 321, 2, 180},
                                         RatioCase{"media_368_truncated", 368, 0, 206}),
                         [](const auto &info) { return std::string(info.param.name); });

// The helper shows the canvas here too, so it must be the missing video, not a hidden widget, that
// takes its height to 0. The percentage has to be 0 as well, with no natural width to divide by.
TEST(PaneLayout, audio_only_media_gives_the_video_no_room)
{
    PaneFixture f;
    auto pane = videoPane(f, 320, 0, 0);
    EXPECT_EQ(pane->MMF_Canvas()->height(), 0);
    EXPECT_EQ(pane->TimeBar()->y(), 24);
    EXPECT_EQ(pane->visibleMediaSizePercentage(), 0);
}

// The remote is 226 wide, more than either pane. At 200 the offset is -26 / 2 = -13; at 201 it is
// -25 / 2, which whole-number division cuts to -12, where rounding down would give -13.
TEST(PaneLayout, centres_the_remote_truncating_toward_zero)
{
    PaneFixture f;
    auto narrow = videoPane(f, 200);
    EXPECT_EQ(narrow->RemoteGroup()->x(), -13);
    auto odd = videoPane(f, 201);
    EXPECT_EQ(odd->RemoteGroup()->x(), -12);
}

// With timeline, remote and Transcribe button gone, the height is title, video and time bar: 24 +
// 180 + 36 = 240.
TEST(PaneLayout, ends_under_the_time_bar_when_the_rest_is_hidden)
{
    PaneFixture f;
    auto pane = videoPane(f, 320);
    pane->handleViewTimeline();
    pane->handleViewRemote();
    pane->TranscribeButton()->hide();
    pane->resizeContainer();
    EXPECT_EQ(pane->height(), 24 + 180 + 36);

    // Switched back in the other order to show that the two toggles are independent. The
    // Transcribe button stays hidden, which does not move the remote because it lies below it.
    pane->handleViewRemote();
    pane->handleViewTimeline();
    pane->resizeContainer();
    EXPECT_EQ(pane->RemoteGroup()->pos(), QPoint(47, 321)) << "toggling twice restores it";
}

// Hides the timeline while the media is still opening. Finishing the load refreshes the pane, and
// that refresh must respect the user's choice.
TEST(PaneLayout, a_hidden_timeline_stays_hidden_while_the_media_loads)
{
    PaneFixture f;
    auto pane = f.embed(f.reference(u"file"_s), [](FakeProvider &p) {
        playable(p);
        p.scriptedLoad = MediaProvider::LoadState::Opening;
    });
    pane->handleViewTimeline();
    pane->LoadingTimer_Action();
    pane->fake->scriptedLoad = MediaProvider::LoadState::Loaded;
    pane->LoadingTimer_Action();
    EXPECT_TRUE(pane->TimelineView()->isHidden());

    // The choice belongs to the pane and not to the fixture's host or document, so the next pane
    // starts with its timeline shown.
    auto fresh = f.embed(f.reference(u"file"_s), playable);
    EXPECT_FALSE(fresh->TimelineView()->isHidden()) << "a new pane shows it again";
}

// Choosing a ratio marks the document as changed, except when the ratio is the one in force.
// Ratios are compared with a tolerance of 0.01, so a tiny numerical difference does not count as a
// choice.
TEST(PaneLayout, an_aspect_ratio_choice_is_stored_with_the_document_unless_it_is_the_same)
{
    PaneFixture f;
    auto pane = videoPane(f, 320);
    pane->handleAspectRatioOption(0);
    EXPECT_FALSE(f.document.isDirty());
    pane->updateAspectRatio(VideoAspectRatio(u"near"_s, 0.005));
    EXPECT_FALSE(f.document.isDirty()) << "within 0.01 of the media ratio";

    // Index 1 is 4:3, so the canvas grows to 320 * 3 / 4 = 240, and the ratio is written to the
    // document's media reference.
    pane->handleAspectRatioOption(1);
    EXPECT_TRUE(f.document.isDirty());
    EXPECT_EQ(pane->MMF_Canvas()->height(), 240);
    EXPECT_NEAR(f.document.media().aspectRatio->ratio, 4.0 / 3.0, 1e-9);
}

// --- menus -----------------------------------------------------------------------------------

namespace {

// QDesktopServices calls its handler through the name of a slot, which requires a QObject with
// Q_OBJECT. As the class lives in a .cpp file, its generated code is pulled in by the .moc include
// at the end.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// Puts a handler in place of the desktop's file manager and checks the address it is given: the
// folder that holds the media, not the media file.
TEST(PaneMenus, reveal_opens_the_media_files_folder_without_a_shell)
{
    UrlCatcher catcher;
    // The handler applies to the whole process, so it is taken off again at the end of the test.
    QDesktopServices::setUrlHandler(u"file"_s, &catcher, "open");
    QTemporaryDir dir;
    const QString media = dir.filePath(u"talk.wav"_s);
    // Creates an empty file; the temporary QFile closes it at the end of the statement. The file
    // has to exist, since a missing one opens nothing, as the second half shows.
    QFile(media).open(QIODevice::WriteOnly);

    PaneFixture f;
    auto pane = f.embed(MediaReference::newFileReference(media, QString(), f.preferences),
                        playable);
    EXPECT_TRUE(pane->handleMediaRevealMediaFile());
    EXPECT_EQ(catcher.urls, (QList<QUrl>{QUrl::fromLocalFile(dir.path())}));

    auto missing = f.embed(f.reference(u"file"_s), playable);
    EXPECT_TRUE(missing->handleMediaRevealMediaFile()) << "handled, silently";
    EXPECT_EQ(catcher.urls.size(), 1);
    // Reached even after a failed check, because the test uses no ASSERT before it.
    QDesktopServices::unsetUrlHandler(u"file"_s);
}

namespace {

// The bar's model as the start-up leaves it, with one aspect-ratio item per ratio.
std::unique_ptr<MenuModel> startedMenus()
{
    auto menus = std::make_unique<MenuModel>();
    QList<MenuStartup::AspectChoice> aspects;
    // Keeps the order of the list, so that item number i of the menu family stands for ratio
    // number i in the tests below.
    for (const VideoAspectRatio *ratio : VideoAspectRatio::all())
        aspects.append({ratio->name, ratio->ratio});
    MenuStartup::adjust(*menus, aspects, StandardFormatMenuSource(), false);
    return menus;
}

// A name the model does not know gives false instead of a null dereference; the same goes for
// checked below.
bool enabled(MenuModel &menus, const QString &name)
{
    return menus.item(name) && menus.item(name)->isEnabled();
}

bool checked(MenuModel &menus, const QString &name)
{
    return menus.item(name) && menus.item(name)->isChecked();
}

} // namespace

// Follows the menu command through the registry: a pass asks the pane for its state, and choose
// carries the command out or returns false when it is disabled.
TEST(PaneMenus, transcribe_media_is_the_panes_own_command_in_its_window)
{
    PaneFixture f;
    RequestRecorder requests;
    f.bus.addTypeListener(&requests, &f.document, u"transcribe.request"_s);
    MenuRegistry registry;
    registry.buildMenuBar(&f.window);
    f.host.transcription = true;
    auto pane = f.embed(f.reference(u"file"_s), [](FakeProvider &p) {
        playable(p);
        p.attributes().canTranscribe = true;
    });

    registry.runPass(&f.window);
    EXPECT_TRUE(enabled(registry.model(), u"MediaTranscribeMedia"_s));
    EXPECT_TRUE(registry.choose(&f.window, u"MediaTranscribeMedia"_s));
    EXPECT_EQ(requests.senders, (QList<QObject *>{&f.document}));

    pane->setTranscriptionInProgress(true);
    // The model changes with a pass and not with the pane, so one is run after each change before
    // the item is looked at.
    registry.runPass(&f.window);
    EXPECT_FALSE(enabled(registry.model(), u"MediaTranscribeMedia"_s));
    EXPECT_FALSE(registry.choose(&f.window, u"MediaTranscribeMedia"_s));
    pane->setTranscriptionInProgress(false);
    registry.runPass(&f.window);
    EXPECT_TRUE(enabled(registry.model(), u"MediaTranscribeMedia"_s)) << "enabled again";

    // Changed while the pane is already embedded: the command has to ask the host again on each
    // pass and not remember the answer from the start.
    f.host.transcription = false;
    registry.runPass(&f.window);
    EXPECT_FALSE(enabled(registry.model(), u"MediaTranscribeMedia"_s))
        << "disabled while the program cannot transcribe";
}

// Lets the pane write its state straight into a model, without a registry. Each toggle must show
// up as an unchecked but still enabled item, or the user could not switch the part on again.
TEST(PaneMenus, the_view_toggles_reveal_and_aspect_ratios_follow_the_pane)
{
    PaneFixture f;
    auto menus = startedMenus();
    auto pane = f.embed(f.reference(u"file"_s), playable);
    pane->handleEnableMenuItems(*menus);
    EXPECT_TRUE(enabled(*menus, u"MediaRevealMediaFile"_s)) << "a file, even a missing one";
    EXPECT_TRUE(checked(*menus, u"ViewTimeline"_s));
    EXPECT_TRUE(checked(*menus, u"ViewRemote"_s));
    pane->handleViewTimeline();
    pane->handleViewRemote();
    pane->handleEnableMenuItems(*menus);
    EXPECT_FALSE(checked(*menus, u"ViewTimeline"_s));
    EXPECT_FALSE(checked(*menus, u"ViewRemote"_s));
    EXPECT_TRUE(enabled(*menus, u"ViewTimeline"_s));

    // Without video every ratio is disabled and the media's own is still checked.
    const QList<MenuItem *> ratios = menus->family(u"AspectRatioOption"_s);
    // An ASSERT, since the loop relies on one item per ratio.
    ASSERT_EQ(ratios.size(), VideoAspectRatio::all().size());
    for (qsizetype i = 0; i < ratios.size(); ++i) {
        EXPECT_FALSE(ratios.at(i)->isEnabled());
        EXPECT_EQ(ratios.at(i)->isChecked(), i == 0);
    }

    // The model is reused and still holds the reveal item enabled by the file pane, so the first
    // of these panes has to switch it off and not merely leave it alone.
    for (const char *type : {"url", "offline", "undefined"}) {
        auto other = f.embed(f.reference(QString::fromLatin1(type), u"clock"_s));
        other->handleEnableMenuItems(*menus);
        EXPECT_FALSE(enabled(*menus, u"MediaRevealMediaFile"_s)) << type;
    }
}

// The counterpart to the audio case above: with video all ratios can be chosen, and the check mark
// moves from item 0 to the chosen item 2, leaving no other item checked.
TEST(PaneMenus, a_video_enables_every_ratio_and_checks_the_chosen_one)
{
    PaneFixture f;
    auto menus = startedMenus();
    auto pane = videoPane(f, 320);
    pane->handleAspectRatioOption(2);
    pane->updateMenus(*menus);
    const QList<MenuItem *> ratios = menus->family(u"AspectRatioOption"_s);
    for (qsizetype i = 0; i < ratios.size(); ++i) {
        EXPECT_TRUE(ratios.at(i)->isEnabled());
        EXPECT_EQ(ratios.at(i)->isChecked(), i == 2) << i;
    }
}

#include "tst_mediapane.moc"
