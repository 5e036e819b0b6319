/*
 * Measures a timer's real rate: each timeout runs checkTime, which counts it and, once the window
 * is over, calls report and then reset. That order matters, because reset overwrites the count and
 * start time that report reads.
 */
#include "base/profiletimer.h"

#include "base/logger.h"

#include <QElapsedTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

ProfileTimer::ProfileTimer(QObject *parent)
    : QTimer(parent)
{
    connect(this, &QTimer::timeout, this, &ProfileTimer::checkTime);
}

qint64 ProfileTimer::ticks() const
{
    if (m_ticks)
        return m_ticks();
    static const QElapsedTimer sinceLoad = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Whole ticks, rounded down: 1500 ms gives 90. All timers without their own tick source share
    // this clock, which starts at its first use.
    return sinceLoad.elapsed() * 60 / 1000;
}

void ProfileTimer::reset()
{
    m_calls = 0;
    m_lastReportTime = ticks();
    m_started = true;
}

void ProfileTimer::checkTime()
{
    if (!m_started)
        reset();
    ++m_calls;
    const qint64 windowEnd = m_lastReportTime + m_reportingPeriod;
    if (windowEnd <= ticks()) {
        report();
        reset();
    }
}

void ProfileTimer::report()
{
    // With 120 ticks and 4 calls the average below is 120 * 1000 / 60 / 4 = 500 ms.
    const qint64 elapsed = ticks() - m_lastReportTime;
    // Called directly with no checks counted, there is no average to give.
    const double actual = m_calls > 0 ? double(elapsed) * 1000.0 / 60.0 / double(m_calls) : 0.0;
    Logger::debug(u"profile"_s,
                  u"ProfileTimer: expected %1, actual %2 (%3 in %4 ticks)"_s.arg(interval())
                      .arg(qint64(std::llround(actual)))
                      .arg(m_calls)
                      .arg(elapsed));
}

} // namespace Qix
