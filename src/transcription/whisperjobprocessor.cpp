/*
 * Takes one transcription job through audio extraction and speech recognition, then stores the
 * outcome in its row and tells the page. takeJob() resets the run, and startJobFromState() holds
 * it until both a job and a ready page exist. From there the completed() signals of the two child
 * runners drive the steps until endJob(). m_state says which child is listened to, and
 * m_generation, advanced by takeJob() and endJob(), shows whether the job was replaced or ended
 * while the sink was busy.
 */
#include "transcription/whisperjobprocessor.h"

#include "base/applocations.h"
#include "base/logger.h"
#include "base/util/boundedfile.h"
#include "base/util/fileutilities.h"
#include "base/util/outsidetools.h"
#include "base/util/textutilities.h"
#include "media/wavheader.h"
#include "transcription/recognizerenvironment.h"
#include "transcription/recognizeroutput.h"
#include "transcription/recognizerresult.h"
#include "transcription/speechmodellookup.h"
#include "transcription/toolrunner.h"
#include "transcription/whisperpagemessages.h"
#include "transcription/whisperusage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

const QString Category = u"whisper"_s;

QString nativeQuoted(const QString &path)
{
    return FileUtilities::quoted(QDir::toNativeSeparators(path));
}

/// The command line as the job log shows it: quoted program and paths, for reading only.
QString commandLine(const QString &program, const QStringList &arguments,
                    const QStringList &paths)
{
    // Arguments are matched to the paths by their exact text, so options stay bare; the child gets
    // the unquoted list.
    QStringList parts{nativeQuoted(program)};
    for (const QString &argument : arguments)
        parts.append(paths.contains(argument) ? nativeQuoted(argument) : argument);
    return parts.join(u' ');
}

bool isExistingFile(const QString &path)
{
    // Callers pass an empty path for a tool or file that could not be found or made.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

qint64 steadyMs()
{
    // The clock starts at the first call, so only the difference between two readings means
    // anything.
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.elapsed();
}

} // namespace

WhisperJobSink::~WhisperJobSink() = default;

WhisperJobProcessor::WhisperJobProcessor(WhisperJobSink &sink, const SpeechModelLookup &models,
                                         WhisperUsageSink *usage,
                                         WhisperProcessingSettings settings, QObject *parent)
    : QObject(parent)
    , m_sink(sink)
    , m_models(models)
    , m_usage(usage)
    , m_settings(std::move(settings))
    , m_transcodeShell(new ToolRunner(this))
    , m_whisperShell(new ToolRunner(this))
{
    // Only the recognizer gets the adjusted environment; the transcoder runs with the program's
    // own.
    m_whisperShell->setEnvironment(
        RecognizerEnvironment::forChild(QProcessEnvironment::systemEnvironment()));
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        if (m_state == JobState::Transcoding)
            issueTranscodeCommand();
    });
    // The connections last as long as the object and serve every job and retry, so the handlers
    // test m_state before they accept output or an exit.
    connect(m_transcodeShell, &ToolRunner::dataAvailable, this,
            [this](const QByteArray &chunk) { transcodeOutput(chunk); });
    connect(m_transcodeShell, &ToolRunner::completed, this,
            [this](int exitCode) { transcodeCompleted(exitCode); });
    connect(m_whisperShell, &ToolRunner::dataAvailable, this,
            [this](const QByteArray &chunk) { whisperOutput(chunk); });
    connect(m_whisperShell, &ToolRunner::completed, this,
            [this](int exitCode) { whisperCompleted(exitCode); });
}

WhisperJobProcessor::~WhisperJobProcessor()
{
    // endJob() is not called, so a job still running is neither saved nor announced. The children
    // are killed here, before the destruction of the members removes the temporary folder they
    // write to.
    m_retryTimer.stop();
    m_transcodeShell->close();
    m_whisperShell->close();
}

// --- taking jobs ------------------------------------------------------------------------------

bool WhisperJobProcessor::isRunning() const
{
    // Queued does not count as running: a job still waiting for the page can be replaced by
    // another one, and cancelJob() ignores it.
    return m_state == JobState::Transcoding || m_state == JobState::Transcribing;
}

bool WhisperJobProcessor::refuseWhileRunning(const char *operation) const
{
    if (!isRunning())
        return false;
    Logger::warning(Category, QString::fromLatin1(operation)
                                  + u" refused: a transcription job is still running"_s);
    return true;
}

