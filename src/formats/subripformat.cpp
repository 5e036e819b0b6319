/*
 * Writes captions as plain-text cues with millisecond times, leaving the cue layout to
 * CaptionCues::cues, which receives formatTime as its time formatter.
 */
#include "formats/subripformat.h"

#include "formats/captioncues.h"
#include "media/subtitlefiletypes.h"
#include "transcript/captionsdom.h"

using namespace Qt::StringLiterals;

namespace Qix {

const FileType *SubripFormat::getFileType() const
{
    return SubtitleFileTypes::SubripFile();
}

QString SubripFormat::formatTime(const TimeCode &time)
{
    QString text = time.toString(TimeCode::RateMilliseconds, false, false, u'.');
    const qsizetype point = text.indexOf(u'.');
    // Only the point before the milliseconds changes: "00:00:01.500" becomes "00:00:01,500".
    if (point >= 0)
        text[point] = u',';
    return text;
}

void SubripFormat::configureDOM(CaptionsDOM &dom)
{
    // Millisecond records match the rate that formatTime prints.
    dom.setTargetFPS(TimeCode::RateMilliseconds);
    dom.setParseOutPoints(true);
    dom.setParseSpeakers(false);
}

void SubripFormat::exportDOM(const CaptionsDOM &dom)
{
    saveAs(CaptionCues::cues(dom, QString(), formatTime, CaptionCues::Markup::Plain), mExportFile);
}

} // namespace Qix
