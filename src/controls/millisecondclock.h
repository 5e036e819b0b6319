#pragma once

namespace Qix {

/// A clock in milliseconds for time budgets; only differences between readings count.
class MillisecondClock
{
public:
    virtual ~MillisecondClock();
    virtual double milliseconds() const = 0;
};

/// The program's microsecond counter, read in milliseconds.
class SteadyMillisecondClock final : public MillisecondClock
{
public:
    double milliseconds() const override;
    /// One shared instance; reading it from any thread is safe.
    static SteadyMillisecondClock &instance();
};

} // namespace Qix
