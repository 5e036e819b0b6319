/*
 * Joins a transcript document to its editor window: it builds the text field, toolbar, split bar,
 * timers and menus and keeps them in step with document and preferences. Changes arrive as bus
 * messages in handleMessage(), which passes them to the update methods. Typing marks the document
 * dirty and notifies the syntax manager, whose field update then waits for a timer. Mouse and key
 * events on the text go through eventFilter(), which makes time codes act as links. The controls
 * must exist before Event_Open(), which creates the syntax objects that the update methods use
 * without a null test.
 */
#include "window/gui/transcriptwindow.h"

#include "app/builtinpictures.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/mycolors.h"
#include "base/logger.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_message.h"
#include "controls/gui/controlkind.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/pictureprovider.h"
#include "controls/gui/smartsplitter.h"
#include "controls/gui/transcriptfield.h"
#include "controls/gui/transcriptfieldsyntaxtext.h"
#include "controls/transcriptsyntaxmanager.h"
#include "formats/foreigndatacontext.h"
#include "formats/transcriptimporter.h"
#include "formats/transcriptimporttarget.h"
#include "formats/transcriptimportwindow.h"
#include "input/shortcutservice.h"
#include "library/libraryservices.h"
#include "media/filetypemanager.h"
#include "media/filetyperegistry.h"
#include "media/gui/mediacontainer.h"
#include "media/mediaattributes.h"
#include "media/mediaprovider.h"
#include "storage/apppreferences.h"
#include "transcript/transcriptcontent.h"
#include "transcript/transcriptdocument.h"
#include "transcript/transcriptdom.h"
#include "transcription/transcriptionservice.h"
#include "ui/gui/menuregistry.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"
#include "window/gui/searchoptions.h"
#include "window/gui/transcriptprinter.h"
#include "window/gui/transcriptsettingsbutton.h"
#include "window/windowlayout.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace Qix {

/// The window's central widget: the parent of every control. It reports its resizes after the
/// edge anchors of its controls have followed them.
class TranscriptWindow::Content : public QWidget
{
public:
    using QWidget::QWidget;
    // May be empty. The destructor clears it, so that a late resize does not call into a window
    // that is being torn down.
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (resized)
            resized();
    }
};

