/*
 * Drives the offline media providers with numbered remote commands and checks the transport state,
 * position, rate, volume and events that follow. Time comes from a SteppedMediaClock that moves
 * when a test advances it, and scanning states take up the new time through updateScanPosition, so
 * results do not depend on real time. A provider is brought through checkLoadProgress before its
 * transport is used. The later tests cover the factory, the providers without a transport, source
 * names, and the forwarding of provider events to the message bus.
 */
#include "support/printers.h"

#include "base/zyl_broadcaster.h"
#include "base/zyl_listener.h"
#include "base/zyl_message.h"
#include "media/busmediabroadcaster.h"
#include "media/mediabroadcaster.h"
#include "media/offlineclockprovider.h"
#include "media/offlinenoneprovider.h"
#include "media/offlineproviderfactory.h"
#include "media/offlinestopwatchprovider.h"
#include "media/undefinedprovider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A stopwatch that also claims sound, so the volume commands act on it.
class AudibleStopwatch : public OfflineStopwatchProvider
{
public:
    using OfflineStopwatchProvider::OfflineStopwatchProvider;

protected:
    // The base fills in its attributes first and the sound flag is set on top, so the base cannot
    // overwrite it.
    void updateAttributes() override
    {
        OfflineStopwatchProvider::updateAttributes();
        mutableAttrs().hasAudio = true;
    }
};

// Counts a provider's beeps and records its event codes.
struct ProviderRecorder
{
    // The lambdas capture this, and context is the receiver of both connections. They end with the
    // recorder, which may therefore die before the provider it listens to.
    explicit ProviderRecorder(MediaProvider *p)
    {
        QObject::connect(p, &MediaProvider::beepRequested, &context, [this] { ++beeps; });
        QObject::connect(p, &MediaProvider::providerEvent, &context,
                         [this](MediaProvider *, int code) { codes.append(code); });
    }
    int beeps = 0;
    QList<int> codes;
    QObject context; // last: disconnects before the counters go
};

struct Broadcast
{
    QString type;
    QObject *sender;
    QVariantList params;
};

// Keeps what a provider hands to its broadcaster, in order, so that it can be compared with the
// codes sent by signal.
class RecordingBroadcaster : public MediaBroadcaster
{
public:
    void broadcast(const QString &type, QObject *sender, const QVariantList &params) override
    {
        messages.append({type, sender, params});
    }
    QList<Broadcast> messages;
};

// The default of 60 s is the end that the clamping cases below expect.
MediaSource stopwatchSource(double seconds = 60)
{
    MediaSource source;
    source.kind = MediaSource::Kind::OfflineStopwatch;
    source.durationSeconds = seconds;
    return source;
}

double seconds(const TimeCode &t)
{
    return t.getSeconds();
}

// Brings a provider standing at 10 s into a logical state.
void enterState(MediaProvider &p, int state)
{
    // Each state is reached by the command a remote control would send. Cue and review run at
    // speed 2 and backward play at rate 1; the clock does not move, so the position stays at 10 s.
    switch (state) {
    case MediaState::Stop:
        p.doCommand({1, {}});
        break;
    case MediaState::Pause:
        p.doCommand({2, {}});
        break;
    case MediaState::Play:
        p.doCommand({10, {}});
        break;
    case MediaState::FastForward:
        p.doCommand({11, {}});
        break;
    case MediaState::Cue:
        p.doCommand({15, {2}});
        break;
    case MediaState::PlayBackwards:
        p.doCommand({23, {1}});
        break;
    case MediaState::Rewind:
        p.doCommand({21, {}});
        break;
    case MediaState::Review:
        p.doCommand({25, {2}});
        break;
    }
    // An ASSERT returns from this helper alone and not from the calling test. It also needs a
    // function that returns void.
    ASSERT_EQ(p.currentState().logicalState, state);
}

class StopwatchFixture : public testing::Test
{
protected:
    // Loaded and standing at 10 s, that is 6000 ticks at 600 per second, which leaves room to move
    // both ways within the 60 s.
    void SetUp() override
    {
        provider = std::make_unique<AudibleStopwatch>(stopwatchSource(), clock);
        provider->checkLoadProgress();
        provider->setRawCurrentTime(TimeCode(10 * 600, 600));
    }
    // One second of scan ticks.
    void runOneSecond()
    {
        // The time is split into ten steps of 100 ms, each followed by a scan update, because
        // scanning states move the position in such updates.
        for (int i = 0; i < 10; ++i) {
            clock.advance(100);
            provider->updateScanPosition();
        }
    }
    SteppedMediaClock clock;
    std::unique_ptr<AudibleStopwatch> provider;
};

