/*
 * Looks after the media pane and reacts to what its provider reports. updateMediaContainer()
 * replaces the pane or hands it a new reference, and initializePane() gives a new pane its
 * provider, either at once or when getCurrentContainer() is first asked for it. From then on
 * providerEvent() receives numbered events, passes the media length to the document and starts the
 * frame rate check or the first-load steps. mMediaContainer and m_paneWaitsForProvider carry the
 * state between these steps. The remaining methods let the user choose media, see its details and
 * save a frame.
 */
#include "window/gui/transcriptwindow.h"

#include "base/gui/dialogutilities.h"
#include "base/logger.h"
#include "media/gui/imprecisewarningdialog.h"
#include "media/gui/mediacontainer.h"
#include "media/gui/mediainfowindow.h"
#include "media/imagefiletypes.h"
#include "media/mediaprovider.h"
#include "storage/apppreferences.h"
#include "timecode/timecode.h"
#include "transcript/transcriptdocument.h"
#include "controls/gui/smartsplitter.h"
#include "controls/gui/transcriptfield.h"

#include <QFileInfo>
#include <QImage>

using namespace Qt::StringLiterals;

namespace Qix {

// --- the pane ---------------------------------------------------------------------------------

void TranscriptWindow::updateMediaContainer(const MediaReference &media, bool rebuild)
{
    // With rebuild the pane is replaced even if the media is the same. Without it an existing pane
    // just gets the new reference, and with no pane there is nothing to tell.
    if (rebuild) {
        if (MediaContainer *old = mMediaContainer) {
            // The old pane and its provider are gone for the window before the new one comes;
            // it is deleted once the event that replaced it has returned.
            mMediaContainer = nullptr;
            // The member is already null here, so whatever the old provider reports while closing
            // is dropped by providerEvent().
            old->close();
            old->hide();
            old->setParent(nullptr);
            // Without a parent the pane is no longer deleted along with the window's children; the
            // list still knows it until the deferred deletion runs.
            m_retiredPanes.append(old);
            old->deleteLater();
        }
        MediaContainer *pane = m_services.createMediaPane
                                   ? m_services.createMediaPane(mDocument, media, *this, m_content)
                                   : new MediaContainer(mDocument, media, *this, m_content);
        pane->setObjectName(u"MediaContainer"_s);
        mMediaContainer = pane;
        // A first width taken from the bar; initializePane() fits the pane again through
        // adjustLeftColumn().
        pane->resize(mVSplit->x() - 1, pane->height());
        pane->move(0, 0);
        pane->show();
        // Making a media player takes a while; a window being built shows its text first and
        // makes the provider right after, or as soon as anything asks for the pane.
        m_paneWaitsForProvider = true;
        // initializePane() does nothing unless the flag is up, so the flag has to be raised before
        // this call.
        if (!m_constructing)
            initializePane();
    } else if (mMediaContainer) {
        mMediaContainer->updateMediaReference(media);
    }
    updateFrameRate();
}

void TranscriptWindow::initializePane()
{
    if (!m_paneWaitsForProvider || !mMediaContainer)
        return;
    // Lowered before the work starts. An event sent while the provider is being made can reach
    // getCurrentContainer(), which calls this method again; the lowered flag makes that inner call
    // return at once.
    m_paneWaitsForProvider = false;
    MediaContainer *pane = mMediaContainer;
    pane->initializeAfterEmbed();
    adjustLeftColumn();
    pane->setEmptyTextField(mMyTranscript->document()->isEmpty());
    updateFrameRate();
}

// Not a plain read, although it is const: the first call on a waiting pane creates the provider.
// Code that may run without a pane must test mMediaContainer beforehand, as
// Event_EnableMenuItems() does.
MediaContainer *TranscriptWindow::getCurrentContainer() const
{
    Logger::assertTrue(mMediaContainer != nullptr, u"current container must exist"_s);
    // Whoever asks for the pane gets it with its provider.
    const_cast<TranscriptWindow *>(this)->initializePane();
    return mMediaContainer;
}

MediaProvider *TranscriptWindow::getCurrentProvider() const
{
    MediaProvider *provider = getCurrentContainer()->getProvider();
    Logger::assertTrue(provider != nullptr, u"current provider must exist"_s);
    return provider;
}

MediaReference TranscriptWindow::getMedia() const
{
    return mDocument.media();
}

// Looks at the pane directly before using getCurrentProvider(), whose assertions demand a pane and
// a provider. The answer -1 means that no rate is known, and newMediaProvider() then asks no
// question.
qint64 TranscriptWindow::getMediaFPS() const
{
    // The footer asks before a pane exists too; no media says no rate.
    if (!mMediaContainer || !mMediaContainer->getProvider())
        return -1;
    return getCurrentProvider()->attrs().embeddedFrameRate;
}

qint64 TranscriptWindow::getFPS() const
{
    return mDocument.timecodeFPS();
}

int TranscriptWindow::transcriptWidth() const
{
    return mMyTranscript->width();
}

bool TranscriptWindow::paneIsLoading() const
{
    // No pane counts as not loading, so media can be chosen for a window that has none.
    return mMediaContainer && mMediaContainer->loading();
}

void TranscriptWindow::providerEvent(MediaProvider *provider, int eventCode)
{
    // A replaced pane's provider may still report; the window hears its own only.
    if (!mMediaContainer || !provider || provider != mMediaContainer->getProvider())
        return;
    // The player's length reaches the document's media record as soon as it is known, so that
    // exports count the media's end from it.
    if (provider->loadState() == MediaProvider::LoadState::Loaded)
        mDocument.setMeasuredMediaDuration(provider->attrs().duration);
    // The duration above is passed on for whatever code arrives once the media is loaded,
    // including codes that have no case here.
    switch (eventCode) {
    case 1:
        updateFrameRate();
        break;
    case 2:
        newMediaProvider(provider);
        break;
    case 30:
        firstMediaLoad(provider);
        break;
    default:
        break;
    }
}

// Settles a conflict between the media's and the document's frame rate, once per document. The
// question needs a known media rate that differs and a dialog to ask with; accepting it gives the
// document the media's rate.
void TranscriptWindow::newMediaProvider(MediaProvider *provider)
{
    if (!mDocument.alreadyWarnedFPSConflict() && mDocument.media().useEmbeddedTimecode) {
        const qint64 mediaRate = getMediaFPS();
        const qint64 documentRate = getFPS();
        if (mediaRate != -1 && mediaRate != documentRate && m_services.dialogs
            && m_services.dialogs->dlgSwitchToMediaFrameRate(
                this, TimeCode::frameRateAsString(documentRate),
                TimeCode::frameRateAsString(mediaRate)))
            mDocument.setTimecodeFPS(mediaRate);
        // Bookkeeping the user did not ask for: a document that was clean stays clean.
        const bool wasDirty = mDocument.isDirty();
        // Raised whatever the answer was, and also when the rates agreed. The dirty state was read
        // after the rate change, so clearing it below undoes the mark left by this flag and keeps
        // one left by a new rate.
        mDocument.setAlreadyWarnedFPSConflict(true);
        if (!wasDirty)
            mDocument.setDirty(false, false);
    }
    updateMediaProvider(provider);
}

void TranscriptWindow::updateMediaProvider(MediaProvider *provider)
{
    Q_UNUSED(provider);
    updateFrameRate();
}

void TranscriptWindow::firstMediaLoad(MediaProvider *provider)
{
    // Warns when the media lacks precise timing and the preference asks for it. A supplied hook
    // takes the place of the built-in dialog, whose callback opens the preferences.
    if (!provider->attrs().hasPreciseTiming && preferences().warnImpreciseMedia()) {
        if (m_services.impreciseWarning)
            m_services.impreciseWarning(this, true);
        else
            ImpreciseWarningDialog::notifyUser(this, true, m_services.preferences, [this] {
                if (m_services.dialogs)
                    m_services.dialogs->dlgUpdatePreferences();
            });
    }
    offerTranscription(provider);
    if (m_services.mediaSelected)
        m_services.mediaSelected(mDocument.media(), provider->attrs());
}

// --- choosing media ---------------------------------------------------------------------------

void TranscriptWindow::defineMediaFile(const QString &file)
{
    // An empty path, a folder, a missing file or a file that is not valid media is passed over in
    // silence. The loading message comes after these tests, so it appears for usable files alone.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    if (!MediaReference::validMediaFile(file))
        return;
    if (paneIsLoading()) {
        displayMessage(u"Please let the movie finish loading before you redefine the media "
                       u"object."_s,
                       QString(), u"Please Wait"_s);
        return;
    }
    mDocument.assignNewMedia(MediaReference::newFileReference(file, mDocument.file(),
                                                              mDocument.services().preferences));
}

// A supplied hook takes over the whole task. Otherwise a file dialog opens at the present media
// file, or at the document's own file if there is none, and defineMediaFile() checks the choice.
void TranscriptWindow::showDefineMedia()
{
    if (paneIsLoading()) {
        displayMessage(u"Please let the movie finish loading before you redefine the media "
                       u"object."_s,
                       QString(), u"Please Wait"_s);
        return;
    }
    if (m_services.defineMedia) {
        m_services.defineMedia(this, mDocument, getTimeCodeFormatter());
        return;
    }
    if (!m_services.dialogs)
        return;
    const QString start = mDocument.media().getFile().value_or(mDocument.file());
    if (const std::optional<QString> file = m_services.dialogs->dlgSelectMediaFile(start, true))
        defineMediaFile(*file);
}

void TranscriptWindow::showMediaInfo()
{
    MediaInfoWindow *window = MediaInfoWindow::getWindow(getCurrentProvider());
    window->show();
    // The window may already be open behind others, where show() alone would not bring it forward.
    window->raise();
    window->activateWindow();
}

void TranscriptWindow::exportCurrentFrame()
{
    // Taken before the dialog opens, so the saved picture is the one from the moment of the
    // command. A value that holds no image converts to a null QImage and ends in the message
    // below.
    const QImage frame = getCurrentProvider()->getCurrentFrame().value<QImage>();
    const auto failed = [this] {
        displayMessage(u"Could not export the current frame."_s, QString(),
                       u"Error Exporting Frame"_s);
    };
    if (frame.isNull()) {
        failed();
        return;
    }
    TimeCode now = getCurrentContainer()->adjustedCurrentTime();
    // Colons are not allowed in Windows file names: a time text of 00:01:02.15 becomes Frame
    // 00-01-02.15.jpg.
    QString name = now.toString(getFPS(), false, mDocument.timecodeOmitFrames(), u'.');
    name = u"Frame "_s + name.replace(u':', u'-') + u".jpg"_s;

    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = u"Save Current Frame"_s;
    const FileType *jpeg = ImageFileTypes::JPEGFiles();
    request.filter = jpeg ? jpeg->Name + u" (*.jpeg *.jpg *.jpe)"_s : u"JPEG Files (*.jpeg *.jpg *.jpe)"_s;
    request.suggestedName = name;
    DialogUtilities *dialogs = m_services.dialogs;
    // The start folder is that of the last saved frame, else of this document, else of the last
    // saved document. If none is known, the request names no folder.
    if (dialogs && !dialogs->mLastSavedFrameFile.isEmpty())
        request.startFolder = QFileInfo(dialogs->mLastSavedFrameFile).absolutePath();
    else if (!mDocument.file().isEmpty())
        request.startFolder = QFileInfo(mDocument.file()).absolutePath();
    else if (dialogs && !dialogs->mLastSavedDocFile.isEmpty())
        request.startFolder = QFileInfo(dialogs->mLastSavedDocFile).absolutePath();
    request.parent = this;
    const std::optional<QString> chosen = host().dialogRunner().runFileDialog(request);
    if (!chosen)
        return;
    // Remembered before writing: a failed write still starts the next export there.
    if (dialogs)
        dialogs->mLastSavedFrameFile = *chosen;
    // The format is fixed as JPEG at quality 80 of 100, whatever ending the chosen name has.
    if (!frame.save(*chosen, "JPG", 80))
        failed();
}

} // namespace Qix
