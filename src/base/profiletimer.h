#pragma once

#include <QTimer>

#include <functional>

namespace Qix {

/// A main-thread timer that measures how regularly it fires: it counts its firings and, once per
/// reporting window, logs its set interval beside the average interval it achieved, at DEBUG in
/// category "profile". Time is counted in ticks, sixty a second.
class ProfileTimer : public QTimer
{
    Q_OBJECT

public:
    explicit ProfileTimer(QObject *parent = nullptr);

    /// Length of a reporting window in ticks; 0 reports on every check.
    void setReportingPeriod(qint64 ticks) { m_reportingPeriod = ticks; }
    qint64 reportingPeriod() const { return m_reportingPeriod; }
    qint64 calls() const { return m_calls; }
    qint64 lastReportTime() const { return m_lastReportTime; }

    /// Counts one firing; reports and starts a new window once the window has elapsed.
    void checkTime();
    /// Logs "ProfileTimer: expected <ms>, actual <ms> (<calls> in <elapsed> ticks)".
    void report();
    /// Starts a new window now with no calls counted.
    void reset();

    /// Replaces the tick counter (tests); an empty function restores the real one.
    void setTickSource(std::function<qint64()> ticks) { m_ticks = std::move(ticks); }
    qint64 ticks() const;

private:
    qint64 m_calls = 0;
    qint64 m_lastReportTime = 0;
    qint64 m_reportingPeriod = 0;
    // A window starts at the first check even when the tick count happens to be 0 then.
    bool m_started = false;
    std::function<qint64()> m_ticks;
};

} // namespace Qix
