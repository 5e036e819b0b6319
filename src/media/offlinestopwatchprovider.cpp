#include "media/offlinestopwatchprovider.h"

using namespace Qt::StringLiterals;

namespace Qix {

OfflineStopwatchProvider::OfflineStopwatchProvider(const MediaSource &source,
                                                   const MediaClock &clock, QObject *parent)
    : ClockedMediaProvider(source, clock, parent)
{
    OfflineStopwatchProvider::updateAttributes();
    setDisplayIcon(u"stopwatch"_s);
    setDisplayMessage(u"Stopwatch timing: no media is played."_s);
}

TimeCode OfflineStopwatchProvider::rawEndTime() const
{
    const double seconds = getMedia().durationSeconds;
    // Without a usable length (none, or one no time code holds) the stopwatch would stand at
    // its end; fall back to the base hour.
    TimeCode end;
    if (!(seconds > 0) || !end.setTime(seconds))
        return MediaProvider::rawEndTime();
    return end;
}

void OfflineStopwatchProvider::updateAttributes()
{
    resetAttributes();
    MediaAttributes &a = mutableAttrs();
    a.canPlay = true;
    a.canSetPosition = true;
    a.canGetPosition = true;
    a.canRewind = true;
    a.canFastForward = true;
    a.canPlayVariableRate = true;
    a.duration = rawEndTime().getSeconds();
}

} // namespace Qix
