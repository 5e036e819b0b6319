/*
 * Writes a transcript as plain text and reads one back. Without stripping, export bypasses the
 * captions DOM and saves the transcript's own string; with it, the base class runs the export, and
 * configureDOM and exportDOM shape the result.
 */
#include "formats/plaintextformat.h"

#include "formats/transcriptimporter.h"
#include "transcript/captionsdom.h"
#include "transcript/transcriptdocument.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace Qix {

void PlainTextFormat::exportTranscript(const TranscriptDocument &document, const TimeCode &end)
{
    if (getStripTimeCodes()) {
        BaseTextFormat::exportTranscript(document, end);
        return;
    }
    // This path does not go through the base export, so it clears the error and sets mDocument
    // itself.
    clearError();
    mDocument = &document;
    // Clears the pointer on every way out, so it never outlasts the caller's document.
    const auto release = qScopeGuard([this] { mDocument = nullptr; });
    saveAs(document.transcript().toString(), mExportFile);
}

QString PlainTextFormat::importTranscript(TranscriptImporter &importer)
{
    const std::optional<QString> text = readImportText(importer);
    // When no text could be read, the result is a null string.
    return text ? importer.parseTimeCodes(*text) : QString();
}

QString PlainTextFormat::getImportDescription() const
{
    return u"Text files will be imported as is. Timecodes within the text may be converted if "
           u"the imported frame rate differs from the document's frame rate."_s;
}

bool PlainTextFormat::getStripTimeCodes() const
{
    return getBooleanOption(u"strip_timecodes"_s, false);
}

void PlainTextFormat::setStripTimeCodes(bool strip)
{
    setBooleanOption(u"strip_timecodes"_s, strip);
}

void PlainTextFormat::configureDOM(CaptionsDOM &dom)
{
    dom.setParseOutPoints(false);
    dom.setParseSpeakers(false);
}

void PlainTextFormat::exportDOM(const CaptionsDOM &dom)
{
    QString text = dom.getPrologue();
    // No separator is added between records.
    for (const TimeRecord &record : dom.records())
        text += record.text;
    saveAs(text, mExportFile);
}

} // namespace Qix
