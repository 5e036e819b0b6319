#pragma once

#include "media/mediaprovider.h"

// A provider whose attributes and end the test sets directly.
class FakeProvider : public Qix::MediaProvider
{
public:
    FakeProvider(const Qix::MediaSource &source, const Qix::MediaClock &clock)
        : MediaProvider(source, clock)
    {}

    Qix::MediaAttributes &attributes() { return mutableAttrs(); }
    Qix::TimeCode rawCurrentTime() const override { return {}; }
    void setRawCurrentTime(const Qix::TimeCode &) override {}
    Qix::TimeCode rawEndTime() const override { return end; }

    Qix::TimeCode end = Qix::TimeCode(2160000, 600);

protected:
    void playerPlay(double) override {}
    void playerPause() override {}
    double playerRate() const override { return 0; }
};
