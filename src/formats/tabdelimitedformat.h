#pragma once

#include "formats/fieldbasedformat.h"

namespace Qix {

/// "tabbed": a table with a header line of column names (IN, OUT, DURATION, SPEAKER,
/// TRANSCRIPT, as switched on) and one tab-separated line per caption record; line breaks
/// inside a field are vertical tabs. Imports such a table back.
class TabDelimitedFormat : public FieldBasedFormat
{
public:
    QString importTranscript(TranscriptImporter &importer) override;
    QString getImportDescription() const override;

protected:
    void exportDOM(const CaptionsDOM &dom) override;
    /// Vertical tabs back to line breaks.
    QString decodeText(const QString &text) const;
    /// Line breaks to vertical tabs, tabs to blanks, white space off both ends.
    QString encodeText(const QString &text) const;
};

} // namespace Qix
