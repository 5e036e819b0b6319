#pragma once

#include "formats/basetextformat.h"

namespace Qix {

/// "text": the transcript as typed, or with every time code taken out; imports a text file
/// with its time codes rewritten in the document's form.
class PlainTextFormat : public BaseTextFormat
{
public:
    /// Without stripping, the transcript is written unchanged (no parse, end not used).
    void exportTranscript(const TranscriptDocument &document, const TimeCode &end) override;
    QString importTranscript(TranscriptImporter &importer) override;
    QString getImportDescription() const override;

    /// Option "strip_timecodes", false by default.
    bool getStripTimeCodes() const;
    void setStripTimeCodes(bool strip);

protected:
    void configureDOM(CaptionsDOM &dom) override;
    /// The prologue and every record's text, joined as they stood.
    void exportDOM(const CaptionsDOM &dom) override;
};

} // namespace Qix
