#pragma once

#include "transcript/timecodeformatsource.h"
#include "transcript/transcriptparser.h"

namespace Qix {

/// What an import needs of the document window: the form of its time codes (the
/// TimecodeFormatSource part) and a scanner that finds time codes as the window does.
class TranscriptImportWindow : public TimecodeFormatSource
{
public:
    /// A new scanner that recognises time codes without brackets when the document allows
    /// them.
    virtual TranscriptParser createTranscriptParser() const = 0;
};

} // namespace Qix
