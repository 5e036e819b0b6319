/*
 * Presents the time of day as a medium that is forever playing at rate 1: position comes straight
 * from the clock, and seeking and player calls do nothing.
 */
#include "media/offlineclockprovider.h"

using namespace Qt::StringLiterals;

namespace Qix {

OfflineClockProvider::OfflineClockProvider(const MediaSource &source, const MediaClock &clock,
                                           QObject *parent)
    : MediaProvider(source, clock, parent)
{
    OfflineClockProvider::updateAttributes();
    // Set directly, as there is no player to start.
    setLogicalState(MediaState::Play, 1.0);
    setDisplayIcon(u"clock"_s);
    setDisplayMessage(u"Time of day timing: no media is played."_s);
}

TimeCode OfflineClockProvider::rawCurrentTime() const
{
    return TimeCode(clock().msecsSinceMidnight() * (TimeCode::SecondsBase / 1000),
                    TimeCode::SecondsBase);
}

TimeCode OfflineClockProvider::rawEndTime() const
{
    // Replaces the one-hour default, under which any time from 01:00 on would count as past the
    // end.
    return TimeCode(24LL * 3600 * TimeCode::DefaultBase, TimeCode::DefaultBase);
}

void OfflineClockProvider::updateAttributes()
{
    resetAttributes();
    mutableAttrs().canGetPosition = true;
    mutableAttrs().duration = 24.0 * 3600;
}

} // namespace Qix