// One row of the command table: from 10 s in fromState the command is pressed without a release,
// then one second passes. The expected position therefore includes the movement during that
// second.
struct CommandCase
{
    const char *name;
    int fromState;
    RemoteCommand command;
    int expectedState;
    double expectedSecondsAfterOneSecond;
};

// The fixture already derives from testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CommandSwitch : public StopwatchFixture, public testing::WithParamInterface<CommandCase>
{
};

// The distance one frame step is expected to cover while neither the media nor the document sets
// another rate.
constexpr double kFrame = 1.0 / 30.0;

} // namespace

TEST_P(CommandSwitch, moves_transport_and_position)
{
    const CommandCase &c = GetParam();
    enterState(*provider, c.fromState);
    // Made after enterState, so that just the command under test can add beeps.
    ProviderRecorder recorder(provider.get());
    provider->doCommand(c.command);
    EXPECT_EQ(provider->currentState().logicalState, c.expectedState);
    runOneSecond();
    // The tolerance is slightly more than one tick, 1/600 s or about 0.00167 s.
    EXPECT_NEAR(seconds(provider->rawCurrentTime()), c.expectedSecondsAfterOneSecond, 0.002);
    // Covers the ids without a command that occur in the table: 6, 30 and 60. They have to beep
    // once and leave the transport running as it was.
    const bool unknown
        = c.command.actionId == 6 || c.command.actionId == 30 || c.command.actionId >= 50;
    EXPECT_EQ(recorder.beeps, unknown ? 1 : 0);
}

