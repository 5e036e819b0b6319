/*
 * Default answers for a host: no transcription, and one static system clock, so the returned
 * reference stays valid.
 */
#include "media/gui/mediapanehost.h"

#include "media/mediaclock.h"

namespace Qix {

MediaPaneHost::~MediaPaneHost() = default;

bool MediaPaneHost::transcriptionAvailable() const
{
    return false;
}

const MediaClock &MediaPaneHost::mediaClock() const
{
    static const SystemMediaClock clock;
    return clock;
}

} // namespace Qix
