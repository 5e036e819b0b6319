#pragma once

#include "media/mediaprovider.h"

namespace Qix {

/// The provider of a document whose media is not chosen yet: time stays 0 and every transport
/// command does nothing.
class UndefinedProvider : public MediaProvider
{
    Q_OBJECT

public:
    UndefinedProvider(const MediaSource &source, const MediaClock &clock,
                      QObject *parent = nullptr);
    TimeCode rawCurrentTime() const override { return TimeCode(); }
    void setRawCurrentTime(const TimeCode &) override {}

protected:
    void playerPlay(double) override {}
    void playerPause() override {}
    double playerRate() const override { return 0; }
};

} // namespace Qix