// Positions add the jump and one second of movement. Going back 3 s while playing gives 10 - 3 + 1
// = 8; the second press of the skip toggle gives 10 - 2 + 1 = 9, its second parameter being the
// press count. Fast forward and rewind run at 3, so they reach 13 and 7. The skip of command 3
// applies when it pauses forward or backward play, not when it starts play or ends fast forward.
// Adding 1 to the rate makes it 2 and gives 12.
INSTANTIATE_TEST_SUITE_P(
    Stopwatch, CommandSwitch,
    testing::Values(
        CommandCase{"stop_while_playing", MediaState::Play, {1, {}}, MediaState::Stop, 10},
        CommandCase{"pause_while_cueing", MediaState::Cue, {2, {}}, MediaState::Pause, 10},
        CommandCase{"toggle_from_stop_plays", MediaState::Stop, {3, {}}, MediaState::Play, 11},
        CommandCase{
            "toggle_while_playing_pauses", MediaState::Play, {3, {}}, MediaState::Pause, 10},
        CommandCase{"toggle_with_skip_pauses_and_backs_up",
                    MediaState::Play,
                    {3, {2}},
                    MediaState::Pause,
                    8},
        CommandCase{"toggle_with_skip_from_pause_just_plays",
                    MediaState::Pause,
                    {3, {2}},
                    MediaState::Play,
                    11},
        CommandCase{"toggle_while_fast_forward_pauses",
                    MediaState::FastForward,
                    {3, {2}},
                    MediaState::Pause,
                    10},
        CommandCase{
            "toggle_while_review_pauses", MediaState::Review, {3, {}}, MediaState::Pause, 10},
        CommandCase{"toggle_while_playing_backwards_skips",
                    MediaState::PlayBackwards,
                    {3, {2}},
                    MediaState::Pause,
                    8},
        CommandCase{
            "skip_toggle_first_press_pauses", MediaState::Play, {4, {2, 1}}, MediaState::Pause, 10},
        CommandCase{"skip_toggle_second_press_backs_up_and_plays",
                    MediaState::Pause,
                    {4, {2, 2}},
                    MediaState::Play,
                    9},
        CommandCase{"back_while_paused", MediaState::Pause, {5, {3}}, MediaState::Pause, 7},
        CommandCase{
            "back_while_playing_keeps_playing", MediaState::Play, {5, {3}}, MediaState::Play, 8},
        CommandCase{"back_past_start_clamps", MediaState::Pause, {5, {30}}, MediaState::Pause, 0},
        CommandCase{
            "back_without_parameter_stays", MediaState::Pause, {5, {}}, MediaState::Pause, 10},
        CommandCase{"forward_while_paused", MediaState::Pause, {8, {5}}, MediaState::Pause, 15},
        CommandCase{
            "forward_past_end_clamps", MediaState::Pause, {8, {500}}, MediaState::Pause, 60},
        CommandCase{"play_until_released", MediaState::Pause, {7, {}}, MediaState::Play, 11},
        CommandCase{"play", MediaState::Stop, {10, {}}, MediaState::Play, 11},
        CommandCase{"play_from_review", MediaState::Review, {10, {}}, MediaState::Play, 11},
        CommandCase{"fast_forward", MediaState::Pause, {11, {}}, MediaState::FastForward, 13},
        CommandCase{"rewind_while_playing", MediaState::Play, {21, {}}, MediaState::Rewind, 7},
        CommandCase{
            "step_forward_pauses", MediaState::Play, {12, {}}, MediaState::Pause, 10 + kFrame},
        CommandCase{"step_back", MediaState::Pause, {22, {}}, MediaState::Pause, 10 - kFrame},
        CommandCase{"variable_play_forward", MediaState::Pause, {13, {2}}, MediaState::Play, 12},
        CommandCase{
            "variable_play_backward", MediaState::Play, {23, {2}}, MediaState::PlayBackwards, 8},
        CommandCase{"jump_to_end", MediaState::Pause, {14, {}}, MediaState::Pause, 60},
        CommandCase{"jump_to_start_while_playing", MediaState::Play, {24, {}}, MediaState::Play, 1},
        CommandCase{"cue", MediaState::Play, {15, {4}}, MediaState::Cue, 14},
        CommandCase{"review", MediaState::Pause, {25, {4}}, MediaState::Review, 6},
        CommandCase{"set_rate_while_paused", MediaState::Pause, {31, {2}}, MediaState::Pause, 10},
        CommandCase{
            "set_rate_while_playing", MediaState::Play, {31, {0.5}}, MediaState::Play, 10.5},
        CommandCase{"add_to_rate_while_playing", MediaState::Play, {40, {1}}, MediaState::Play, 12},
        CommandCase{"volume_leaves_transport", MediaState::Play, {32, {40}}, MediaState::Play, 11},
        CommandCase{"mute_leaves_transport", MediaState::Pause, {42, {}}, MediaState::Pause, 10},
        CommandCase{"unknown_6_beeps", MediaState::Play, {6, {}}, MediaState::Play, 11},
        CommandCase{"unknown_30_beeps", MediaState::Pause, {30, {}}, MediaState::Pause, 10},
        CommandCase{"unknown_60_beeps", MediaState::Cue, {60, {}}, MediaState::Cue, 12}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// The states a provider may be in. The sweep below starts from each of them and also checks that
// it ends in one of them.
constexpr int kAllStates[]
    = {MediaState::Stop, MediaState::Pause,         MediaState::Play,   MediaState::FastForward,
       MediaState::Cue,  MediaState::PlayBackwards, MediaState::Rewind, MediaState::Review};

// Ids that doCommand handles without a beep. A new command has to be entered here too, or the
// sweeps below will expect it to beep.
bool isKnownAction(int id)
{
    static const QList<int> known{1,  2,  3,  4,  5,  7,  8,  10, 11, 12, 13, 14,
                                  15, 20, 21, 22, 23, 24, 25, 31, 32, 40, 41, 42};
    return known.contains(id);
}

} // namespace

// Every action id, pressed and released from every state: the transport stays in a known state,
// the position within the medium, and only unknown ids beep.
TEST_F(StopwatchFixture, every_action_from_every_state_stays_in_bounds)
{
    // Eight states times 64 ids make 512 runs. Each gets a fresh provider, so no rate, volume or
    // held command carries over.
    for (const int from : kAllStates) {
        for (int id = 0; id <= 63; ++id) {
            SCOPED_TRACE(testing::Message() << "from " << from << " action " << id);
            provider = std::make_unique<AudibleStopwatch>(stopwatchSource(), clock);
            provider->checkLoadProgress();
            provider->setRawCurrentTime(TimeCode(10 * 600, 600));
            enterState(*provider, from);
            // Lives within one pass of the loop, so it is gone before the next pass replaces the
            // provider it listens to.
            ProviderRecorder recorder(provider.get());
            // One parameter list serves all ids: 2 is taken as seconds, speed, rate or volume, and
            // 1 as the press count of command 4.
            const RemoteCommand command{id, {2, 1}};
            provider->doCommand(command);
            runOneSecond();
            provider->doCommandReleased(command);
            runOneSecond();
            // Read through state(), which also stops a provider that has run to either end, as the
            // idle check test shows.
            const int state = provider->state().logicalState;
            EXPECT_TRUE(std::find(std::begin(kAllStates), std::end(kAllStates), state)
                        != std::end(kAllStates));
            const double at = seconds(provider->rawCurrentTime());
            EXPECT_GE(at, 0.0);
            EXPECT_LE(at, 60.0);
            // Pressing and releasing together may beep once, so the release of an unknown id has
            // to stay silent.
            EXPECT_EQ(recorder.beeps, isKnownAction(id) ? 0 : 1);
            EXPECT_GE(provider->getPlayRate(), 0.0);
            EXPECT_GE(provider->getVolume(), 0);
            EXPECT_LE(provider->getVolume(), 100);
        }
    }
}

// Providers without a player keep their time and state whatever they are told.
TEST(OfflineProviders, timeless_and_clock_providers_ignore_every_action)
{
    for (const auto kind : {MediaSource::Kind::OfflineClock, MediaSource::Kind::OfflineNone,
                            MediaSource::Kind::Undefined}) {
        SteppedMediaClock clock;
        // One in the morning gives the clock provider a time other than zero. The clock is not
        // advanced afterwards, so even its time has to compare equal after each command.
        clock.setMsecsSinceMidnight(3600 * 1000LL);
        MediaSource source;
        source.kind = kind;
        auto p = OfflineProviderFactory::create(source, clock);
        ASSERT_TRUE(p);
        p->checkLoadProgress();
        const int state = p->state().logicalState;
        const TimeCode before = p->rawCurrentTime();
        // One recorder covers all 64 ids, so its beeps are compared as a total after the loop.
        ProviderRecorder recorder(p.get());
        for (int id = 0; id <= 63; ++id) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " action " << id);
            const RemoteCommand command{id, {2, 1}};
            p->doCommand(command);
            p->updateScanPosition();
            p->doCommandReleased(command);
            EXPECT_EQ(p->state().logicalState, state);
            EXPECT_EQ(p->rawCurrentTime().compare(before), 0);
        }
        // 64 ids less the 24 known ones leaves 40 expected beeps. Known ids are silent even where
        // the provider cannot act on them.
        int unknown = 0;
        for (int id = 0; id <= 63; ++id)
            unknown += isKnownAction(id) ? 0 : 1;
        EXPECT_EQ(recorder.beeps, unknown);
        EXPECT_FALSE(recorder.codes.contains(MediaProvider::TransportStateChanged));
    }
}

