/*
 * Answers transcription requests by passing them to the functions and pointers of one stored
 * context. Results of the getters are not kept between requests, so a later call can get a
 * different object. A missing getter counts as one that returned null.
 */
#include "transcription/gui/whispertranscriptionservice.h"

#include "transcription/gui/transcribepromptdialog.h"
#include "transcription/gui/whispersettingsdialog.h"
#include "transcription/modelmanager.h"
#include "transcription/whisperjob.h"

namespace Qix {

WhisperTranscriptionService::WhisperTranscriptionService(WhisperServiceContext context)
    : m_context(std::move(context))
{}

WhisperTranscriptionService::~WhisperTranscriptionService() = default;

ModelManager *WhisperTranscriptionService::models() const
{
    return m_context.models ? m_context.models() : nullptr;
}

bool WhisperTranscriptionService::transcriptionAvailable() const
{
    // Without a pane there is nowhere to run a job.
    return bool(m_context.createPane);
}

bool WhisperTranscriptionService::hasAvailableModels() const
{
    const ModelManager *catalogue = models();
    return catalogue && catalogue->hasAvailableModels();
}

void WhisperTranscriptionService::showModelsWindow()
{
    if (m_context.showModelsWindow)
        m_context.showModelsWindow();
}

std::optional<WhisperJob> WhisperTranscriptionService::newJobForFile(const QString &mediaFile)
{
    // No getter and a getter that returns null end the same way, before the pointer is
    // dereferenced for the job.
    JobsTable *jobs = m_context.jobs ? m_context.jobs() : nullptr;
    if (!jobs)
        return std::nullopt;
    return WhisperJob::newJobForFile(*jobs, mediaFile);
}

bool WhisperTranscriptionService::configureJob(WhisperJob &job, QWidget *parent)
{
    // The catalogue pointer is fetched for this one dialog; showModelsWindow is handed over as it
    // stands, even when empty.
    WhisperSettingsContext settings;
    settings.models = models();
    settings.dialogs = m_context.dialogs;
    settings.showModelsWindow = m_context.showModelsWindow;
    settings.parent = parent;
    return WhisperSettingsDialog::configureJob(job, settings);
}

bool WhisperTranscriptionService::askToTranscribe(QWidget *parent)
{
    return TranscribePromptDialog::askToTranscribe(
        parent, m_context.preferences ? m_context.preferences() : nullptr,
        m_context.preferencesChanged);
}

std::unique_ptr<TranscriptionPane>
WhisperTranscriptionService::createPane(QWidget *parent, TranscriptionPaneEvents events)
{
    // An empty result matches transcriptionAvailable() being false. The reverse is not promised: a
    // createPane function that is set may still return null.
    if (!m_context.createPane)
        return {};
    return m_context.createPane(parent, std::move(events));
}

} // namespace Qix
