#pragma once

#include <QString>

namespace Qix {

/// Where re-printed time codes take their form from: the document window (its document's
/// time-code settings) or an importer's options. Read at every time code.
class TimecodeFormatSource
{
public:
    virtual ~TimecodeFormatSource() = default;

    /// Template in which "x" (either case) stands for the printed time, e.g. "[x]".
    virtual QString getTimeCodeFormat() const = 0;
    /// Print a time code's source name in front of it.
    virtual bool getIncludeSourceName() const = 0;
    /// Print time codes without frames.
    virtual bool getOmitFrames() const = 0;
};

} // namespace Qix