TEST_F(StopwatchFixture, cue_release_restores_the_interrupted_state)
{
    // The command that sets the state before the key is held, with the state and the rate size
    // that the release has to bring back.
    struct Case
    {
        RemoteCommand enter;
        int restored;
        double rate;
    };
    const Case cases[] = {
        {{10, {}}, MediaState::Play, 1.0},
        {{13, {2}}, MediaState::Play, 2.0},
        {{2, {}}, MediaState::Pause, 1.0},
        {{23, {2}}, MediaState::PlayBackwards, 2.0},
        // Plain backward play restores through command 20, which must not beep.
        {{23, {1}}, MediaState::PlayBackwards, 1.0},
        {{11, {}}, MediaState::FastForward, 3.0},
    };
    for (const Case &c : cases) {
        // 15 and 25 are both the command ids and the state numbers of cue and review, so one value
        // serves for both checks.
        for (int held : {15, 25}) {
            SCOPED_TRACE(testing::Message() << "enter " << c.enter.actionId << " hold " << held);
            // In the middle of the 60 s, so scanning at 4 for one second ends near 34 or 26 and
            // does not reach an end, which would stop it.
            provider->setRawCurrentTime(TimeCode(30 * 600, 600));
            provider->doCommand(c.enter);
            provider->doCommand({held, {4}});
            ASSERT_EQ(provider->currentState().logicalState, held);
            runOneSecond();
            // Made after the press, so it counts beeps from the release and from the command that
            // restores the earlier state.
            ProviderRecorder recorder(provider.get());
            provider->doCommandReleased({held, {4}});
            EXPECT_EQ(provider->currentState().logicalState, c.restored);
            // Backward play has a negative current rate, so sizes are compared; while paused the
            // rate is 0 whatever was set before.
            EXPECT_NEAR(std::abs(provider->currentRate()),
                        c.restored == MediaState::Pause ? 0 : c.rate, 1e-9);
            EXPECT_EQ(recorder.beeps, 0);
            // The remembered command has to be cleared once used, or a later release could restore
            // an outdated state.
            EXPECT_FALSE(provider->priorCommand().has_value());
        }
    }
}

