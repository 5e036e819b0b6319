// Parsing and printing of 1,000,000 drop-frame time codes: each benchmark runs exactly one
// million single operations, so its "Time" column is the cost of one, in nanoseconds.
#include "timecode/timecode.h"
#include "timecode/timecodeformatter.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <benchmark/benchmark.h>

using Qix::TimeCode;

namespace {

// Serves as both list length and iteration count, so a benchmark over the samples passes through
// them exactly once.
constexpr qint64 kCount = 1000000;
constexpr qint64 kDropFrame = TimeCode::Rate2997Drop;

// Spread over a day, so every field value and the minute boundaries are in the mix.
TimeCode sample(qint64 i)
{
    // A drop-frame hour has 107,892 frames and a day 2,589,408; at base 2997 one frame is 100
    // ticks. Steps of 2,589 frames wrap at the day's end: i = 1000 gives frame 2,589,000, and i =
    // 1001 gives 2,591,589 - 2,589,408 = 2,181.
    return TimeCode((i * 2589) % (24 * 107892) * 100, 2997);
}

const QList<QString> &texts()
{
    // Built by the first call and kept for later ones. Callers fetch it before their timed loop,
    // so printing the million texts is not counted as parsing.
    static const QList<QString> list = [] {
        QList<QString> l;
        l.reserve(kCount);
        for (qint64 i = 0; i < kCount; ++i)
            l.append(sample(i).toString(kDropFrame));
        return l;
    }();
    return list;
}

void BM_ParseDropFrame(benchmark::State &state)
{
    const QList<QString> &list = texts();
    qsizetype i = 0;
    TimeCode tc;
    for (auto _ : state) {
        tc.setTime(list[i], kDropFrame);
        benchmark::DoNotOptimize(tc);
        i = (i + 1) % kCount;
    }
}
BENCHMARK(BM_ParseDropFrame)->Iterations(kCount);

// Runs parseTimeCodeString alone on the same texts as BM_ParseDropFrame, so the two times can be
// compared directly.
void BM_ParseFieldsDropFrame(benchmark::State &state)
{
    const QList<QString> &list = texts();
    qsizetype i = 0;
    Qix::ParsedTimeCode parsed;
    for (auto _ : state) {
        TimeCode::parseTimeCodeString(list[i], parsed);
        benchmark::DoNotOptimize(parsed);
        i = (i + 1) % kCount;
    }
}
BENCHMARK(BM_ParseFieldsDropFrame)->Iterations(kCount);

void BM_ParseWithSourceInText(benchmark::State &state)
{
    // The code sits among other words and carries a source name and a minus sign, so the parser
    // must find it first.
    const QString text = QStringLiteral("and then he said [reel_001 -01:43:26;15] and left");
    TimeCode tc;
    for (auto _ : state) {
        tc.setTime(text, kDropFrame);
        benchmark::DoNotOptimize(tc);
    }
}
BENCHMARK(BM_ParseWithSourceInText)->Iterations(kCount);

void BM_PrintDropFrame(benchmark::State &state)
{
    qint64 i = 0;
    for (auto _ : state) {
        // The sample is computed inside the loop, so its small arithmetic cost is part of the
        // result, here and in BM_FormatDropFrame.
        QString text = sample(i).toString(kDropFrame);
        benchmark::DoNotOptimize(text);
        i = (i + 1) % kCount;
    }
}
BENCHMARK(BM_PrintDropFrame)->Iterations(kCount);

void BM_FormatDropFrame(benchmark::State &state)
{
    // Set up once before the loop, so only format is timed.
    Qix::TimeCodeFormatter formatter(kDropFrame, false);
    formatter.defaultTemplate(false);
    formatter.setWrapper(QStringLiteral("[x]"));
    qint64 i = 0;
    for (auto _ : state) {
        QString text = formatter.format(sample(i));
        benchmark::DoNotOptimize(text);
        i = (i + 1) % kCount;
    }
}
BENCHMARK(BM_FormatDropFrame)->Iterations(kCount);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program with 1 before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
