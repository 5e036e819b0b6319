// The document window's side of automatic transcription: the request, the pane over the text
// and what the pane hands back.
#include "window/gui/transcriptwindow.h"

#include "base/gui/dialogrunner.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/transcriptfield.h"
#include "controls/transcriptsyntaxmanager.h"
#include "media/gui/mediacontainer.h"
#include "media/mediaprovider.h"
#include "storage/apppreferences.h"
#include "timecode/timecode.h"
#include "transcript/mediareference.h"
#include "transcription/transcriptionservice.h"
#include "transcription/whisperjob.h"

#include <QFileInfo>
#include <QTextCursor>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// How long the colouring of an imported transcript may hold the window at once.
constexpr qint64 ImportColouringBudgetMs = 500;

} // namespace

TranscriptionService &TranscriptWindow::transcription() const
{
    static TranscriptionService none;
    return m_services.transcription ? *m_services.transcription : none;
}

bool TranscriptWindow::transcriptionAvailable() const
{
    return transcription().transcriptionAvailable();
}

bool TranscriptWindow::readyToTranscribe() const
{
    return mMediaContainer && mMediaContainer->readyToTranscribe();
}

TranscriptionPane *TranscriptWindow::transcriptionPane()
{
    if (mWhisperPane)
        return mWhisperPane.get();
    // Made on first use: the pane's page starts a browser engine, which no window should wait
    // for that never transcribes.
    TranscriptionPaneEvents events;
    events.closeTranscription = [this] { WhisperContainer_closeTranscription(); };
    events.importTranscription = [this](const QString &text) {
        WhisperContainer_importTranscription(text);
    };
    events.currentFrameRate = [this] { return WhisperContainer_currentFrameRate(); };
    events.timecodeClicked = [this](double seconds) { WhisperContainer_timecodeClicked(seconds); };
    mWhisperPane = transcription().createPane(mWhisperContainer, std::move(events));
    if (!mWhisperPane)
        return nullptr;
    // The pane fills its place over the text and follows it.
    QWidget *widget = mWhisperPane->widget();
    widget->setParent(mWhisperContainer);
    widget->setGeometry(mWhisperContainer->rect());
    EdgeAnchors::setLocks(widget, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                      | AnchorEdge::Bottom);
    widget->show();
    return mWhisperPane.get();
}

void TranscriptWindow::handleTranscribeRequest()
{
    TranscriptionService &service = transcription();
    if (!service.hasAvailableModels()) {
        service.showModelsWindow();
        return;
    }
    const std::optional<QString> file = getMedia().getFile();
    if (!file || !QFileInfo(*file).isFile())
        return;
    std::optional<WhisperJob> job = service.newJobForFile(*file);
    if (!job || !service.configureJob(*job, this))
        return;
    handleNewWhisper(*job);
}

void TranscriptWindow::handleNewWhisper(const WhisperJob &job)
{
    TranscriptionPane *pane = transcriptionPane();
    if (!pane)
        return;
    setViewMode(int(ViewModes::Transcription));
    pane->processJob(job);
}

void TranscriptWindow::handleOpenWhisper(const WhisperJob &job)
{
    TranscriptionPane *pane = transcriptionPane();
    if (!pane)
        return;
    setViewMode(int(ViewModes::Transcription));
    pane->openJob(job);
}

void TranscriptWindow::handleCloseWhisper()
{
    setViewMode(int(ViewModes::Transcript));
}

void TranscriptWindow::offerTranscription(MediaProvider *provider)
{
    if (!provider->attrs().canTranscribe || !preferences().promptToTranscribe()
        || !transcriptionAvailable())
        return;
    if (transcription().askToTranscribe(this))
        handleTranscribeRequest();
}

// --- the pane's events -------------------------------------------------------------------------

void TranscriptWindow::WhisperContainer_closeTranscription()
{
    handleCloseWhisper();
}

void TranscriptWindow::WhisperContainer_importTranscription(const QString &transcript)
{
    bool append = false;
    if (!mMyTranscript->document()->isEmpty()) {
        MessageRequest question;
        question.message = u"You have existing text in your document. Should I replace it with "_s
                           u"the transcription, append the transcription after the existing "_s
                           u"text, or cancel the import?"_s;
        question.actionCaption = u"Replace"_s;
        question.alternateVisible = true;
        question.alternateCaption = u"Append"_s;
        question.cancelVisible = true;
        question.parent = this;
        switch (host().dialogRunner().runMessage(question)) {
        case DialogAnswer::Action:
            break;
        case DialogAnswer::Alternate:
            append = true;
            break;
        default:
            // The pane stays, so the user can choose again.
            return;
        }
    }
    handleCloseWhisper();
    QString text = transcript;
    if (append) {
        QTextCursor end = mMyTranscript->textCursor();
        end.movePosition(QTextCursor::End);
        mMyTranscript->setTextCursor(end);
        // A new paragraph after one empty line; paragraphs end with "\n" in the text.
        text.prepend(u"\n\n"_s);
    } else {
        mMyTranscript->doSelectAll();
    }
    // As plain text, as one edit: one Undo brings the old text back.
    mMyTranscript->insertWithAction(text, u"Insert Transcription"_s);
    // The new codes are coloured now, not after the next pause in typing.
    updateDOM();
    mSyntax->updateField(ImportColouringBudgetMs);
}

qint64 TranscriptWindow::WhisperContainer_currentFrameRate() const
{
    return getFPS();
}

void TranscriptWindow::WhisperContainer_timecodeClicked(double seconds)
{
    // The page's number is outside input.
    if (!std::isfinite(seconds))
        return;
    setCurrentTime(TimeCode::fromSeconds(seconds));
}

} // namespace Qix
