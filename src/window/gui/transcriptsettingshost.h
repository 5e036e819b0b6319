#pragma once

#include <QtGlobal>

namespace Qix {

class TranscriptDocument;

/// What the transcript-settings pane needs of the document window whose settings it edits.
class TranscriptSettingsHost
{
public:
    virtual ~TranscriptSettingsHost() = default;

    /// The document the settings are read from and written into.
    virtual TranscriptDocument &document() = 0;
    /// The frame-rate code the window reads its time codes at (the document's).
    virtual qint64 frameRate() const = 0;
    /// The number of time codes in the window's transcript.
    virtual qsizetype timeCodeCount() = 0;
    /// Rewrites every time code of the text from one rate to the other.
    virtual void convertExistingTimeCodes(qint64 oldRate, qint64 newRate) = 0;
};

} // namespace Qix