namespace {

// The constructor subscribes to these types for the window's document. Each needs its branch in
// handleMessage(); a type added only here would arrive and be ignored.
const QStringList &documentMessageTypes()
{
    static const QStringList types = {u"transcript.change"_s, u"transcript.dirty"_s,
                                      u"transcript.media.change"_s, u"transcribe.request"_s};
    return types;
}

// The preferences whose change alters how the time codes are read or coloured.
bool affectsColouring(const QString &key)
{
    static const QStringList keys = {u"timecode.color"_s, u"timecode.coloring"_s,
                                     u"timecode.colorname"_s, u"timecode.allow.unbracketed"_s,
                                     u"timecode.fps"_s};
    // An empty key names no single preference and counts as a change of all of them.
    return key.isEmpty() || keys.contains(key);
}

bool affectsAutosave(const QString &key)
{
    return key.isEmpty() || key == u"autosave.enabled"_s || key == u"autosave.interval"_s;
}

// The palette colour alone is not enough: a plain child widget fills its background with it only
// when autoFillBackground is on.
void setBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

TranscriptWindow::TranscriptWindow(std::unique_ptr<AppDocument> appDocument,
                                   TranscriptDocument &document, DocumentWindowHost &host,
                                   TranscriptWindowServices services, QWidget *parent)
    : DocumentWindow(std::move(appDocument), host, parent)
    , mDocument(document)
    , m_services(std::move(services))
{
    // The window's own preferences exist exactly when the services bring none, so preferences()
    // can be called from here on. createControls() and Event_Open() already rely on it.
    if (!m_services.preferences)
        m_ownPreferences = std::make_unique<AppPreferences>();
    setWindowTitle(u"Untitled"_s);
    setMinimumSize(480, 360);
    setMaximumSize(32000, 32000);
    // The menu bar comes first because createControls() adds its height to the window's size.
    installMenus();
    createControls();
    Event_Open();

    // Remembered before the text is loaded, since filling the field can run
    // MyTranscript_subTextChange(), which marks the document dirty.
    const bool wasDirty = mDocument.isDirty();
    for (const QString &type : documentMessageTypes()) {
        if (ZYL_Broadcaster *b = bus())
            b->addTypeListener(this, &mDocument, type);
    }
    updateMediaContainer(mDocument.media(), true);
    if (m_services.library) {
        const MediaReference media = mDocument.media();
        m_services.library->addMedia(&media);
    }
    updateTitle();
    updateTranscript();
    updateFrameRate();
    updateTranscriptSettings();
    // Loading touched the document; it is as dirty as it was, and the title says so.
    mDocument.setDirty(wasDirty, true);
    setWindowModified(mDocument.isDirty());
    sizeToPreference();
    m_constructing = false;
}

TranscriptWindow::~TranscriptWindow()
{
    stopListening();
    // The content widget is destroyed later, by the base class, when the members used by
    // Event_Resized() are already gone.
    static_cast<Content *>(m_content)->resized = nullptr;
    if (m_services.shortcuts)
        m_services.shortcuts->removeTarget(this);
    // The colouring lets go of the text before the text goes, and the panes of the document
    // before the document goes (the base class owns it).
    mSyntax.reset();
    m_syntaxText.reset();
    for (MediaContainer *pane : findChildren<MediaContainer *>())
        delete pane;
    // A retired pane that was still a child of the window was deleted by the loop above. Its
    // QPointer then reads null, and deleting null does nothing.
    for (const QPointer<MediaContainer> &pane : std::as_const(m_retiredPanes))
        delete pane.data();
}

// The broadcaster from the services wins over the document's. The result can be null when neither
// has one, so the callers test it.
ZYL_Broadcaster *TranscriptWindow::bus() const
{
    return m_services.broadcaster ? m_services.broadcaster : mDocument.services().broadcaster;
}

const AppPreferences &TranscriptWindow::preferences() const
{
    return m_services.preferences ? *m_services.preferences : *m_ownPreferences;
}

// --- controls ------------------------------------------------------------------------------

void TranscriptWindow::installMenus()
{
    // Without a registry the window gets no menu bar and no window-level menu handlers.
    // createControls() then counts the menu height as 0.
    MenuRegistry *menus = host().menuRegistry();
    if (!menus)
        return;
    setMenuBar(menus->buildMenuBar(this));
    auto *handlers = new MenuHandlers(MenuHandlers::Role::Window, this);
    AddMenuHandlers(*handlers);
    handlers->setEnabler([this](MenuModel &items) { Event_EnableMenuItems(items); });
}

void TranscriptWindow::createControls()
{
    auto *content = new Content(this);
    content->resized = [this] { Event_Resized(); };
    m_content = content;
    m_content->setObjectName(u"TranscriptWindowContent"_s);
    setCentralWidget(m_content);
    // The controls take their design places in a design-sized content; the anchors then carry
    // them to every other size.
    m_content->resize(DesignWidth, DesignHeight);
    // The menu bar takes its height from the window, not from the content, so it is added on top
    // to leave the content at its design size.
    resize(DesignWidth, DesignHeight + (menuWidget() ? menuWidget()->sizeHint().height() : 0));

    mTranscriptToolbar = new QWidget(m_content);
    mTranscriptToolbar->setObjectName(u"TranscriptToolbar"_s);
    // The toolbar and the text begin at x = 258, where the split bar ends (248 + 10). The
    // toolbar's children are placed relative to it, hence the "- 258" in their rectangles: the
    // footer stands at 267 - 258 = 9, and the settings button at 517, ending 5 pixels before the
    // toolbar's right edge at 542.
    mTranscriptToolbar->setGeometry(258, 0, 542, 28);
    setBackground(mTranscriptToolbar, QColor(0xff, 0xff, 0xff));
    setControlKind(mTranscriptToolbar, ControlKind::Rectangle);
    EdgeAnchors::setLocks(mTranscriptToolbar, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right);

    mTranscriptFooter = new TranscriptFooterLabel(*this, mTranscriptToolbar);
    mTranscriptFooter->setObjectName(u"TranscriptFooter"_s);
    mTranscriptFooter->setGeometry(267 - 258, 6, 502, 18);
    setTextColor(mTranscriptFooter, QColor(0x52, 0x52, 0x52));
    EdgeAnchors::setLocks(mTranscriptFooter, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right);

    mSettingsButton = new TranscriptSettingsButton(mTranscriptToolbar);
    mSettingsButton->setObjectName(u"SettingsButton"_s);
    mSettingsButton->setGeometry(775 - 258, 4, 20, 20);
    if (const QIcon *mask = BuiltinPictures::transcriptSettingsButtonMask()) {
        mSettingsButton->setMaskPicture(iconPicture(*mask, devicePixelRatioF()));
    } else {
        // The button stays blank; saying so once is enough for the run.
        static bool s_reported = false;
        // exchange() returns the old value: false for the first window, which logs, and true for
        // each later one.
        if (!std::exchange(s_reported, true))
            Logger::error(u"window"_s, u"The settings button's picture is missing"_s);
    }
    EdgeAnchors::setLocks(mSettingsButton, AnchorEdge::Top | AnchorEdge::Right);
    // Without a Document Settings dialog the button would do nothing.
    mSettingsButton->setEnabled(bool(m_services.documentSettings));
    connect(mSettingsButton, &PBCanvas::pbClick, this, &TranscriptWindow::SettingsButton_pbClick);

    mMyTranscript = new TranscriptField(
        TranscriptFieldServices{host().menuRegistry(), &preferences(), m_services.spelling},
        m_content);
    mMyTranscript->setObjectName(u"MyTranscript"_s);
    mMyTranscript->setGeometry(258, 28, 542, 572);
    EdgeAnchors::setLocks(mMyTranscript, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                             | AnchorEdge::Bottom);
    // Only a starting font; updateTranscript() replaces it with the document's.
    mMyTranscript->setFont(QFont(u"Courier"_s, 12));
    mMyTranscript->setFrameShape(QFrame::NoFrame);
    mMyTranscript->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mMyTranscript->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mMyTranscript->setLineWrapMode(QTextEdit::WidgetWidth);
    // Tab types a tab character into the transcript instead of moving the focus.
    mMyTranscript->setTabChangesFocus(false);
    {
        QPalette palette = mMyTranscript->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        // The selection does not show while the window is in the background.
        palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
        mMyTranscript->setPalette(palette);
    }
    connect(mMyTranscript, &ModeAwareTextArea::subTextChange, this,
            &TranscriptWindow::MyTranscript_subTextChange);
    // Two filters are needed because the text field is a scroll area: keys go to the field itself,
    // while mouse, paint and drag events go to its viewport. eventFilter() tells them apart by the
    // watched object.
    mMyTranscript->installEventFilter(this);
    mMyTranscript->viewport()->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held, and the hand would not appear on
    // hovering over a time code.
    mMyTranscript->viewport()->setMouseTracking(true);
    // While the text has the focus it answers these items itself.
    auto *fieldMenus = new MenuHandlers(MenuHandlers::Role::Control, mMyTranscript);
    TranscriptField *field = mMyTranscript;
    fieldMenus->bind(u"EditPaste"_s, [field] { return field->_EditPaste_Action(); });
    fieldMenus->bind(u"EditRedo"_s, [field] { return field->_EditRedo_Action(); });
    fieldMenus->bind(u"EditSelectAll"_s, [field] { return field->_EditSelectAll_Action(); });
    fieldMenus->bind(u"EditUndo"_s, [field] { return field->_EditUndo_Action(); });
    fieldMenus->bind(u"TranscriptCheckSpelling"_s,
                     [field] { return field->_TranscriptCheckSpelling_Action(); });
    fieldMenus->setEnabler([field](MenuModel &) { field->Event_EnableMenuItems(); });

    mStyleTextTimer = new QTimer(this);
    mStyleTextTimer->setObjectName(u"StyleTextTimer"_s);
    mStyleTextTimer->setInterval(1000);
    connect(mStyleTextTimer, &QTimer::timeout, this, &TranscriptWindow::StyleTextTimer_Action);
    mStyleTextTimer->start();

    mAutoSaveTimer = new QTimer(this);
    mAutoSaveTimer->setObjectName(u"AutoSaveTimer"_s);
    // Not started here. updatePreferences() sets the real period and starts the timer, or stops it
    // when there is to be no autosaving.
    mAutoSaveTimer->setInterval(1000);
    // Minutes long: a coarse timer could be late by seconds.
    mAutoSaveTimer->setTimerType(Qt::PreciseTimer);
    connect(mAutoSaveTimer, &QTimer::timeout, this, &TranscriptWindow::AutoSaveTimer_Action);

    mVSplit = new SmartSplitter(m_content);
    mVSplit->setObjectName(u"VSplit"_s);
    mVSplit->setGeometry(248, 0, 10, 600);
    EdgeAnchors::setLocks(mVSplit, AnchorEdge::Top | AnchorEdge::Bottom);
    mVSplit->MinLimit = 254;
    // The right bound is the window's: given here, the bar never derives it from the controls
    // beside it, which a narrowing window can squeeze below nothing.
    mVSplit->MaxLimit = DesignWidth;
    mVSplit->MaxLimitOffset = 120;
    mVSplit->StopAtMinOffset = true;
    mVSplit->StopAtMaxOffset = true;
    mVSplit->setDialogRunner(&host().dialogRunner());
    connect(mVSplit, &SmartSplitter::Open, this, &TranscriptWindow::VSplit_Open);
    connect(mVSplit, &SmartSplitter::Moved, this, &TranscriptWindow::VSplit_Moved);
    connect(mVSplit, &SmartSplitter::Paint, this, [this](QPainter *g) { VSplit_Paint(*g); });

    mGameComboTimer = new QTimer(this);
    mGameComboTimer->setObjectName(u"GameComboTimer"_s);
    // That makes 20 polls a second. The timer runs whether or not the window is active, until
    // Event_Close() stops it.
    mGameComboTimer->setInterval(50);
    connect(mGameComboTimer, &QTimer::timeout, this, &TranscriptWindow::GameComboTimer_Action);
    mGameComboTimer->start();

    mWhisperContainer = new QWidget(m_content);
    mWhisperContainer->setObjectName(u"WhisperContainer"_s);
    // A place outside the visible content: the right edge lies at -122 + 100 = -22. Event_Open()
    // lays the container over the text field, and the four anchors let it follow from there.
    mWhisperContainer->setGeometry(-122, 0, 100, 100);
    EdgeAnchors::setLocks(mWhisperContainer, AnchorEdge::Left | AnchorEdge::Top
                                                 | AnchorEdge::Right | AnchorEdge::Bottom);
    mWhisperContainer->hide();

    // The controls' own opening: the bar sets itself up now, in the design-sized window.
    mVSplit->initializeSmartSplitter();
}

void TranscriptWindow::Event_Open()
{
    setBackground(m_content, QColor(0x2f, 0x2f, 0x2f));
    mLastSkipback = 0;
    // While this is true, updateTitle() and updateTranscript() return at once, so it has to be
    // false before the constructor calls them.
    fBlockUpdates = false;
    // Media files dropped anywhere on the window become its media.
    setAcceptDrops(true);
    // The order matters: the manager is built on the text adapter, and both must exist before
    // updateDarkMode() and updatePreferences() below, which reach mSyntax through
    // transcriptStyleModified(). The destructor releases the two in the opposite order.
    m_syntaxText = std::make_unique<TranscriptFieldSyntaxText>(*mMyTranscript,
                                                               m_services.textAreaPlugin);
    mSyntax = std::make_unique<TranscriptSyntaxManager>(*m_syntaxText, this, preferences());
    mWhisperContainer->setGeometry(mMyTranscript->geometry());
    createPrinter();
    // Only preferences handed in through the services are listened to; for the window's own set
    // there is no subscription.
    if (ZYL_Broadcaster *b = bus()) {
        if (m_services.preferences)
            b->addTypeListener(this, m_services.preferences, u"preference.changed"_s);
        if (m_services.application)
            b->addTypeListener(this, m_services.application, u"darkmode.changed"_s);
    }
    updateDarkMode();
    updatePreferences();
}

void TranscriptWindow::sizeToPreference()
{
    std::optional<QSize> screen;
    // When this service is given, its answer stands: if it knows no screen for the window's
    // position, the size goes on without a screen, and the primary screen is not asked instead.
    if (m_services.availableScreenAt) {
        if (const auto area = m_services.availableScreenAt(geometry().topLeft()))
            screen = area->size();
    } else if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        screen = primary->availableGeometry().size();
    }
    resize(WindowLayout::newWindowSize(preferences().newWindowDimensions(), minimumSize(), screen));
    // Hidden windows hear of their size only when shown; the controls follow it now.
    if (layout())
        layout()->activate();
    // The anchors move the controls first, so that layoutAfterResize() finds them in their new
    // places.
    EdgeAnchors::applyParentResize(m_content);
    layoutAfterResize();
}

