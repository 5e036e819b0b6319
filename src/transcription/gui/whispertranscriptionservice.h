#pragma once

#include "transcription/transcriptionservice.h"

#include <functional>

namespace Qix {

class AppPreferences;
class DialogRunner;
class JobsTable;
class ModelManager;

/// What the program's transcription joins. Each getter is asked at the time of use, so that
/// the parts start-up makes later (the library) are found once they exist; an unset or empty
/// one switches its part off as noted.
struct WhisperServiceContext
{
    /// The run's model catalogue; none: no model is installed.
    std::function<ModelManager *()> models;
    /// The library's job table; none: no job can be made.
    std::function<JobsTable *()> jobs;
    /// The application preferences, which "Don't Ask Again" writes; none: nothing is stored.
    std::function<AppPreferences *()> preferences;
    /// The settings dialog's message when no model is installed; none: only logged.
    DialogRunner *dialogs = nullptr;
    /// Shows the models window.
    std::function<void()> showModelsWindow;
    /// Makes an open preferences window show changed preferences; unset until there is one.
    std::function<void()> preferencesChanged;
    /// The pane of a document window; unset: no pane.
    std::function<std::unique_ptr<TranscriptionPane>(QWidget *parent,
                                                     TranscriptionPaneEvents events)>
        createPane;
};

/// The program's automatic transcription behind the document windows: the model catalogue,
/// the job table, "Transcribe Media?", "Transcribe File" and the transcription pane.
class WhisperTranscriptionService : public TranscriptionService
{
public:
    explicit WhisperTranscriptionService(WhisperServiceContext context);
    ~WhisperTranscriptionService() override;

    bool transcriptionAvailable() const override;
    bool hasAvailableModels() const override;
    void showModelsWindow() override;
    std::optional<WhisperJob> newJobForFile(const QString &mediaFile) override;
    bool configureJob(WhisperJob &job, QWidget *parent) override;
    bool askToTranscribe(QWidget *parent) override;
    std::unique_ptr<TranscriptionPane> createPane(QWidget *parent,
                                                  TranscriptionPaneEvents events) override;

private:
    ModelManager *models() const;

    WhisperServiceContext m_context;
};

} // namespace Qix
