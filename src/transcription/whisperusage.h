#pragma once

#include <QString>

namespace Qix {

/// What the usage report learns of a transcription job that ended: its settings, outcome and
/// times. Never a name, a path or any text of the job.
struct WhisperUsage
{
    QString model;    ///< the model's file name
    QString language; ///< "auto" for automatic detection
    bool translate = false;
    bool error = false;
    double mediaDuration = 0;  ///< seconds
    double processingTime = 0; ///< seconds
};

/// Takes the "whisper" usage event at the end of every job. The telemetry module implements
/// it; without one no event goes anywhere.
class WhisperUsageSink
{
public:
    virtual ~WhisperUsageSink();
    /// Whether the user shares usage data ("share.telemetry"); read at every job's end. The
    /// event is handed over only while this is true, beta build or not.
    virtual bool sharingAllowed() const = 0;
    virtual void whispered(const WhisperUsage &usage) = 0;
};

} // namespace Qix
