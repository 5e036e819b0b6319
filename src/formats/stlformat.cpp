/*
 * Builds the whole caption file as one string, the user's header followed by a line per record,
 * and hands it to saveAs. Records come parsed with out points and without speakers, as
 * configureDOM asks.
 */
#include "formats/stlformat.h"

#include "formats/lineendings.h"
#include "media/subtitlefiletypes.h"
#include "transcript/captionsdom.h"
#include "transcript/transcriptdocument.h"

using namespace Qt::StringLiterals;

namespace Qix {

const FileType *STLFormat::getFileType() const
{
    return SubtitleFileTypes::STLFile();
}

QString STLFormat::formatTime(const TimeCode &time, qint64 rate)
{
    return time.toString(rate, false, false, u'.').replace(u'.', u':');
}

QString STLFormat::getVariables() const
{
    return getStringOption(u"variables"_s, QString());
}

void STLFormat::setVariables(const QString &variables)
{
    setStringOption(u"variables"_s, variables);
}

void STLFormat::configureDOM(CaptionsDOM &dom)
{
    dom.setParseOutPoints(true);
    dom.setParseSpeakers(false);
}

void STLFormat::exportDOM(const CaptionsDOM &dom)
{
    const qint64 rate = mDocument->timecodeFPS();
    QString out = getVariables();
    out.reserve(out.size() + dom.recordCount() * 48);
    for (const TimeRecord &record : dom.records()) {
        // The break goes before each record, so the header needs none of its own and the last
        // caption ends without one.
        out += u'\n';
        out += formatTime(record.timeIN, rate);
        out += u',';
        // A caption without an out time repeats its in time, which keeps three fields on the line.
        out += formatTime(record.timeOUT.value_or(record.timeIN), rate);
        out += u',';
        // Trimming comes first so that outer line breaks leave no stray bars: "\nHi\nyou\n"
        // becomes "Hi|you".
        out += replaceLineEndings(record.text.trimmed(), u"|");
    }
    saveAs(out, mExportFile);
}

} // namespace Qix
