#pragma once

#include <QString>
#include <QtGlobal>

namespace Qix {

/// Small media-time helpers shared by the media pane.
class MediaGlobals
{
public:
    /// "HH:MM:SS.FF" at 30 fps of a time in ticks at base 600; the media pane measures its
    /// time label with toSMPTE(0). A negative time prints as its magnitude.
    static QString toSMPTE(qint64 ticks);
};

} // namespace Qix
