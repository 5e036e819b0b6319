#pragma once

#include "base/zyl_listener.h"
#include "media/busmediabroadcaster.h"
#include "media/mediasource.h"
#include "media/remotecommand.h"
#include "timecode/timecode.h"
#include "transcript/mediareference.h"

#include <QWidget>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
class QTimer;
QT_END_NAMESPACE

namespace Qix {

class FourTileButton;
class FourTileStickyButton;
class MMF_Canvas;
class MediaPaneHost;
class MenuHandlers;
class MenuModel;
class MediaProvider;
class MediaTimeBar;
class MovieMessageCanvas;
class PlayPauseButton;
class QixLabel;
class TimelineCanvas;
class TranscriptDocument;
class VideoAspectRatio;

/// The media pane: the left column of a document window. It makes the document's media provider
/// from the media reference and owns it for its whole life, shows the media's title, the video
/// or a message, the time bar, the timeline, the transport buttons and Transcribe, follows the
/// provider's loading, keeps the displays moving on 250 ms timers and hands every provider event
/// first to the time bar and then to the window.
///
/// The window embeds it in this order: construct it with the document, the reference and the
/// window's host; set its width (the splitter's left edge less 1); place it at (0, 0) in the
/// window; show it; call initializeAfterEmbed(); then give it the left column's width. The pane
/// sets its own height. A media change that needs a reload closes the pane (close(), then
/// delete) and embeds a new one; one that needs none goes to updateMediaReference(). The
/// document and the host must outlive the pane. Main thread only.
class MediaContainer : public QWidget, public ZYL_Listener
{
    Q_OBJECT

public:
    MediaContainer(TranscriptDocument &document, const MediaReference &media, MediaPaneHost &host,
                   QWidget *parent = nullptr);
    ~MediaContainer() override;

    // --- lifecycle and provider ------------------------------------------------------------
    /// Makes the provider and starts everything that depends on it. Call once, after the pane
    /// has been placed in its window; throws std::runtime_error ("Call after embedding the
    /// container") on a pane without a parent, having made nothing.
    void initializeAfterEmbed();
    /// Null before initializeAfterEmbed; then the same provider for the pane's whole life.
    MediaProvider *getProvider() const { return mProvider.get(); }
    TranscriptDocument &document() const { return mDocument; }
    const MediaReference &mediaReference() const { return mMedia; }

    TimeCode adjustedCurrentTime() const;
    TimeCode adjustedStartTime() const;
    TimeCode adjustedEndTime() const;
    /// A seek in document time.
    void setAdjustedCurrentTime(const TimeCode &time);
    /// A changed reference that needs no reload: the provider stays, the title follows.
    void updateMediaReference(const MediaReference &media);
    /// The document's time-code settings changed: the time bar lays itself out again.
    void transcriptSettingsChanged();

    void handleMessage(const ZYL_Message &message) override;
    /// Hands an event code to the time bar, then to the window.
    void sendProviderEvent(int eventCode);

    /// What the provider can make of the media, as which provider the reference asks for.
    static MediaSource sourceFor(const MediaReference &media);

    // --- load state, timers, transcription ----------------------------------------------------
    void updateForMediaCapabilities();
    /// True while the provider reports "opening".
    bool loading() const;
    bool readyToTranscribe() const;
    /// Posts "transcribe.request" (sender: the document) when the media can be transcribed and
    /// no transcription is shown.
    void handleTranscribeRequest();
    void updateTranscribeButton();
    bool emptyTextField() const { return fEmptyTextField; }
    void setEmptyTextField(bool empty);
    bool transcriptionInProgress() const { return fTranscriptionInProgress; }
    void setTranscriptionInProgress(bool inProgress);

    void IdleTimer_Action();
    void LoadingTimer_Action();
    void ScanTimer_Action();

    // --- transport -----------------------------------------------------------------------------
    virtual void doRemoteCommand(const RemoteCommand &command);
    virtual void doRemoteCommandRelease(const RemoteCommand &command);
    void enableRemote();
    void updateRemoteState();
    void displayRadioRemote(FourTileStickyButton *button, bool pressed);
    void updatePlayPauseImage(int stateCode);
    /// The command a held Review or Cue started; none while nothing is held.
    const std::optional<RemoteCommand> &temporaryCommand() const { return mTemporaryCommand; }

    // --- layout -------------------------------------------------------------------------------
    void resizeContainer();
    int calcPlayerHeight() const;
    int naturalMediaWidth() const;
    int visibleMediaSizePercentage() const;
    /// A ratio within 0.01 of the current one changes nothing; another is stored in the
    /// document (which becomes dirty) and the video takes its height at once.
    void updateAspectRatio(const VideoAspectRatio &ratio);
    /// The index-th entry of the list of aspect ratios; true (handled).
    bool handleAspectRatioOption(int index);

