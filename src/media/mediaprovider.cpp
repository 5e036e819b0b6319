/*
 * Turns numbered remote commands into transport changes on a player that runs forward only.
 * doCommand() picks an operation, which drives the player primitives and then calls
 * setLogicalState() to record state and rate, restart the scan clock and tell listeners. Scans and
 * backward play keep the player paused and need repeated updateScanPosition() calls to move at
 * all. pause(), play() and scan() make one such call before leaving that state, so the time since
 * the last tick still counts. m_prior holds what a cue or review interrupted until
 * doCommandReleased() restores it.
 */
#include "media/mediaprovider.h"

#include "base/logger.h"
#include "media/mediabroadcaster.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

MediaProvider::MediaProvider(const MediaSource &source, const MediaClock &clock, QObject *parent)
    : QObject(parent)
    , m_source(source)
    , m_clock(clock)
{}

MediaProvider::~MediaProvider() = default;

void MediaProvider::updateMediaReference(const MediaSource &source)
{
    // Stored first, so that an updateAttributes() override that asks for the source gets the new
    // one.
    m_source = source;
    updateAttributes();
}

void MediaProvider::setLoadState(LoadState state)
{
    // Setting the same state again is silent, so pollers can call this freely without repeating
    // events.
    if (state == m_loadState)
        return;
    m_loadState = state;
    Logger::debug(u"media"_s,
                  u"Changing media load state to "_s + QString::number(static_cast<int>(state)));
    // Attributes are refreshed before the events go out, so listeners already read the new values.
    // Reaching Loaded sends two events, the general one first.
    updateAttributes();
    notify(LoadStateOrMessageChanged);
    if (state == LoadState::Loaded)
        notify(Loaded);
}

void MediaProvider::checkLoadProgress()
{
    setLoadState(LoadState::Loaded);
}

void MediaProvider::setDisplayMessage(const QString &message)
{
    m_displayMessage = message;
    notify(LoadStateOrMessageChanged);
}

void MediaProvider::notify(int eventCode)
{
    // Direct signal receivers run before the broadcast; without a broadcaster the signal is all
    // there is.
    emit providerEvent(this, eventCode);
    if (m_broadcaster)
        m_broadcaster->broadcast(u"media.provider"_s, this, QVariantList{eventCode});
}

// --- times ---------------------------------------------------------------------------------

TimeCode MediaProvider::rawToAdjustedTime(const TimeCode &raw) const
{
    // With a start of 60 s, raw 5 s becomes 65 s; adjustedToRawTime() takes the same 60 s off
    // again.
    TimeCode adjusted = raw;
    adjusted.add(m_source.start);
    return adjusted;
}

TimeCode MediaProvider::adjustedToRawTime(const TimeCode &adjusted) const
{
    TimeCode raw = adjusted;
    raw.subtract(m_source.start);
    return raw;
}

void MediaProvider::setAdjustedCurrentTime(const TimeCode &adjusted)
{
    // No range check here: the converted time goes to the provider as it is, unlike in moveBy().
    setRawCurrentTime(adjustedToRawTime(adjusted));
}

double MediaProvider::frameSeconds() const
{
    // At 25 frames per second this gives 0.04 s. A rate of 0 means unknown and must not reach the
    // division.
    if (m_attrs.videoFrameRate > 0)
        return 1.0 / m_attrs.videoFrameRate;
    return TimeCode::fpsFrameDuration(mTranscriptFrameRate);
}

// --- state -----------------------------------------------------------------------------------

MediaState MediaProvider::state()
{
    // This check can stop playback and send events, so asking for the state may change it;
    // currentState() just reads.
    sanityCheckState();
    return m_state;
}

void MediaProvider::setLogicalState(int logicalState, double rate)
{
    m_state.logicalState = logicalState;
    m_state.rate = rate;
    // Scan time counts from the state change, so the first tick doesn't include time spent in the
    // earlier state.
    m_lastScanMs = m_clock.elapsedMs();
    notify(TransportStateChanged);
}

std::optional<RemoteCommand> MediaProvider::priorCommand() const
{
    if (!m_prior)
        return std::nullopt;
    return m_prior->restoreCommand();
}

