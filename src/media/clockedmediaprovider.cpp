/*
 * Computes a playback position on demand from an anchor: the anchored ticks plus the clock time
 * since then, scaled by the rate.
 */
#include "media/clockedmediaprovider.h"

#include <algorithm>
#include <cmath>

namespace Qix {

static constexpr qint64 kTicksPerMs = TimeCode::SecondsBase / 1000;

qint64 ClockedMediaProvider::positionTicks() const
{
    const qint64 start = qRound64(rawStartTime().getTime(TimeCode::SecondsBase));
    // std::clamp needs its lower bound not above the upper one.
    const qint64 end = std::max(start, qRound64(rawEndTime().getTime(TimeCode::SecondsBase)));
    const double moved = m_rate * static_cast<double>(clock().elapsedMs() - m_anchorMs);
    const qint64 ticks = m_anchorTicks + qRound64(moved) * kTicksPerMs;
    return std::clamp(ticks, start, end);
}

void ClockedMediaProvider::rebase()
{
    // Must precede the m_anchorMs update, because positionTicks() still measures from the old
    // anchor.
    m_anchorTicks = positionTicks();
    m_anchorMs = clock().elapsedMs();
}

TimeCode ClockedMediaProvider::rawCurrentTime() const
{
    return TimeCode(positionTicks(), TimeCode::SecondsBase);
}

void ClockedMediaProvider::setRawCurrentTime(const TimeCode &time)
{
    m_anchorTicks = qRound64(time.getTime(TimeCode::SecondsBase));
    m_anchorMs = clock().elapsedMs();
    m_anchorTicks = positionTicks(); // clamps
}

void ClockedMediaProvider::playerPlay(double rate)
{
    // Time already elapsed has to be settled at the old rate before the new one applies.
    rebase();
    m_rate = std::max(0.0, rate);
}

void ClockedMediaProvider::playerPause()
{
    rebase();
    m_rate = 0;
}

} // namespace Qix
