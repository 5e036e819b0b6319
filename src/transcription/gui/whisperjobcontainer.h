#pragma once

#include "transcription/gui/whisperpaneroles.h"
#include "transcription/whisperjobprocessor.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace Qix {

class LocalPreactView;

/// The transcription pane of a document window: runs a job (WhisperJobProcessor) and shows it
/// on the page "whisper.html", which it loads once when it opens. The page's requests come
/// back as the four signals below, the job's dialogs and the rename question.
///
/// The window makes it hidden, places it, connects the signals, shows it and then hands it a
/// new job (processJob) or a finished one (openJob). 640 × 480 by default; the page fills it.
/// Main thread only.
class WhisperJobContainer : public QWidget, private WhisperJobSink
{
    Q_OBJECT

public:
    explicit WhisperJobContainer(WhisperPaneRoles roles = {}, QWidget *parent = nullptr);
    ~WhisperJobContainer() override;

    /// A new job, started once the page is ready. Refused (false) while a job runs.
    bool processJob(WhisperJob job);
    /// A finished job from the library, shown as a success or a failure. Refused while a job
    /// runs.
    bool openJob(WhisperJob job);
    /// Tells the page to clear its view; the window calls it before it hides the pane.
    void resetView();
    /// The document's time-code settings changed: the page hears the frame rate anew, once it
    /// has loaded.
    void transcriptSettingsChanged();

    /// Acts on one message from the page. A message with an unknown name shows "Unknown
    /// message: " and the name; one whose members are missing or of the wrong kind is logged
    /// and ignored.
    void handlePageMessage(const QJsonObject &message);
    /// The page has (re)loaded.
    void handlePageReady();
    /// Asks for a new job name; a confirmed, non-empty answer renames the job, tells the page
    /// and saves a job that has a row.
    void renameJob();

    JobState state() const { return m_processor->state(); }
    /// The job being run or shown; none before the first.
    const WhisperJob *job() const { return m_processor->job(); }
    WhisperJobProcessor &processor() { return *m_processor; }
    /// The page's view; none when the roles gave a post sink.
    LocalPreactView *page() const { return m_page; }

signals:
    /// The page's Close: the window returns to its transcript.
    void closeTranscription();
    /// Asks the window for its document's time-code frame-rate code; a handler connected
    /// directly sets rate, which stays 0 when nobody answers.
    void currentFrameRate(qint64 &rate);
    /// The page's transcript text, for the document, unchanged.
    void importTranscription(const QString &transcript);
    /// A time code on the page was clicked: the media goes there.
    void timecodeClicked(double seconds);
    /// The running job ended and its row was written.
    void jobEnded(bool success);

private:
    // The processing's view of the pane.
    void postMessage(const QJsonObject &message) override;
    void showError(const QString &message, const QString &explanation) override;
    void explainInvalidOutput(const WhisperJob &job, const QString &outputFile) override;
    qint64 frameRate() override;

    void pageMessage(const QJsonValue &message);
    void revealMediaFile();
    void showMessage(const QString &message);
    QWidget *boxParent();

    WhisperPaneRoles m_roles;
    std::unique_ptr<DialogRunner> m_ownDialogs;
    std::unique_ptr<SpeechModelLookup> m_ownModels;
    std::unique_ptr<WhisperJobDialogs> m_ownJobDialogs;
    std::unique_ptr<OneLineQuestion> m_ownQuestion;
    std::unique_ptr<WhisperJobProcessor> m_processor;
    LocalPreactView *m_page = nullptr;
};

} // namespace Qix
