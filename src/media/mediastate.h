#pragma once

#include "media/remotecommand.h"

namespace Qix {

/// Logical transport state of a provider and the rate that goes with it.
struct MediaState
{
    enum : int {
        Stop = 1,
        Pause = 2,
        Play = 10,
        FastForward = 11,
        Cue = 15,
        PlayBackwards = 20,
        Rewind = 21,
        Review = 25,
    };

    int logicalState = Stop;
    double rate = 1.0; ///< play or scan rate, positive

    bool isScanning() const;
    bool isBackward() const;
    /// The command that brings a provider back into this state.
    RemoteCommand restoreCommand() const;
};

} // namespace Qix