bool WhisperJobProcessor::processJob(WhisperJob job)
{
    if (refuseWhileRunning("processJob"))
        return false;
    takeJob(std::move(job), JobState::Queued);
    // True means taken, not successful. With a ready page the job may already have failed one of
    // its first checks inside takeJob().
    return true;
}

bool WhisperJobProcessor::openJob(WhisperJob job)
{
    if (refuseWhileRunning("openJob"))
        return false;
    // The saved error flag picks the screen, and no tool is started. A cancelled job was saved
    // with that flag set, so it opens as Failed.
    const JobState state = job.error() ? JobState::Failed : JobState::Done;
    takeJob(std::move(job), state);
    return true;
}

void WhisperJobProcessor::takeJob(WhisperJob job, JobState state)
{
    // A jobError() still waiting for its message box sees the new number and leaves the new job
    // alone.
    ++m_generation;
    m_retryTimer.stop();
    m_temporaries.reset();
    m_wavFile.clear();
    m_outputFile.clear();
    m_logLines.clear();
    m_previewLines.clear();
    m_lastProgress.reset();
    m_transcodeErrorCount = 0;
    // Fresh assemblers keep an unfinished line of the last job out of the new job's log.
    m_transcodeLines = OutputLineAssembler();
    m_whisperLines = OutputLineAssembler();
    m_job.emplace(std::move(job));
    m_state = state;
    // Must come last: with a ready page this starts the job at once and relies on everything set
    // above.
    startJobFromState();
}

void WhisperJobProcessor::pageReady()
{
    // False at the first call, which releases a waiting job. A later call while no job runs falls
    // through and shows the finished job again.
    const bool reload = m_htmlReady;
    m_htmlReady = true;
    if (reload && m_job && isRunning()) {
        // A reloaded page (after its process failed) forgets the run; tell it again.
        m_sink.postMessage(WhisperPageMessages::startProcessing(*m_job));
        if (m_lastProgress)
            m_sink.postMessage(*m_lastProgress);
        return;
    }
    startJobFromState();
}

void WhisperJobProcessor::startJobFromState()
{
    // Both takeJob() and pageReady() come here, and whichever is second gets past this test, so
    // job and page may arrive in either order.
    if (!m_job || !m_htmlReady)
        return;
    switch (m_state) {
    case JobState::Idle:
        return;
    case JobState::Queued:
        startJob();
        return;
    case JobState::Failed:
    case JobState::Cancelled:
        showErrors();
        return;
    case JobState::Done:
        showSuccess();
        return;
    // The two callers do not lead here: takeJob() is given Queued, Failed or Done, and pageReady()
    // returns early for a running job.
    case JobState::Transcoding:
    case JobState::Transcribing:
        m_sink.showError(u"Unknown pageReady state: "_s + QString::number(qint64(m_state)),
                         {});
        return;
    }
}

// --- audio extraction -------------------------------------------------------------------------

void WhisperJobProcessor::startJob()
{
    logImportant(TextUtilities::formatString(u"Job: transcribe {} using model {}"_s,
                                             m_job->mediaURL(),
                                             FileUtilities::quoted(m_job->modelFilename())));
    m_sink.postMessage(WhisperPageMessages::startProcessing(*m_job));
    // Taken before extraction, so the processing time covers extraction, its retries and
    // recognition, and so does the elapsed time behind the progress estimate.
    m_startMs = nowMs();
    startTranscoding();
}

