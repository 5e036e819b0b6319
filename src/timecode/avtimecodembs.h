#pragma once

#include <QString>
#include <QtGlobal>

namespace Qix {

/// A time-code record as the media layer reads it from a media file's time-code track.
struct AVTimeCodeMBS
{
    qint64 frameQuanta = 0; ///< whole frames per second; 0 when the media has no time code
    qint64 tcFlag = 0;      ///< bit 0 set for drop frame
    qint64 frameNumber = 0; ///< frame count from the start of the track
    QString timecode;       ///< SMPTE text, frames after ":" (";" for drop frame)

    static constexpr qint64 DropFrameFlag = 1;
};

} // namespace Qix
