#pragma once

// Timing helpers for the benchmarks that time their own rounds and report a middle value.
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace QixBench {

/// The middle of values once sorted; of an even count, the upper of the two middle ones.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// How long act takes, in milliseconds.
template<class F>
double millisecondsOf(F &&act)
{
    QElapsedTimer clock;
    clock.start();
    act();
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace QixBench
