/*
 * Times saving and loading of dictionaries at two text sizes, and the JSON output of a small set
 * of preferences. The file benchmarks share documentOfSize, which builds its document before the
 * timed loop, so only the storage work is measured. One turns a document into bytes and reads them
 * back in memory; the other writes it to a temporary folder.
 */
#include "storage/typeddictionary.h"
#include "storage/zyl_dictionaryfile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A transcript-sized document: a long text element among the usual settings.
static Qix::Dictionary documentOfSize(int textBytes)
{
    Qix::Dictionary d;
    QString text;
    // Whole lines are added, so the text may exceed textBytes by up to one line.
    while (text.size() < textBytes)
        text += QStringLiteral("[00:01:02.03] Speaker = said something \\ here.\n");
    d.setValue(QStringLiteral("text"), text);
    for (int i = 0; i < 100; ++i)
        d.setValue(QStringLiteral("setting.%1").arg(i), i * 1.5);
    return d;
}

static void keyValueRoundTrip(benchmark::State &state)
{
    const Qix::Dictionary document = documentOfSize(int(state.range(0)));
    Qix::ZYL_DictionaryFile file;
    for (auto _ : state) {
        const QByteArray data = file.toData(document, Qix::ZYL_DictionaryFile::Order::Sorted);
        Qix::Dictionary back;
        benchmark::DoNotOptimize(file.loadData(back, data));
    }
    // Counts the requested text size, 65,536 or 4,194,304 bytes, and leaves out the 100 settings
    // and the format's own characters.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(keyValueRoundTrip)->Arg(64 << 10)->Arg(4 << 20);

static void safeReplacement(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("doc.qixntr"));
    Qix::ZYL_DictionaryFile file;
    const Qix::Dictionary document = documentOfSize(int(state.range(0)));
    // The target stays the same, so every save after the first one replaces an existing file.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            file.saveReplacing(document, target, Qix::ZYL_DictionaryFile::Order::Sorted));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(safeReplacement)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

static void preferencesJson(benchmark::State &state)
{
    Qix::TypedDictionary prefs;
    for (int i = 0; i < 200; ++i)
        prefs.setString(QStringLiteral("key.%1").arg(i), QStringLiteral("value %1").arg(i));
    for (auto _ : state) {
        // Each round changes a fresh clone, so the cost of clone and setRect is included with that
        // of toJSON.
        Qix::TypedDictionary copy = prefs.clone();
        copy.setRect(QStringLiteral("window"), QRectF(1, 2, 3, 4));
        benchmark::DoNotOptimize(copy.toJSON());
    }
}
BENCHMARK(preferencesJson);

BENCHMARK_MAIN();
