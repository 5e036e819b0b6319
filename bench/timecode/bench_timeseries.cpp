// The Insert Time Series text for every frame of two hours at 29.97 drop-frame (215,785 codes),
// against as many bare TimeCodeFormatter::format calls of the same times. Each benchmark runs
// once and reports milliseconds (median of 5). Target: the series within 1.5 times the bare
// formatting.
#include "timecode/timecodeformatter.h"
#include "timecode/timecodeseries.h"
#include "support/timing.h"

#include <QElapsedTimer>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace Qix;

namespace {

// Odd, so the median is the third of five sorted times and not one of two middle ones.
constexpr int Rounds = 5;
constexpr qint64 Rate = TimeCode::Rate2997Drop;

// Both sides of the comparison use this one setup, so the ratio shows what the series adds to the
// formatting.
TimeCodeFormatter formatter()
{
    TimeCodeFormatter f(Rate, false);
    f.defaultTemplate(false);
    f.setWrapper(QStringLiteral("[x]"));
    return f;
}

using QixBench::median;

void SeriesOfTwoHours(benchmark::State &state)
{
    const TimeCodeFormatter f = formatter();
    const TimeCode start;
    TimeCode end;
    end.setFields(Rate, 2, 0, 0, 0, false);
    const TimeCode step = *TimeCodeSeries::interval(Rate, TimeCodeSeries::Unit::Frames, 1);
    // Both ends belong to the series: two hours are 2 * 107,892 = 215,784 frames, and the code at
    // zero makes 215,785.
    const qint64 frames = end.getFrames(Rate) + 1;
    for (auto _ : state) {
        std::vector<double> series, bare;
        qsizetype length = 0;
        for (int round = 0; round < Rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            const Result<QString> text
                = TimeCodeSeries::text(f, start, end, step, QStringLiteral("\n"));
            series.push_back(double(timer.nsecsElapsed()) / 1e6);
            // A failed series counts as length 0, which makes the label below report a miss
            // however quick it was.
            length = text ? text->size() : 0;
            benchmark::DoNotOptimize(length);

            // Sets the timer back to zero, so the bare loop does not include the series' time.
            timer.restart();
            qsizetype bareLength = 0;
            // Code k is rebuilt from k steps of one frame. Adding up the lengths gives each result
            // a use, so the compiler cannot drop the calls.
            for (qint64 k = 0; k < frames; ++k)
                bareLength += f.format(TimeCode(k * step.ticks(), step.base())).size();
            bare.push_back(double(timer.nsecsElapsed()) / 1e6);
            benchmark::DoNotOptimize(bareLength);
        }
        const double ours = median(series), theirs = median(bare);
        state.counters["codes"] = double(frames);
        state.counters["series_ms"] = ours;
        state.counters["bare_format_ms"] = theirs;
        state.counters["ratio"] = ours / theirs;
        // The length is that of the last round; the times are the medians of all rounds.
        state.SetLabel(length > 0 && ours <= 1.5 * theirs ? "target met" : "TARGET MISSED");
    }
}

} // namespace

// One iteration is enough because the body repeats the work itself, Rounds times.
BENCHMARK(SeriesOfTwoHours)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
