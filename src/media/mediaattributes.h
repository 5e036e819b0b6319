#pragma once

#include "timecode/timecode.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace Qix {

/// What a provider knows about its medium and what its player can do. A new record holds the
/// defaults below; providers fill it as the medium loads.
struct MediaAttributes
{
    bool canPlay = false;
    bool canSetPosition = false; ///< the medium can be moved to a given time
    bool canGetPosition = false; ///< the current time can be reported
    bool canRewind = false;
    bool canFastForward = false;
    bool canStep = false;     ///< native step forward
    bool canStepBack = false; ///< native step backward
    bool canPlayVariableRate = false;
    bool canTranscribe = false; ///< the loaded medium has sound to transcribe
    bool hasAudio = false;
    bool hasVideo = false;
    bool hasPreciseTiming = true;
    bool hasEmbeddedTimecode = false;
    double fastPlayRate = 3.0;

    double duration = 0; ///< seconds
    qint64 dataSize = 0; ///< bytes
    QString audioFormat = QStringLiteral("Unknown");
    qint64 audioHertz = 0;
    double audioRate = 0; ///< bits per second
    QString videoFormat = QStringLiteral("Unknown");
    double videoFrameRate = 0; ///< frames per second; 0 when unknown
    double videoRate = 0;      ///< bits per second
    int width = 0;
    int height = 0;

    qint64 embeddedFrameRate = -1; ///< rate code of the embedded time code, -1 for none
    QString embeddedSourceName;
    std::optional<TimeCode> embeddedStartTime; ///< set whenever hasEmbeddedTimecode is true
    QVariantMap extraAttributes;               ///< further facts; media metadata for files
};

} // namespace Qix