TEST_F(StopwatchFixture, repeated_cue_press_still_restores_the_first_state)
{
    provider->doCommand({10, {}});
    // A held key sends its press again and again.
    provider->doCommand({15, {4}});
    // If a repeated press stored the state again it would remember Cue itself, and the release
    // would go on cueing instead of returning to Play.
    provider->doCommand({15, {4}});
    provider->doCommand({15, {4}});
    provider->doCommandReleased({15, {4}});
    EXPECT_EQ(provider->currentState().logicalState, MediaState::Play);
}

TEST_F(StopwatchFixture, release_acts_only_while_still_cueing)
{
    provider->doCommand({10, {}});
    provider->doCommand({15, {4}});
    // The pause ends the cue while the key is still held. The late release must not bring back
    // Play over this newer command.
    provider->doCommand({2, {}});
    provider->doCommandReleased({15, {4}});
    EXPECT_EQ(provider->currentState().logicalState, MediaState::Pause);
    // Review release does not end a cue.
    provider->doCommand({15, {4}});
    provider->doCommandReleased({25, {4}});
    EXPECT_EQ(provider->currentState().logicalState, MediaState::Cue);
}

TEST_F(StopwatchFixture, play_until_released_pauses_and_backs_up)
{
    // One second of play leads from 10 to 11 s, and the release goes back by its parameter of 2 s
    // to 9 s.
    provider->doCommand({7, {}});
    runOneSecond();
    provider->doCommandReleased({7, {2}});
    EXPECT_EQ(provider->currentState().logicalState, MediaState::Pause);
    EXPECT_NEAR(seconds(provider->rawCurrentTime()), 9, 0.002);
    provider->doCommandReleased({12, {}}); // ignored
    EXPECT_EQ(provider->currentState().logicalState, MediaState::Pause);
}

TEST_F(StopwatchFixture, steps_by_the_document_rate_without_a_media_rate)
{
    // At 25 frames per second a step is 0.04 s, so two steps lead to 10.08 s.
    provider->mTranscriptFrameRate = TimeCode::Rate25;
    provider->doCommand({12, {}});
    provider->doCommand({12, {}});
    EXPECT_NEAR(seconds(provider->rawCurrentTime()), 10.08, 0.0005);
    // With the millisecond rate a step is 0.001 s, so one step back gives 10.079 s. The tolerance
    // is half of that, which makes a missing step show.
    provider->mTranscriptFrameRate = TimeCode::RateMilliseconds;
    provider->doCommand({22, {}});
    EXPECT_NEAR(seconds(provider->rawCurrentTime()), 10.079, 0.0005);
}

TEST_F(StopwatchFixture, bad_cue_direction_changes_nothing)
{
    provider->doCommand({10, {}});
    // The second argument is the direction, and 0 is neither forward nor back. The call has to
    // return before it stores a command to restore.
    provider->doCueReview(2, 0);
    EXPECT_EQ(provider->currentState().logicalState, MediaState::Play);
    EXPECT_FALSE(provider->priorCommand().has_value());
}

TEST_F(StopwatchFixture, idle_check_stops_at_the_ends)
{
    // One second before the end. Two seconds of play would lead to 61 s, so the provider has to
    // stop and stand at 60 s.
    provider->setRawCurrentTime(TimeCode(59 * 600, 600));
    provider->doCommand({10, {}});
    clock.advance(2000);
    // No updateScanPosition comes before this line: asking for the state is enough to notice the
    // end.
    EXPECT_EQ(provider->state().logicalState, MediaState::Stop);
    EXPECT_NEAR(seconds(provider->rawCurrentTime()), 60, 0.002);

    // 600 ticks are 1 s. Rewinding at 3 reaches the start after a third of a second, and the
    // remaining updates must not lead below zero.
    provider->setRawCurrentTime(TimeCode(600, 600));
    provider->doCommand({21, {}});
    runOneSecond();
    EXPECT_EQ(provider->state().logicalState, MediaState::Stop);
    EXPECT_NEAR(seconds(provider->rawCurrentTime()), 0, 0.002);
}

TEST_F(StopwatchFixture, play_rate_is_stored_not_below_zero_and_reported)
{
    ProviderRecorder recorder(provider.get());
    // A difference of 0.0004 counts as no change, so the rate is not reported again.
    provider->setPlayRate(1.0004); // matches the current rate
    EXPECT_TRUE(recorder.codes.isEmpty());
    provider->setPlayRate(-2);
    // The negative rate is stored as 0. That differs from the rate before, so exactly one event
    // follows.
    EXPECT_EQ(provider->getPlayRate(), 0);
    EXPECT_EQ(recorder.codes, QList<int>{MediaProvider::PlayRateChanged});
}

