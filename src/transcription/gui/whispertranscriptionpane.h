#pragma once

#include "transcription/gui/whisperjobcontainer.h"
#include "transcription/gui/whisperpaneroles.h"
#include "transcription/transcriptionservice.h"

#include <QPointer>

namespace Qix {

/// A document window's transcription pane as the transcription service hands it out: a
/// WhisperJobContainer, child of the window, whose four events go to the window's functions.
class WhisperTranscriptionPane final : public TranscriptionPane
{
public:
    WhisperTranscriptionPane(WhisperPaneRoles roles, QWidget *parent,
                             TranscriptionPaneEvents events);
    /// Deletes the container unless its window already has.
    ~WhisperTranscriptionPane() override;

    QWidget *widget() const override;
    bool processJob(WhisperJob job) override;
    bool openJob(WhisperJob job) override;
    void resetView() override;
    void transcriptSettingsChanged() override;

    /// None once the window has deleted it.
    WhisperJobContainer *container() const { return m_container.data(); }

private:
    QPointer<WhisperJobContainer> m_container;
};

} // namespace Qix
