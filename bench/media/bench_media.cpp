// Header reading, flavor lookups and the command switch: the costs a media pane and the
// transcription job pay per file or per key press.
#include "media/filetypemanager.h"
#include "media/filetypesets.h"
#include "media/mediaformats.h"
#include "media/offlinestopwatchprovider.h"
#include "media/wavheader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A WAV file whose "data" chunk comes after many small chunks, so the walk is measured.
QString manyChunkWav(QTemporaryDir &dir, int chunks)
{
    // The explicit length keeps the zero bytes inside the literal, which would otherwise end it
    // after "RIFF". The size field stays zero.
    QByteArray bytes("RIFF\0\0\0\0WAVE", 12);
    // Appends the id, the little-endian 32-bit size and the data. RIFF pads chunks of odd length
    // and this does not, so data must have an even length, as the 30, 16 and 32,000 bytes used
    // here do.
    auto chunk = [&bytes](const char *id, const QByteArray &data) {
        char size[4];
        qToLittleEndian<quint32>(quint32(data.size()), size);
        bytes += QByteArray(id, 4);
        bytes += QByteArray(size, 4);
        bytes += data;
    };
    // Each of these chunks takes 38 bytes, so 1,000 of them put "fmt " at offset 12 + 38,000 =
    // 38,012.
    for (int i = 0; i < chunks; ++i)
        chunk("junk", QByteArray(30, 'j'));
    // PCM, one channel, 16,000 samples and 32,000 bytes a second, so the 32,000 data bytes below
    // last one second.
    QByteArray fmt(16, '\0');
    qToLittleEndian<quint16>(1, fmt.data());
    qToLittleEndian<quint16>(1, fmt.data() + 2);
    qToLittleEndian<quint32>(16000, fmt.data() + 4);
    qToLittleEndian<quint32>(32000, fmt.data() + 8);
    chunk("fmt ", fmt);
    chunk("data", QByteArray(32000, '\0'));
    const QString path = dir.filePath(u"many.wav"_s);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

void BM_WavDurationAfterChunks(benchmark::State &state)
{
    QTemporaryDir dir;
    // The file is written once, outside the loop; each iteration starts again from the path.
    const QString path = manyChunkWav(dir, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(WavHeader::fileDuration(path).valueOr(-1));
}
BENCHMARK(BM_WavDurationAfterChunks)->Arg(2)->Arg(1000);

void BM_FlavorFromFile(benchmark::State &state)
{
    // The library may call this function several times while it settles on an iteration count; the
    // static makes initFileTypes run only once, and before the manager is built.
    static const bool built = (initFileTypes(), true);
    (void)built;
    const FileTypeManager manager;
    const QString names[]
        = {u"/media/a.MOV"_s, u"/media/b.mp4"_s, u"/media/c.unknown"_s, u"/media/d.swa"_s};
    qint64 i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.getFlavorFromFile(names[i++ % 4]));
}
BENCHMARK(BM_FlavorFromFile);

void BM_SizeFormat(benchmark::State &state)
{
    // The value runs through 1, 4.7, 10.99 and so on, to meet many magnitudes, and starts over
    // beyond 1e18.
    double v = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MediaFormats::sizeFormat(v, false));
        v = v * 1.7 + 3;
        if (v > 1e18)
            v = 1;
    }
}
BENCHMARK(BM_SizeFormat);

void BM_CommandSwitchToggle(benchmark::State &state)
{
    SteppedMediaClock clock;
    MediaSource source;
    source.kind = MediaSource::Kind::OfflineStopwatch;
    source.durationSeconds = 3600;
    OfflineStopwatchProvider provider(source, clock);
    provider.checkLoadProgress();
    for (auto _ : state) {
        provider.doCommand({3, {2}});
        // Moves the time on by hand, so each command finds a later clock reading without any real
        // waiting.
        clock.advance(10);
    }
}
BENCHMARK(BM_CommandSwitchToggle);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
