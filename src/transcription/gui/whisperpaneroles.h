#pragma once

#include "transcription/whisperjobprocessor.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace Qix {

class DialogRunner;
class SpeechModelLookup;
class WhisperJob;
class WhisperUsageSink;

/// Asks the user for one line of text.
class OneLineQuestion
{
public:
    virtual ~OneLineQuestion();
    /// The edited text when the user confirms, none when cancelled.
    virtual std::optional<QString> ask(const QString &title, const QString &prompt,
                                       const QString &answer) = 0;
};

/// The question as a QInputDialog over the parent (application-modal without one).
class InputDialogQuestion final : public OneLineQuestion
{
public:
    explicit InputDialogQuestion(QWidget *parent = nullptr)
        : m_parent(parent)
    {}
    std::optional<QString> ask(const QString &title, const QString &prompt,
                               const QString &answer) override;

private:
    QPointer<QWidget> m_parent;
};

/// Opens a transcription's raw output as a new, unsaved document with millisecond time codes
/// and the job's media ("Export to QixNoterra"). The application implements it.
class TranscriptPreviewHost
{
public:
    virtual ~TranscriptPreviewHost();
    virtual void openTranscriptionPreview(const WhisperJob &job, const QString &text) = 0;
};

/// The job's dialogs that the page asks for. Each returns once the user has dismissed it.
class WhisperJobDialogs
{
public:
    virtual ~WhisperJobDialogs();
    virtual void showLog(const WhisperJob &job, const QString &log) = 0;
    virtual void showRawOutput(const WhisperJob &job, const QString &output) = 0;
    virtual void showRawData(const WhisperJob &job, const QJsonObject &data) = 0;
    /// The result file exists while this runs.
    virtual void explainError(const WhisperJob &job, const QString &outputFile) = 0;
};

/// The job details and invalid-output dialogs, run modally.
class ModalWhisperJobDialogs final : public WhisperJobDialogs
{
public:
    /// Both are held by reference; host may be null (no export button).
    ModalWhisperJobDialogs(DialogRunner &dialogs, TranscriptPreviewHost *host)
        : m_dialogs(dialogs)
        , m_host(host)
    {}
    void showLog(const WhisperJob &job, const QString &log) override;
    void showRawOutput(const WhisperJob &job, const QString &output) override;
    void showRawData(const WhisperJob &job, const QJsonObject &data) override;
    void explainError(const WhisperJob &job, const QString &outputFile) override;

private:
    DialogRunner &m_dialogs;
    TranscriptPreviewHost *m_host;
};

/// What the transcription pane uses of the program. Nothing here is owned by the pane, and
/// everything must outlive it; every member left empty gets a working default.
struct WhisperPaneRoles
{
    /// Message boxes, save dialogs and the page's error box; none: real Qt dialogs.
    DialogRunner *dialogs = nullptr;
    /// The installed models (the run's ModelManager); none: the files of the Models folder.
    const SpeechModelLookup *models = nullptr;
    /// The "whisper" usage event; none: no event.
    WhisperUsageSink *usage = nullptr;
    /// The log, raw output, raw data and invalid-output dialogs; none: ModalWhisperJobDialogs.
    WhisperJobDialogs *jobDialogs = nullptr;
    /// The rename question; none: InputDialogQuestion over the pane.
    OneLineQuestion *nameQuestion = nullptr;
    /// "Export to QixNoterra" in the raw-output view; none: no export button.
    TranscriptPreviewHost *previewHost = nullptr;
    /// Opens an address in the desktop's file manager; empty: QDesktopServices::openUrl.
    std::function<void(const QUrl &)> reveal;
    /// When set, messages for the page go here and the pane makes no web view (tests).
    std::function<void(const QJsonObject &)> postSink;
    /// The outside programs, the retry delay and the clocks.
    WhisperProcessingSettings processing;
};

} // namespace Qix
