/*
 * Puts one job container widget behind the pane interface. The constructor connects the
 * container's signals to the caller's functions, and the job and view calls are forwarded to it.
 * The parent widget may delete the container first, so those calls test the QPointer and then
 * answer false or do nothing.
 */
#include "transcription/gui/whispertranscriptionpane.h"

#include "transcription/gui/whisperjobcontainer.h"
#include "transcription/whisperjob.h"

namespace Qix {

WhisperTranscriptionPane::WhisperTranscriptionPane(WhisperPaneRoles roles, QWidget *parent,
                                                   TranscriptionPaneEvents events)
    : m_container(new WhisperJobContainer(std::move(roles), parent))
{
    WhisperJobContainer *pane = m_container.data();
    // An empty std::function is left unconnected, because calling it would throw.
    if (events.closeTranscription)
        QObject::connect(pane, &WhisperJobContainer::closeTranscription, pane,
                         events.closeTranscription);
    if (events.importTranscription)
        QObject::connect(pane, &WhisperJobContainer::importTranscription, pane,
                         events.importTranscription);
    if (events.timecodeClicked)
        QObject::connect(pane, &WhisperJobContainer::timecodeClicked, pane,
                         events.timecodeClicked);
    // This signal asks a question: the slot writes into the emitter's variable through the
    // reference. Emitted in the container's own thread, the connection is direct, so rate is set
    // before emit returns.
    if (events.currentFrameRate)
        QObject::connect(pane, &WhisperJobContainer::currentFrameRate, pane,
                         [answer = events.currentFrameRate](qint64 &rate) { rate = answer(); });
}

WhisperTranscriptionPane::~WhisperTranscriptionPane()
{
    // The QPointer is null once the parent has deleted the container, and deleting null does
    // nothing.
    delete m_container.data();
}

QWidget *WhisperTranscriptionPane::widget() const
{
    return m_container.data();
}

bool WhisperTranscriptionPane::processJob(WhisperJob job)
{
    return m_container && m_container->processJob(std::move(job));
}

bool WhisperTranscriptionPane::openJob(WhisperJob job)
{
    return m_container && m_container->openJob(std::move(job));
}

void WhisperTranscriptionPane::resetView()
{
    if (m_container)
        m_container->resetView();
}

void WhisperTranscriptionPane::transcriptSettingsChanged()
{
    if (m_container)
        m_container->transcriptSettingsChanged();
}

} // namespace Qix
