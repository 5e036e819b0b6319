// 100,000 captions exported to SubRip and to WebVTT (the whole export from a transcript
// document: caption records, cue text, encoding, writing), against ffmpeg converting a SubRip
// file of the same captions to WebVTT. Each is measured once; the export should take at most
// half of ffmpeg's time.

#include "formats/subripformat.h"
#include "formats/webvttformat.h"
#include "timecode/timecode.h"
#include "transcript/documentpreferences.h"
#include "transcript/documentservices.h"
#include "transcript/transcriptcontent.h"
#include "transcript/transcriptdocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int kCaptions = 100000;

// Two seconds per caption, some of two lines, a few with markup characters and non-ASCII text.
QString makeTranscript()
{
    // The generated text is the same on every run, as it depends on n alone.
    QString text;
    text.reserve(kCaptions * 64);
    for (int n = 0; n < kCaptions; ++n) {
        // The position is in units of 1/600 second: caption 3 is at 3600 / 600 = 6 seconds.
        text += Qix::TimeCode(qint64(n) * 2 * 600, 600).toFormattedString(u"[x]", 30, false, false);
        text += u" Speaker "_s + QString::number(n % 7) + u": caption number "_s
                + QString::number(n);
        // 20,000 of the captions get a second line, whose é, & and angle brackets exercise the
        // encoding and the cue markup.
        if (n % 5 == 0)
            text += u"\nsecond line with café & <tags>"_s;
        text += u'\n';
    }
    return text;
}

// The document all the benchmarks export, and the folder they write to. Members are built in this
// order: the services refer to the preferences, and the document, made last from the services, is
// destroyed before them.
struct Fixture
{
    Fixture()
    {
        document = std::make_unique<Qix::TranscriptDocument>(services);
        document->setTimecodeFPS(30);
        document->setTranscript(Qix::TranscriptContent::fromPlainText(makeTranscript()));
    }

    QTemporaryDir dir;
    Qix::DefaultDocumentPreferences preferences;
    Qix::DocumentServices services{preferences, nullptr, nullptr, nullptr, {}, {}};
    std::unique_ptr<Qix::TranscriptDocument> document;
    // 200,005 seconds: the last caption starts at 199,998, so the end lies 7 seconds after it.
    const Qix::TimeCode end = Qix::TimeCode::fromSeconds(kCaptions * 2.0 + 5);
};

// Built at the first call. The benchmarks call it ahead of their loops, so parsing the transcript
// is not in the measured time.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Results by name, in seconds, filled by the benchmarks and read by main for the summary. A
// benchmark that is filtered out leaves no entry.
std::map<std::string, double> &seconds()
{
    static std::map<std::string, double> measured;
    return measured;
}

// Format needs setExportFIle, exportTranscript, isError and getErrorExplanation. The file is named
// before the timer starts, so only the export itself is timed.
template<typename Format>
void exportOnce(benchmark::State &state, const char *name, const QString &file)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        Format format;
        format.setExportFIle(f.dir.filePath(file));
        QElapsedTimer timer;
        timer.start();
        format.exportTranscript(*f.document, f.end);
        seconds()[name] = timer.nsecsElapsed() / 1e9;
        if (format.isError())
            state.SkipWithError(format.getErrorExplanation().toStdString().c_str());
    }
    state.counters["captions"] = kCaptions;
}

void BM_SubripExport(benchmark::State &state)
{
    exportOnce<Qix::SubripFormat>(state, "subrip", u"captions.srt"_s);
}

void BM_WebVTTExport(benchmark::State &state)
{
    exportOnce<Qix::WebVTTFormat>(state, "vtt", u"captions.vtt"_s);
}

void BM_FfmpegSubripToWebVTT(benchmark::State &state)
{
    Fixture &f = fixture();
    // Written by the SubRip export from the same document, so ffmpeg converts the same captions.
    // This is done before the loop and not timed.
    const QString input = f.dir.filePath(u"ffmpeg-input.srt"_s);
    {
        Qix::SubripFormat format;
        format.setExportFIle(input);
        format.exportTranscript(*f.document, f.end);
    }
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    if (ffmpeg.isEmpty()) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        QElapsedTimer timer;
        // Started before the process, so ffmpeg's own launch counts in its time.
        timer.start();
        // -y replaces an output left by an earlier run, and -nostdin keeps ffmpeg from waiting for
        // input.
        process.start(ffmpeg, {u"-nostdin"_s, u"-v"_s, u"error"_s, u"-y"_s, u"-i"_s, input,
                               f.dir.filePath(u"ffmpeg-output.vtt"_s)});
        // False after two minutes, and also when the process could not be started.
        const bool finished = process.waitForFinished(120000);
        seconds()["ffmpeg"] = timer.nsecsElapsed() / 1e9;
        if (!finished || process.exitCode() != 0)
            state.SkipWithError("ffmpeg failed");
    }
    state.counters["captions"] = kCaptions;
}

} // namespace

BENCHMARK(BM_SubripExport)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebVTTExport)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FfmpegSubripToWebVTT)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Takes the flags it knows out of argv; what is left over is reported below and ends the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto &m = seconds();
    // In milliseconds, or -1 for a benchmark with no entry.
    const auto ms = [&m](const char *key) { return m.count(key) ? m.at(key) * 1000 : -1.0; };
    std::printf("\n%d captions: SubRip export %.0f ms, WebVTT export %.0f ms, ffmpeg SRT to "
                "WebVTT %.0f ms\n",
                kCaptions, ms("subrip"), ms("vtt"), ms("ffmpeg"));
    // Without a time for ffmpeg there is nothing to divide by, and the ratios are left out. An
    // export of 0.4 s against 1 s prints 0.40.
    if (m.count("ffmpeg") && m.at("ffmpeg") > 0) {
        for (const char *key : {"subrip", "vtt"}) {
            if (m.count(key))
                std::printf("%s / ffmpeg = %.2f (target at most 0.50)\n", key,
                            m.at(key) / m.at("ffmpeg"));
        }
    }
    return 0;
}