// --- document and preferences ------------------------------------------------------------

void TranscriptWindow::handleMessage(const ZYL_Message &message)
{
    // Parameter 1 holds the changed key for the preference and transcript changes, but a flag for
    // the media change.
    const QString &type = message.getType();
    if (type == u"preference.changed"_s) {
        updatePreferences(message.getParam(1).toString());
    } else if (type == u"darkmode.changed"_s) {
        updateDarkMode();
    } else if (type == u"transcribe.request"_s) {
        handleTranscribeRequest();
    } else if (type == u"transcript.change"_s) {
        // Changes of other document keys are passed over here. The settings dialog's effects are
        // picked up in doTranscriptSettings() instead.
        const QString key = message.getParam(1).toString();
        if (key == u"virtual.file"_s)
            updateTitle();
        else if (key == u"timecode.fps"_s)
            updateFrameRate();
    } else if (type == u"transcript.dirty"_s) {
        // Switches the mark that updateTitle() has reserved with "[*]"; the title text itself need
        // not be rebuilt.
        setWindowModified(mDocument.isDirty());
    } else if (type == u"transcript.media.change"_s) {
        const MediaReference media = mDocument.media();
        updateMediaContainer(media, message.getParam(1).toBool());
        if (m_services.library)
            m_services.library->addMedia(&media);
    }
}

