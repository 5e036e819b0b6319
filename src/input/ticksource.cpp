/*
 * Reads a monotonic clock as ticks; 50 ms make 3.
 */
#include "input/ticksource.h"

#include <QDeadlineTimer>

namespace Qix {

qint64 SystemTickSource::ticks() const
{
    return QDeadlineTimer::current().deadline() * TicksPerSecond / 1000;
}

} // namespace Qix
