/*
 * Gives the base service its declining answers: an empty job, an empty pane and false, with the
 * arguments ignored. A caller must therefore test each result before using it.
 */
#include "transcription/transcriptionservice.h"

#include "transcription/whisperjob.h"

namespace Qix {

TranscriptionPane::~TranscriptionPane() = default;

TranscriptionService::~TranscriptionService() = default;

std::optional<WhisperJob> TranscriptionService::newJobForFile(const QString &mediaFile)
{
    Q_UNUSED(mediaFile);
    // Even an empty optional returned by value needs the complete WhisperJob type, hence the
    // include above.
    return std::nullopt;
}

bool TranscriptionService::configureJob(WhisperJob &job, QWidget *parent)
{
    Q_UNUSED(job);
    Q_UNUSED(parent);
    return false;
}

bool TranscriptionService::askToTranscribe(QWidget *parent)
{
    Q_UNUSED(parent);
    return false;
}

std::unique_ptr<TranscriptionPane> TranscriptionService::createPane(QWidget *parent,
                                                                    TranscriptionPaneEvents events)
{
    Q_UNUSED(parent);
    Q_UNUSED(events);
    return {};
}

} // namespace Qix