void TranscriptWindow::refresh()
{
    updateTitle();
}

void TranscriptWindow::updateTitle()
{
    // A blocked update is dropped, not queued, and the same holds for updateTranscript(). Whoever
    // lifts the block has to call them again.
    if (fBlockUpdates)
        return;
    QStringList tags;
    const QString file = mDocument.file();
    if (!file.isEmpty() && isLocked(file))
        tags << u"Locked"_s;
    // For a locked file titled "Interview" this builds "Interview [Locked][*]", to which the
    // suffix is then added. An unsaved document has an empty file name and skips the lock test.
    QString title = mDocument.title();
    if (!tags.isEmpty())
        title += u" ["_s + tags.join(u", "_s) + u"]"_s;
    // Qt shows the changed mark where "[*]" stands.
    title += u"[*]"_s;
    setWindowTitle(m_services.titleWithSuffix ? m_services.titleWithSuffix(title)
                                              : title + u" - QixNoterra"_s);
}

void TranscriptWindow::updateTranscript()
{
    if (fBlockUpdates)
        return;
    mMyTranscript->setFont(QFont(mDocument.transcriptFont(), int(mDocument.transcriptFontSize())));
    mMyTranscript->setPlainText(mDocument.transcript().toString());
}

void TranscriptWindow::updatePreferences(const QString &key)
{
    if (affectsColouring(key))
        transcriptStyleModified();
    if (affectsAutosave(key)) {
        // An empty period means no autosaving, and the timer is stopped at once. Otherwise start()
        // sets the new period and counts from zero.
        const std::optional<int> period = WindowLayout::autosavePeriodMs(
            preferences().autosaveEnabled(), preferences().autosaveInterval());
        // Only a change of the autosave preferences starts the count again.
        if (period)
            mAutoSaveTimer->start(*period);
        else
            mAutoSaveTimer->stop();
    }
}

