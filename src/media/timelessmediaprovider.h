#pragma once

#include "media/mediaprovider.h"

namespace Qix {

/// A provider without any timing: time stays 0, the end is the base hour and every transport
/// command does nothing. It only shows its explanation.
class TimelessMediaProvider : public MediaProvider
{
    Q_OBJECT

public:
    TimeCode rawCurrentTime() const override { return TimeCode(); }
    void setRawCurrentTime(const TimeCode &) override {}

protected:
    TimelessMediaProvider(const MediaSource &source, const MediaClock &clock, const QString &icon,
                          const QString &message, QObject *parent);
    void playerPlay(double) override {}
    void playerPause() override {}
    double playerRate() const override { return 0; }
};

} // namespace Qix
