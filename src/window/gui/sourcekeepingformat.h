#pragma once

#include "transcript/timecodeformatsource.h"

namespace Qix {

/// A window's time-code format with every code's source name printed: rewriting the codes
/// (a rate conversion, an adjustment) changes their time and style, never drops a source name
/// that was written. The format source is not owned and must outlive this one.
class SourceKeepingFormat : public TimecodeFormatSource
{
public:
    explicit SourceKeepingFormat(const TimecodeFormatSource &format)
        : m_format(format)
    {}
    QString getTimeCodeFormat() const override { return m_format.getTimeCodeFormat(); }
    bool getIncludeSourceName() const override { return true; }
    bool getOmitFrames() const override { return m_format.getOmitFrames(); }

private:
    const TimecodeFormatSource &m_format;
};

} // namespace Qix