void TranscriptWindow::updateDarkMode()
{
    // The palettes hold plain colour values, which do not follow the mode by themselves. They are
    // therefore resolved anew on each switch, and the transcript's colouring is renewed as well.
    setBackground(mTranscriptToolbar, MyColors::toolbarGreen().resolved());
    mTranscriptToolbar->update();
    setTextColor(mTranscriptFooter, MyColors::toolbarLabel().resolved());
    mTranscriptFooter->update();
    mSettingsButton->updateBackground();
    transcriptStyleModified();
}

// --- text ------------------------------------------------------------------------------------

void TranscriptWindow::MyTranscript_subTextChange()
{
    mDocument.setDirty(true, false);
    transcriptModified();
    // There may be no media container. If there is one, it is told after each change whether the
    // text is empty, so it also hears when the last character is deleted.
    if (mMediaContainer)
        mMediaContainer->setEmptyTextField(mMyTranscript->document()->isEmpty());
}

void TranscriptWindow::transcriptModified()
{
    mSyntax->handleTextChanged();
    // Starting a running timer begins its second anew, so the next tick waits for a pause in
    // typing. After changes at 0.0, 0.6 and 1.1 seconds, it comes at 2.1 seconds.
    mStyleTextTimer->start();
}

void TranscriptWindow::transcriptStyleModified()
{
    mSyntax->handleStyleChanged();
    // This is the same timer that typing restarts, so a preference or dark mode change also puts
    // off a tick that was nearly due.
    mStyleTextTimer->start();
}

