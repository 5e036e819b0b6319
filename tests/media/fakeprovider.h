#pragma once

#include "media/mediaprovider.h"

#include <QList>

#include <optional>

// A provider whose attributes, end, load state and transport state the test sets directly. It
// records the seeks it is asked for and the volumes that reach its "player".
class FakeProvider : public Qix::MediaProvider
{
public:
    FakeProvider(const Qix::MediaSource &source, const Qix::MediaClock &clock)
        : MediaProvider(source, clock)
    {}

    Qix::MediaAttributes &attributes() { return mutableAttrs(); }
    Qix::TimeCode rawCurrentTime() const override { return position; }
    void setRawCurrentTime(const Qix::TimeCode &time) override
    {
        seeks.append(time);
        position = time;
    }
    Qix::TimeCode rawEndTime() const override { return end; }

    /// The load state each check reports; none: loaded at once, as the base does.
    std::optional<LoadState> scriptedLoad;
    void checkLoadProgress() override
    {
        if (scriptedLoad)
            setLoadState(*scriptedLoad);
        else
            MediaProvider::checkLoadProgress();
    }
    /// Sets the logical transport state (reports event 21).
    void setTransport(int logicalState) { setLogicalState(logicalState, 1.0); }
    /// Reports an event as the providers do.
    void report(int eventCode) { notify(eventCode); }

    Qix::TimeCode end = Qix::TimeCode(2160000, 600);
    Qix::TimeCode position;
    QList<Qix::TimeCode> seeks;
    int volumeWrites = 0;

protected:
    void playerPlay(double) override {}
    void playerPause() override {}
    double playerRate() const override { return 0; }
    void setPlayerVolume(int volume) override
    {
        ++volumeWrites;
        MediaProvider::setPlayerVolume(volume);
    }
};