TEST_F(StopwatchFixture, volume_and_mute)
{
    // Volumes are whole numbers and fractions are cut off: 40.9 becomes 40, and 40 - 15.5 = 24.5
    // becomes 24.
    provider->doCommand({32, {40.9}});
    EXPECT_EQ(provider->getVolume(), 40);
    provider->doCommand({41, {-15.5}});
    EXPECT_EQ(provider->getVolume(), 24);
    // 24 + 500 is held at the upper limit of 100.
    provider->doCommand({41, {500}});
    EXPECT_EQ(provider->getVolume(), 100);
    // Muting sets the volume to 0 but keeps 30 in mind, and the second mute command brings it
    // back.
    provider->setVolume(30, true);
    provider->doCommand({42, {}});
    EXPECT_EQ(provider->getVolume(), 0);
    EXPECT_TRUE(provider->isMuted());
    provider->doCommand({42, {}});
    EXPECT_EQ(provider->getVolume(), 30);
    // The value is raised to 0, and a volume of 0 counts as muted.
    provider->setVolume(-5, true);
    EXPECT_TRUE(provider->isMuted());
    provider->toggleMute(); // the remembered volume is now 0: stays silent
    EXPECT_EQ(provider->getVolume(), 0);
}

TEST_F(StopwatchFixture, variable_rate_commands_need_the_capability)
{
    SteppedMediaClock otherClock;
    // This provider offers neither a variable rate nor sound, so rate and volume keep their
    // initial 1.0 and 100.
    OfflineNoneProvider none(MediaSource{}, otherClock);
    none.doCommand({31, {2}});
    EXPECT_EQ(none.getPlayRate(), 1.0);
    none.doCommand({32, {10}}); // no sound: nothing
    EXPECT_EQ(none.getVolume(), 100);
}

TEST_F(StopwatchFixture, events_reach_signal_and_broadcaster)
{
    // Declared before the provider, which is handed a pointer to it, so it is destroyed after the
    // provider.
    RecordingBroadcaster broadcaster;
    SteppedMediaClock c;
    OfflineStopwatchProvider p(stopwatchSource(), c);
    p.setBroadcaster(&broadcaster);
    ProviderRecorder recorder(&p);
    p.checkLoadProgress();
    p.checkLoadProgress(); // same state: nothing
    p.doCommand({10, {}});
    p.doCommand({13, {2}});
    p.setDisplayMessage(u"x"_s);
    const QList<int> codes = recorder.codes;
    // The first load check gives 1 and 2 and the second nothing. Play gives 21, play at rate 2
    // gives 22 for the rate and then 21, and the display message gives 1.
    EXPECT_EQ(codes, (QList<int>{1, 2, 21, 22, 21, 1}));
    // Each signal has to have one broadcast to match. The assertion keeps the accesses below
    // within the list.
    ASSERT_EQ(broadcaster.messages.size(), codes.size());
    EXPECT_EQ(broadcaster.messages.at(0).type, u"media.provider"_s);
    EXPECT_EQ(broadcaster.messages.at(0).sender, &p);
    EXPECT_EQ(broadcaster.messages.at(1).params, QVariantList{2});
}

TEST_F(StopwatchFixture, adjusted_times_shift_by_the_source_start)
{
    MediaSource source = stopwatchSource();
    // Adjusted times are raw times plus this start of 5 s: setting 7 s gives raw 2 s, and the 60 s
    // medium ends at 65 s.
    source.start = TimeCode(5 * 600, 600);
    SteppedMediaClock c;
    OfflineStopwatchProvider p(source, c);
    p.checkLoadProgress();
    p.setAdjustedCurrentTime(TimeCode(7 * 600, 600));
    EXPECT_NEAR(seconds(p.rawCurrentTime()), 2, 1e-9);
    EXPECT_NEAR(seconds(p.adjustedCurrentTime()), 7, 1e-9);
    EXPECT_NEAR(seconds(p.adjustedStartTime()), 5, 1e-9);
    EXPECT_NEAR(seconds(p.adjustedEndTime()), 65, 1e-9);
    // scrubTo takes an adjusted time as well, so 6 s leads to raw 1 s.
    p.scrubTo(TimeCode(6 * 600, 600));
    EXPECT_NEAR(seconds(p.rawCurrentTime()), 1, 1e-9);
}

