/*
 * Ties a document's media to a column of controls. initializeAfterEmbed has to run once the pane
 * has a parent: it picks a provider by the kind of the reference and connects it. From then on
 * provider events and three timers bring the buttons, time bar, timeline and host up to date,
 * while clicks go back to the provider as RemoteCommand values. resizeContainer stacks the
 * controls that are not hidden from top to bottom, and runs again after changes that can alter a
 * height. Closing or destroying the pane sends the provider one goodbyeKiss.
 */
#include "media/gui/mediacontainer.h"

#include "base/logger.h"
#include "base/util/fileutilities.h"
#include "base/util/localfilesystem.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_message.h"
#include "controls/gui/fourtilebutton.h"
#include "controls/gui/fourtilestickybutton.h"
#include "controls/gui/picturebutton.h"
#include "controls/gui/qixlabel.h"
#include "controls/gui/zyl_controls.h"
#include "media/gui/imprecisewarningdialog.h"
#include "media/gui/mediapanehost.h"
#include "media/gui/mediapictures.h"
#include "media/gui/mediaproviderfactory.h"
#include "media/gui/mediatimebar.h"
#include "media/gui/mmf_canvas.h"
#include "media/gui/moviemessagecanvas.h"
#include "media/gui/playpausebutton.h"
#include "media/gui/timelinecanvas.h"
#include "media/mediaprovider.h"
#include "media/mediasourcefromreference.h"
#include "timecode/videoaspectratio.h"
#include "transcript/transcriptdocument.h"
#include "ui/menuhandlers.h"
#include "ui/menuitem.h"
#include "ui/menumodel.h"

#include <QDesktopServices>
#include <QVideoSink>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace Qix {

// Shared by the idle, loading and scan timers, which makes four ticks a second.
static constexpr int kTimerMs = 250;

