#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Qix {

class WhisperJob;

/// What the transcription pane raises back into its document window. Each may be left empty.
struct TranscriptionPaneEvents
{
    /// The page's Close: the window returns to its transcript.
    std::function<void()> closeTranscription;
    /// The finished transcript text for the document, as the page sent it.
    std::function<void(const QString &transcript)> importTranscription;
    /// The document's time-code frame-rate code (-29 for 29.97 drop-frame); unset answers 0.
    std::function<qint64()> currentFrameRate;
    /// A time in the result was clicked: the media goes there.
    std::function<void(double seconds)> timecodeClicked;
};

/// One document window's transcription pane: it runs a new job or shows a finished one. The
/// window places its widget over the transcript, shows it and hides it again. Main thread.
class TranscriptionPane
{
public:
    virtual ~TranscriptionPane();
    /// A child of the window given to createPane, made hidden; the pane object owns it.
    virtual QWidget *widget() const = 0;
    /// A new job (its settings made), started once the pane's page is ready; its row is
    /// written when it ends. Refused (false) while a job runs.
    virtual bool processJob(WhisperJob job) = 0;
    /// A finished job from the library, shown without running anything. Refused while a job
    /// runs.
    virtual bool openJob(WhisperJob job) = 0;
    /// Clears the page; the window calls it before it hides the pane.
    virtual void resetView() = 0;
    /// The document's time-code settings changed: the page hears the frame rate anew.
    virtual void transcriptSettingsChanged() = 0;
};

/// Automatic transcription as the document windows use it: whether a speech model is
/// installed, a job for a media file, the "Transcribe File" settings, the "Transcribe Media?"
/// prompt, the models window and the pane. This base is the program without transcription:
/// nothing is available, no job or pane is made and every question answers no.
class TranscriptionService
{
public:
    virtual ~TranscriptionService();

    /// Whether the windows offer transcription at all (the Transcribe button and menu item).
    virtual bool transcriptionAvailable() const { return false; }
    /// Whether at least one speech model is installed.
    virtual bool hasAvailableModels() const { return false; }
    /// Shows the models window and brings it to the front.
    virtual void showModelsWindow() {}
    /// A new, unsaved job for the media file (named after it, the tool "whisper"); none when
    /// no job can be made.
    virtual std::optional<WhisperJob> newJobForFile(const QString &mediaFile);
    /// Runs "Transcribe File" for the job over parent; true when the user chose Transcribe (the
    /// job then holds the model, language and translation), false with the job unchanged.
    virtual bool configureJob(WhisperJob &job, QWidget *parent);
    /// Runs "Transcribe Media?" over parent; true for "Transcribe". "Don't Ask Again" clears
    /// the preference "prompt.transcribe" and saves it.
    virtual bool askToTranscribe(QWidget *parent);
    /// A new pane for the window parent, hidden; none when transcription is not available.
    virtual std::unique_ptr<TranscriptionPane> createPane(QWidget *parent,
                                                          TranscriptionPaneEvents events);
};

} // namespace Qix
