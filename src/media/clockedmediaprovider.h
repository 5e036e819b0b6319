#pragma once

#include "media/mediaprovider.h"

namespace Qix {

/// A provider whose "player" is a position moving with the clock: a stopwatch.
class ClockedMediaProvider : public MediaProvider
{
    Q_OBJECT

public:
    using MediaProvider::MediaProvider;

    TimeCode rawCurrentTime() const override;
    void setRawCurrentTime(const TimeCode &time) override;

protected:
    void playerPlay(double rate) override;
    void playerPause() override;
    double playerRate() const override { return m_rate; }

private:
    qint64 positionTicks() const;
    void rebase();

    qint64 m_anchorTicks = 0; // at 6000 per second
    qint64 m_anchorMs = 0;
    double m_rate = 0;
};

} // namespace Qix