// A label's text in a point size and a colour.
static void styleLabel(QLabel *label, int pointSize, const QColor &color)
{
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    // QLabel draws its text in the WindowText role, so changing that role alone leaves the rest of
    // the inherited palette as it was.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// No provider is made here; until initializeAfterEmbed makes one, transport commands are dropped
// and the time readers return a default TimeCode. The pane edits its own mMedia, not the reference
// passed in.
MediaContainer::MediaContainer(TranscriptDocument &document, const MediaReference &media,
                               MediaPaneHost &host, QWidget *parent)
    : QWidget(parent)
    , m_mediaBroadcaster(document.services().broadcaster)
    , mDocument(document)
    , mMedia(media)
    , m_host(host)
{
    setGeometry(0, 0, 320, 700);
    setFocusPolicy(Qt::NoFocus);
    // A child widget does not fill its background by default; without this the dark Window colour
    // set below would not be painted.
    setAutoFillBackground(true);
    // Has to come before the setup below, which uses the button, title, time bar and timeline made
    // here.
    createControls();

    // What the framework's opening events did: the pane's own colour, the native button height,
    // the clickable title and the time bar's document.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x2f, 0x2f, 0x2f));
    setPalette(palette);
    ZYL_Controls::adjustButtonHeight(mTranscribeButton, ZYL_Controls::Alignments::Top);
    mTitleLabel->beClickable(QColor(0x88, 0x88, 0x88), QColor(0xdd, 0xdd, 0xff));
    mTimeBar->setDocument(&mDocument);
    mTimeBar->setClock(&m_host.mediaClock());
    mTimelineView->setClock(&m_host.mediaClock());

    // The pane's menu context; the registry finds it among the window's children.
    m_menuHandlers = new MenuHandlers(MenuHandlers::Role::Pane, this);
    m_menuHandlers->bind(u"MediaTranscribeMedia"_s, [this] { return _MediaTranscribeMedia_Action(); });
    m_menuHandlers->setEnabler([this](MenuModel &menus) { Event_EnableMenuItems(menus); });
}

MediaContainer::~MediaContainer()
{
    // The provider may still report while it goes; nobody here listens any more.
    stopListening();
    // Does nothing when closeEvent has already sent it.
    goodbyeKiss();
    // Also cuts the lambda connection from listenToProvider, since it was made with this pane as
    // its context object.
    if (mProvider)
        mProvider->disconnect(this);
    // The provider was handed the two canvases, which are children deleted later by the QWidget
    // base, so it goes while they still exist.
    mProvider.reset();
}

// Positions and widths here are only starting values. The heights matter longer: resizeContainer
// reads back the title's 24, the overlay's 180, the time bar's 36 and the timeline's 61 when it
// stacks them.
void MediaContainer::createControls()
{
    mTitleLabel = new QixLabel(this);
    mTitleLabel->setObjectName(u"TitleLabel"_s);
    mTitleLabel->setGeometry(4, 0, 294, 24);
    mTitleLabel->setCompleteText(u"Select Media Source..."_s);
    mTitleLabel->setToolTip(u"Click to select media source"_s);
    styleLabel(mTitleLabel, 12, QColor(0x75, 0x75, 0x75));
    mTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // With its width ignored, a long media name does not ask the pane for more room.
    mTitleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    mTitleLabel->hide();
    connect(mTitleLabel, &QixLabel::Action, this, [this] { m_host.showDefineMedia(); });

    mMessageCanvas = new MovieMessageCanvas(this);
    mMessageCanvas->setObjectName(u"MessageCanvas"_s);
    mMessageCanvas->setGeometry(0, 36, 320, 180);
    mMessageCanvas->hide();
    // Watched for its show and hide events, on which eventFilter lays the stack out again.
    mMessageCanvas->installEventFilter(this);
    // A click on the overlay opens the source dialog only while the reference is undefined; over a
    // message about real media it does nothing here.
    connect(mMessageCanvas, &MovieMessageCanvas::MouseDown, this, [this] {
        if (mMedia.isKind("undefined"))
            m_host.showDefineMedia();
    });

    // Created stopped; updateForMediaCapabilities starts it once the provider can report a
    // position.
    mIdleTimer = new QTimer(this);
    mIdleTimer->setInterval(kTimerMs);
    connect(mIdleTimer, &QTimer::timeout, this, &MediaContainer::IdleTimer_Action);

    mTimelineView = new TimelineCanvas(this);
    mTimelineView->setObjectName(u"TimelineView"_s);
    mTimelineView->setGeometry(0, 503, 320, 61);
    mTimelineView->hide();

    createRemote();

    // Runs while the provider is opening its media; checkLoadState starts and stops it.
    mLoadingTimer = new QTimer(this);
    mLoadingTimer->setInterval(kTimerMs);
    connect(mLoadingTimer, &QTimer::timeout, this, &MediaContainer::LoadingTimer_Action);

    mTimeBar = new MediaTimeBar(this);
    mTimeBar->setObjectName(u"TimeBar"_s);
    mTimeBar->setGeometry(0, 228, 320, 36);
    connect(mTimeBar, &MediaTimeBar::insertTime, this, [this] { m_host.insertCurrentTime(); });
    connect(mTimeBar, &MediaTimeBar::openGoToTime, this, [this] { m_host.doGoTime(); });

    mWarningsLabel = new QLabel(u"\u26A0\uFE0E"_s, this);
    mWarningsLabel->setObjectName(u"WarningsLabel"_s);
    mWarningsLabel->setGeometry(284, 0, 36, 24);
    mWarningsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mWarningsLabel->setToolTip(u"Click for more information"_s);
    styleLabel(mWarningsLabel, 16, QColor(0xff, 0x93, 0x00));
    mWarningsLabel->hide();
    // QLabel has no click signal, so eventFilter picks up the mouse press.
    mWarningsLabel->installEventFilter(this);

    mMMF_Canvas = new Qix::MMF_Canvas(this);
    mMMF_Canvas->setObjectName(u"MMF_Canvas"_s);
    // Parked left of the pane, its right edge at -8, until it is shown and resizeContainer gives
    // it a real place.
    mMMF_Canvas->setGeometry(-328, -328, 320, 100);
    mMMF_Canvas->hide();
    mMMF_Canvas->installEventFilter(this);

    // Follows the provider's scanning state; updateRemoteState starts and stops it.
    mScanTimer = new QTimer(this);
    mScanTimer->setInterval(kTimerMs);
    connect(mScanTimer, &QTimer::timeout, this, &MediaContainer::ScanTimer_Action);

    mTranscribeButton = new QPushButton(u"Transcribe"_s, this);
    mTranscribeButton->setObjectName(u"TranscribeButton"_s);
    mTranscribeButton->setGeometry(110, 456, 100, 20);
    mTranscribeButton->setFocusPolicy(Qt::NoFocus);
    mTranscribeButton->hide();
    connect(mTranscribeButton, &QPushButton::clicked, this,
            &MediaContainer::handleTranscribeRequest);
}

// The buttons are children of mRemoteGroup, so hiding or centring the group takes them all along
// and their coordinates stay relative to it.
void MediaContainer::createRemote()
{
    mRemoteGroup = new QWidget(this);
    mRemoteGroup->setObjectName(u"RemoteGroup"_s);
    mRemoteGroup->setGeometry(0, 276, 226, 150);
    const qreal ratio = devicePixelRatioF();
    // Being generic, the lambda returns the button with its own class, so each member can be
    // assigned without a cast.
    const auto place = [this, ratio](auto *button, int left, int top, int width, int height,
                                     const QString &tip, const QString &picture) {
        button->setGeometry(left, top, width, height);
        button->setToolTip(tip);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCanvasBackdrop(MediaPictures::picture(picture, ratio));
        // The filter sees a mouse press before the button does, so m_clickModifiers is already
        // current when pbClick is handled.
        button->installEventFilter(this);
        return button;
    };
    mRemoteStartBtn = place(new FourTileButton(mRemoteGroup), 0, 104, 36, 30,
                            u"Rewind To Beginning"_s, u"mediaStartTiles"_s);
    mRemoteFastRevBtn = place(new FourTileStickyButton(mRemoteGroup), 38, 104, 36, 30,
                              u"Review (alt-click to Rewind)"_s, u"mediaReviewTiles"_s);
    mRemoteStepRevBtn = place(new FourTileButton(mRemoteGroup), 76, 104, 36, 30,
                              u"Rewind One Second (alt-click to rewind one frame)"_s,
                              u"mediaStepBackTiles"_s);
    mRemoteStepBtn = place(new FourTileButton(mRemoteGroup), 114, 104, 36, 30,
                           u"Advance One Second (alt-click to advance one frame)"_s,
                           u"mediaStepForwardTiles"_s);
    mRemoteFastBtn = place(new FourTileStickyButton(mRemoteGroup), 152, 104, 36, 30,
                           u"Cue (alt-click to Fast Forward)"_s, u"mediaCueTiles"_s);
    mRemoteEndBtn = place(new FourTileButton(mRemoteGroup), 190, 104, 36, 30,
                          u"Fast Forward to End"_s, u"mediaEndTiles"_s);
    mRemoteSkipBackBtn = place(new FourTileButton(mRemoteGroup), 0, 33, 50, 42, u"Skip Back"_s,
                               u"mediaSkipBackTiles"_s);
    mRemoteSkipForwardBtn = place(new FourTileButton(mRemoteGroup), 176, 33, 50, 42,
                                  u"Skip Forward"_s, u"mediaSkipForwardTiles"_s);
    mRemotePlayPauseBtn = place(new PlayPauseButton(mRemoteGroup), 63, 8, 100, 84,
                                u"Play Forward"_s, u"mediaPlayPauseTiles"_s);
    mRemotePlayPauseBtn->setBehavior(LayeredButton::Behaviors::Momentary);
    mRemotePlayPauseBtn->setDrawBackdrop(false);
    mRemotePlayPauseBtn->setPressed(false);

    connect(mRemoteStartBtn, &PBCanvas::pbClick, this, [this] { sendRemote(24); });
    // The first number is the action held while the button is down, the second the one an Alt
    // click sends: here 25 ends with the release and 21 runs on.
    connect(mRemoteFastRevBtn, &PBCanvas::pbClick, this, [this] { pressScanButton(25, 21); });
    connect(mRemoteFastRevBtn, &PBCanvas::pbMouseUp, this, &MediaContainer::releaseScanButton);
    // Alt sends action 22 without a parameter; a plain click sends action 5 with the amount 1, the
    // one second of the tooltip.
    connect(mRemoteStepRevBtn, &PBCanvas::pbClick, this, [this] {
        if (altClick())
            sendRemote(22);
        else
            sendRemote(5, {1});
    });
    connect(mRemoteStepBtn, &PBCanvas::pbClick, this, [this] {
        if (altClick())
            sendRemote(12);
        else
            sendRemote(8, {1});
    });
    connect(mRemoteFastBtn, &PBCanvas::pbClick, this, [this] { pressScanButton(15, 11); });
    connect(mRemoteFastBtn, &PBCanvas::pbMouseUp, this, &MediaContainer::releaseScanButton);
    connect(mRemoteEndBtn, &PBCanvas::pbClick, this, [this] { sendRemote(14); });
    // The skip buttons reuse the actions of the step buttons, 5 and 8, with the amount 5 in place
    // of 1.
    connect(mRemoteSkipBackBtn, &PBCanvas::pbClick, this, [this] { sendRemote(5, {5}); });
    connect(mRemoteSkipForwardBtn, &PBCanvas::pbClick, this, [this] { sendRemote(8, {5}); });
    // The same action goes out whether the play or the pause icon shows; the provider decides what
    // it does.
    connect(mRemotePlayPauseBtn, &LayeredButton::Action, this, [this] { sendRemote(3); });
}

// --- lifecycle -------------------------------------------------------------------------------

MediaSource MediaContainer::sourceFor(const MediaReference &media)
{
    // File and URL sources pass through as converted; only the other kinds can be turned into
    // Undefined below.
    MediaSource source = mediaSourceFromReference(media);
    if (media.isKind("file") || media.isKind("url"))
        return source;
    // Case is ignored: an offline reference with the method "Clock" stays offline, while one with
    // "sundial" becomes Undefined.
    const bool knownMethod = media.method.compare(u"clock"_s, Qt::CaseInsensitive) == 0
                             || media.method.compare(u"stopwatch"_s, Qt::CaseInsensitive) == 0
                             || media.method.compare(u"none"_s, Qt::CaseInsensitive) == 0;
    // Anything else, offline timing of a method this program does not know included, has no
    // media: the undefined provider asks for some.
    if (!media.isKind("offline") || !knownMethod)
        source.kind = MediaSource::Kind::Undefined;
    return source;
}

void MediaContainer::createNativeProvider()
{
    // Only this path passes a video sink; the offline and undefined providers get a null one.
    mProvider = MediaProviderFactory::create(sourceFor(mMedia), m_host.mediaClock(),
                                             mMMF_Canvas->videoSink(), mMMF_Canvas,
                                             mMessageCanvas);
    Logger::assertTrue(mProvider != nullptr, u"Assign a valid provider subclass"_s);
}

void MediaContainer::createOfflineProvider()
{
    const MediaSource source = sourceFor(mMedia);
    // sourceFor has already marked an unknown timing method as Undefined, so that case joins the
    // undefined path instead of reaching the factory as offline.
    if (source.kind == MediaSource::Kind::Undefined) {
        createUndefinedProvider();
        return;
    }
    mProvider = MediaProviderFactory::create(source, m_host.mediaClock(), nullptr, mMMF_Canvas,
                                             mMessageCanvas);
}

void MediaContainer::createUndefinedProvider()
{
    MediaSource source = sourceFor(mMedia);
    // Set by hand because sourceFor keeps the kind of a file or URL, and this method is also the
    // fallback when the factory gave no provider for one.
    source.kind = MediaSource::Kind::Undefined;
    mProvider = MediaProviderFactory::create(source, m_host.mediaClock(), nullptr, mMMF_Canvas,
                                             mMessageCanvas);
}

void MediaContainer::initializeAfterEmbed()
{
    Logger::assertTrue(parentWidget() != nullptr, u"Call after embedding the container"_s);
    // A second call ends here, so the first provider stays and its listeners are not connected
    // twice.
    if (mProvider)
        return;
    if (mMedia.isKind("file") || mMedia.isKind("url"))
        createNativeProvider();
    else if (mMedia.isKind("offline"))
        createOfflineProvider();
    else
        // "recording" and every unknown kind: the pane always holds a provider.
        createUndefinedProvider();
    // Catches a null result from either of the first two paths, before the code below uses the
    // provider without a check.
    if (!mProvider)
        createUndefinedProvider();

    // The title is shown before the first layout below, because resizeContainer skips hidden
    // controls: it would start the stack at y 0 and leave the warning sign unplaced.
    mTitleLabel->setCompleteText(mMedia.getName());
    mTitleLabel->show();
    // Listening starts before the first load check, so that a change the provider reports during
    // that check reaches the pane.
    listenToProvider();
    checkLoadState();
    updatePlayPauseImage(2);
    sendProviderEvent(1);
    mTimelineView->configure(&mDocument, mProvider.get());
    // Needed although checkLoadState may have done it: in the None state that call changes
    // nothing, and the timeline, idle timer and buttons must still match the provider's
    // attributes.
    updateForMediaCapabilities();
    resizeContainer();
}

void MediaContainer::listenToProvider()
{
    MediaProvider *provider = mProvider.get();
    // The overlay shows what its provider says, from the start and after every message.
    mMessageCanvas->updateMessage(provider);
    // The canvas is the context object here, so this connection belongs to it and is not cut by
    // the pane's disconnect from the provider.
    connect(provider, &MediaProvider::providerEvent, mMessageCanvas,
            [canvas = mMessageCanvas](MediaProvider *p, int code) { canvas->providerEvent(p, code); });

    // One road for the pane's own handling: the bus when the program has one, else the
    // provider's signal, never both.
    if (ZYL_Broadcaster *bus = mDocument.services().broadcaster) {
        provider->setBroadcaster(&m_mediaBroadcaster);
        bus->addTypeListener(this, provider, u"media.provider"_s);
    } else {
        connect(provider, &MediaProvider::providerEvent, this,
                [this](MediaProvider *, int code) { onProviderEvent(code); });
    }
}

// The entry for messages from the bus. Sender and type are both checked, so a message from another
// pane's provider is ignored; parameter 1 carries the same event code that the signal delivers as
// its second argument.
void MediaContainer::handleMessage(const ZYL_Message &message)
{
    if (!mProvider || message.getSender() != mProvider.get())
        return;
    if (message.getType() != u"media.provider"_s)
        return;
    onProviderEvent(message.getParam(1).toInt());
}

// The pane brings its own buttons and layout up to date first and passes the event on last, so the
// time bar and the host see a finished pane.
void MediaContainer::onProviderEvent(int eventCode)
{
    if (eventCode == MediaProvider::LoadStateOrMessageChanged
        || eventCode == MediaProvider::TransportStateChanged)
        updateRemoteState();
    // The player may learn the picture's size after it reported the load.
    if (eventCode == MediaProvider::LoadStateOrMessageChanged && mProvider) {
        // Compared with the size used by the last layout, so repeated messages cost nothing. A
        // video laid out at 0 by 0 that later reports 640 by 360 gets a new layout.
        const QSize size(mProvider->attrs().width, mProvider->attrs().height);
        if (size != m_laidOutMediaSize)
            resizeContainer();
    }
    sendProviderEvent(eventCode);
}

void MediaContainer::sendProviderEvent(int eventCode)
{
    // The time bar goes first because the host may hold the call in a modal dialog; the bar is
    // then already current behind it.
    mTimeBar->providerEvent(mProvider.get(), eventCode);
    m_host.providerEvent(mProvider.get(), eventCode);
}

TimeCode MediaContainer::adjustedCurrentTime() const
{
    // As in the two readers below, callers get a default TimeCode while there is no provider.
    return mProvider ? mProvider->adjustedCurrentTime() : TimeCode();
}

TimeCode MediaContainer::adjustedStartTime() const
{
    return mProvider ? mProvider->adjustedStartTime() : TimeCode();
}

TimeCode MediaContainer::adjustedEndTime() const
{
    return mProvider ? mProvider->adjustedEndTime() : TimeCode();
}

void MediaContainer::setAdjustedCurrentTime(const TimeCode &time)
{
    if (mProvider)
        mProvider->setAdjustedCurrentTime(time);
}

void MediaContainer::updateMediaReference(const MediaReference &media)
{
    // Stored before anything else, since sourceFor and the title below both read mMedia.
    mMedia = media;
    // The provider is updated in place, which keeps its listeners and the timeline's pointer to it
    // valid.
    if (mProvider)
        mProvider->updateMediaReference(sourceFor(mMedia));
    mTitleLabel->setCompleteText(mMedia.getName());
    // A new aspect ratio needs no reload but a new video height.
    resizeContainer();
}

void MediaContainer::transcriptSettingsChanged()
{
    mTimeBar->transcriptSettingsChanged();
}

void MediaContainer::goodbyeKiss()
{
    // Without a provider the flag stays unset, so a later call still gets through once there is
    // one.
    if (fKissed || !mProvider)
        return;
    // Set before the call, so that a nested close caused by it stops at the check above.
    fKissed = true;
    mProvider->goodbyeKiss();
}

void MediaContainer::closeEvent(QCloseEvent *event)
{
    // Comes before the timers are stopped, because a state change reported on the way could start
    // the scan timer again through updateRemoteState.
    goodbyeKiss();
    // A closed pane has nothing left to follow.
    mLoadingTimer->stop();
    mIdleTimer->stop();
    mScanTimer->stop();
    QWidget::closeEvent(event);
}

// --- load state and timers -------------------------------------------------------------------

void MediaContainer::checkLoadState()
{
    if (!mProvider)
        return;
    // Asks the provider to look at its progress first, so that the state read next is current.
    mProvider->checkLoadProgress();
    switch (mProvider->loadState()) {
    case MediaProvider::LoadState::Opening:
        // Each tick comes back to this method, so the check repeats every 250 ms until Loaded or
        // Error stops the timer.
        if (!mLoadingTimer->isActive())
            mLoadingTimer->start();
        updateForMediaCapabilities();
        break;
    case MediaProvider::LoadState::Error:
        mLoadingTimer->stop();
        updateForMediaCapabilities();
        break;
    case MediaProvider::LoadState::Loaded:
        mLoadingTimer->stop();
        updateForMediaCapabilities();
        if (mDocument.awaitingNewMediaLoad) {
            // Cleared first: the window may run a modal dialog for event 30, and nothing may
            // announce this load a second time meanwhile.
            mDocument.awaitingNewMediaLoad = false;
            sendProviderEvent(30);
        }
        break;
    // Leaves the timers and controls as they are.
    case MediaProvider::LoadState::None:
        break;
    }
}

void MediaContainer::updateForMediaCapabilities()
{
    if (!mProvider)
        return;
    const bool canGetPosition = mProvider->attrs().canGetPosition;
    mTimelineView->setEnabled(canGetPosition);
    // Visibility follows the user's menu choice alone; media without a readable position leave the
    // timeline showing but disabled.
    mTimelineView->setVisible(!fTimelineHidden);
    if (canGetPosition) {
        // Starting a running QTimer begins its interval anew. During loading this method runs
        // every 250 ms, which could keep pushing the idle tick back.
        if (!mIdleTimer->isActive())
            mIdleTimer->start();
    } else {
        mIdleTimer->stop();
    }
    updateTranscribeButton();
    enableRemote();
    // Follows the visibility changes above, since hidden controls take no height, and precedes the
    // event, so that listeners find the layout finished.
    resizeContainer();
    sendProviderEvent(1);
}

bool MediaContainer::loading() const
{
    return mProvider && mProvider->loadState() == MediaProvider::LoadState::Opening;
}

void MediaContainer::LoadingTimer_Action()
{
    checkLoadState();
}

void MediaContainer::IdleTimer_Action()
{
    mTimelineView->requestUpdate();
    mTimeBar->idleTick();
    // Comes before updateRemoteState, so that whatever the check changes in the provider's state
    // shows on the buttons in the same tick.
    if (mProvider)
        mProvider->sanityCheckState();
    updateRemoteState();
}

void MediaContainer::ScanTimer_Action()
{
    if (mProvider)
        mProvider->updateScanPosition();
}

// Decides both whether the layout shows the sign and whether a click on it opens the dialog, so
// the two agree.
bool MediaContainer::displayWarnings() const
{
    return mProvider && !mProvider->attrs().hasPreciseTiming;
}

void MediaContainer::displayWarningMessages()
{
    // Opened without the switch and without a preferences object, so this showing cannot change a
    // setting.
    if (displayWarnings())
        ImpreciseWarningDialog::notifyUser(m_host.dialogParent(), false);
}

// --- transcription ---------------------------------------------------------------------------

bool MediaContainer::canTranscribe() const
{
    return mProvider && mProvider->attrs().canTranscribe && m_host.transcriptionAvailable();
}

bool MediaContainer::readyToTranscribe() const
{
    // canTranscribe says whether the button is shown at all; this adds that no transcription is
    // running, which is what a request needs.
    return !fTranscriptionInProgress && canTranscribe();
}

void MediaContainer::handleTranscribeRequest()
{
    // Tested here because the button and the menu command both arrive through this method.
    if (!readyToTranscribe())
        return;
    // The document is named as the sender, so listeners can tell whose media to transcribe.
    // Without a bus the request goes nowhere.
    if (ZYL_Broadcaster *bus = mDocument.services().broadcaster)
        bus->broadcastMessage(ZYL_Message(&mDocument, u"transcribe.request"_s));
}

void MediaContainer::updateTranscribeButton()
{
    // canTranscribe leaves a running transcription out of account, so the button then stays in
    // place and is only disabled.
    mTranscribeButton->setVisible(canTranscribe());
    mTranscribeButton->setDefault(fEmptyTextField);
    mTranscribeButton->setEnabled(!fTranscriptionInProgress);
}

void MediaContainer::setEmptyTextField(bool empty)
{
    fEmptyTextField = empty;
    updateTranscribeButton();
}

void MediaContainer::setTranscriptionInProgress(bool inProgress)
{
    fTranscriptionInProgress = inProgress;
    updateTranscribeButton();
}

// --- transport -------------------------------------------------------------------------------

void MediaContainer::doRemoteCommand(const RemoteCommand &command)
{
    if (mProvider)
        mProvider->doCommand(command);
}

void MediaContainer::doRemoteCommandRelease(const RemoteCommand &command)
{
    if (mProvider)
        mProvider->doCommandReleased(command);
}

void MediaContainer::sendRemote(int actionId, QList<double> params)
{
    doRemoteCommand(RemoteCommand{actionId, std::move(params)});
}

void MediaContainer::pressScanButton(int heldAction, int altAction)
{
    if (altClick()) {
        // Rewind and fast forward run on after the release, until another command.
        sendRemote(altAction);
        // mTemporaryCommand stays empty on this path, so the mouse release that follows sends
        // nothing.
        return;
    }
    const double rate = mProvider ? mProvider->attrs().fastPlayRate : 3.0;
    // Remembered so that the release can name the very command that was pressed. With a
    // fastPlayRate of 2, the review button sends action 25 with the parameter 2 both times.
    mTemporaryCommand = RemoteCommand{heldAction, {rate}};
    doRemoteCommand(*mTemporaryCommand);
}

void MediaContainer::releaseScanButton()
{
    // The case after an Alt click, or when a release arrives without a held press.
    if (!mTemporaryCommand)
        return;
    const RemoteCommand held = *mTemporaryCommand;
    doRemoteCommandRelease(held);
    mTemporaryCommand.reset();
}

void MediaContainer::enableRemote()
{
    if (!mProvider)
        return;
    const MediaAttributes &a = mProvider->attrs();
    mRemotePlayPauseBtn->setEnabled(a.canPlay);
    for (QWidget *button : {static_cast<QWidget *>(mRemoteSkipBackBtn),
                            static_cast<QWidget *>(mRemoteSkipForwardBtn),
                            static_cast<QWidget *>(mRemoteStartBtn),
                            static_cast<QWidget *>(mRemoteEndBtn)})
        button->setEnabled(a.canSetPosition);
    // Either ability will do for the scan and step buttons: with canRewind false and
    // canSetPosition true, the review button is still enabled.
    mRemoteFastRevBtn->setEnabled(a.canRewind || a.canSetPosition);
    mRemoteFastBtn->setEnabled(a.canFastForward || a.canSetPosition);
    mRemoteStepBtn->setEnabled(a.canStep || a.canSetPosition);
    mRemoteStepRevBtn->setEnabled(a.canStepBack || a.canSetPosition);
}

void MediaContainer::displayRadioRemote(FourTileStickyButton *button, bool pressed)
{
    // Called with the provider's state rather than the click, so the button stays down while a
    // scan runs on and comes up when something else ends it.
    button->setState(pressed ? PictureButton::StateDown : PictureButton::StateUp);
}

void MediaContainer::updatePlayPauseImage(int stateCode)
{
    // Scanning counts as moving: in Cue or Rewind the button offers pause, just as in normal play.
    if (stateCode == MediaState::Stop || stateCode == MediaState::Pause)
        mRemotePlayPauseBtn->showPlayIcon();
    else
        mRemotePlayPauseBtn->showPauseIcon();
}

void MediaContainer::updateRemoteState()
{
    if (!mProvider)
        return;
    const int code = mProvider->state().logicalState;
    // Two states share each scan button. The code has one value at a time, so at most one of the
    // two buttons is down, and in normal play neither is.
    const bool backward = code == MediaState::Rewind || code == MediaState::Review;
    const bool forward = code == MediaState::FastForward || code == MediaState::Cue;
    updatePlayPauseImage(code);
    displayRadioRemote(mRemoteFastRevBtn, backward);
    displayRadioRemote(mRemoteFastBtn, forward);
    if (mProvider->state().isScanning()) {
        // The idle timer runs this method every 250 ms as well; an unguarded start would set the
        // scan interval back each time.
        if (!mScanTimer->isActive())
            mScanTimer->start();
    } else {
        mScanTimer->stop();
    }
}

bool MediaContainer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The transport buttons read Alt from the click itself.
        m_clickModifiers = static_cast<QMouseEvent *>(event)->modifiers();
        if (watched == mWarningsLabel && event->type() == QEvent::MouseButtonPress)
            displayWarningMessages();
        break;
    // These two arrive when the child's own hidden flag changes, even while the pane itself is not
    // on screen, and that flag is what resizeContainer tests.
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // The provider shows and hides the video and the overlay; the stack follows.
        if (watched == mMMF_Canvas || watched == mMessageCanvas)
            resizeContainer();
        break;
    default:
        break;
    }
    // The base filter returns false, so the watched controls still receive each event.
    return QWidget::eventFilter(watched, event);
}

