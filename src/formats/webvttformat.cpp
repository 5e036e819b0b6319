/*
 * Exports captions as WebVTT: configureDOM asks for millisecond times with out points, then
 * exportDOM has the shared cue writer render each time through formatTime and saves the result.
 */
#include "formats/webvttformat.h"

#include "formats/captioncues.h"
#include "media/subtitlefiletypes.h"
#include "transcript/captionsdom.h"

using namespace Qt::StringLiterals;

namespace Qix {

const FileType *WebVTTFormat::getFileType() const
{
    return SubtitleFileTypes::WebVTTFile();
}

QString WebVTTFormat::formatTime(const TimeCode &time)
{
    return time.toString(TimeCode::RateMilliseconds, false, false, u'.');
}

void WebVTTFormat::configureDOM(CaptionsDOM &dom)
{
    dom.setTargetFPS(TimeCode::RateMilliseconds);
    dom.setParseOutPoints(true);
    dom.setParseSpeakers(false);
}

void WebVTTFormat::exportDOM(const CaptionsDOM &dom)
{
    // Escaped markup is requested because a raw < or & in a caption would be read as WebVTT
    // syntax.
    saveAs(CaptionCues::cues(dom, u"WEBVTT\n"_s, formatTime, CaptionCues::Markup::Escaped),
           mExportFile);
}

} // namespace Qix
