/*
 * Measures the cost of logging, message broadcasts and queue traffic, each in a benchmark loop of
 * its own on a single thread. The two logging benchmarks work on the logger's static state, so
 * they reset it before their own set-up and again after the loop. The trim benchmark goes round
 * the logger and times the construction of a log file object on a prepared file. Set-up runs
 * before the loop or with the clock paused, so the figures hold little but the calls themselves.
 */
#include <benchmark/benchmark.h>

#include "base/logger.h"
#include "base/loggerfile.h"
#include "base/threadsafequeue.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_listener.h"
#include "base/zyl_message.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Does next to nothing per message, so the broadcast figure is mostly the bus's own work.
class Counter : public ZYL_Listener
{
public:
    void handleMessage(const ZYL_Message &) override { ++count; }
    qint64 count = 0;
};

} // namespace

// A message below the threshold must cost one comparison: callers log freely in hot paths.
static void BM_LogBelowThreshold(benchmark::State &state)
{
    Logger::reset();
    Logger::setLevel(LogLevel::Warn);
    // Both strings are built before the loop; inside it, their construction would be counted too.
    const QString category = u"syntax"_s;
    const QString message = u"colouring pass"_s;
    for (auto _ : state)
        Logger::debug(category, message);
    Logger::reset();
}
BENCHMARK(BM_LogBelowThreshold);

// One accepted entry: open, append, close, as the log file does for every line.
static void BM_LogToFile(benchmark::State &state)
{
    QTemporaryDir dir;
    Logger::reset();
    Logger::setLogFile(std::make_shared<LoggerFile>(dir.filePath(u"log.txt"_s)));
    const QString category = u"app"_s;
    const QString message = u"An entry of ordinary length for the log file"_s;
    for (auto _ : state)
        Logger::warning(category, message);
    Logger::reset();
}
BENCHMARK(BM_LogToFile);

// The start-up trim of a log just over its limit.
static void BM_TrimLogFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"log.txt"_s);
    // 100 bytes a line: the loop below stops at 100,001 lines, or 10,000,100 bytes, just what was
    // reserved.
    const QByteArray line = QByteArray(99, 'x') + '\n';
    QByteArray big;
    big.reserve(10'000'100);
    while (big.size() <= 10'000'000)
        big += line;
    for (auto _ : state) {
        // Constructing the LoggerFile changes the file, so each round writes the full text again,
        // with the clock stopped.
        state.PauseTiming();
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(big);
        f.close();
        state.ResumeTiming();
        LoggerFile file(path);
        benchmark::DoNotOptimize(file.path());
    }
}
BENCHMARK(BM_TrimLogFile)->Unit(benchmark::kMillisecond);

// One broadcast among state.range(0) subscriptions, half of them matching.
static void BM_Broadcast(benchmark::State &state)
{
    ZYL_Broadcaster bus;
    QObject sender;
    std::vector<std::unique_ptr<Counter>> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        // The vector owns the listeners; the bus gets raw pointers, which stay valid when the
        // vector grows because each listener has its own allocation.
        listeners.push_back(std::make_unique<Counter>());
        bus.addTypeListener(listeners.back().get(), nullptr,
                            i % 2 ? u"transcript.change"_s : u"preference.changed"_s);
    }
    for (auto _ : state)
        bus.broadcastMessage(ZYL_Message(&sender, u"transcript.change"_s, {u"text"_s}));
}
BENCHMARK(BM_Broadcast)->Arg(10)->Arg(100);

static void BM_QueueRoundTrip(benchmark::State &state)
{
    // Each dequeue follows an enqueue on the same thread, so it finds an element and has no other
    // thread to contend with.
    ThreadSafeQueue<> queue;
    for (auto _ : state) {
        queue.enqueue(42);
        benchmark::DoNotOptimize(queue.dequeue());
    }
}
BENCHMARK(BM_QueueRoundTrip);

BENCHMARK_MAIN();