void TranscriptWindow::setText(const QString &text)
{
    mMyTranscript->setPlainText(text);
}

bool TranscriptWindow::getColorTimeCodes() const
{
    return preferences().timecodeColoring();
}

void TranscriptWindow::updateFrameRate()
{
    mTranscriptFooter->updateLabel();
    // The provider holds its own copy of the rate, which has to be written again whenever the
    // document's rate changes. Without a container or a provider, only the footer is updated.
    if (mMediaContainer) {
        if (MediaProvider *provider = mMediaContainer->getProvider())
            provider->mTranscriptFrameRate = getFPS();
    }
}

void TranscriptWindow::doTranscriptSettings()
{
    // The service may be empty, so it is tested before the call. The window re-reads the settings
    // only when the service returns true.
    if (m_services.documentSettings && m_services.documentSettings(*this))
        updateTranscriptSettings();
}

void TranscriptWindow::SettingsButton_pbClick()
{
    doTranscriptSettings();
}

void TranscriptWindow::StyleTextTimer_Action()
{
    // The timer is not stopped here, so this runs again each second, even when nothing has
    // changed.
    mSyntax->updateField(200);
}

void TranscriptWindow::AutoSaveTimer_Action()
{
    autoSave();
}

void TranscriptWindow::GameComboTimer_Action()
{
    if (m_services.shortcuts)
        m_services.shortcuts->pollGameCombos(this);
}

// --- activation, closing, drops ------------------------------------------------------------

void TranscriptWindow::changeEvent(QEvent *event)
{
    DocumentWindow::changeEvent(event);
    // The same event type reports both gaining and losing activation; isActiveWindow() tells which
    // of the two it was.
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        Event_Activate();
    else
        Event_Deactivate();
}

void TranscriptWindow::Event_Activate()
{
    // The active window becomes the target of the shortcuts. The file's status is checked on each
    // return to the window, since the file may have changed on disk in the meantime.
    if (m_services.shortcuts)
        m_services.shortcuts->setTarget(this);
    checkFileStatus();
}

void TranscriptWindow::Event_Deactivate()
{
    // Closing and destroying the window remove the target too, so one window can make this call
    // several times.
    if (m_services.shortcuts)
        m_services.shortcuts->removeTarget(this);
}

void TranscriptWindow::closeEvent(QCloseEvent *event)
{
    DocumentWindow::closeEvent(event);
    // The base class decides whether the window may close. Only an accepted event leads to the
    // teardown, and m_closed keeps a second close event from repeating it.
    if (event->isAccepted() && !m_closed)
        Event_Close();
}

