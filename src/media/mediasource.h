#pragma once

#include "timecode/timecode.h"

#include <QString>

namespace Qix {

/// What a provider needs of the document's media reference: its kind, where it lives, its
/// title and its timing. The document folder's reference converts to this; providers keep a copy.
struct MediaSource
{
    enum class Kind { Undefined, File, Url, OfflineClock, OfflineStopwatch, OfflineNone };

    Kind kind = Kind::Undefined;
    QString path;               ///< file path (Kind::File)
    QString url;                ///< web address (Kind::Url)
    QString title;              ///< offline title; may be empty
    TimeCode start;             ///< raw time 0 in document (adjusted) time
    double durationSeconds = 0; ///< stopwatch length; 0 or less means none given

    /// Display name: the file name, a name from the address ("Unknown URL" without one), the
    /// offline title or timing name, "Select Media Source..." otherwise.
    QString name() const;
};

} // namespace Qix
