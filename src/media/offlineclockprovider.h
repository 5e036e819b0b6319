#pragma once

#include "media/mediaprovider.h"

namespace Qix {

/// Offline timing by the time of day: the current time is the clock's time since midnight and
/// runs on by itself; nothing can move or stop it.
class OfflineClockProvider : public MediaProvider
{
    Q_OBJECT

public:
    OfflineClockProvider(const MediaSource &source, const MediaClock &clock,
                         QObject *parent = nullptr);
    TimeCode rawCurrentTime() const override;
    void setRawCurrentTime(const TimeCode &) override {}
    TimeCode rawEndTime() const override;

protected:
    void updateAttributes() override;
    void playerPlay(double) override {}
    void playerPause() override {}
    double playerRate() const override { return 1.0; }
};

} // namespace Qix
