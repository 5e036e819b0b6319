#pragma once

#include "media/mediaprovider.h"

namespace Qix {

/// A provider without any timing: time stays 0 and every transport command does nothing.
class OfflineNoneProvider : public MediaProvider
{
    Q_OBJECT

public:
    OfflineNoneProvider(const MediaSource &source, const MediaClock &clock,
                        QObject *parent = nullptr);
    TimeCode rawCurrentTime() const override { return TimeCode(); }
    void setRawCurrentTime(const TimeCode &) override {}

protected:
    void playerPlay(double) override {}
    void playerPause() override {}
    double playerRate() const override { return 0; }
};

} // namespace Qix
