#pragma once

#include "media/clockedmediaprovider.h"

namespace Qix {

/// Offline timing by a stopwatch: plays, pauses, seeks and scans over the source's duration
/// (one hour when the source gives none).
class OfflineStopwatchProvider : public ClockedMediaProvider
{
    Q_OBJECT

public:
    OfflineStopwatchProvider(const MediaSource &source, const MediaClock &clock,
                             QObject *parent = nullptr);
    TimeCode rawEndTime() const override;

protected:
    void updateAttributes() override;
};

} // namespace Qix
