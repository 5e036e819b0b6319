#pragma once

#include "formats/basetextformat.h"

namespace Qix {

/// "vtt": WebVTT captions (".vtt"), a "WEBVTT" header line and times with a decimal point.
class WebVTTFormat : public BaseTextFormat
{
public:
    const FileType *getFileType() const override;
    /// "HH:MM:SS.mmm", rounded to the millisecond; more hour digits when needed.
    static QString formatTime(const TimeCode &time);

protected:
    /// Out points in milliseconds, no speakers.
    void configureDOM(CaptionsDOM &dom) override;
    void exportDOM(const CaptionsDOM &dom) override;
};

} // namespace Qix