double MediaProvider::currentRate() const
{
    // In these states the player itself is paused and would report 0, so the rate comes from the
    // logical state, signed by its direction.
    if (m_state.isScanning() || m_state.logicalState == MediaState::PlayBackwards)
        return m_state.isBackward() ? -m_state.rate : m_state.rate;
    return playerRate();
}

bool MediaProvider::ratesMatch(double a, double b)
{
    // Absorbs rounding in computed rates: 1.0 and 1.0005 match, 1.0 and 1.01 don't.
    return std::abs(a - b) < 0.001;
}

void MediaProvider::setPlayRate(double rate)
{
    if (ratesMatch(rate, m_playRate))
        return;
    Logger::debug(u"media"_s, u"Changing play rate to "_s + QString::number(rate));
    // In other states than the two below the rate is just remembered for the next play; a running
    // scan keeps its own rate.
    m_playRate = std::max(0.0, rate);
    if (m_state.logicalState == MediaState::Play) {
        playerPlay(m_playRate);
        m_state.rate = m_playRate;
    } else if (m_state.logicalState == MediaState::PlayBackwards) {
        // Moves by the time elapsed so far at the old rate before the new one takes over.
        updateScanPosition();
        m_state.rate = m_playRate;
    }
    notify(PlayRateChanged);
}

int MediaProvider::getVolume() const
{
    return m_muted ? 0 : playerVolume();
}

void MediaProvider::setVolume(int volume, bool remember)
{
    volume = std::clamp(volume, 0, 100);
    // Volume 0 and muted are the same state here, so setting any higher volume also unmutes.
    m_muted = volume == 0;
    if (remember)
        m_unmutedVolume = volume;
    setPlayerVolume(volume);
}

void MediaProvider::toggleMute()
{
    if (m_muted) {
        setVolume(m_unmutedVolume, false);
        return;
    }
    // At volume 80 the first call stores 80 and sets 0 without remembering it; the second brings
    // 80 back.
    const int current = getVolume();
    if (current > 0)
        m_unmutedVolume = current;
    setVolume(0, false);
}

// --- ticks -------------------------------------------------------------------------------------

void MediaProvider::updateScanPosition()
{
    const qint64 now = m_clock.elapsedMs();
    const qint64 elapsed = now - m_lastScanMs;
    // Taken before the early return, so ticks during ordinary play don't pile up time for a later
    // scan.
    m_lastScanMs = now;
    if (!m_state.isScanning() && m_state.logicalState != MediaState::PlayBackwards)
        return;
    const double direction = m_state.isBackward() ? -1.0 : 1.0;
    // Uses measured time, so speed doesn't depend on how often ticks come: rewinding at rate 5
    // from 10 s, a tick after 200 ms aims at 9 s.
    const double target = rawCurrentTime().getSeconds()
                          + direction * m_state.rate * static_cast<double>(elapsed) / 1000.0;
    const double start = rawStartTime().getSeconds();
    const double end = rawEndTime().getSeconds();
    // std::clamp needs low <= high, hence the max for an end that lies before the start.
    setRawCurrentTime(TimeCode::fromSeconds(std::clamp(target, start, std::max(start, end))));
}

void MediaProvider::sanityCheckState()
{
    // Cue and review are left out on purpose of the limits: they wait at the edge, held there by
    // the clamp, until their release.
    const int s = m_state.logicalState;
    const bool forward = s == MediaState::Play || s == MediaState::FastForward;
    const bool backward = s == MediaState::PlayBackwards || s == MediaState::Rewind;
    if (!forward && !backward)
        return;
    const TimeCode now = rawCurrentTime();
    if ((forward && now.compare(rawEndTime()) >= 0)
        || (backward && now.compare(rawStartTime()) <= 0))
        doCommand(RemoteCommand{MediaState::Stop, {}});
}

// --- player operations -----------------------------------------------------------------------

void MediaProvider::stop()
{
    if (!m_attrs.canPlay)
        return;
    playerPause();
    setLogicalState(MediaState::Stop, m_playRate);
}

