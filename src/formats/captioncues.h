#pragma once

#include <QString>

namespace Qix {

class CaptionsDOM;
class TimeCode;

/// What SubRip and WebVTT cues share: number, time line, text and a blank line per record.
namespace CaptionCues {

enum class Markup { Plain, Escaped };

/// The cue text of a caption: white space off both ends and every run of line breaks (and of
/// lines holding only white space) as one line break, since a blank line ends a cue. Escaped
/// writes "&", "<" and ">" as character references, so no text reads as markup or as the
/// time line's arrow.
QString cueText(const QString &text, Markup markup);

/// header (its lines each ended by "\n"; empty for none), then the cue of every record,
/// separated by blank lines and ended by "\n"; times through formatTime.
QString cues(const CaptionsDOM &dom, const QString &header, QString (*formatTime)(const TimeCode &),
             Markup markup);

} // namespace CaptionCues
} // namespace Qix