// --- layout ----------------------------------------------------------------------------------

void MediaContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The resize at the end of resizeContainer can come back here; fInLayout then turns the nested
    // call away.
    resizeContainer();
}

int MediaContainer::calcPlayerHeight() const
{
    const int naturalWidth = mProvider ? mProvider->attrs().width : 0;
    const int naturalHeight = mProvider ? mProvider->attrs().height : 0;
    // Media without a picture, or whose size is not known yet, get height 0, which closes the gap
    // in the stack.
    if (!(naturalWidth > 0 && naturalHeight > 0))
        return 0;
    if (!mMedia.aspectRatio)
        return 0;
    // Read from the canvas, so the caller must have given it its new width first.
    const int cw = mMMF_Canvas->width();
    // Calculated in double, because 320 / 640 in integers would be 0. A 640 by 360 video in a 320
    // wide canvas gives 180, which the chosen ratio may then replace.
    const double mediaHeight = double(cw) / naturalWidth * naturalHeight;
    return int(mMedia.aspectRatio->calcHeight(cw, qint64(mediaHeight)));
}

void MediaContainer::resizeContainer()
{
    // Showing, hiding and resizing controls in here triggers events that lead back to this method;
    // the flag keeps the layout from starting again inside itself.
    if (fInLayout)
        return;
    fInLayout = true;
    const int w = width();
    // The top of the next control. With the starting heights, no overlay and a 180 high video, the
    // title ends at 24, the video at 204 and the time bar at 240; the timeline and the remote add
    // 81 and 170, so the pane needs 491.
    int y = 0;
    // Widths follow the pane as the controls' edge locks would have them: the full-width
    // controls span it, the title keeps 4 pixels left and 22 right, the sign stays right.
    if (!mTitleLabel->isHidden()) {
        mTitleLabel->setGeometry(4, 0, qMax(0, w - 26), mTitleLabel->height());
        mTitleLabel->update();
        mWarningsLabel->setGeometry(w - mWarningsLabel->width(), 0, mWarningsLabel->width(),
                                    mWarningsLabel->height());
        mWarningsLabel->setVisible(displayWarnings());
        y = mTitleLabel->height();
    }
    if (!mMessageCanvas->isHidden()) {
        mMessageCanvas->setGeometry(0, y, w, mMessageCanvas->height());
        y += mMessageCanvas->height();
    }
    if (!mMMF_Canvas->isHidden()) {
        // Sets only the new width and place; calcPlayerHeight reads that width, and the second
        // call applies the height it returns.
        mMMF_Canvas->setGeometry(0, y, w, mMMF_Canvas->height());
        const int h = calcPlayerHeight();
        mMMF_Canvas->setGeometry(0, y, w, h);
        y += h;
    }
    mTimeBar->setGeometry(0, y, w, mTimeBar->height());
    y += mTimeBar->height();
    if (!mTimelineView->isHidden()) {
        mTimelineView->setGeometry(0, y, w, mTimelineView->height());
        y += mTimelineView->height() + 20;
    }
    if (!mRemoteGroup->isHidden()) {
        mRemoteGroup->move(int((w - mRemoteGroup->width()) / 2.0), y);
        y += mRemoteGroup->height() + 20;
    }
    if (!mTranscribeButton->isHidden()) {
        y += 20;
        mTranscribeButton->move(int((w - mTranscribeButton->width()) / 2.0), y);
        y += mTranscribeButton->height() + 20;
    }
    // Kept for onProviderEvent, which lays out again only when the provider's size differs from
    // this one.
    if (mProvider)
        m_laidOutMediaSize = QSize(mProvider->attrs().width, mProvider->attrs().height);
    // The pane never grows past its parent: a stack of 491 in a parent 400 high is cut to 400.
    // Without a parent it takes its full height.
    const int windowHeight = parentWidget() ? parentWidget()->height() : y;
    resize(w, std::min(y, windowHeight));
    // Cleared only after the resize above, whose resize event would otherwise begin a second
    // layout.
    fInLayout = false;
}

