#pragma once

#include "transcription/outputlineassembler.h"
#include "transcription/whisperjob.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace Qix {

class SpeechModelLookup;
class ToolRunner;
class WhisperUsageSink;

/// Where a transcription job stands. The codes are fixed: messages print them.
enum class JobState : qint64 {
    Queued = 0,       ///< a new job waits for its page
    Transcoding = 1,  ///< the audio is being extracted (or waits for its next try)
    Transcribing = 2, ///< the recognizer runs
    Failed = 3,       ///< ended with an error, or a failed job is shown
    Cancelled = 4,    ///< the user cancelled it
    Done = 5,         ///< ended with a result, or a successful job is shown
    Idle = 6,         ///< no job yet
};

/// What the job processing needs of the pane that holds it: its page and the user.
class WhisperJobSink
{
public:
    virtual ~WhisperJobSink();
    /// Sends a message to the job page.
    virtual void postMessage(const QJsonObject &message) = 0;
    /// A modal message box with an explanation below (may be empty); returns once it is closed.
    virtual void showError(const QString &message, const QString &explanation) = 0;
    /// Explains modally that the result file cannot be read and offers to save a copy; the
    /// file exists until this returns.
    virtual void explainInvalidOutput(const WhisperJob &job, const QString &outputFile) = 0;
    /// The document's time-code frame-rate code; 0 when nobody answers.
    virtual qint64 frameRate() = 0;
};

/// The outside programs and the clock of the job processing.
struct WhisperProcessingSettings
{
    /// The audio-extraction program: a name found on PATH, or a path.
    QString audioTool = QStringLiteral("ffmpeg");
    /// The recognizer; empty takes AppLocations::whisperTool() when a job starts.
    QString recognizer;
    /// Between a failed audio extraction and its next try.
    int retryDelayMs = 1000;
    /// A steady clock in milliseconds (only differences count); empty: the system's.
    std::function<qint64()> monotonicMs;
    /// The wall clock for completion times; empty: the current local time.
    std::function<QDateTime()> now;
    /// Where each job makes its folder of temporaries; empty: the system's temporary folder.
    QString temporaryFolder;
};

/// Runs one transcription job at a time: extracts the audio with the audio tool (up to five
/// tries), runs the recognizer on it, reports progress to the page, checks and keeps the JSON
/// result, and writes the job's row once when the job ends, however it ends. A finished job can
/// also be shown again without running anything.
///
/// The page side decides when the page is ready (pageReady) and when the user cancels. The
/// job's temporaries live in a folder of their own that goes with the job's end. Main thread.
class WhisperJobProcessor : public QObject
{
    Q_OBJECT

public:
    /// Runs of the audio tool in one job: the first and up to four retries.
    static constexpr int MaxTranscodeRuns = 5;

    /// None of the references is owned; usage may be null (no usage events).
    WhisperJobProcessor(WhisperJobSink &sink, const SpeechModelLookup &models,
                        WhisperUsageSink *usage, WhisperProcessingSettings settings = {},
                        QObject *parent = nullptr);
    /// Kills a running child and removes the temporaries; a running job is not saved.
    ~WhisperJobProcessor() override;

    /// Takes a new job, queued until the page is ready. Refused (false, a WARN line) while a
    /// job runs.
    bool processJob(WhisperJob job);
    /// Shows a finished job: the failure view when its error flag is set, else its result.
    /// Refused like processJob while a job runs.
    bool openJob(WhisperJob job);
    /// The page has loaded (again): starts a queued job, shows a finished one, or, during a
    /// run, tells the reloaded page about the run and its last progress.
    void pageReady();
    bool htmlReady() const { return m_htmlReady; }
    /// Stops a running job and ends it as cancelled. Ignored when no job runs.
    void cancelJob();

    JobState state() const { return m_state; }
    /// Extracting or transcribing.
    bool isRunning() const;
    /// The job being run or shown; none before the first.
    WhisperJob *job() { return m_job ? &*m_job : nullptr; }
    const WhisperJob *job() const { return m_job ? &*m_job : nullptr; }
    /// The current job's log and the recognizer's progress lines so far.
    const QStringList &logLines() const { return m_logLines; }
    const QStringList &previewLines() const { return m_previewLines; }
    /// The running job's folder of temporaries; empty when there is none.
    QString temporaryFolder() const;

signals:
    /// The job ended and its row was written.
    void jobEnded(bool success);

private:
    bool refuseWhileRunning(const char *operation) const;
    void takeJob(WhisperJob job, JobState state);
    void startJobFromState();
    void startJob();
    void startTranscoding();
    void issueTranscodeCommand();
    void transcodeOutput(const QByteArray &chunk);
    void transcodeCompleted(int exitCode);
    void startTranscribing();
    void whisperOutput(const QByteArray &chunk);
    void whisperLines(const QStringList &lines);
    void whisperCompleted(int exitCode);
    /// Reports a failure that stops the job before or between its programs, then ends it.
    void jobError(const QString &text, const QString &explanation = {});
    void endJob(bool success);
    void showSuccess();
    void showErrors();
    void updateProcessing(const QString &status, double elapsed, double remaining, double rate,
                          const QStringList &lines);
    void log(const QString &line);
    void logImportant(const QString &text);
    void logEach(const QStringList &lines);
    double elapsedSeconds() const;
    qint64 nowMs() const;
    QDateTime now() const;
    QString resolveAudioTool() const;
    QString resolveRecognizer() const;

    WhisperJobSink &m_sink;
    const SpeechModelLookup &m_models;
    WhisperUsageSink *m_usage;
    WhisperProcessingSettings m_settings;
    ToolRunner *m_transcodeShell = nullptr;
    ToolRunner *m_whisperShell = nullptr;
    QTimer m_retryTimer;

    std::optional<WhisperJob> m_job;
    JobState m_state = JobState::Idle;
    bool m_htmlReady = false;
    /// Raised by every job start and end, so that a modal dialog's return can tell whether the
    /// job it belonged to is still the current one.
    quint64 m_generation = 0;
    bool m_explainingOutput = false;
    QStringList m_logLines;
    QStringList m_previewLines;
    std::optional<QJsonObject> m_lastProgress;
    qint64 m_startMs = 0;
    int m_transcodeErrorCount = 0;
    QString m_audioTool;
    QStringList m_transcodeArguments;
    std::unique_ptr<QTemporaryDir> m_temporaries;
    QString m_wavFile;
    QString m_outputFile;
    OutputLineAssembler m_transcodeLines;
    OutputLineAssembler m_whisperLines;
};

} // namespace Qix
