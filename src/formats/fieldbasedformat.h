#pragma once

#include "formats/basetextformat.h"

namespace Qix {

/// Base of the formats that write one field per piece of a caption record: which of in
/// point, out point, duration and speaker are written, and what ends a speaker name.
class FieldBasedFormat : public BaseTextFormat
{
public:
    /// "export_duration", false by default; needs the out point.
    bool getDurationField() const;
    /// "export_in", true by default.
    bool getInField() const;
    /// "export_out", true by default; off, the records get no out points at all.
    bool getOutField() const;
    /// "speaker_delimiter", ":" when absent (a stored empty text stays empty).
    QString getSpeakerDelimiter() const;
    /// "export_speaker", false by default.
    bool getSpeakerField() const;
    void setDurationField(bool on);
    void setInField(bool on);
    void setOutField(bool on);
    void setSpeakerDelimiter(const QString &delimiter);
    void setSpeakerField(bool on);

protected:
    void configureDOM(CaptionsDOM &dom) override;
};

} // namespace Qix
