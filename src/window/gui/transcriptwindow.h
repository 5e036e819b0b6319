#pragma once

#include "app/documentwindow.h"
#include "base/zyl_listener.h"
#include "controls/snippetexpander.h"
#include "controls/transcriptsyntaxwindow.h"
#include "input/shortcutreceiver.h"
#include "media/gui/mediapanehost.h"
#include "timecode/timecode.h"
#include "timecode/timecodeformatter.h"
#include "transcript/timecodeformatsource.h"
#include "window/gui/transcriptfooterlabel.h"
#include "window/gui/transcriptwindowservices.h"

#include <QList>
#include <QStringList>
#include <QPointer>

#include <optional>
#include <utility>

#include <memory>

QT_BEGIN_NAMESPACE
class QMimeData;
class QPainter;
class QTimer;
QT_END_NAMESPACE

namespace Qix {

class ActionCommand;
class AppPreferences;
class ForeignDataContext;
class MediaContainer;
class MenuHandlers;
class MenuItem;
class MenuModel;
class MediaProvider;
class MediaReference;
class SearchOptions;
class SmartSplitter;
class TranscriptDocument;
class TranscriptDOM;
class TranscriptField;
class TranscriptParser;
class TranscriptTimeSpan;
class TranscriptFieldSyntaxText;
class TranscriptImporter;
class TranscriptImportTarget;
class TranscriptImportWindow;
class TranscriptPrinter;
class TranscriptSettingsButton;
class TranscriptSyntaxManager;
class TranscriptionPane;
class TranscriptionService;
class WhisperJob;

/// The document window: one per open transcript document, for as long as it is open. The media
/// pane fills the left column, the splitter bar stands beside it, and right of the bar the
/// toolbar strip (footer label, settings button) sits above the transcript text. The window
/// follows its document, the preferences and the appearance through the program's bus, colours
/// its time codes in the background, saves, writes automatic backups, takes dropped media files
/// and asks before it closes with unsaved changes.
///
/// Its controls lie in the central widget at the places of an 800 x 600 design and follow the
/// window's size through their edge anchors; the window then takes the size of the preference
/// for new windows. It is made hidden. Main thread only.
class TranscriptWindow : public DocumentWindow,
                         public ZYL_Listener,
                         public MediaPaneHost,
                         public TranscriptSyntaxWindow,
                         public TranscriptFooterSource,
                         public ShortcutReceiver,
                         public SnippetReceiver,
                         public SnippetVariableProvider,
                         public TimecodeFormatSource
{
    Q_OBJECT

public:
    enum class ViewModes { Transcript = 0, Transcription = 1 };

    static constexpr int DesignWidth = 800;
    static constexpr int DesignHeight = 600;

    /// appDocument is the application's view of document and owns it; the window holds both
    /// for its whole life. Builds the controls, subscribes to the document, embeds the media
    /// pane, loads title, text and settings and takes the preferred size.
    TranscriptWindow(std::unique_ptr<AppDocument> appDocument, TranscriptDocument &document,
                     DocumentWindowHost &host, TranscriptWindowServices services,
                     QWidget *parent = nullptr);
    ~TranscriptWindow() override;

    TranscriptDocument &transcriptDocument() const { return mDocument; }
    const TranscriptWindowServices &services() const { return m_services; }

    // --- controls ------------------------------------------------------------------------
    /// The parent of every control, sized like the window below its menu bar.
    QWidget *content() const { return m_content; }
    QWidget *TranscriptToolbar() const { return mTranscriptToolbar; }
    TranscriptFooterLabel *TranscriptFooter() const { return mTranscriptFooter; }
    TranscriptSettingsButton *SettingsButton() const { return mSettingsButton; }
    TranscriptField *MyTranscript() const { return mMyTranscript; }
    QTimer *StyleTextTimer() const { return mStyleTextTimer; }
    QTimer *AutoSaveTimer() const { return mAutoSaveTimer; }
    Qix::SmartSplitter *VSplit() const { return mVSplit; }
    QTimer *GameComboTimer() const { return mGameComboTimer; }
    /// The transcription pane's place over the text; empty until transcription joins.
    QWidget *WhisperContainer() const { return mWhisperContainer; }
    TranscriptSyntaxManager *syntax() const { return mSyntax.get(); }

    // --- the application's questions ---------------------------------------------------------
    /// The save-changes question for a dirty document; true keeps the window open. After Save
    /// the window closes only when the document is clean.
    bool handleCancelClose() override;
    /// The title again.
    void refresh() override;

    // --- document and preferences ----------------------------------------------------------
    void handleMessage(const ZYL_Message &message) override;
    void updateTitle();
    /// Font and text of the document into the text control.
    void updateTranscript();
    /// What the preferences decide: the colouring and the autosave timer. key is the preference
    /// that changed; empty applies everything.
    void updatePreferences(const QString &key = {});
    void updateDarkMode();
    const TranscriptDocument *getDocument() const override { return &mDocument; }

    // --- saving ----------------------------------------------------------------------------
    /// Copies the text into the document.
    void updateDocument();
    /// Save (false) or Save As (true); returns the document's result (1 written, 2 cancelled,
    /// 3 not written), or 0 when a locked file stopped a plain Save.
    qint64 doSave(bool saveAs);
    /// A warning with "Got It" and "Save As...", which runs Save As.
    void doSaveAsWarning(const QString &message, const QString &explanation,
                         const QString &title);
    /// With autosave on: the text into the document, then its backup when it is dirty.
    void autoSave();
    void checkFileStatus();

    // --- text ------------------------------------------------------------------------------
    void transcriptModified();
    void transcriptStyleModified();
    /// Replaces the whole text.
    void setText(const QString &text);
    /// The time-code colouring preference.
    bool getColorTimeCodes() const;
    /// The document's settings onto the text (default font, colouring) and the media pane.
    void updateTranscriptSettings();
    /// The footer and the provider follow the document's frame rate.
    void updateFrameRate();
    /// The Document Settings dialog; its confirmation applies the settings.
    void doTranscriptSettings();

    // --- media pane --------------------------------------------------------------------------
    /// rebuild: a new pane for media (the old one closed first); otherwise the pane takes the
    /// changed reference and keeps its provider.
    void updateMediaContainer(const MediaReference &media, bool rebuild);
    /// Asserts "current container must exist".
    MediaContainer *getCurrentContainer() const;
    /// Asserts "current container must exist" and "current provider must exist".
    MediaProvider *getCurrentProvider() const;
    MediaReference getMedia() const;
    qint64 getMediaFPS() const override;
    qint64 getFPS() const override;
    int transcriptWidth() const override;
    void newMediaProvider(MediaProvider *provider);
    void updateMediaProvider(MediaProvider *provider);
    void firstMediaLoad(MediaProvider *provider);
    /// Makes an existing media file, that is not a document, the document's media; nothing
    /// while the pane is loading but a "Please Wait" message.
    void defineMediaFile(const QString &file);
    void showMediaInfo();
    /// The frame under the play head as a JPEG file of the user's choice; no menu reaches it.
    void exportCurrentFrame();

    // MediaPaneHost
    /// Stamps the media's current time at the caret, replacing the time code the caret or the
    /// selection is in, as one edit; the caret ends after it. Nothing without a media pane.
    void insertCurrentTime() override;
    /// Asks for a time, moves the media there and, when asked, brings the text to it.
    void doGoTime() override;
    /// The Select Media Source dialog (without one, the media file dialog), unless the pane
    /// is loading.
    void showDefineMedia() override;
    void providerEvent(MediaProvider *provider, int eventCode) override;
    QWidget *dialogParent() override { return this; }

    // --- shortcuts and commands ------------------------------------------------------------
    void doShortcut(const std::shared_ptr<QZ_Shortcut> &shortcut) override;
    void doShortcutRelease(const std::shared_ptr<QZ_Shortcut> &shortcut) override;
    /// The window runs 6, 51, 30, 50 and 60 to 63 itself; every other action goes to the pane.
    virtual void doRemoteCommand(ActionCommand &command);
    /// Every release goes to the pane.
    virtual void doRemoteCommandRelease(const ActionCommand &command);
    /// Counts presses of Skip Back less than 0.75 s apart into parameter 1.
    void processSkipback(ActionCommand &command);
    /// The media column at a percentage of the media's natural width (no number: 0).
    virtual void setMediaSize(const QString &percent);
    /// Whether the key is a shortcut the manager holds; never, while shortcuts are off.
    bool checkForShortcut(const QString &key, qint64 code) const;
    /// The snippet with its variables expanded, at the selection as one edit; inside a key
    /// event it waits for the event to end. The name changes nothing.
    void insertSnippet(const QString &snippet, const QString &name) override;
    /// The transcript text takes the focus within the window.
    void focusTranscript() override;
    /// The Snippets window, to choose a snippet there; nothing without one.
    virtual void doInsertSnippet();

    // --- time codes ----------------------------------------------------------------------
    /// A time code of the text as it is now: where it stands and what it says.
    struct TimeCodeSpot
    {
        qsizetype offset = 0; ///< its first character
        qsizetype length = 0; ///< with its brackets and source name
        TimeCode time;
    };
    /// The time code that holds the caret (after its first and before its last character) or
    /// the whole selection, in the text as it is now.
    std::optional<TimeCodeSpot> findTimeCodeSpanContainingSelection();
    /// The time code whose characters include the one at the position, in the text as it is
    /// now; none in plain text.
    std::optional<TimeCodeSpot> timeCodeAt(qsizetype position);
    /// The pane's current time in document time.
    TimeCode getCurrentTime() const;
    void setCurrentTime(const TimeCode &time);
    /// In the document's format; empty for none.
    QString formatTimeCode(const TimeCode *time) const;
    TimeCodeFormatter getTimeCodeFormatter() const;
    QString getTimeCodeFormat() const;
    bool getOmitFrames() const;
    bool getIncludeSourceName() const;
    bool getRecognizeUnbracketedTimeCodes() const;

    // --- the parsed view -----------------------------------------------------------------
    /// The newest parse the colouring has handed over; an empty view before any.
    const TranscriptDOM &dom();
    /// Parses the current text at once when it changed since the last parse, so the next dom()
    /// matches it.
    void updateDOM();
    TranscriptParser createTranscriptParser() const;
    /// The times of all time codes of the current text, in time order.
    QList<TimeCode> getTranscriptTimeCodes();
    /// The time codes of the view as it is (not refreshed).
    qsizetype timeCodeCount();

    // --- navigation ----------------------------------------------------------------------
    /// Selects the next time code at or after the end of the selection (forward) or the last
    /// one before its start, and moves the media there; beeps when there is none.
    virtual void selectNextPrevTime(bool forward);
    /// Moves the media to the next later or the previous earlier time code by time.
    virtual void goNextPrevTime(bool forward);
    /// Moves the media to the time code at the character position; beeps off any code.
    void doCommandClick(qsizetype position);
    /// Selects the time code belonging to the time and scrolls it into view.
    void scrollFieldTo(const TimeCode &time);
    void syncTranscriptToMedia();
    /// The character under a point of the text's viewport; -1 where there is none.
    qsizetype characterAt(const QPoint &viewportPoint) const;
    /// Whether the pointer shows the hand over the text now.
    bool showsLinkCursor() const { return m_handShown; }
    /// Parses the window had made of the text (its view, or one paragraph), for the record.
    qint64 parsesMade() const { return m_parses; }

    // --- menu commands (transcriptwindowmenus.cpp) ----------------------------------------
    /// The item names the window answers, in the order it registers them.
    static const QStringList &menuHandlerNames();
    /// Binds each of menuHandlerNames to the command named after it (_FileSave_Action for
    /// FileSave); the three families pass the chosen member's index.
    void AddMenuHandlers(MenuHandlers &handlers);
    /// The window's enabling pass, run at every enabling pass while it is in front: the media
    /// pane's own first, then the window's items from the media's abilities, the text, the
    /// pane's loading, the footer and the find text. An item whose dialog or service is missing
    /// is disabled.
    void Event_EnableMenuItems(MenuModel &menus);
    /// The family members of the shared bar by index; none when the bar has no such member.
    const MenuItem *AspectRatioOption(int index) const;
    const MenuItem *FileExportFormat(int index) const;
    const MenuItem *FileImportFormat(int index) const;
    /// The window's printer, from its opening to its closing; none before and after.
    TranscriptPrinter *printer() const { return mPrinter.get(); }
    /// The document's print margins, in its units, to the printer.
    void setPrinterMargins();
    /// The window's importer; none until the first import.
    TranscriptImporter *importer() const { return mImporter.get(); }
    /// The search options the window's find commands use: the program's one (from the dialog
    /// factory), or without it the window's own.
    SearchOptions &searchOptions();

    bool _AspectRatioOption_Action(int index);
    bool _EditAdjustAllTimeCodes_Action();
    bool _EditCopyTime_Action();
    bool _EditInsertSnippet_Action();
    bool _EditInsertTimeSeries_Action();
    bool _EditPasteTime_Action();
    bool _FileClose_Action();
    bool _FileExportFormat_Action(int index);
    bool _FileImportFormat_Action(int index);
    bool _FilePageSetup_Action();
    bool _FilePrint_Action();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    /// Save Time Series as JPEGs: the frame-series dialog.
    bool _FileSaveTimeSeriesAsJPEGs_Action();
    bool _FindNext_Action();
    bool _FindOpenWindow_Action();
    bool _FindReplace_Action();
    bool _FindReplaceAll_Action();
    bool _FindReplaceFind_Action();
    bool _MediaGo_Action();
    bool _MediaMediaInspector_Action();
    bool _MediaReload_Action();
    bool _MediaRevealMediaFile_Action();
    bool _MediaSelectFile_Action();
    bool _MediaShowInformation_Action();
    bool _TranscriptDisplayCurrentFrameRate_Action();
    bool _TranscriptDisplayTranscriptWidth_Action();
    bool _TranscriptSettings_Action();
    bool _TranscriptSetTranscriptWidth_Action();
    bool _TranscriptSyncOnce_Action();
    bool _TranscriptWordCount_Action();
    bool _ViewRemote_Action();
    bool _ViewTimeline_Action();

    // --- layout ----------------------------------------------------------------------------
    /// The splitter's left edge less the gap.
    int leftColumnWidth() const;
    /// The pane at the top of the left column, as wide as the column.
    void adjustLeftColumn();
    /// A media column of width pixels (at least 240); growWindow lets the window widen up to
    /// the right edge of its screen's available area.
    virtual void resizeLeftColumn(int width, bool growWindow);
    void adjustSplitterLimits() {}
    /// Widens (or narrows) the window by delta, at most to its screen's right edge.
    void expandWindow(int delta);
    /// -1: the column's width; else percent of the media's natural width.
    int getZoomedMediaWidth(int percent) const;
    int getMovieVisibility(QObject *movie) const;
    int layoutCalcRemoteColumns(int width) const;
    int layoutGetRemoteColumnStart(int width, int column, int columns) const;
    void layoutColumnControl(QWidget *control, int column, int areaLeft, int top,
                             int areaWidth) const;
    void layoutControl(QWidget *control, int left, int top, int columnWidth, int width, int height,
                       int alignment) const;
    void setViewMode(int mode);
    ViewModes viewMode() const { return m_viewMode; }
    static bool isClickDelimiter(const QString &text);
    static bool isWhiteSpace(const QString &text);

    // --- automatic transcription (transcriptwindowtranscription.cpp) -------------------------
    /// A model installed, the media an existing file, "Transcribe File" confirmed: the job
    /// runs in the pane over the text. Without a model the models window shows instead.
    void handleTranscribeRequest();
    /// The pane takes the place of the text and runs the job.
    void handleNewWhisper(const WhisperJob &job);
    /// The pane takes the place of the text and shows the recorded job.
    void handleOpenWhisper(const WhisperJob &job) override;
    /// The text takes the pane's place again.
    void handleCloseWhisper();
    /// Whether the media pane holds media it can transcribe and runs no transcription.
    bool readyToTranscribe() const override;
    bool transcriptionAvailable() const override;
    /// The transcription pane, made on first use; none without transcription.
    TranscriptionPane *transcriptionPane();
    /// The pane's events.
    void WhisperContainer_closeTranscription();
    void WhisperContainer_importTranscription(const QString &transcript);
    qint64 WhisperContainer_currentFrameRate() const;
    void WhisperContainer_timecodeClicked(double seconds);

    // --- snippets (transcriptwindowsnippets.cpp) ------------------------------------------------
    /// The value of one variable: the name as written, then its arguments.
    QString expandSnippetVariable(const QStringList &variable) override;
    /// The 21 variables the snippet editor offers, those with arguments written with "()".
    static QStringList getSnippetVariableNames();
    /// The type-ahead the Snippets window starts with: none.
    QString getSnippetPrefix() const { return {}; }
    /// Inserts expanded text now, or after the key event that is being handled.
    void insertSnippetText(const QString &text);
    /// Inserts the snippets that waited, in their order.
    void insertSnippetsAfterDelay();
    /// Whether there is a Snippets window to choose from.
    bool snippetsWindowAvailable() const { return bool(m_services.showSnippets); }
    const QStringList &queuedSnippetInserts() const { return m_queuedSnippetInserts; }

    // --- document settings (transcriptwindowsettings.cpp) -------------------------------------
    /// Rewrites every time code of the text from one frame rate to another as one edit; each
    /// keeps its instant, its source name and the brackets of the document's format.
    void convertExistingTimeCodes(qint64 oldRate, qint64 newRate);

    // --- plug-in formats (transcriptwindowplugins.cpp) ----------------------------------------
    /// Whether a plug-in is registered under id.
    bool pluginFormatAvailable(const QString &id) const;
    /// The plug-in's export of the document; false when it reported errors (shown once).
    bool doPluginExport(const QString &id);
    /// The plug-in's import into the text at the selection, or over all of it when the
    /// plug-in says so; errors are shown once and leave the text as it was.
    void doPluginImport(const QString &id);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Content;

    void createControls();
    void installMenus();
    void createPrinter();
    /// Whether the window's DialogUtilities can open that dialog now.
    bool hasLargerDialog(const QString &itemName) const;
    void enableFormatMembers(MenuModel &menus, const QString &family) const;
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    void Event_Close();
    void Event_Resized();
    void layoutAfterResize();
    void VSplit_Open();
    void VSplit_Moved(qint64 distance);
    void VSplit_Paint(QPainter &g);
    void SettingsButton_pbClick();
    void MyTranscript_subTextChange();
    void StyleTextTimer_Action();
    void AutoSaveTimer_Action();
    void GameComboTimer_Action();
    void sizeToPreference();
    /// The provider of a pane embedded while the window was being built.
    void initializePane();
    /// The first file of a drag when it is a media file the window takes; empty otherwise.
    QString mediaFileOfDrag(const QMimeData *data) const;
    /// Whether a drag carries files at all (they never become text).
    static bool carriesFiles(const QMimeData *data);
    void displayMessage(const QString &message, const QString &explanation,
                        const QString &title);
    bool paneIsLoading() const;
    /// The pane with its provider; none without a pane.
    MediaContainer *pane();
    void beep();
    /// Opens one of the maker's web pages by name through the services; nothing without them.
    std::function<void(const QString &name)> webLinkOpener() const;
    qint64 ticks() const;
    /// The view answers for the text as it is now.
    bool viewIsCurrent() const;
    void selectSpan(qsizetype offset, qsizetype length);
    /// The time codes around a position as the text is now: the view when it is current, else
    /// the paragraph that holds the position, parsed on its own; and where that view starts.
    std::pair<const TranscriptDOM *, qsizetype> viewAround(qsizetype position);
    static std::optional<TimeCodeSpot> spotOf(const TranscriptTimeSpan *span, qsizetype base);
    void updateHover(const QPoint &viewportPoint, Qt::KeyboardModifiers modifiers);
    void setHand(bool hand);
    bool MyTranscript_MouseDown(const QPoint &viewportPoint, Qt::KeyboardModifiers modifiers);
    bool isLocked(const QString &file) const;
    /// The available area of the screen that holds the point.
    std::optional<QRect> screenAt(const QPoint &point) const;
    const AppPreferences &preferences() const;
    ZYL_Broadcaster *bus() const;

    TranscriptDocument &mDocument;
    TranscriptWindowServices m_services;
    // Stands in for the preferences when none are given.
    std::unique_ptr<AppPreferences> m_ownPreferences;

    QWidget *m_content = nullptr;
    QWidget *mTranscriptToolbar = nullptr;
    TranscriptFooterLabel *mTranscriptFooter = nullptr;
    TranscriptSettingsButton *mSettingsButton = nullptr;
    TranscriptField *mMyTranscript = nullptr;
    QTimer *mStyleTextTimer = nullptr;
    QTimer *mAutoSaveTimer = nullptr;
    Qix::SmartSplitter *mVSplit = nullptr;
    QTimer *mGameComboTimer = nullptr;
    QWidget *mWhisperContainer = nullptr;

    QPointer<MediaContainer> mMediaContainer;
    // Panes replaced by a rebuild, waiting to be deleted.
    QList<QPointer<MediaContainer>> m_retiredPanes;
    // The colouring goes before the text object it drives.
    std::unique_ptr<TranscriptFieldSyntaxText> m_syntaxText;
    std::unique_ptr<TranscriptSyntaxManager> mSyntax;
    std::unique_ptr<TranscriptPrinter> mPrinter;
    std::unique_ptr<SearchOptions> m_ownSearch;
    // What the importer writes through; it goes first.
    std::unique_ptr<TranscriptImportWindow> m_importWindow;
    std::unique_ptr<TranscriptImportTarget> m_importTarget;
    std::unique_ptr<TranscriptImporter> mImporter;

    std::shared_ptr<TranscriptDOM> mDOM;
    // One paragraph's parse while the view lags behind, kept while that paragraph is unchanged.
    std::shared_ptr<TranscriptDOM> m_paragraphView;
    int m_paragraphNumber = -1;
    int m_paragraphRevision = -1;
    qsizetype m_paragraphStart = -1;
    qint64 m_parses = 0;
    qint64 mLastSkipback = 0;
    qint64 mSkipCount = 0;
    bool fBlockUpdates = false;
    bool fOKToResize = false;
    bool m_closed = false;
    bool m_constructing = true;
    bool m_handShown = false;
    QPoint m_lastHover{-1, -1};
    // The current pane is embedded but has made no provider yet.
    bool m_paneWaitsForProvider = false;
    ViewModes m_viewMode = ViewModes::Transcript;

    TranscriptionService &transcription() const;
    /// After the first load of newly assigned media: the prompt, then the request.
    void offerTranscription(MediaProvider *provider);
    /// Made on the first plug-in job, kept for the window's life; none without plug-ins.
    ForeignDataContext *pluginContext();
    std::unique_ptr<TranscriptionPane> mWhisperPane;
    std::unique_ptr<ForeignDataContext> mPluginContext;
    QStringList m_queuedSnippetInserts;
};

} // namespace Qix