int MediaContainer::naturalMediaWidth() const
{
    return mProvider ? mProvider->attrs().width : 0;
}

int MediaContainer::visibleMediaSizePercentage() const
{
    const int natural = naturalMediaWidth();
    if (natural < 1)
        return 0;
    return int(double(width()) / natural);
}

void MediaContainer::updateAspectRatio(const VideoAspectRatio &ratio)
{
    // Choosing the current ratio again stops here, so the document is not changed or announced for
    // nothing.
    if (mMedia.aspectRatio && ratio.equals(*mMedia.aspectRatio))
        return;
    // Only the address is kept, so the ratio has to outlive the reference; the menu passes entries
    // from VideoAspectRatio::all().
    mMedia.aspectRatio = &ratio;
    // The document stores it and announces the change; the window hands the reference back
    // without a reload.
    mDocument.setMedia(mMedia);
    resizeContainer();
}

bool MediaContainer::handleAspectRatioOption(int index)
{
    const QList<const VideoAspectRatio *> &ratios = VideoAspectRatio::all();
    // An index outside the list changes nothing, yet the command still counts as handled.
    if (index >= 0 && index < ratios.size())
        updateAspectRatio(*ratios.at(index));
    return true;
}

// --- menus -----------------------------------------------------------------------------------

bool MediaContainer::_MediaTranscribeMedia_Action()
{
    handleTranscribeRequest();
    return true;
}