void MediaProvider::pause()
{
    if (!m_attrs.canPlay)
        return;
    // Must precede setLogicalState(), which restarts the scan clock and ends the state that gives
    // direction and rate.
    if (m_state.isScanning() || m_state.logicalState == MediaState::PlayBackwards)
        updateScanPosition();
    playerPause();
    setLogicalState(MediaState::Pause, m_playRate);
}

void MediaProvider::play(int direction, double rate)
{
    if (!m_attrs.canPlay)
        return;
    if (m_state.isScanning() || m_state.logicalState == MediaState::PlayBackwards)
        updateScanPosition();
    if (direction >= 0) {
        playerPlay(rate);
        setLogicalState(MediaState::Play, rate);
        return;
    }
    // The players only run forward; backward play is a slow scan.
    if (!m_attrs.canSetPosition)
        return;
    // The player stands still while ticks move the position; left running, it would pull the other
    // way.
    playerPause();
    setLogicalState(MediaState::PlayBackwards, rate);
}

void MediaProvider::scan(int logicalState, double rate)
{
    if (m_state.isScanning() || m_state.logicalState == MediaState::PlayBackwards)
        updateScanPosition();
    // The caller checks whether the medium can scan; nothing is tested here.
    playerPause();
    setLogicalState(logicalState, rate);
}

void MediaProvider::moveBy(double seconds)
{
    if (!m_attrs.canSetPosition)
        return;
    // Moves past either limit end on it: from 2 s, -5 s gives the start when that is 0.
    const double start = rawStartTime().getSeconds();
    const double end = std::max(start, rawEndTime().getSeconds());
    setRawCurrentTime(
        TimeCode::fromSeconds(std::clamp(rawCurrentTime().getSeconds() + seconds, start, end)));
}

void MediaProvider::stepFrame(int direction)
{
    const bool native = direction > 0 ? m_attrs.canStep : m_attrs.canStepBack;
    if (!native && !m_attrs.canSetPosition)
        return;
    // Stepping needs a standing picture; a stopped medium stays stopped rather than becoming
    // paused.
    if (m_state.logicalState != MediaState::Pause && m_state.logicalState != MediaState::Stop)
        pause();
    moveBy(direction * frameSeconds());
}

void MediaProvider::jumpTo(const TimeCode &raw)
{
    if (!m_attrs.canSetPosition)
        return;
    setRawCurrentTime(raw);
}

// --- the command switch ------------------------------------------------------------------------

void MediaProvider::doToggle(double skipSeconds)
{
    if (m_state.isScanning()) {
        pause();
        return;
    }
    // Rate 0 means standing, whatever the logical state says. Pausing drops the direction, so a
    // toggle after paused backward play resumes forward.
    if (currentRate() != 0) {
        pause();
        if (skipSeconds != 0 && m_attrs.canSetPosition)
            moveBy(-skipSeconds);
        return;
    }
    play(m_state.isBackward() ? -1 : 1, m_playRate);
}

void MediaProvider::doVariablePlay(double rate, int direction)
{
    if (!m_attrs.canPlayVariableRate)
        rate = 1.0;
    rate = std::max(0.0, rate);
    // Sets the rate directly instead of through setPlayRate(), which would also restart a running
    // player just before play() does.
    if (!ratesMatch(rate, m_playRate)) {
        m_playRate = rate;
        notify(PlayRateChanged);
    }
    play(direction, rate);
}

void MediaProvider::doCueReview(double rate, int direction)
{
    if (direction != 1 && direction != -1) {
        Logger::error(u"media"_s, u"doCueReview: bad direction "_s + QString::number(direction));
        return;
    }
    const int target = direction == 1 ? MediaState::Cue : MediaState::Review;
    // A held key repeats its press: keep the state the first press interrupted, or the
    // release would restore the cue itself and never end it.
    if (m_state.logicalState != target || !m_prior)
        m_prior = m_state;
    // Being able to seek is enough, as the scan works by moving the position.
    const bool can = direction == 1 ? m_attrs.canFastForward : m_attrs.canRewind;
    if (can || m_attrs.canSetPosition)
        scan(target, std::abs(rate));
}