void WhisperJobProcessor::startTranscoding()
{
    // The folder of temporaries comes first, so that its failure is told after the others.
    m_temporaries = m_settings.temporaryFolder.isEmpty()
                        ? std::make_unique<QTemporaryDir>()
                        : std::make_unique<QTemporaryDir>(m_settings.temporaryFolder
                                                          + u"/qixwhisper-XXXXXX"_s);
    m_wavFile.clear();
    if (m_temporaries->isValid()) {
        // Without an extension, so the tool is told the format (-f wav).
        QFile wav(m_temporaries->filePath(u"audio"_s));
        // Creates an empty file that is closed again at the end of this block, before the child
        // opens it by name. On failure m_wavFile stays empty, which the isExistingFile() test
        // below reports.
        if (wav.open(QIODevice::WriteOnly))
            m_wavFile = wav.fileName();
    }

    m_audioTool = resolveAudioTool();
    if (m_audioTool.isEmpty()) {
        jobError(u"Could not find WAV transcoder"_s,
                 OutsideTools::missingAudioToolMessage(u"Transcription"_s,
                                                       QFileInfo(m_settings.audioTool).fileName()));
        return;
    }
    const Result<QString> media = m_job->mediaFile();
    if (!media || !QFileInfo::exists(*media) || QFileInfo(*media).isDir()) {
        jobError(u"Could not find media at "_s + m_job->mediaURL());
        return;
    }
    if (!isExistingFile(m_wavFile)) {
        jobError(u"Could not create temporary WAV file"_s);
        return;
    }

    // Set once the checks have passed. From here the job counts as running: other jobs are refused
    // and a cancel takes effect.
    m_state = JobState::Transcoding;
    m_transcodeErrorCount = 0;
    // The WAV file already exists, so -y lets the tool overwrite it without asking. The result is
    // mono, 16-bit sound at 16000 Hz, the rate whisper models work with: 32000 bytes a second, or
    // about 115 MB an hour.
    m_transcodeArguments = {u"-nostdin"_s, u"-hide_banner"_s, u"-y"_s,
                            u"-i"_s,       *media,            u"-vn"_s,
                            u"-ac"_s,      u"1"_s,            u"-ar"_s,
                            u"16000"_s,    u"-c:a"_s,         u"pcm_s16le"_s,
                            u"-f"_s,       u"wav"_s,          m_wavFile};
    logImportant(commandLine(m_audioTool, m_transcodeArguments, {*media, m_wavFile}));
    updateProcessing(u"Extracting audio..."_s, 0, -1, -1, {});
    issueTranscodeCommand();
}

void WhisperJobProcessor::issueTranscodeCommand()
{
    // A retry runs the stored command again with the same WAV path, but must not inherit a half
    // line from the failed run.
    m_transcodeLines = OutputLineAssembler();
    m_transcodeShell->start(m_audioTool, m_transcodeArguments);
}

void WhisperJobProcessor::transcodeOutput(const QByteArray &chunk)
{
    if (m_state == JobState::Transcoding)
        logEach(m_transcodeLines.addChunk(chunk));
}

void WhisperJobProcessor::transcodeCompleted(int exitCode)
{
    if (m_state != JobState::Transcoding)
        return;
    // The last output may lack a line end, so what the assembler still holds is logged before the
    // outcome.
    logEach(m_transcodeLines.flush());
    if (exitCode == ToolRunner::FailedToStart && !m_transcodeShell->errorString().isEmpty())
        log(u"Could not run the transcoder: "_s + m_transcodeShell->errorString());
    if (exitCode == 0) {
        startTranscribing();
        return;
    }
    logImportant(u"Error code "_s + QString::number(exitCode)
                 + u" running transcoding script."_s);
    // A transcoder that could not be started counts as a run too. With a limit of 3, failures 1
    // and 2 would be retried and failure 3 would end the job.
    ++m_transcodeErrorCount;
    if (m_transcodeErrorCount >= MaxTranscodeRuns) {
        m_state = JobState::Failed;
        endJob(false);
        return;
    }
    log(u"Retrying..."_s);
    // The state stays Transcoding during the wait, so other jobs are still refused and cancelJob()
    // can stop the timer.
    m_retryTimer.start(m_settings.retryDelayMs);
}

// --- speech recognition -----------------------------------------------------------------------

void WhisperJobProcessor::startTranscribing()
{
    // The recognizer and the model are looked up only now, so a missing one is reported after the
    // audio has been extracted.
    const QString tool = resolveRecognizer();
    if (!isExistingFile(tool)) {
        jobError(u"Could not find whisper transcription tool"_s);
        return;
    }
    const QString modelName = m_job->modelFilename();
    const std::optional<QString> model = m_models.modelFile(modelName);
    if (!model) {
        jobError(u"Could not find model "_s + FileUtilities::quoted(modelName));
        return;
    }
    // A name the lookup does not know and a known model whose file is gone get separate messages.
    if (!isExistingFile(*model)) {
        jobError(u"Could not find whisper model file "_s + modelName);
        return;
    }
    if (!isExistingFile(m_wavFile)) {
        jobError(u"Could not find transcoded WAV file"_s);
        return;
    }
    // Not made beforehand: a recognizer that writes nothing leaves no file.
    m_outputFile = m_temporaries->filePath(u"output"_s);
    // Clears any leftover, so that whisperCompleted() can take the file's presence as a sign that
    // this run wrote it.
    QFile::remove(m_outputFile);
    m_state = JobState::Transcribing;
    // Read from the extracted audio, 0 when the header gives no duration. The progress estimate
    // uses it, and endJob() saves it with the job.
    m_job->setMediaDuration(WavHeader::fileDuration(m_wavFile).valueOr(0));

    const WhisperJob::Command command
        = m_job->transcribeArguments(tool, *model, m_wavFile, m_outputFile);
    logImportant(m_job->transcribeCommand(tool, *model, m_wavFile, m_outputFile));
    updateProcessing(u"Loading model..."_s, 0, -1, -1, {});
    m_whisperLines = OutputLineAssembler();
    m_whisperShell->start(command.program, command.arguments);
}