void MediaContainer::Event_EnableMenuItems(MenuModel &menus)
{
    // The same test that handleTranscribeRequest makes, so an enabled item is one whose request
    // will be accepted at that moment.
    menus.setEnabled(u"MediaTranscribeMedia"_s, readyToTranscribe());
}

void MediaContainer::handleEnableMenuItems(MenuModel &menus)
{
    menus.setEnabled(u"ViewTimeline"_s, true);
    menus.setChecked(u"ViewTimeline"_s, !mTimelineView->isHidden());
    menus.setEnabled(u"ViewRemote"_s, true);
    menus.setChecked(u"ViewRemote"_s, !mRemoteGroup->isHidden());
    menus.setEnabled(u"MediaRevealMediaFile"_s, mMedia.isKind("file"));
    updateMenus(menus);
}

void MediaContainer::updateMenus(MenuModel &menus)
{
    const bool hasVideo = mProvider && mProvider->attrs().hasVideo;
    const qsizetype count = VideoAspectRatio::all().size();
    for (int index = 0; index < count; ++index) {
        // Menu members are matched to the ratios by index; a menu with fewer members gives null
        // for the rest, which are skipped.
        MenuItem *item = menus.item(u"AspectRatioOption"_s, index);
        if (!item)
            continue;
        // Each member's tag is the ratio it stands for.
        const bool current
            = mMedia.aspectRatio && mMedia.aspectRatio->equals(item->tag().toDouble());
        // With no ratio in the reference every member is unchecked. The mark is set without video
        // too, where the member is merely disabled.
        item->setChecked(current);
        item->setEnabled(hasVideo);
    }
}

void MediaContainer::handleViewRemote()
{
    // isHidden is the group's own flag, so the toggle works even while the pane itself is not
    // showing.
    mRemoteGroup->setVisible(mRemoteGroup->isHidden());
    resizeContainer();
}

void MediaContainer::handleViewTimeline()
{
    // The choice is remembered in a flag because updateForMediaCapabilities sets the timeline's
    // visibility again and would otherwise undo it.
    fTimelineHidden = !mTimelineView->isHidden();
    mTimelineView->setVisible(!fTimelineHidden);
    resizeContainer();
}

bool MediaContainer::handleMediaRevealMediaFile()
{
    // URL, offline and undefined media have no file to show, and the command then ends as handled
    // without opening anything.
    const std::optional<QString> file = mMedia.getFile();
    if (!file)
        return true;
    static LocalFileSystem disk;
    const QUrl folder = FileUtilities::revealUrl(FileItem(disk, *file));
    if (!folder.isEmpty())
        QDesktopServices::openUrl(folder);
    return true;
}

} // namespace Qix
