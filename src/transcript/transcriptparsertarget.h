#pragma once

#include "timecode/timecode.h"

#include <QString>

namespace Qix {

class TranscriptParser;

/// Receiver of TranscriptParser::parse: tpStart, then text runs and time codes in text order,
/// then tpEnd. Called on the thread that runs the scan.
class TranscriptParserTarget
{
public:
    virtual ~TranscriptParserTarget() = default;

    /// The scan has ended (not called when a callback threw).
    virtual void tpEnd() = 0;
    /// The scan begins; the parser's settings (frameRate ...) may be read here.
    virtual void tpStart(const TranscriptParser &parser) = 0;
    /// The next run of text between time codes; never empty.
    virtual void tpTextRun(const QString &text) = 0;
    /// The next time code, read from its matched text at the parser's frame rate; the target
    /// owns it.
    virtual void tpTimeCode(TimeCode timeCode) = 0;
    /// A matched time code whose numbers do not fit a time (a digit run far beyond 64 bits in a
    /// damaged file); timeCode is then zero. By default it counts as that zero time code; a
    /// target that rewrites the text can keep what was written instead.
    virtual void tpUnreadableTimeCode(const QString &text, TimeCode timeCode)
    {
        Q_UNUSED(text);
        tpTimeCode(std::move(timeCode));
    }
};

} // namespace Qix