void WhisperJobProcessor::whisperOutput(const QByteArray &chunk)
{
    if (m_state == JobState::Transcribing)
        whisperLines(m_whisperLines.addChunk(chunk));
}

void WhisperJobProcessor::whisperLines(const QStringList &lines)
{
    const RecognizerOutput::Chunk chunk = RecognizerOutput::sortLines(lines);
    // Kept before the page hears of them: a cancel in answer to this progress still saves
    // every line the page has shown.
    logEach(chunk.otherLines);
    m_previewLines.append(chunk.progressLines);
    // Without a progress line nothing is posted, so ordinary recognizer output leaves the page's
    // last status in place.
    if (!chunk.progressLines.isEmpty()) {
        const RecognizerOutput::Progress progress = RecognizerOutput::estimate(
            chunk.endSeconds, elapsedSeconds(), m_job->mediaDuration());
        updateProcessing(u"Transcribing..."_s, progress.elapsed, progress.remaining,
                         progress.rate, chunk.progressLines);
    }
}

void WhisperJobProcessor::whisperCompleted(int exitCode)
{
    if (m_state != JobState::Transcribing)
        return;
    whisperLines(m_whisperLines.flush());
    // The flushed line may have been progress, and a cancel in answer to it has already ended the
    // job; going on would end it twice.
    if (m_state != JobState::Transcribing)
        return;
    if (exitCode == ToolRunner::FailedToStart && !m_whisperShell->errorString().isEmpty())
        log(u"Could not run the recognizer: "_s + m_whisperShell->errorString());
    // A failing exit code decides first, even if an output file was written.
    if (exitCode != 0) {
        logImportant(u"Error code "_s + QString::number(exitCode) + u" transcoding media"_s);
        m_state = JobState::Failed;
        endJob(false);
        return;
    }
    if (!QFileInfo(m_outputFile).isFile()) {
        logImportant(u"Error: missing Whisper output file"_s);
        m_state = JobState::Failed;
        endJob(false);
        return;
    }
    const Result<QByteArray> output
        = BoundedFile::read(m_outputFile, BoundedFile::DocumentMaxBytes);
    if (!output) {
        logImportant(u"Error: could not read Whisper output file: "_s + output.error().detail);
        m_state = JobState::Failed;
        endJob(false);
        return;
    }
    const QByteArray &bytes = output.value();
    const std::optional<QString> transcript = RecognizerResult::loadJsonOutput(bytes);
    if (!transcript) {
        logImportant(u"Error: Whisper output file contains invalid UTF-8"_s);
        const quint64 generation = m_generation;
        // If events are handled while the sink explains, the flag makes cancelJob() do nothing and
        // the Transcribing state refuses other jobs, so the job and its output file outlast the
        // call.
        m_explainingOutput = true;
        m_sink.explainInvalidOutput(*m_job, m_outputFile);
        m_explainingOutput = false;
        if (generation != m_generation)
            return;
        m_state = JobState::Failed;
        endJob(false);
        return;
    }
    m_state = JobState::Done;
    // Must precede endJob(), which saves the row and builds the page's message from it.
    m_job->setTranscript(*transcript);
    endJob(true);
}

// --- the end of a job -------------------------------------------------------------------------

void WhisperJobProcessor::cancelJob()
{
    if (!isRunning() || m_explainingOutput) {
        Logger::debug(Category, u"Cancel ignored: no transcription job is running"_s);
        return;
    }
    // The phase need not be known, because closing a runner without a child reports nothing. A
    // closed child sends no completed() either, so the job has to be ended here.
    m_retryTimer.stop();
    m_transcodeShell->close();
    m_whisperShell->close();
    m_state = JobState::Cancelled;
    // Logged before endJob(), which copies the collected lines into the row.
    logImportant(u"User cancelled transcription."_s);
    endJob(false);
}

void WhisperJobProcessor::jobError(const QString &text, const QString &explanation)
{
    // Set before the box opens, so the job no longer counts as running and another may be taken
    // while the box is shown.
    m_state = JobState::Failed;
    log(u"Error: "_s + text);
    const quint64 generation = m_generation;
    m_sink.showError(u"Error: "_s + text, explanation);
    // The box ran an event loop: the job may have been replaced meanwhile.
    if (generation == m_generation)
        endJob(false);
}

