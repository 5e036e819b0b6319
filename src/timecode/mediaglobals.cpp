#include "timecode/mediaglobals.h"

namespace Qix {

QString MediaGlobals::toSMPTE(qint64 ticks)
{
    // Magnitude: the fields of a negative time would otherwise print their own signs.
    quint64 x = ticks < 0 ? quint64(0) - quint64(ticks) : quint64(ticks);
    x /= 20; // frames at 30 fps
    const quint64 frames = x % 30;
    x /= 30;
    const quint64 seconds = x % 60;
    x /= 60;
    const quint64 minutes = x % 60;
    const quint64 hours = x / 60;
    const auto two = [](quint64 v) { return QString::number(v).rightJustified(2, u'0'); };
    return two(hours) + u':' + two(minutes) + u':' + two(seconds) + u'.' + two(frames);
}

} // namespace Qix