void TranscriptWindow::Event_Close()
{
    m_closed = true;
    if (ZYL_Broadcaster *b = bus())
        b->removeListener(this);
    // Nothing reaches a closed window, also not from another bus.
    stopListening();
    if (m_services.shortcuts)
        m_services.shortcuts->removeTarget(this);
    // A closed window object can live on for a while before it is deleted. With its timers
    // stopped, it no longer autosaves, colours or polls for shortcuts.
    mStyleTextTimer->stop();
    mAutoSaveTimer->stop();
    mGameComboTimer->stop();
    mPrinter.reset();
    // The media container is closed here but not deleted; the destructor does that.
    if (mMediaContainer)
        mMediaContainer->close();
}

bool TranscriptWindow::carriesFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    // One local file anywhere in the list is enough here, whereas mediaFileOfDrag() looks at the
    // first item only. A drag of a web address followed by a local file is thus kept away from the
    // text and then refused as media.
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

QString TranscriptWindow::mediaFileOfDrag(const QMimeData *data) const
{
    // An empty result means that the drag is not accepted. Without the file type service that is
    // the answer for any drag.
    if (!m_services.fileTypes || !data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    // Only the first item of a drag counts.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    const QString file = urls.first().toLocalFile();
    // The file must match one of the registered drag types; otherwise the drag is refused while it
    // is still over the window.
    if (!FileTypeRegistry::instance().matches(m_services.fileTypes->getDragTypes(), file))
        return {};
    return file;
}

void TranscriptWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (mediaFileOfDrag(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void TranscriptWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (mediaFileOfDrag(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

// Also called from eventFilter() for drops on the text. The event's position is then relative to
// the viewport, which does not matter because it is not used here.
void TranscriptWindow::dropEvent(QDropEvent *event)
{
    const QString file = mediaFileOfDrag(event->mimeData());
    if (file.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    defineMediaFile(file);
}

bool TranscriptWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Keys only. Pressing or releasing Alt refreshes the hand at the last pointer position, so it
    // changes without a mouse move. When checkForShortcut() returns true, the filter swallows the
    // key and the text does not receive it.
    if (watched == mMyTranscript) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Alt)
                updateHover(m_lastHover, key->modifiers() | Qt::AltModifier);
            // The last key code stands in as the tab key's, as it always did.
            return checkForShortcut(key->text(), 9);
        }
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            // Alt is removed by hand here, and added by hand on the press, so the outcome does not
            // depend on whether the event's own modifiers already include the key that caused it.
            if (key->key() == Qt::Key_Alt)
                updateHover(m_lastHover, key->modifiers() & ~Qt::AltModifier);
            return false;
        }
        default:
            return false;
        }
    }
    if (watched != mMyTranscript->viewport())
        return DocumentWindow::eventFilter(watched, event);
    switch (event->type()) {
    // The zero timer lets this paint finish first; initializePane() then runs from the event loop.
    // Returning false leaves the painting to the text field.
    case QEvent::Paint:
        // The text shows: now the media player.
        if (m_paneWaitsForProvider)
            QTimer::singleShot(0, this, &TranscriptWindow::initializePane);
        return false;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        updateHover(mouse->position().toPoint(), mouse->modifiers());
        return false;
    }
    // The second press of a quick pair arrives as a double click. Without that case it would
    // select a word instead of following the time code.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        return MyTranscript_MouseDown(mouse->position().toPoint(), mouse->modifiers());
    }
    case QEvent::Leave:
        // A negative x stands for "pointer not over the text": updateHover() then shows no link,
        // even if Alt is pressed or released later.
        m_lastHover = QPoint(-1, -1);
        setHand(false);
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Qt derives the enter and move events from QDropEvent, so one cast serves all three
        // types.
        auto *drag = static_cast<QDropEvent *>(event);
        // Files dropped on the text are the window's drop; they never become text.
        if (!carriesFiles(drag->mimeData()))
            return false;
        if (event->type() == QEvent::Drop)
            dropEvent(drag);
        else if (mediaFileOfDrag(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        // Handled even when the files were refused; otherwise the text field would get the event
        // and could insert the file names.
        return true;
    }
    default:
        return false;
    }
}

// --- time codes as links ---------------------------------------------------------------------

