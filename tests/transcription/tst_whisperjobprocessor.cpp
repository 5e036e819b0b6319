// The job processing with the real ffmpeg and recognizer on the tiny model, and with a stand-in
// recognizer for the results the real one cannot be made to write.
#include "library/librarydatabase.h"
#include "processortesting.h"
#include "storage/logcapture.h"
#include "transcription/whisperjob.h"
#include "transcription/whisperjobprocessor.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <functional>
#include <memory>

using namespace Qix;
using namespace Qt::StringLiterals;
using namespace processortesting;

namespace {

/// The text with "%1" filled in, when it has one.
QString filled(const QString &text, const QString &value)
{
    // Calling arg() on a text without a place marker would print a Qt warning, hence the test
    // first.
    return text.contains(u"%1"_s) ? text.arg(value) : text;
}

// Upper limit for one whole job, from extraction to its last signal, in milliseconds.
constexpr int JobTimeoutMs = 90000;
const QString ModelName = u"ggml-tiny-test.bin"_s;

// Gives a test its own library, sink, models, settings and temporary folder, while the media files
// are shared by the suite. The derived parameterized suites inherit the suite functions too, so
// the clips are made anew for each suite and removed when it ends.
class ProcessorTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_media = new QTemporaryDir;
        s_clip = s_media->filePath(u"clip 3s.mp4"_s);
        s_long = s_media->filePath(u"clip 65s.wav"_s);
        s_short = s_media->filePath(u"short.wav"_s);
        s_text = s_media->filePath(u"notes.txt"_s);
        s_fifo = s_media->filePath(u"never.mp4"_s);
        // The chain stops at the first clip that fails. The result is only noted here and asserted
        // in SetUp(), so that every test of the suite reports it. The lengths of 3 and 65 seconds
        // return as expected durations in the tests.
        s_madeClips = makeClip(s_clip, 3, true) && makeClip(s_long, 65, false)
                      && makeClip(s_short, 1, false);
        QFile text(s_text);
        if (text.open(QIODevice::WriteOnly))
            text.write("These are notes, not media.\n");
        ::mkfifo(QFile::encodeName(s_fifo).constData(), 0600);
    }
    static void TearDownTestSuite()
    {
        // Deleting the folder object removes the folder with the clips in it; the next suite then
        // sets the pointer again.
        delete s_media;
        s_media = nullptr;
    }

    // A fatal failure here makes googletest skip the test body, so no test runs without its clips.
    void SetUp() override
    {
        ASSERT_TRUE(s_madeClips) << "ffmpeg could not make the test clips";
        ASSERT_TRUE(m_temps.isValid());
        models.files.insert(ModelName, QStringLiteral(TINY_MODEL));
        settings.recognizer = QStringLiteral(QIXWHISPER_PATH);
        // Waiting only 10 ms between attempts keeps the test with five failed extractions short.
        settings.retryDelayMs = 10;
        // A folder of the test's own lets leftoverTemporaries() see what a job forgot to remove.
        settings.temporaryFolder = m_temps.path();
    }

    // Builds the processor at the first call, with the settings as they are then. A test therefore
    // has to change the settings before it calls this, run() or savedRow().
    WhisperJobProcessor &processor()
    {
        if (!m_processor)
            m_processor = std::make_unique<WhisperJobProcessor>(sink, models, &usage, settings);
        return *m_processor;
    }
    // Returns an unsaved job. The caller's options follow the thread option: "-nf -bs 1" becomes
    // "-t 1 -nf -bs 1", and without any the trimmed text is "-t 1".
    WhisperJob jobFor(const QString &media, const QString &extraArguments = {})
    {
        WhisperJob job = WhisperJob::newJobForFile(library.jobs(), media);
        job.setModelFilename(ModelName);
        // One recognizer thread: its threads wait for each other by spinning, and on a loaded
        // machine four of them take minutes over what one does in a second.
        job.setExtraArguments((u"-t 1 "_s + extraArguments).trimmed());
        return job;
    }
    /// Page ready, the job handed over, and its end awaited.
    bool run(WhisperJob job)
    {
        // The spy must exist before the job is handed over, since a job that fails during setup
        // can end inside processJob().
        QSignalSpy ended(&processor(), &WhisperJobProcessor::jobEnded);
        processor().pageReady();
        EXPECT_TRUE(processor().processJob(std::move(job)));
        // wait() only notices a signal that comes after it is called, so an end that has already
        // been counted is looked for first. False means the job did not end in time.
        return ended.count() > 0 || ended.wait(JobTimeoutMs);
    }
    /// The job's row as the library holds it.
    WhisperJob savedRow()
    {
        const qint64 id = processor().job()->dbObject().id();
        // A fatal assertion cannot be used in a function that returns a value, so the checks go on
        // and the last line falls back to the processor's own row object.
        EXPECT_GE(id, 0) << "the job was never saved";
        Result<std::optional<WhisperJob>> row = WhisperJob::getJobByID(library.jobs(), id);
        EXPECT_TRUE(row && *row);
        return row && *row ? std::move(**row) : WhisperJob(processor().job()->dbObject());
    }
    QStringList leftoverTemporaries() const
    {
        return QDir(m_temps.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    qsizetype rowCount()
    {
        Result<QList<JobObject>> rows = library.jobs().getAll();
        // A failed read gives -1, which no expected count can match, rather than passing for an
        // empty library.
        return rows ? qsizetype(rows->size()) : -1;
    }

    static inline QTemporaryDir *s_media = nullptr;
    static inline QString s_clip, s_long, s_short, s_text, s_fifo;
    static inline bool s_madeClips = false;

    QTemporaryDir m_temps;
    LibraryDatabase library{std::nullopt, LibraryServices()};
    RecordingSink sink;
    FakeModels models;
    FakeUsage usage;
    WhisperProcessingSettings settings;
    // Declared last so that it is destroyed first, while the sink, models, usage and library it
    // works with still exist.
    std::unique_ptr<WhisperJobProcessor> m_processor;
};

// --- the main road ---------------------------------------------------------------------------

TEST_F(ProcessorTest, transcribes_a_clip_from_the_queue_to_a_saved_row)
{
    // The job is handed over before pageReady() here, unlike in run(), to show that it waits as
    // Queued and posts nothing until the page is there.
    QSignalSpy ended(&processor(), &WhisperJobProcessor::jobEnded);
    ASSERT_TRUE(processor().processJob(jobFor(s_clip)));
    // Nothing happens before the page is ready.
    EXPECT_EQ(processor().state(), JobState::Queued);
    EXPECT_TRUE(sink.posts.isEmpty());
    processor().pageReady();
    ASSERT_TRUE(ended.count() > 0 || ended.wait(JobTimeoutMs));
    ASSERT_EQ(processor().state(), JobState::Done) << processor().logLines().join(u'\n').toStdString();

    const QStringList names = sink.names();
    // Five is the least a good run can post: the start, one update each for extracting, loading
    // and transcribing, and the success.
    ASSERT_GE(names.size(), 5);
    EXPECT_EQ(names.first(), u"startProcessing"_s);
    EXPECT_EQ(names.last(), u"jobSuccess"_s);
    EXPECT_EQ(names.count(u"jobSuccess"_s), 1);
    const QStringList statuses = sink.statuses();
    ASSERT_GE(statuses.size(), 3);
    EXPECT_EQ(statuses.at(0), u"Extracting audio..."_s);
    EXPECT_EQ(statuses.at(1), u"Loading model..."_s);
    static const QRegularExpression progressLine(u".*--> ([0-9]+):([0-9]+):([0-9.]+)"_s);
    // The first two statuses were checked above. The same index is used for the updateProcessing
    // messages, which relies on statuses() having one entry for each of them.
    for (qsizetype i = 2; i < statuses.size(); ++i) {
        EXPECT_EQ(statuses.at(i), u"Transcribing..."_s);
        const QJsonArray lines
            = sink.named(u"updateProcessing"_s).at(i).value(u"lines"_s).toArray();
        EXPECT_FALSE(lines.isEmpty());
        for (const QJsonValue &line : lines)
            EXPECT_TRUE(progressLine.match(line.toString()).hasMatch()) << line.toString().toStdString();
    }
    const QJsonObject success = sink.named(u"jobSuccess"_s).first();
    EXPECT_EQ(success.value(u"rate"_s).toInteger(), 25);
    const QJsonObject record = success.value(u"job"_s).toObject();
    EXPECT_EQ(record.value(u"mediaName"_s).toString(), u"clip 3s.mp4"_s);
    EXPECT_TRUE(record.value(u"transcriptData"_s)[u"transcription"_s].isArray());

    const WhisperJob row = savedRow();
    EXPECT_FALSE(row.error());
    EXPECT_NEAR(row.mediaDuration(), 3.0, 0.1);
    EXPECT_GT(row.processingTime(), 0);
    EXPECT_TRUE(row.data().value(u"transcription"_s).isArray());
    EXPECT_TRUE(row.logOutput().startsWith(u"Job: transcribe file://"_s)) << row.logOutput().toStdString();
    EXPECT_TRUE(row.logOutput().contains(u"-f wav"_s));
    EXPECT_FALSE(row.preview().isEmpty());
    // The check for a non-empty preview has to come first: every text contains the empty string,
    // so an empty first line would fail here with a misleading message.
    EXPECT_FALSE(row.logOutput().contains(row.preview().section(u'\n', 0, 0)))
        << "progress lines go to the preview, not to the log";
    // However often the job is saved on its way, it must keep updating the same row.
    EXPECT_EQ(rowCount(), 1);
    EXPECT_TRUE(leftoverTemporaries().isEmpty()) << leftoverTemporaries().join(u", "_s).toStdString();

    ASSERT_EQ(usage.events.size(), 1);
    EXPECT_EQ(usage.events.first().model, ModelName);
    EXPECT_EQ(usage.events.first().language, u"auto"_s);
    EXPECT_FALSE(usage.events.first().error);
    EXPECT_NEAR(usage.events.first().mediaDuration, 3.0, 0.1);
    EXPECT_TRUE(sink.errors.isEmpty());
}

// A text file makes ffmpeg exit with code 1 each time. Five attempts leave five error lines but
// four retry lines, because the last failure is followed by no further attempt. The recognizer's
// stage is never reached.
TEST_F(ProcessorTest, five_failed_extractions_end_the_job_failed)
{
    ASSERT_TRUE(run(jobFor(s_text)));
    EXPECT_EQ(processor().state(), JobState::Failed);
    const QStringList &log = processor().logLines();
    EXPECT_EQ(countOf(log, u"Error code 1 running transcoding script."_s), 5);
    EXPECT_EQ(countOf(log, u"Retrying..."_s), 4);
    EXPECT_FALSE(sink.statuses().contains(u"Loading model..."_s));
    EXPECT_EQ(sink.names().count(u"jobFailure"_s), 1);
    EXPECT_TRUE(savedRow().error());
    EXPECT_EQ(usage.events.size(), 1);
    EXPECT_TRUE(leftoverTemporaries().isEmpty());
}

// --- cancelling -------------------------------------------------------------------------------

void expectCancelledCleanly(const QStringList &log)
{
    // Stopping the running program also ends it abnormally. That end must not be taken for a
    // failed attempt, which would log an error code or start a retry after the cancel.
    EXPECT_EQ(countOf(log, u"User cancelled transcription."_s), 1);
    for (const QString &line : log) {
        EXPECT_FALSE(line.startsWith(u"Error code"_s)) << line.toStdString();
        EXPECT_NE(line, u"Retrying..."_s);
    }
}

TEST_F(ProcessorTest, during_extraction_refuses_new_jobs_answers_a_reload_and_cancels_cleanly)
{
    LogCapture captured;
    // ffmpeg waits for ever for a writer on the FIFO.
    bool extracting = false;
    // The hook runs inside the processor's post, so the flag is already set when processJob()
    // returns and can be asserted without running the event loop.
    sink.onPost = [&](const QJsonObject &message) {
        if (message.value(u"name"_s) == u"updateProcessing"_s)
            extracting = true;
    };
    QSignalSpy ended(&processor(), &WhisperJobProcessor::jobEnded);
    processor().pageReady();
    ASSERT_TRUE(processor().processJob(jobFor(s_fifo)));
    ASSERT_TRUE(extracting);
    ASSERT_TRUE(QTest::qWaitFor([] { return !childProcesses().isEmpty(); }, 10000));
    // Still being in Transcoding after this pause shows that ffmpeg is really blocked and did not
    // give up right after starting.
    QTest::qWait(300);
    ASSERT_EQ(processor().state(), JobState::Transcoding);

    EXPECT_FALSE(processor().processJob(jobFor(s_clip)));
    EXPECT_FALSE(processor().openJob(jobFor(s_clip)));
    EXPECT_EQ(captured.countContaining(u"WARN [whisper] processJob refused"_s), 1);
    EXPECT_EQ(captured.countContaining(u"WARN [whisper] openJob refused"_s), 1);
    // The refused jobs must leave the running one in place.
    EXPECT_EQ(processor().job()->mediaName(), u"never.mp4"_s);

    // A reloaded page hears of the run again, not of an unknown state.
    sink.posts.clear();
    processor().pageReady();
    EXPECT_EQ(sink.names(), (QStringList{u"startProcessing"_s, u"updateProcessing"_s}));
    EXPECT_EQ(sink.statuses(), QStringList{u"Extracting audio..."_s});
    EXPECT_TRUE(sink.errors.isEmpty());

    processor().cancelJob();
    EXPECT_EQ(processor().state(), JobState::Cancelled);
    // Checked without returning to the event loop: the child must be gone by the time cancelJob()
    // returns.
    EXPECT_TRUE(childProcesses().isEmpty()) << childProcesses().join(u", "_s).toStdString();
    // Leaves time for late signals of the stopped program, which must not end the job or post its
    // failure a second time.
    QTest::qWait(200);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(sink.names().count(u"jobFailure"_s), 1);
    EXPECT_EQ(usage.events.size(), 1);
    // A cancelled job is reported as an error, in the usage event as well as in its row.
    EXPECT_TRUE(usage.events.first().error);
    expectCancelledCleanly(processor().logLines());
    EXPECT_TRUE(savedRow().error());
    EXPECT_EQ(rowCount(), 1);
    EXPECT_TRUE(leftoverTemporaries().isEmpty());

    // The page may still send its cancel: nothing more happens.
    processor().cancelJob();
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(ProcessorTest, cancelling_after_the_first_recognized_line_stops_the_recognizer)
{
    bool cancelled = false;
    // Cancels from within the post of the first recognized line, so the processor is still
    // handling the recognizer's output when cancelJob() runs. The flag keeps later posts from
    // cancelling again.
    sink.onPost = [&](const QJsonObject &message) {
        const QString status = message.value(u"progress"_s)[u"status"_s].toString();
        if (status == u"Transcribing..."_s && !cancelled) {
            cancelled = true;
            processor().cancelJob();
        }
    };
    // The long clip matters: at 65 seconds there is still audio left to recognize after the first
    // line, so the cancel meets a running program.
    ASSERT_TRUE(run(jobFor(s_long, u"-nf -bs 1"_s)));
    ASSERT_TRUE(cancelled) << processor().logLines().join(u'\n').toStdString();
    EXPECT_EQ(processor().state(), JobState::Cancelled);
    EXPECT_TRUE(childProcesses().isEmpty()) << childProcesses().join(u", "_s).toStdString();
    QTest::qWait(200);
    EXPECT_EQ(sink.names().count(u"jobFailure"_s), 1);
    EXPECT_EQ(sink.names().count(u"jobSuccess"_s), 0);
    EXPECT_EQ(usage.events.size(), 1);
    expectCancelledCleanly(processor().logLines());
    const WhisperJob row = savedRow();
    EXPECT_TRUE(row.error());
    // What was known before the cancel is kept, namely the duration and the preview, while the
    // transcript stays empty because no result was accepted.
    EXPECT_NEAR(row.mediaDuration(), 65.0, 0.1);
    EXPECT_FALSE(row.preview().isEmpty());
    EXPECT_TRUE(row.transcript().isEmpty());
    EXPECT_TRUE(leftoverTemporaries().isEmpty());
}

// --- the recognizer's result ------------------------------------------------------------------

struct CompletionCase
{
    const char *name;
    QString extra;        ///< stand-in options; %1 is the scripted result file
    QByteArray result;    ///< the result file's bytes (none when empty)
    bool success;
    QString logLine;      ///< an entry the job log must hold
    bool explained;       ///< the invalid-output dialog came up
    QByteArray stored;    ///< the transcript kept on success
};

class RecognizerCompletion : public ProcessorTest,
                             public testing::WithParamInterface<CompletionCase>
{
};

TEST_P(RecognizerCompletion, ends_the_job_by_what_the_recognizer_left)
{
    const CompletionCase &c = GetParam();
    // Kept apart from the processor's temporary folder, so the script file is not counted as a
    // leftover.
    QTemporaryDir scripts;
    const QString resultFile = scripts.filePath(u"result.json"_s);
    if (!c.result.isEmpty()) {
        QFile file(resultFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.result);
    }
    settings.recognizer = QStringLiteral(FAKE_RECOGNIZER_PATH);
    // The path is put in quotes because the extra arguments are split at spaces; it must arrive as
    // one argument.
    ASSERT_TRUE(run(jobFor(s_short, filled(c.extra, u'"' + resultFile + u'"'))));
    EXPECT_EQ(processor().state(), c.success ? JobState::Done : JobState::Failed);
    if (!c.logLine.isEmpty()) {
        // Compares whole log entries, not parts of a line.
        EXPECT_TRUE(processor().logLines().contains(c.logLine))
            << processor().logLines().join(u'\n').toStdString();
    }
    EXPECT_EQ(sink.explained, c.explained ? 1 : 0);
    if (c.explained) {
        // The bytes were recorded when the dialog was requested. The temporary folder must
        // nevertheless be empty once the job has ended, so the removal has to come after the
        // explanation.
        EXPECT_EQ(sink.explainedBytes, c.result) << "the file must be there while it is explained";
    }
    const WhisperJob row = savedRow();
    EXPECT_EQ(row.error(), !c.success);
    EXPECT_EQ(row.transcript().toUtf8(), c.stored);
    EXPECT_EQ(sink.names().last(), c.success ? u"jobSuccess"_s : u"jobFailure"_s);
    // Holds for failed jobs too: every case prints this line first, and the preview is saved
    // whatever happens to the result file.
    EXPECT_EQ(row.preview(), u"[00:00:00.000 --> 00:00:01.000]  tone"_s);
    EXPECT_TRUE(leftoverTemporaries().isEmpty());
    EXPECT_TRUE(sink.errors.isEmpty());
}

// Ends with a space so that further options can be appended directly.
const QString Say = u"--say \"[00:00:00.000 --> 00:00:01.000]  tone\" "_s;
const QByteArray Valid = R"({"transcription": [{"text": "tone"}]})";
// After the replacement character U+FFFD the closing quote of the text is missing, so the comma
// and the line break fall inside the string. Mended differs by that one quote, put back before the
// comma.
const QByteArray Defect = "{\"transcription\": [{\"text\": \"\xEF\xBF\xBD,\n\"offsets\": {}}]}";
const QByteArray Mended = "{\"transcription\": [{\"text\": \"\xEF\xBF\xBD\",\n\"offsets\": {}}]}";

// A non-zero exit code fails the job even though a valid file was written. With exit code 0 the
// file decides: a missing one fails without the dialog, while broken JSON and an object without a
// transcription both bring it up. Valid bytes are stored unchanged, repaired ones in their mended
// form.
INSTANTIATE_TEST_SUITE_P(
    Transcription, RecognizerCompletion,
    testing::Values(
        CompletionCase{"exit_code_other_than_0", Say + u"--write %1 --exit 3"_s, Valid, false,
                       u"Error code 3 transcoding media"_s, false, {}},
        CompletionCase{"no_output_file", Say, {}, false,
                       u"Error: missing Whisper output file"_s, false, {}},
        CompletionCase{"bad_json", Say + u"--write %1"_s, "{\"transcription\": [", false,
                       u"Error: Whisper output file contains invalid UTF-8"_s, true, {}},
        CompletionCase{"no_transcription", Say + u"--write %1"_s, R"({"result": {}})", false,
                       u"Error: Whisper output file contains invalid UTF-8"_s, true, {}},
        CompletionCase{"valid", Say + u"--write %1"_s, Valid, true, QString(), false, Valid},
        CompletionCase{"swallowed_quote_repaired", Say + u"--write %1"_s, Defect, true,
                       QString(), false, Mended}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ProcessorTest, the_recognizer_runs_with_threads_that_sleep_soon)
{
    // The program's own environment holds no wait policy in this test.
    qunsetenv("GOMP_SPINCOUNT");
    qunsetenv("OMP_WAIT_POLICY");
    settings.recognizer = QStringLiteral(FAKE_RECOGNIZER_PATH);
    // No result file is written, so this job ends as failed like the no_output_file case. That
    // does not matter here, since run() only waits for the end and the printed variables are in
    // the log.
    ASSERT_TRUE(run(jobFor(s_short, u"--say-env GOMP_SPINCOUNT --say-env OMP_WAIT_POLICY"_s)));
    // libgomp reads this count to limit how long a waiting thread spins before it sleeps.
    EXPECT_TRUE(processor().logLines().contains(u"GOMP_SPINCOUNT=1000"_s))
        << processor().logLines().join(u'\n').toStdString();
    EXPECT_TRUE(processor().logLines().contains(u"OMP_WAIT_POLICY unset"_s));
}

// --- failures before or between the programs --------------------------------------------------

struct SetupCase
{
    const char *name;
    // Runs before the processor is built, so the changed settings are the ones it gets.
    std::function<void(WhisperProcessingSettings &, FakeModels &)> configure;
    bool missingMedia;
    QString error; ///< the box's text; "%1" is the job's media URL
    // Whether the failure comes only after the extraction stage was announced.
    bool transcoded;
};

class SetupFailure : public ProcessorTest, public testing::WithParamInterface<SetupCase>
{
};

TEST_P(SetupFailure, is_told_then_ends_the_job_as_failed)
{
    const SetupCase &c = GetParam();
    c.configure(settings, models);
    const QString media = c.missingMedia ? s_media->filePath(u"gone.mp4"_s) : s_short;
    WhisperJob job = jobFor(media);
    // Taken now because the job is moved away in the next step, and the expected text for missing
    // media needs the URL.
    const QString url = job.mediaURL();
    ASSERT_TRUE(run(std::move(job)));
    EXPECT_EQ(processor().state(), JobState::Failed);
    const QString error = filled(c.error, url);
    EXPECT_EQ(sink.errors, QStringList{error});
    // The same text goes to the error box and, exactly once, to the job log.
    EXPECT_EQ(processor().logLines().count(error), 1);
    EXPECT_EQ(sink.names().count(u"jobFailure"_s), 1);
    EXPECT_EQ(sink.names().last(), u"jobFailure"_s);
    EXPECT_EQ(sink.statuses().contains(u"Extracting audio..."_s), c.transcoded);
    EXPECT_FALSE(sink.statuses().contains(u"Loading model..."_s));
    EXPECT_TRUE(savedRow().error());
    EXPECT_EQ(usage.events.size(), 1);
    EXPECT_TRUE(leftoverTemporaries().isEmpty());
}

// The audio tool and the media are checked before extraction, so these cases never announce it.
// The recognizer and the model are checked after it, which is why their cases expect transcoded to
// be true, yet still no loading of the model.
INSTANTIATE_TEST_SUITE_P(
    Transcription, SetupFailure,
    testing::Values(
        SetupCase{"audio_tool_missing",
                  [](WhisperProcessingSettings &s, FakeModels &) {
                      s.audioTool = u"/nonexistent/ffmpeg"_s;
                  },
                  false, u"Error: Could not find WAV transcoder"_s, false},
        SetupCase{"audio_tool_not_on_path",
                  [](WhisperProcessingSettings &s, FakeModels &) {
                      // A bare name is looked up on the PATH, unlike the absolute path in the case
                      // before.
                      s.audioTool = u"qix-no-such-transcoder"_s;
                  },
                  false, u"Error: Could not find WAV transcoder"_s, false},
        SetupCase{"media_missing", [](WhisperProcessingSettings &, FakeModels &) {}, true,
                  u"Error: Could not find media at %1"_s, false},
        SetupCase{"recognizer_missing",
                  [](WhisperProcessingSettings &s, FakeModels &) {
                      s.recognizer = u"/nonexistent/qixwhisper"_s;
                  },
                  false, u"Error: Could not find whisper transcription tool"_s, true},
        SetupCase{"model_unknown",
                  [](WhisperProcessingSettings &, FakeModels &m) { m.files.clear(); }, false,
                  u"Error: Could not find model \"ggml-tiny-test.bin\""_s, true},
        SetupCase{"model_file_missing",
                  [](WhisperProcessingSettings &, FakeModels &m) {
                      // The model is known here but its file does not exist, which has a message
                      // of its own, different from that for an unknown model.
                      m.files.insert(ModelName, u"/nonexistent/ggml-tiny-test.bin"_s);
                  },
                  false, u"Error: Could not find whisper model file ggml-tiny-test.bin"_s, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ProcessorTest, a_missing_audio_tool_names_the_package_to_install)
{
    settings.audioTool = u"/nonexistent/ffmpeg"_s;
    ASSERT_TRUE(run(jobFor(s_short)));
    ASSERT_EQ(sink.explanations.size(), 1);
    EXPECT_TRUE(sink.explanations.first().contains(u"ffmpeg"_s));
}

// --- showing and starting over ----------------------------------------------------------------

TEST_F(ProcessorTest, each_job_starts_with_empty_lists_and_only_sharing_sends_usage)
{
    // With the tool missing, a job ends during setup, which is enough to compare two runs on the
    // same processor.
    settings.audioTool = u"/nonexistent/ffmpeg"_s;
    ASSERT_TRUE(run(jobFor(s_short)));
    const qsizetype firstLog = processor().logLines().size();
    usage.allowed = false;
    ASSERT_TRUE(run(jobFor(s_short)));
    // Equal sizes show that the list was emptied in between; a list carried over would be twice as
    // long.
    EXPECT_EQ(processor().logLines().size(), firstLog);
    EXPECT_EQ(processor().logLines().count(u"Error: Could not find WAV transcoder"_s), 1);
    EXPECT_EQ(usage.events.size(), 1) << "no event while sharing is off";
    // Sharing only governs the usage event; the second job is saved all the same.
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(ProcessorTest, opened_jobs_show_their_result_once_the_page_is_ready)
{
    WhisperJob failed = jobFor(s_clip);
    failed.setError(true);
    // The state changes at once, but the message waits for the page. The second job is opened when
    // the page is already there, so it is posted without another pageReady().
    ASSERT_TRUE(processor().openJob(failed));
    EXPECT_EQ(processor().state(), JobState::Failed);
    EXPECT_TRUE(sink.posts.isEmpty());
    processor().pageReady();
    EXPECT_EQ(sink.names(), QStringList{u"jobFailure"_s});

    WhisperJob done = jobFor(s_clip);
    done.setTranscript(QString::fromUtf8(Valid));
    // The rate in jobSuccess is taken from the sink, and a negative value must pass through
    // unchanged.
    sink.rate = -29;
    ASSERT_TRUE(processor().openJob(done));
    EXPECT_EQ(processor().state(), JobState::Done);
    EXPECT_EQ(sink.names(), (QStringList{u"jobFailure"_s, u"jobSuccess"_s}));
    const QJsonObject success = sink.posts.last();
    EXPECT_EQ(success.value(u"rate"_s).toInteger(), -29);
    EXPECT_TRUE(success.value(u"job"_s)[u"transcriptData"_s][u"transcription"_s].isArray());
    // A reload shows it again; nothing was run or saved.
    processor().pageReady();
    EXPECT_EQ(sink.names().count(u"jobSuccess"_s), 2);
    // Opening a job only shows it: neither of the two was saved, so the library stays empty.
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(usage.events.isEmpty());
}

} // namespace