TEST(MediaState, restore_commands)
{
    // Normal speed is restored by the plain commands 10 and 20, another rate by 13 and 23 with the
    // rate as parameter.
    EXPECT_EQ((MediaState{10, 1.0}.restoreCommand()), (RemoteCommand{10, {}}));
    EXPECT_EQ((MediaState{10, 1.5}.restoreCommand()), (RemoteCommand{13, {1.5}}));
    EXPECT_EQ((MediaState{20, 1.0}.restoreCommand()), (RemoteCommand{20, {}}));
    EXPECT_EQ((MediaState{20, 0.5}.restoreCommand()), (RemoteCommand{23, {0.5}}));
    // Cue and review carry their speed even when it is 1.0, while fast forward goes without a
    // parameter.
    EXPECT_EQ((MediaState{15, 1.0}.restoreCommand()), (RemoteCommand{15, {1.0}}));
    EXPECT_EQ((MediaState{25, 3.0}.restoreCommand()), (RemoteCommand{25, {3.0}}));
    EXPECT_EQ((MediaState{11, 3.0}.restoreCommand()), (RemoteCommand{11, {}}));
    EXPECT_EQ((MediaState{2, 1.0}.restoreCommand()), (RemoteCommand{2, {}}));
    // Rewind counts as scanning, but backward play does not, although both move backwards.
    EXPECT_TRUE((MediaState{21, 3.0}.isScanning()));
    EXPECT_FALSE((MediaState{20, 1.0}.isScanning()));
}

TEST(OfflineProviders, clock_runs_by_time_of_day_and_ignores_transport)
{
    SteppedMediaClock clock;
    // 9:30 in the morning, which is 34200 s after midnight.
    clock.setMsecsSinceMidnight((9 * 3600 + 30 * 60) * 1000LL);
    MediaSource source;
    source.kind = MediaSource::Kind::OfflineClock;
    auto p = OfflineProviderFactory::create(source, clock);
    ASSERT_TRUE(dynamic_cast<OfflineClockProvider *>(p.get()));
    p->checkLoadProgress();
    EXPECT_NEAR(seconds(p->rawCurrentTime()), 9 * 3600 + 1800, 1e-9);
    clock.advance(1500);
    // The time follows the clock directly: 1.5 s later without an updateScanPosition in between.
    EXPECT_NEAR(seconds(p->rawCurrentTime()), 9 * 3600 + 1801.5, 1e-9);
    EXPECT_NEAR(seconds(p->rawEndTime()), 24 * 3600, 1e-9);
    // Pause, back, cue and jump to start would each change a stopwatch. Here the press and the
    // release must leave both the running state and the time of day alone.
    for (const RemoteCommand &c :
         {RemoteCommand{1, {}}, RemoteCommand{2, {}}, RemoteCommand{3, {}}, RemoteCommand{5, {10}},
          RemoteCommand{11, {}}, RemoteCommand{15, {2}}, RemoteCommand{24, {}}}) {
        p->doCommand(c);
        p->doCommandReleased(c);
    }
    EXPECT_EQ(p->state().logicalState, MediaState::Play);
    EXPECT_NEAR(seconds(p->rawCurrentTime()), 9 * 3600 + 1801.5, 1e-9);
    EXPECT_TRUE(p->attrs().canGetPosition);
    EXPECT_FALSE(p->attrs().canSetPosition);
}

TEST(OfflineProviders, none_and_undefined_keep_time_zero_and_an_hour)
{
    SteppedMediaClock clock;
    for (auto kind : {MediaSource::Kind::OfflineNone, MediaSource::Kind::Undefined}) {
        MediaSource source;
        source.kind = kind;
        auto p = OfflineProviderFactory::create(source, clock);
        ASSERT_TRUE(p);
        p->checkLoadProgress();
        EXPECT_EQ(p->loadState(), MediaProvider::LoadState::Loaded);
        // Play, a jump of 5 s and a second of clock time would bring a stopwatch to 6 s; here the
        // position stays at tick 0.
        p->doCommand({10, {}});
        p->doCommand({8, {5}});
        clock.advance(1000);
        p->updateScanPosition();
        EXPECT_EQ(p->rawCurrentTime().ticks(), 0);
        EXPECT_NEAR(seconds(p->rawEndTime()), 3600, 1e-9);
        EXPECT_FALSE(p->getDisplayMessage().isEmpty());
    }
    // A default-made source is of the undefined kind, and the factory still returns a provider for
    // it.
    MediaSource undefined;
    EXPECT_TRUE(
        dynamic_cast<UndefinedProvider *>(OfflineProviderFactory::create(undefined, clock).get()));
    MediaSource file;
    // A file is not an offline source, so the factory returns null and the caller has to check for
    // that.
    file.kind = MediaSource::Kind::File;
    EXPECT_EQ(OfflineProviderFactory::create(file, clock), nullptr);
}

