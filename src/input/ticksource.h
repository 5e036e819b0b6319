#pragma once

#include <QtGlobal>

namespace Qix {

/// The system's tick counter, 60 ticks a second; only differences between two readings mean
/// anything. The device dialogs time how long an input is held with it; tests step it.
class TickSource
{
public:
    static constexpr qint64 TicksPerSecond = 60;

    virtual ~TickSource() = default;
    virtual qint64 ticks() const = 0;
};

/// The ticks of a monotonic clock, so a change of the wall clock never shortens a hold.
class SystemTickSource : public TickSource
{
public:
    qint64 ticks() const override;
};

/// A tick counter that moves only when told to.
class SteppedTickSource : public TickSource
{
public:
    qint64 ticks() const override { return m_now; }
    void advance(qint64 ticks) { m_now += ticks; }

private:
    qint64 m_now = 1000;
};

} // namespace Qix