qsizetype TranscriptWindow::characterAt(const QPoint &viewportPoint) const
{
    // cursorForPosition() returns the nearest position, even for a point far beyond the text. It
    // therefore serves only to find the block; the lines below test whether the point really lies
    // on a character, and -1 means that it does not.
    const QTextCursor nearest = mMyTranscript->cursorForPosition(viewportPoint);
    const QTextBlock block = nearest.block();
    const QTextLayout *layout = block.layout();
    if (!block.isValid() || !layout)
        return -1;
    // Goes from viewport to document by the scroll offsets, then to the block by its position. A
    // point at y = 10 with the text scrolled by 200 is at 210 in the document; in a block that
    // starts at 180 it is at 30, which is the second line if lines are 16 high.
    const QPointF inDocument(viewportPoint.x() + mMyTranscript->horizontalScrollBar()->value(),
                             viewportPoint.y() + mMyTranscript->verticalScrollBar()->value());
    const QPointF inBlock = inDocument - layout->position();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (inBlock.y() < line.y() || inBlock.y() >= line.y() + line.height())
            continue;
        // The natural width ends with the text, so the empty space to the right of a short line
        // does not count as its last character.
        if (inBlock.x() < line.x() || inBlock.x() >= line.x() + line.naturalTextWidth())
            return -1;
        // CursorOnCharacter picks the character under the point rather than the nearest gap
        // between two characters. The offset counts from the start of the block, not of the line,
        // so the block's position is all that has to be added: offset 7 in a block at 120 gives
        // 127.
        const int offset = line.xToCursor(inBlock.x(), QTextLine::CursorOnCharacter);
        if (offset < line.textStart() || offset >= line.textStart() + line.textLength())
            return -1;
        return block.position() + offset;
    }
    return -1;
}

void TranscriptWindow::setHand(bool hand)
{
    // Mouse moves call this constantly; the cursor is set only when the state really changes.
    if (hand == m_handShown)
        return;
    m_handShown = hand;
    // The text's own cursor: it goes with the pointer's stay over the text and with the window.
    mMyTranscript->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void TranscriptWindow::updateHover(const QPoint &viewportPoint, Qt::KeyboardModifiers modifiers)
{
    // Stored before any test, so that a later Alt press or release can judge the same point again.
    m_lastHover = viewportPoint;
    bool link = false;
    // Alt turns the links off; a view that lags behind the text shows no link.
    if (!modifiers.testFlag(Qt::AltModifier) && viewportPoint.x() >= 0 && viewIsCurrent()) {
        // characterAt() gives -1 beside the text, and that value must not reach the lookup in the
        // DOM.
        const qsizetype character = characterAt(viewportPoint);
        link = character >= 0 && dom().timecodeAtCharPos(character) != nullptr;
    }
    setHand(link);
}

bool TranscriptWindow::MyTranscript_MouseDown(const QPoint &viewportPoint,
                                              Qt::KeyboardModifiers modifiers)
{
    // With Alt held, the press goes on to the text field, so the caret can be placed inside a time
    // code to edit it.
    if (modifiers.testFlag(Qt::AltModifier))
        return false;
    // The click goes by the text as it is now, and by the very character the hand is over.
    const std::optional<TimeCodeSpot> code = timeCodeAt(characterAt(viewportPoint));
    // Corrects the hand in case the last hover was judged against an older state of the text.
    setHand(code.has_value());
    if (!code)
        return false;
    // Returning true keeps the press from the text field, so following a time code does not move
    // the caret. A press beside a code returns false and places the caret as usual.
    setCurrentTime(code->time);
    return true;
}

void TranscriptWindow::displayMessage(const QString &message, const QString &explanation,
                                      const QString &title)
{
    // A dialog service, when given, takes over the message completely. Otherwise the host's runner
    // shows it as a note that belongs to this window.
    if (m_services.dialogs) {
        m_services.dialogs->dlgDisplayMessage(message, explanation, title);
        return;
    }
    MessageRequest request;
    request.title = title;
    request.message = message;
    request.explanation = explanation;
    request.icon = MessageIcon::Note;
    request.parent = this;
    host().dialogRunner().runMessage(request);
}

} // namespace Qix