TEST(OfflineProviders, stopwatch_without_length_runs_an_hour)
{
    SteppedMediaClock clock;
    // A length of 0 stands for no length given and is replaced by one hour. Taken literally it
    // would put the end at the start and stop play at once.
    OfflineStopwatchProvider p(stopwatchSource(0), clock);
    EXPECT_NEAR(seconds(p.rawEndTime()), 3600, 1e-9);
    p.checkLoadProgress();
    p.doCommand({10, {}});
    clock.advance(5000);
    EXPECT_EQ(p.state().logicalState, MediaState::Play);
    EXPECT_NEAR(seconds(p.rawCurrentTime()), 5, 1e-9);
}

TEST(OfflineProviders, stopwatch_with_an_unusable_length_runs_an_hour)
{
    // A damaged document can give a length no time code holds.
    for (const double length : {1e300, std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), -5.0}) {
        SCOPED_TRACE(length);
        SteppedMediaClock clock;
        OfflineStopwatchProvider p(stopwatchSource(length), clock);
        // Covers a value that is too large, an infinite one, one that is not a number and a
        // negative one. Comparisons with NaN are false, so a check written as "too small or too
        // large" would let it through.
        EXPECT_NEAR(seconds(p.rawEndTime()), 3600, 1e-9);
        // The duration attribute has to show the replacement too, so that it agrees with the end
        // time.
        EXPECT_NEAR(p.attrs().duration, 3600, 1e-9);
        p.checkLoadProgress();
        // The jump to the end uses the replaced length and lands on 3600 s.
        p.doCommand({14, {}});
        EXPECT_NEAR(seconds(p.rawCurrentTime()), 3600, 1e-9);
    }
}

TEST(MediaSource, display_names)
{
    MediaSource s;
    // A source that has not been chosen yet is named by the prompt to select one.
    EXPECT_EQ(s.name(), u"Select Media Source..."_s);
    s.kind = MediaSource::Kind::File;
    s.path = u"/tmp/interview.wav"_s;
    EXPECT_EQ(s.name(), u"interview.wav"_s);
    s.kind = MediaSource::Kind::Url;
    s.url = u""_s;
    EXPECT_EQ(s.name(), u"Unknown URL"_s);
    s.kind = MediaSource::Kind::OfflineStopwatch;
    EXPECT_EQ(s.name(), u"Stopwatch"_s);
    // A title takes the place of the general name of the kind.
    s.title = u"Court"_s;
    EXPECT_EQ(s.name(), u"Court"_s);
}

namespace {

// Stores a copy of each message, so the test can look at it after the broadcast has returned.
class BusRecorder : public ZYL_Listener
{
public:
    void handleMessage(const ZYL_Message &message) override { received.append(message); }
    QList<ZYL_Message> received;
};

} // namespace

TEST_F(StopwatchFixture, provider_events_reach_the_message_bus)
{
    // Held by pointer so that it can be destroyed below while the forwarder and the provider still
    // exist.
    auto bus = std::make_unique<ZYL_Broadcaster>();
    BusRecorder listener;
    bus->addTypeListener(&listener, nullptr, u"media.provider"_s);
    // Passes on what the provider reports to the bus, where the listener above is registered for
    // the type media.provider.
    BusMediaBroadcaster forwarder(bus.get());

    SteppedMediaClock c;
    OfflineStopwatchProvider p(stopwatchSource(), c);
    p.setBroadcaster(&forwarder);
    p.checkLoadProgress();
    ASSERT_FALSE(listener.received.isEmpty());
    EXPECT_EQ(listener.received.first().getSender(), &p);
    // The provider itself is the sender, not the forwarder, and the event code travels as a
    // parameter; 1 is the first code sent while loading.
    EXPECT_EQ(listener.received.first().getParam(1), QVariant(1));

    // Once the bus is gone during shutdown, the provider's events go nowhere.
    bus.reset();
    // No expectation follows. The test passes when the forwarder notices that the bus is gone and
    // drops the event instead of using the destroyed object.
    p.doCommand({10, {}});
}
