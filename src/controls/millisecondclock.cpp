/*
 * Turns the logger's microsecond counter into milliseconds; dividing by 1000.0 keeps the fraction,
 * so 1500 gives 1.5.
 */
#include "controls/millisecondclock.h"

#include "base/logger.h"

namespace Qix {

MillisecondClock::~MillisecondClock() = default;

double SteadyMillisecondClock::milliseconds() const
{
    return Logger::microseconds() / 1000.0;
}

SteadyMillisecondClock &SteadyMillisecondClock::instance()
{
    static SteadyMillisecondClock clock;
    return clock;
}

} // namespace Qix