// Saves and shows the outcome but leaves m_state alone, so callers set the final state first;
// otherwise isRunning() would stay true and later jobs would be refused. m_job is kept, which lets
// pageReady() show the result again.
void WhisperJobProcessor::endJob(bool success)
{
    ++m_generation;
    m_retryTimer.stop();
    // Both children have ended or been closed; their files go with the job.
    m_temporaries.reset();
    m_wavFile.clear();
    m_outputFile.clear();

    WhisperJob &job = *m_job;
    job.setError(!success);
    // Trimming drops the blank lines that logImportant() leaves at both ends.
    job.setLogOutput(m_logLines.join(u'\n').trimmed());
    job.setPreview(m_previewLines.join(u'\n').trimmed());
    // The date comes from the calendar clock and the duration below from the steady one, so a
    // change of the system time does not distort the duration.
    job.setCompletedAt(now());
    job.setProcessingTime(elapsedSeconds());
    // A failed save has been shown and logged by the library.
    (void)job.save();

    if (success)
        showSuccess();
    else
        showErrors();

    // m_usage may be null, and the permission is asked anew at the end of each job.
    if (m_usage && m_usage->sharingAllowed()) {
        m_usage->whispered(WhisperUsage{job.modelFilename(), job.language(),
                                        job.translateToEnglish(), job.error(),
                                        job.mediaDuration(), job.processingTime()});
    }
    // Comes last, since a handler may start the next job, after which job would no longer stand
    // for this one.
    emit jobEnded(success);
}

void WhisperJobProcessor::showSuccess()
{
    // The frame rate is asked for at each showing, so a job shown again uses the present one.
    m_sink.postMessage(WhisperPageMessages::jobSuccess(*m_job, m_sink.frameRate()));
}

void WhisperJobProcessor::showErrors()
{
    // Serves failed and cancelled jobs alike; the log text tells them apart.
    m_sink.postMessage(WhisperPageMessages::jobFailure(*m_job));
}

void WhisperJobProcessor::updateProcessing(const QString &status, double elapsed,
                                           double remaining, double rate,
                                           const QStringList &lines)
{
    // Kept so that pageReady() can repeat it to a reloaded page.
    m_lastProgress = WhisperPageMessages::updateProcessing(status, elapsed, remaining, rate, lines);
    m_sink.postMessage(*m_lastProgress);
}

// --- helpers ----------------------------------------------------------------------------------

void WhisperJobProcessor::log(const QString &line)
{
    // endJob() later joins these lines into the text saved with the job.
    m_logLines.append(line);
    Logger::debug(Category, line);
}

void WhisperJobProcessor::logImportant(const QString &text)
{
    log(QString());
    log(text);
    log(QString());
}

void WhisperJobProcessor::logEach(const QStringList &lines)
{
    for (const QString &line : lines)
        log(line);
}

QString WhisperJobProcessor::temporaryFolder() const
{
    // Empty before extraction begins and again after endJob(), because the folder exists only in
    // between.
    return m_temporaries && m_temporaries->isValid() ? m_temporaries->path() : QString();
}

double WhisperJobProcessor::elapsedSeconds() const
{
    // Readings of 2000 at the start and 9500 now give 7.5 seconds.
    return double(nowMs() - m_startMs) / 1000.0;
}

qint64 WhisperJobProcessor::nowMs() const
{
    // A clock given in the settings replaces the built-in one for both the start and the end
    // reading, so the two stay comparable.
    return m_settings.monotonicMs ? m_settings.monotonicMs() : steadyMs();
}

QDateTime WhisperJobProcessor::now() const
{
    return m_settings.now ? m_settings.now() : QDateTime::currentDateTime();
}

QString WhisperJobProcessor::resolveAudioTool() const
{
    const QString &tool = m_settings.audioTool;
    if (tool.isEmpty())
        return {};
    // A slash marks a path, which must be an executable file; a bare name is searched for in PATH.
    // Either way an empty result means not found, which startTranscoding() tests.
    if (tool.contains(u'/')) {
        const QFileInfo file(tool);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(tool);
}

QString WhisperJobProcessor::resolveRecognizer() const
{
    // A configured path is returned unchecked. startTranscribing() tests that it is a file, which
    // also catches the empty text returned when no tool was found.
    if (!m_settings.recognizer.isEmpty())
        return m_settings.recognizer;
    return AppLocations::whisperTool().value_or(QString());
}

} // namespace Qix
