#pragma once

#include <QElapsedTimer>
#include <QTime>
#include <QtGlobal>

namespace Qix {

/// Time source of providers that have no player. Tests pass a SteppedMediaClock.
class MediaClock
{
public:
    virtual ~MediaClock() = default;
    /// Monotonic milliseconds from an arbitrary origin.
    virtual qint64 elapsedMs() const = 0;
    /// Milliseconds since local midnight.
    virtual qint64 msecsSinceMidnight() const = 0;
};

/// The real clock.
class SystemMediaClock final : public MediaClock
{
public:
    SystemMediaClock() { m_timer.start(); }
    qint64 elapsedMs() const override { return m_timer.elapsed(); }
    qint64 msecsSinceMidnight() const override
    {
        return QTime::currentTime().msecsSinceStartOfDay();
    }

private:
    QElapsedTimer m_timer;
};

/// A clock that only moves when told to.
class SteppedMediaClock final : public MediaClock
{
public:
    qint64 elapsedMs() const override { return m_elapsed; }
    qint64 msecsSinceMidnight() const override { return m_midnight + m_elapsed; }
    void advance(qint64 ms) { m_elapsed += ms; }
    void setMsecsSinceMidnight(qint64 ms) { m_midnight = ms - m_elapsed; }

private:
    qint64 m_elapsed = 0;
    qint64 m_midnight = 0;
};

} // namespace Qix
