// Parsing cost must grow linearly with the text: compare bytes_per_second of the 100 KB and
// 10 MB runs of each benchmark (the 10 MB figure should be within 1.3x of the 100 KB one).

#include "transcript/captionsdom.h"
#include "transcript/transcriptparser.h"
#include "transcript/transcriptparsertarget.h"

#include <QString>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// About one time code per 100 bytes, bracketed, open and with source names mixed, with a few
// non-ASCII letters and some empty captions. The first tenth of the text is one long line, and every fifth block of
// 200 codes is a line of its own, so long lines scale with the text.
QString makeTranscript(qsizetype bytes)
{
    static const QString words[] = {u"the"_s, u"quick"_s, u"brown"_s, u"fox"_s, u"jumps"_s,
                                    u"über"_s, u"lazy"_s, u"dogs"_s, u"café"_s, u"again"_s};
    QString text;
    text.reserve(bytes + 200);
    qint64 n = 0;
    qsizetype word = 0;
    while (text.size() < bytes) {
        const qint64 s = n * 7;
        const QString time = QString::asprintf("%02lld:%02lld:%02lld", s / 3600 % 100,
                                               s / 60 % 60, s % 60);
        switch (n % 4) {
        case 0: text += u'[' + time + u'.' + QString::number(n % 30) + u"] "_s; break;
        case 1: text += time + u".12 "_s; break;
        case 2: text += u"(Cam-1 "_s + time + u";05) "_s; break;
        default: text += u"Speaker: <"_s + time + u"> "_s; break;
        }
        // Every 50th code is followed directly by the next one: an empty caption.
        const qsizetype end = text.size() + (n % 50 == 49 ? 0 : 80);
        while (text.size() < end) {
            text += words[word++ % 10];
            text += u' ';
        }
        const bool longLine = text.size() < bytes / 10 || (n / 200) % 5 == 0;
        text += longLine ? u' ' : u'\n';
        ++n;
    }
    return text;
}

class NullTarget : public Qix::TranscriptParserTarget
{
public:
    qint64 codes = 0;
    void tpEnd() override {}
    void tpStart(const Qix::TranscriptParser &) override {}
    void tpTextRun(const QString &text) override { benchmark::DoNotOptimize(text.size()); }
    void tpTimeCode(Qix::TimeCode code) override { codes += code.ticks() != 0; }
};

void setCounters(benchmark::State &state, const QString &text)
{
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
    state.counters["codes"] = double(text.count(u':') / 2);
}

void BM_CallbackScan(benchmark::State &state)
{
    const QString text = makeTranscript(state.range(0));
    for (auto _ : state) {
        NullTarget target;
        Qix::TranscriptParser parser;
        parser.setFrameRate(30);
        parser.setTarget(&target);
        parser.parse(text);
        benchmark::DoNotOptimize(target.codes);
    }
    setCounters(state, text);
}

void BM_DomBuild(benchmark::State &state)
{
    const QString text = makeTranscript(state.range(0));
    for (auto _ : state) {
        Qix::TranscriptParser parser;
        parser.setFrameRate(30);
        const Qix::TranscriptDOM dom = parser.parseDOM(text);
        benchmark::DoNotOptimize(dom.spanCount());
    }
    setCounters(state, text);
}

void BM_Captions(benchmark::State &state)
{
    const QString text = makeTranscript(state.range(0));
    const Qix::TimeCode end = Qix::TimeCode::fromSeconds(1e6);
    for (auto _ : state) {
        Qix::CaptionsDOM captions;
        captions.setSourceFPS(30);
        captions.setTargetFPS(30);
        captions.setParseOutPoints(true);
        captions.setParseSpeakers(true);
        captions.parse(text, true, end);
        benchmark::DoNotOptimize(captions.recordCount());
    }
    setCounters(state, text);
}

BENCHMARK(BM_CallbackScan)->Arg(100'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DomBuild)->Arg(100'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Captions)->Arg(100'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
