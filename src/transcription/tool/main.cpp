// qixwhisper: transcribes a 16 kHz mono WAV file with a whisper.cpp model. Each segment goes to
// standard output as "[hh:mm:ss.mmm --> hh:mm:ss.mmm]  text" as soon as it is recognised; the
// library's log goes to standard error; the result is a JSON file written whole at the end.
// Exit 0 on success, 1 on failure, 2 for bad arguments.
#include "transcription/tool/wavaudio.h"
#include "transcription/tool/whisperarguments.h"
#include "transcription/tool/whispermodelcheck.h"
#include "transcription/tool/whisperoutput.h"
#include "transcription/tool/whisperthreads.h"

#include <whisper.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QProcessEnvironment>

#include <cstdio>

using namespace Qix;

namespace {

// What main shares with the segment callback through a void pointer. main sets the duration before
// recognition starts, since the callback clamps to it; the callback fills the list, which main
// reads once whisper_full has returned.
struct Run
{
    qint64 durationMs = 0;
    QList<WhisperSegment> segments;
};

void logToStderr(ggml_log_level, const char *text, void *)
{
    std::fputs(text, stderr);
}

// The library calls this from inside whisper_full with the number of segments just added, which
// are the last ones of the context: with 7 in total and count 2, the loop takes 5 and 6.
void onNewSegments(whisper_context *context, whisper_state *, int count, void *data)
{
    Run &run = *static_cast<Run *>(data);
    const int total = whisper_full_n_segments(context);
    for (int i = total - count; i < total; ++i) {
        // Centiseconds from the library; past the end of the audio means nothing, so the times
        // are kept inside it.
        WhisperSegment segment{whisper_full_get_segment_t0(context, i) * 10,
                               whisper_full_get_segment_t1(context, i) * 10,
                               QByteArray(whisper_full_get_segment_text(context, i))};
        segment = WhisperOutput::clamped(segment, run.durationMs);
        const QByteArray line = WhisperOutput::progressLine(segment);
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        // Standard output is buffered in blocks when it is a pipe, so without the flush a reading
        // program would get the lines late and in bursts.
        std::fflush(stdout);
        // The segment holds its own copy of the text, so the list stays valid after the context is
        // freed.
        run.segments.append(segment);
    }
}

// Whether ggml was built on OpenMP, as its CPU back end reports it.
bool usesOpenMp()
{
    // Looks for the literal text in the library's description of itself, so the answer depends on
    // that wording.
    return QByteArray(whisper_print_system_info()).contains("OPENMP = 1");
}

// Describes the wait policy from this process's own environment, for both the version text and the
// start message.
QString waitDescription()
{
    return WhisperThreads::waitDescription(usesOpenMp(), QProcessEnvironment::systemEnvironment());
}

// Returns the code it is given, so that main can report and leave in one statement.
int fail(const QString &message, int code)
{
    std::fprintf(stderr, "qixwhisper: %s\n", qPrintable(message));
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Set before any other library call, as even the language lookup during parsing can log.
    whisper_log_set(logToStderr, nullptr);
    // The language test is passed in as a function, which keeps the parser independent of the
    // library.
    const Result<WhisperArguments> parsed = WhisperArguments::parse(
        QCoreApplication::arguments().mid(1), [](const QString &language) {
            return whisper_lang_id(language.toUtf8().constData()) >= 0;
        });
    if (!parsed)
        return fail(parsed.error().detail + u'\n' + WhisperArguments::usage(), 2);
    const WhisperArguments &args = *parsed;
    // Answered before any file is looked at, so it works without a model or audio.
    if (args.version) {
        std::printf("qixwhisper %s (whisper.cpp %s)\n", QIX_VERSION_STRING, whisper_version());
        std::printf("threads: %d physical cores, at most %d, one per %d of the model's width; "
                    "workers wait: %s\n",
                    WhisperThreads::physicalCores(), WhisperThreads::MaxThreads,
                    WhisperThreads::StatesPerThread, qPrintable(waitDescription()));
        return 0;
    }

    // The model layout, the output path and the audio are all checked before the model is loaded,
    // so a bad argument fails quickly. None of these failures has a context to free.
    if (const Result<void> model = checkWhisperModel(args.model); !model)
        return fail(model.error().detail, 1);
    // A result that could not be written is known before the long part starts.
    if (const Result<void> writable = WhisperOutput::checkWritable(args.output); !writable)
        return fail(writable.error().detail, 1);
    const Result<std::vector<float>> samples = readWhisperWav(args.wav);
    if (!samples)
        return fail(samples.error().detail, 1);

    whisper_context_params contextParams = whisper_context_default_params();
    contextParams.use_gpu = false;
    // The temporary byte array with the path lives until the end of this statement, which covers
    // the call.
    whisper_context *context
        = whisper_init_from_file_with_params(args.model.toLocal8Bit().constData(), contextParams);
    if (!context)
        return fail(QStringLiteral("cannot load the model ") + args.model, 1);

    Run run;
    // 48000 samples give 48000 * 1000 / 16000 = 3000 ms. Multiplying first keeps the milliseconds
    // that dividing first would drop, and the cast makes the sum 64-bit and signed.
    run.durationMs = qint64(samples->size()) * 1000 / WhisperSampleRate;
    // The default beam size of 5 selects beam search; -bs 1 selects greedy sampling.
    whisper_full_params params = whisper_full_default_params(
        args.beamSize > 1 ? WHISPER_SAMPLING_BEAM_SEARCH : WHISPER_SAMPLING_GREEDY);
    // The parameters keep bare pointers into these two arrays, so both must live until
    // whisper_full returns.
    const QByteArray language = args.language.toUtf8();
    const QByteArray prompt = args.prompt.toUtf8();
    const int cores = WhisperThreads::physicalCores();
    const int width = whisper_model_n_audio_state(context);
    // 0 means that -t was not given; the choice then needs the model's width, which is known only
    // once the model is loaded.
    params.n_threads
        = args.threads > 0 ? args.threads : WhisperThreads::defaultThreads(cores, width);
    std::fprintf(stderr, "qixwhisper: %d thread%s (%s; a model %d wide, %d physical cores); "
                 "workers wait: %s\n",
                 params.n_threads, params.n_threads == 1 ? "" : "s",
                 args.threads > 0 ? "as asked" : "chosen", width, cores,
                 qPrintable(waitDescription()));
    params.language = language.constData();
    params.translate = args.translate;
    params.beam_search.beam_size = args.beamSize;
    params.greedy.best_of = args.bestOf;
    // Without a temperature step the library does not decode a poor passage again at higher
    // temperatures.
    if (args.noFallback)
        params.temperature_inc = 0.0f;
    // An empty prompt leaves the library's default pointer in place.
    if (!prompt.isEmpty())
        params.initial_prompt = prompt.constData();
    // The callback prints the segments. With the library's own real-time printing on, they would
    // appear on standard output a second time.
    params.print_progress = false;
    params.print_realtime = false;
    params.print_timestamps = false;
    params.print_special = false;
    params.new_segment_callback = onNewSegments;
    params.new_segment_callback_user_data = &run;

    // The callback runs during this call, so run has to outlive it. A failure frees the context
    // here, and no result file is written, though segments may already have been printed.
    if (whisper_full(context, params, samples->data(), int(samples->size())) != 0) {
        whisper_free(context);
        return fail(QStringLiteral("recognition failed"), 1);
    }
    // Read before the context is freed, because the language id is stored in it.
    const QString detected = QString::fromUtf8(whisper_lang_str(whisper_full_lang_id(context)));
    whisper_free(context);

    // Echoes the language as it was asked for, which may be "auto"; the language the library used
    // goes into the result separately.
    const QJsonObject echoed{{QStringLiteral("model"), args.model},
                             {QStringLiteral("language"), args.language},
                             {QStringLiteral("translate"), args.translate}};
    const Result<void> written = WhisperOutput::writeResult(
        args.output, WhisperOutput::resultJson(run.segments, detected, echoed));
    if (!written)
        return fail(written.error().detail, 1);
    return 0;
}
