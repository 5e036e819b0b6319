/*
 * Sorts transport states into scanning and backward ones and turns a state back into a command, so
 * an interrupted state can be replayed through the normal command switch.
 */
#include "media/mediastate.h"

#include <cmath>

namespace Qix {

bool MediaState::isScanning() const
{
    // PlayBackwards isn't included, so callers that mean all clock-driven movement test it as
    // well.
    return logicalState == FastForward || logicalState == Cue || logicalState == Rewind
           || logicalState == Review;
}

bool MediaState::isBackward() const
{
    return logicalState == PlayBackwards || logicalState == Rewind || logicalState == Review;
}

RemoteCommand MediaState::restoreCommand() const
{
    // Play at 1.0 gives plain command 10; at 1.5 it gives 13 with 1.5 as parameter.
    const bool normalRate = std::abs(rate - 1.0) < 0.001;
    switch (logicalState) {
    case Play:
        return normalRate ? RemoteCommand{10, {}} : RemoteCommand{13, {rate}};
    case PlayBackwards:
        return normalRate ? RemoteCommand{20, {}} : RemoteCommand{23, {rate}};
    case Cue:
        return RemoteCommand{15, {rate}};
    case Review:
        return RemoteCommand{25, {rate}};
    default:
        // Stop, Pause, FastForward and Rewind share their numbers with their commands; the rate is
        // dropped.
        return RemoteCommand{logicalState, {}};
    }
}

} // namespace Qix