void MediaProvider::doSkipBackToggle(const RemoteCommand &command)
{
    // With 1 as second parameter this pauses or resumes and keeps the running rate; otherwise it
    // skips back and plays. Playing at 1.5, the first form stores 1.5, and the second with 2 then
    // goes from 10 s to 8 s and plays forward at 1.5.
    if (command.param(1) == 1) {
        const double rate = currentRate();
        if (rate != 0)
            m_skipRate = std::abs(rate);
        doToggle(0);
        return;
    }
    if (m_attrs.canSetPosition)
        moveBy(-command.param(0));
    doVariablePlay(m_skipRate, 1);
}

void MediaProvider::doCommand(const RemoteCommand &command)
{
    Logger::debug(u"media"_s, u"doCommand: "_s + QString::number(command.actionId));
    Logger::debug(u"media"_s, m_prior ? u"prior command: "_s
                                            + QString::number(m_prior->restoreCommand().actionId)
                                      : u"no prior command"_s);
    const double p0 = command.param(0);
    switch (command.actionId) {
    case 1:
        stop();
        break;
    case 2:
        pause();
        break;
    case 3:
        doToggle(p0);
        break;
    case 4:
        doSkipBackToggle(command);
        break;
    case 5:
        moveBy(-p0);
        break;
    // Both start forward play, but 7 also acts on release: doCommandReleased() pauses and may skip
    // back.
    case 7:
    case 10:
        play(1, m_playRate);
        break;
    case 20:
        // Restoring an interrupted backward play gives this id.
        play(-1, m_playRate);
        break;
    case 8:
        moveBy(p0);
        break;
    // Needs the provider's own ability and rate, whereas cue (15) takes its rate from the command
    // and accepts seeking instead.
    case 11:
        if (m_attrs.canFastForward)
            scan(MediaState::FastForward, m_attrs.fastPlayRate);
        break;
    case 21:
        if (m_attrs.canRewind)
            scan(MediaState::Rewind, m_attrs.fastPlayRate);
        break;
    case 12:
        stepFrame(1);
        break;
    case 22:
        stepFrame(-1);
        break;
    case 13:
        doVariablePlay(p0, 1);
        break;
    case 23:
        doVariablePlay(p0, -1);
        break;
    case 14:
        jumpTo(rawEndTime());
        break;
    case 24:
        jumpTo(rawStartTime());
        break;
    case 15:
        doCueReview(p0, 1);
        break;
    case 25:
        doCueReview(p0, -1);
        break;
    case 31:
        if (m_attrs.canPlayVariableRate)
            setPlayRate(p0);
        break;
    // Relative to the remembered rate: at 1.0, a parameter of 0.25 gives 1.25.
    case 40:
        if (m_attrs.canPlayVariableRate)
            setPlayRate(m_playRate + p0);
        break;
    case 32:
        if (m_attrs.hasAudio)
            setVolume(static_cast<int>(std::trunc(p0)), true);
        break;
    // A muted medium counts as 0, so +10 while muted gives volume 10 and unmutes.
    case 41:
        if (m_attrs.hasAudio)
            setVolume(static_cast<int>(std::trunc(getVolume() + p0)), true);
        break;
    case 42:
        if (m_attrs.hasAudio)
            toggleMute();
        break;
    default:
        emit beepRequested();
        break;
    }
}

void MediaProvider::doCommandReleased(const RemoteCommand &command)
{
    Logger::debug(u"media"_s, u"release command: "_s + QString::number(command.actionId));
    switch (command.actionId) {
    case 7:
        pause();
        if (m_attrs.canSetPosition && command.param(0) != 0)
            moveBy(-command.param(0));
        break;
    case 15:
    case 25:
        // Works because Cue and Review have the same numbers as their commands. If another command
        // has changed the state meanwhile, the release does nothing.
        if (m_state.logicalState == command.actionId && m_prior) {
            // Copied out before the reset, which empties m_prior. A cue that broke into play at
            // 1.5 restores with command 13 and rate 1.5.
            const RemoteCommand restore = m_prior->restoreCommand();
            m_prior.reset();
            doCommand(restore);
        }
        break;
    default:
        break;
    }
}

} // namespace Qix
