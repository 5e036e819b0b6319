/*
 * Turns caption records into tab-separated lines under a header of column names, and reads such
 * lines back into a transcript. A tab ends a field and a line ending ends a record, so line breaks
 * inside a field travel as vertical tabs: encodeText puts them in on export and decodeText takes
 * them out on import. Export chooses its columns from the field options, while import goes by the
 * position and number of fields.
 */
#include "formats/tabdelimitedformat.h"

#include "formats/lineendings.h"
#include "formats/transcriptimporter.h"
#include "transcript/captionsdom.h"
#include "transcript/transcriptdocument.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {
constexpr QChar kTab = u'\t';
constexpr QChar kVerticalTab = u'\v';
} // namespace

QString TabDelimitedFormat::getImportDescription() const
{
    return u"Tab-delimited text files should have either two (IN, TEXT) or three (IN, OUT, TEXT) "
           u"fields per record. IN and OUT fields are timecodes and will be converted if the "
           u"imported frame rate differs from the document's frame rate. Any vertical tab "
           u"characters (ASCII 11) within the transcript will be converted to end of paragraph "
           u"markers."_s;
}

QString TabDelimitedFormat::encodeText(const QString &text) const
{
    QString out = replaceLineEndings(text, QStringView(&kVerticalTab, 1));
    // A tab left in the text would split the field in two on import. Together with the step above,
    // "a\tb\nc" becomes "a b", a vertical tab, "c".
    out.replace(kTab, u' ');
    return out.trimmed();
}

QString TabDelimitedFormat::decodeText(const QString &text) const
{
    // QString::replace changes the string in place, so it works on a copy of the const argument.
    QString out = text;
    return out.replace(kVerticalTab, nativeLineEnding());
}

void TabDelimitedFormat::exportDOM(const CaptionsDOM &dom)
{
    const bool in = getInField();
    const bool out = getOutField();
    // A duration column needs the out column; its own option alone does not bring it in.
    const bool duration = out && getDurationField();
    const bool speaker = getSpeakerField();

    QStringList header;
    if (in)
        header << u"IN"_s;
    if (out)
        header << u"OUT"_s;
    if (duration)
        header << u"DURATION"_s;
    if (speaker)
        header << u"SPEAKER"_s;
    header << u"TRANSCRIPT"_s;

    const auto raw = [this](const std::optional<TimeCode> &timeCode) {
        // A missing time gives an empty field, not a dropped one, so later columns stay under
        // their header names.
        return timeCode ? mDocument->formatRawTimeCode(&*timeCode) : QString();
    };
    QStringList lines{header.join(kTab)};
    lines.reserve(dom.recordCount() + 1);
    for (const TimeRecord &record : dom.records()) {
        // Fields must be added in the same order and under the same conditions as the header
        // above.
        QStringList fields;
        if (in)
            fields << mDocument->formatRawTimeCode(&record.timeIN);
        if (out)
            fields << raw(record.timeOUT);
        if (duration)
            fields << raw(record.duration());
        if (speaker)
            fields << encodeText(record.speaker);
        fields << encodeText(record.text);
        lines << fields.join(kTab);
    }
    saveAs(lines.join(getLineEnding()), mExportFile);
}

QString TabDelimitedFormat::importTranscript(TranscriptImporter &importer)
{
    const std::optional<QString> text = readImportText(importer);
    if (!text)
        return {};

    const QString lineEnding = nativeLineEnding();
    QList<ImportRecord> records;
    // Line endings are first made uniform, so that one separator splits files from any platform.
    const QStringList lines = replaceLineEndings(*text, lineEnding).split(lineEnding);
    for (const QString &line : lines) {
        const QStringList fields = line.split(kTab);
        const qsizetype n = fields.size();
        // Blank lines and lines without a tab hold no time and text pair and are skipped.
        if (n < 2)
            continue;
        ImportRecord record;
        record.timeIN = importer.parseTimeCode(fields.at(0));
        // With two fields, index 1 is already the text, so an out time is read only from three on.
        if (n >= 3)
            record.timeOUT = importer.parseTimeCode(fields.at(1));
        if (n >= 4)
            record.speaker = decodeText(fields.at(2));
        // The text is the last field whatever the count: index 1 of two, index 2 of three.
        record.text = decodeText(fields.at(n - 1));
        records.append(std::move(record));
    }
    return importer.exportArrayToString(records);
}

} // namespace Qix