    // --- menus ----------------------------------------------------------------------------------
    /// The pane's menu context (a child of the pane): it answers Media > Transcribe Media and
    /// enables it. The window's own handlers call the operations below for the View items,
    /// Reveal Media File and the aspect ratios.
    MenuHandlers *menuHandlers() const { return m_menuHandlers; }
    /// Asks for a transcription; true (handled).
    bool _MediaTranscribeMedia_Action();
    /// The pane's own enabling: Transcribe Media while the media can be transcribed and no
    /// transcription is shown.
    void Event_EnableMenuItems(MenuModel &menus);
    /// For the window's enabling: the Timeline and Remote Buttons toggles with their checks,
    /// Reveal Media File for a media file, then updateMenus.
    void handleEnableMenuItems(MenuModel &menus);
    /// The aspect-ratio items: the media's ratio checked, all enabled only for video.
    void updateMenus(MenuModel &menus);
    void handleViewRemote();
    /// Shows or hides the timeline; the choice holds until a new pane.
    void handleViewTimeline();
    /// Opens the media file's folder in the file manager; true (handled) also when there is no
    /// file to show.
    bool handleMediaRevealMediaFile();

    // --- controls -------------------------------------------------------------------------------
    QixLabel *TitleLabel() const { return mTitleLabel; }
    MovieMessageCanvas *MessageCanvas() const { return mMessageCanvas; }
    QTimer *IdleTimer() const { return mIdleTimer; }
    TimelineCanvas *TimelineView() const { return mTimelineView; }
    QWidget *RemoteGroup() const { return mRemoteGroup; }
    QTimer *LoadingTimer() const { return mLoadingTimer; }
    MediaTimeBar *TimeBar() const { return mTimeBar; }
    QLabel *WarningsLabel() const { return mWarningsLabel; }
    Qix::MMF_Canvas *MMF_Canvas() const { return mMMF_Canvas; }
    QTimer *ScanTimer() const { return mScanTimer; }
    QPushButton *TranscribeButton() const { return mTranscribeButton; }
    FourTileButton *RemoteStartBtn() const { return mRemoteStartBtn; }
    FourTileStickyButton *RemoteFastRevBtn() const { return mRemoteFastRevBtn; }
    FourTileButton *RemoteStepRevBtn() const { return mRemoteStepRevBtn; }
    FourTileButton *RemoteStepBtn() const { return mRemoteStepBtn; }
    FourTileStickyButton *RemoteFastBtn() const { return mRemoteFastBtn; }
    FourTileButton *RemoteEndBtn() const { return mRemoteEndBtn; }
    FourTileButton *RemoteSkipBackBtn() const { return mRemoteSkipBackBtn; }
    FourTileButton *RemoteSkipForwardBtn() const { return mRemoteSkipForwardBtn; }
    PlayPauseButton *RemotePlayPauseBtn() const { return mRemotePlayPauseBtn; }

protected:
    // Each stores a new provider in mProvider.
    virtual void createNativeProvider();
    virtual void createOfflineProvider();
    virtual void createUndefinedProvider();

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    MediaPaneHost &host() const { return m_host; }
    /// Whether Alt was held in the press or release that is being handled.
    bool altClick() const { return m_clickModifiers.testFlag(Qt::AltModifier); }

    // Destroyed after the provider, which sends through it.
    BusMediaBroadcaster m_mediaBroadcaster;
    std::unique_ptr<MediaProvider> mProvider;

private:
    void createControls();
    void createRemote();
    void listenToProvider();
    void onProviderEvent(int eventCode);
    void checkLoadState();
    bool displayWarnings() const;
    void displayWarningMessages();
    bool canTranscribe() const;
    void goodbyeKiss();
    void sendRemote(int actionId, QList<double> params = {});
    void pressScanButton(int heldAction, int altAction);
    void releaseScanButton();

    TranscriptDocument &mDocument;
    MediaReference mMedia;
    MediaPaneHost &m_host;
    bool fEmptyTextField = true;
    bool fTranscriptionInProgress = false;
    std::optional<RemoteCommand> mTemporaryCommand;
    /// The user hid the timeline; capability updates then leave it hidden.
    bool fTimelineHidden = false;
    bool fKissed = false;
    bool fInLayout = false;
    QSize m_laidOutMediaSize;
    Qt::KeyboardModifiers m_clickModifiers;
    MenuHandlers *m_menuHandlers = nullptr;

    QixLabel *mTitleLabel = nullptr;
    MovieMessageCanvas *mMessageCanvas = nullptr;
    QTimer *mIdleTimer = nullptr;
    TimelineCanvas *mTimelineView = nullptr;
    QWidget *mRemoteGroup = nullptr;
    QTimer *mLoadingTimer = nullptr;
    MediaTimeBar *mTimeBar = nullptr;
    QLabel *mWarningsLabel = nullptr;
    Qix::MMF_Canvas *mMMF_Canvas = nullptr;
    QTimer *mScanTimer = nullptr;
    QPushButton *mTranscribeButton = nullptr;
    FourTileButton *mRemoteStartBtn = nullptr;
    FourTileStickyButton *mRemoteFastRevBtn = nullptr;
    FourTileButton *mRemoteStepRevBtn = nullptr;
    FourTileButton *mRemoteStepBtn = nullptr;
    FourTileStickyButton *mRemoteFastBtn = nullptr;
    FourTileButton *mRemoteEndBtn = nullptr;
    FourTileButton *mRemoteSkipBackBtn = nullptr;
    FourTileButton *mRemoteSkipForwardBtn = nullptr;
    PlayPauseButton *mRemotePlayPauseBtn = nullptr;
};

} // namespace Qix
