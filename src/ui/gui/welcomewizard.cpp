/*
 * Runs the first-time setup window, a stack of pages whose controls act at once through the
 * services handed in. The constructor builds the pages before it fills the boxes, because makePage
 * creates the controls that later calls read and set. Buttons and arrow keys pass through goBack
 * and goNext to goPage, which selects the page and adjusts the buttons. A changed box runs
 * boxChanged, which stores, saves and announces the value unless m_blockUpdates is set. While a
 * model downloads, a timer keeps calling updateWhisperControls to poll the catalogue. Hiding keeps
 * the object alive, and showWizard refreshes it before showing it again.
 */
#include "ui/gui/welcomewizard.h"

#include "base/logger.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/zyl_controls.h"
#include "storage/apppreferences.h"
#include "ui/gui/appiconbadge.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

// Defined out of line so that the interface's vtable has a home here. Being virtual, it lets a
// catalogue be destroyed through a WelcomeModels pointer.
WelcomeModels::~WelcomeModels() = default;

namespace {

// Compared for equality only, so an older build started after a newer one counts as a different
// build too.
constexpr qint64 ThisBuild = QIX_BUILD_NUMBER;
const QString s_category = u"welcome"_s;

// The values double as indexes into the stack and into makePage's name tables, so their order is
// the page order. A new page also needs a case in pageTitle and pageText, a name in each table and
// a higher PageCount.
enum Page { Welcome, Updates, SpeechModel, FootPedal, ShareData, AllSet };

// Puts one empty line between the parts and nothing at the ends: the parts a and b give a, two
// line breaks, b.
QString paragraphs(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(u"\n\n"_s);
}

// The model page's note, in the small system font below the status.
QString modelNote()
{
    return paragraphs(
        {u"Whisper uses model files to transcribe audio. Different models have different "
         u"results. Smaller models are faster but less accurate. Larger models take longer to "
         u"transcribe and require more computing power, but may be more accurate."_s,
         u"Your data is private! The transcription runs on your computer, no data is sent to "
         u"the cloud and your data is not used to train the model."_s});
}

// The rectangle is empty because the page's layout places the label. Without word wrap the long
// paragraphs would not fit the 516 pixels of the panels.
QLabel *textLabel(QWidget *page, const QString &name, const QString &text)
{
    QLabel *label = ZYL_Controls::createLabel(page, name, text, QRect(),
                                              Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Takes a plain int, and a number outside 0 to 5 gives an empty string.
QString WelcomeWizard::pageTitle(int page)
{
    switch (page) {
    case Welcome:
        return u"Welcome to QixNoterra!"_s;
    case Updates:
        return u"Check for Updates?"_s;
    case SpeechModel:
        return u"Download an AI Transcription Model"_s;
    case FootPedal:
        return u"Set Up Foot Pedal"_s;
    case ShareData:
        return u"Help Make QixNoterra Better!"_s;
    case AllSet:
        return u"You're All Set!"_s;
    }
    return {};
}

// Uses the same page numbers as pageTitle, so title and text stay paired. The paragraphs hold no
// line breaks of their own; the label wraps them.
QString WelcomeWizard::pageText(int page)
{
    switch (page) {
    case Welcome:
        return paragraphs(
            {u"Privacy-first AI media transcription that runs on your computer. Take free-form "
             u"notes or fine tune your transcript, with custom snippets and search-and-replace. "
             u"Insert clickable time codes to jump to precise moments, and control playback "
             u"from your keyboard or foot pedal."_s,
             u"This window will help you configure some basic QixNoterra settings."_s,
             u"If you'd rather not do this right now, click the Close button. You can return to "
             u"this window at any time by selecting the \"Tools > Show First-Time Setup\" menu "
             u"item."_s});
    case Updates:
        return paragraphs(
            {u"QixNoterra can check for new versions automatically."_s,
             u"Other than the current version of QixNoterra, no additional data is sent to our "
             u"servers during version checks."_s,
             u"You can always change your mind. This setting is available within the "
             u"Preferences window."_s,
             u"You can also manually check for updates using the \"Check for Updates\" menu "
             u"item."_s});
    case SpeechModel:
        return paragraphs(
            {u"QixNoterra now supports automatic speech-to-text transcription via Whisper, a "
             u"well established AI model."_s,
             u"To use Whisper to transcribe, you need to download at least one Whisper model. "
             u"We suggest starting with the Base model. (You can download additional models "
             u"using the Manage Models window, available via the Tools menu.)"_s});
    case FootPedal:
        return paragraphs(
            {u"Own a Foot Pedal?"_s,
             u"If you have a USB foot pedal, you can use the Foot Pedal Wizard to map its pedals "
             u"to specific media controls. Just plug your pedal in and click the button."_s,
             u"You can also set up your foot pedal, or any other USB input device, using the "
             u"\"Edit Shortcuts...\" menu item."_s});
    case ShareData:
        return paragraphs(
            {u"If you don't mind, please allow QixNoterra to send anonymous usage data to "
             u"Quorvex to help us improve QixNoterra."_s,
             u"Data that is sent is completely anonymous and cannot be used to identify you. "
             u"Data sent will never include your media files and transcripts: we take data "
             u"privacy seriously."_s,
             u"To see a detailed description of the kinds of data that we do collect, click "
             u"\"What We Collect\"."_s,
             u"You can always change your mind. This setting is available within the "
             u"Preferences window."_s});
    case AllSet:
        return paragraphs(
            {u"Time to get to work!"_s,
             u"To get started, open a new document and assign a media file to it by clicking "
             u"\"Select Media Source...\"."_s,
             u"Once the media file loads, QixNoterra will ask you if you want to transcribe the "
             u"audio. If you decline, you can always start transcription later via the "
             u"\"Transcribe\" button."_s,
             u"Thanks again for using QixNoterra!"_s});
    }
    return {};
}

// The order of steps matters: pages first, then the navigation buttons, then the preferences into
// the boxes, then page 0. CustomizeWindowHint with just the title and close hints leaves out the
// minimise and maximise buttons, which suits the fixed size.
WelcomeWizard::WelcomeWizard(WelcomeWizardServices services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_services(std::move(services))
{
    // The preferences are dereferenced without a test throughout, unlike the callbacks and the
    // models, which may be unset.
    Q_ASSERT(m_services.preferences);
    setObjectName(u"WelcomeWizard"_s);
    setWindowTitle(u"Welcome to QixNoterra"_s);
    setFixedSize(DesignWidth, DesignHeight);

    m_badge = new AppIconBadge(m_services.appIcon, this);
    m_badge->setObjectName(u"Canvas1"_s);
    m_badge->setGeometry(20, 14, 64, 64);
    m_panels = new QStackedWidget(this);
    m_panels->setObjectName(u"Panels"_s);
    // Starts 20 pixels right of the badge (20 + 64 + 20 = 104) and ends 20 short of the window's
    // edge (104 + 516 = 620 of 640).
    m_panels->setGeometry(104, 14, 516, 410);
    // Adding the pages in ascending order makes each stack index equal its Page value, which
    // goPage and currentPage rely on.
    for (int page = 0; page < PageCount; ++page)
        m_panels->addWidget(makePage(page));

    constexpr qint64 bottom = 2;
    m_close = KV_PushButton::create(this, u"MyCloseButton"_s, u"Close"_s, QRect(20, 440, 80, 20),
                                    bottom);
    m_back = KV_PushButton::create(this, u"BackButton"_s, u"< Back"_s, QRect(432, 440, 90, 20),
                                   bottom);
    m_next = KV_PushButton::create(this, u"NextButton"_s, u"Next >"_s, QRect(530, 440, 90, 20),
                                   bottom);
    // Hides directly, without a close event, so closeEvent plays no part here.
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_back, &QPushButton::clicked, this, &WelcomeWizard::goBack);
    connect(m_next, &QPushButton::clicked, this, &WelcomeWizard::goNext);

    // The page keys work whatever button or box has the focus.
    const auto key = [this](Qt::Key k, auto action) {
        auto *shortcut = new QShortcut(QKeySequence(k), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    key(Qt::Key_Left, [this] { goBack(); });
    // The Done button leaves the last page through goNext and hides the window. The key is stopped
    // before that, so pressing it repeatedly does not close the wizard.
    key(Qt::Key_Right, [this] {
        if (currentPage() == PageCount - 1)
            beep();
        else
            goNext();
    });
    key(Qt::Key_Escape, [this] { hide(); });

    // Single shot: a poll that finds the download still running starts the timer again, so polling
    // ends by itself once the download completes, fails or is no longer listed.
    m_downloadTimer.setSingleShot(true);
    m_downloadTimer.setInterval(DownloadPollMs);
    connect(&m_downloadTimer, &QTimer::timeout, this, &WelcomeWizard::updateWhisperControls);

    ZYL_Controls::centerOnScreen(this);

    // Opening: the boxes show the preferences without writing them back.
    m_blockUpdates = true;
    // A new box is unchecked, so a stored true emits toggled here. The flag makes boxChanged
    // return before it saves or calls preferencesChanged.
    m_checkUpdates->setChecked(m_services.preferences->autoUpdateEnabled());
    m_shareData->setChecked(m_services.preferences->shareTelemetryData());
    m_blockUpdates = false;
    updateLastSeenPreference();
    // Also needed for the buttons: it hides Back on the first page.
    goPage(0);
}

WelcomeWizard::~WelcomeWizard() = default;

// Lays out title and text, then the controls of the page's own case, then a stretch that pushes
// everything to the top. The controls are kept in members, so this runs once for each page; a
// second run would redirect those pointers to new widgets.
QWidget *WelcomeWizard::makePage(int page)
{
    // Made without a parent; the stack takes ownership when the constructor adds the page.
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Indexed by page, so each table needs one entry for every page: page 2 is named Label4 for
    // its title and Label1 for its text.
    static const char *const titleNames[] = {"Label10", "Label3", "Label4",
                                             "Label5",  "Label7", "Label8"};
    static const char *const textNames[] = {"StaticText1", "StaticText2", "Label1",
                                            "StaticText3", "Label6",      "Label9"};
    QLabel *title = ZYL_Controls::createLabel(panel, QLatin1String(titleNames[page]),
                                              pageTitle(page), QRect(), Qt::AlignLeft);
    QFont bold = title->font();
    bold.setBold(true);
    // Scales the label's own size, so the title follows the font in use: 12 points become 15.
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(textLabel(panel, QLatin1String(textNames[page]), pageText(page)));

    switch (page) {
    case Updates:
        m_checkUpdates = preferenceBox(panel, u"CheckUpdatesBox"_s,
                                       u"Check for Updates Automatically"_s,
                                       &AppPreferences::setAutoUpdateEnabled);
        layout->addWidget(m_checkUpdates);
        break;
    case SpeechModel: {
        m_download = new QPushButton(u"Download Base Model"_s, panel);
        m_download->setObjectName(u"DownloadModelButton"_s);
        m_download->setAutoDefault(false);
        connect(m_download, &QPushButton::clicked, this,
                &WelcomeWizard::DownloadModelButton_Action);
        layout->addWidget(m_download, 0, Qt::AlignHCenter);
        m_downloadStatus = textLabel(panel, u"DownloadModelStatus"_s, u"Status..."_s);
        m_downloadStatus->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        layout->addWidget(m_downloadStatus);
        QLabel *note = textLabel(panel, u"Label2"_s, modelNote());
        note->setFont(ZYL_Controls::smallSystemFont());
        layout->addWidget(note);
        break;
    }
    case FootPedal:
        m_setupPedal = KV_PushButton::create(panel, u"SetupFootPedalButton"_s,
                                             u"Set Up Foot Pedal"_s, QRect(), 0);
        // Decided once, since the services do not change after construction; updateControls does
        // not revisit it.
        m_setupPedal->setEnabled(bool(m_services.setUpFootPedal));
        connect(m_setupPedal, &QPushButton::clicked, this,
                &WelcomeWizard::SetupFootPedalButton_Action);
        layout->addWidget(m_setupPedal, 0, Qt::AlignHCenter);
        m_setupComplete = ZYL_Controls::createLabel(panel, u"SetupCompleteLabel"_s,
                                                    u"Your pedal is set up!"_s, QRect(),
                                                    Qt::AlignHCenter);
        // Hidden until updateControls finds a pedal set up. A hidden widget takes no room in the
        // layout.
        m_setupComplete->hide();
        layout->addWidget(m_setupComplete);
        break;
    case ShareData:
        m_shareData = preferenceBox(panel, u"ShareDataCheckbox"_s, u"Share Anonymous Usage Data"_s,
                                    &AppPreferences::setShareTelemetryData);
        layout->addWidget(m_shareData);
        m_whatWeCollect = new QPushButton(u"What We Collect"_s, panel);
        m_whatWeCollect->setObjectName(u"WhatWeCollectButton"_s);
        m_whatWeCollect->setAutoDefault(false);
        connect(m_whatWeCollect, &QPushButton::clicked, this, [this] {
            if (m_services.openTelemetryPage)
                m_services.openTelemetryPage();
        });
        layout->addWidget(m_whatWeCollect, 0, Qt::AlignLeft);
        break;
    default:
        break;
    }
    layout->addStretch(1);
    return panel;
}

// Refreshes first, because preferences, models and shortcuts may have changed while the window was
// hidden. Raising and activating matter when it is already open behind another window, where show
// alone changes nothing.
void WelcomeWizard::showWizard()
{
    updateControls();
    show();
    raise();
    activateWindow();
}

int WelcomeWizard::currentPage() const
{
    return m_panels->currentIndex();
}

// Tests isHidden rather than isVisible, because a button inside a window that is not shown is
// never visible; this way paging works then too. On page 0 Back is hidden, so the Left key does
// nothing.
void WelcomeWizard::goBack()
{
    if (!m_back->isHidden() && m_back->isEnabled())
        goPage(currentPage() - 1);
}

// From page 5 this asks goPage for page 6, which is how Done hides the window.
void WelcomeWizard::goNext()
{
    if (!m_next->isHidden() && m_next->isEnabled())
        goPage(currentPage() + 1);
}

// Page 5 shows Back and Done. A request for page 6 hides the window and leaves page 5 selected, so
// the next showWizard opens there.
void WelcomeWizard::goPage(int page)
{
    if (page >= PageCount) {
        hide();
        return;
    }
    if (page < 0)
        return;
    m_panels->setCurrentIndex(page);
    m_back->setVisible(page > 0);
    m_next->setVisible(true);
    m_next->setText(page == PageCount - 1 ? u"Done"_s : u"Next >"_s);
}

// The callback is tested first, because calling an empty std::function throws. The answer is
// fetched on each call and not kept.
bool WelcomeWizard::isPedalSetup() const
{
    return m_services.pedalSetUp && m_services.pedalSetUp();
}

// A box emits toggled only when its value differs, so unchanged preferences cause no save. If one
// went from false to true while the wizard was hidden, its box flips and boxChanged runs once.
void WelcomeWizard::updateControls()
{
    // Not blocked: a box that changes stores its value again and saves.
    m_checkUpdates->setChecked(m_services.preferences->autoUpdateEnabled());
    m_shareData->setChecked(m_services.preferences->shareTelemetryData());
    m_setupComplete->setVisible(isPedalSetup());
    updateWhisperControls();
}

// The equality test keeps later starts of the same build from saving the preferences again.
void WelcomeWizard::updateLastSeenPreference()
{
    if (m_services.preferences->lastSeenWelcomeSetup() == ThisBuild)
        return;
    m_services.preferences->setLastSeenWelcomeSetup(ThisBuild);
    savePreferences();
}

// The cases are tried in order: an installed model outranks anything the download list says, then
// come no download, a failed, a complete and a running one. With a catalogue, the button is
// enabled only where a click can start something: nothing listed, or a failure.
void WelcomeWizard::updateWhisperControls()
{
    const QString installed = u"A model is installed -- you're ready to transcribe!"_s;
    const auto show = [this](bool enabled, const QString &status) {
        m_download->setEnabled(enabled);
        ZYL_Controls::setText(m_downloadStatus, status);
    };
    // Stopped first, so no earlier shot stays pending when this is called outside the timer; only
    // the running case below starts it again.
    m_downloadTimer.stop();
    WelcomeModels *models = m_services.models;
    if (!models) {
        m_download->setEnabled(false);
        return;
    }
    if (models->hasAvailableModels()) {
        show(false, installed);
        return;
    }
    const std::optional<WelcomeModels::Download> download = models->download(BaseModel);
    if (!download) {
        show(true, u"Click to download your first model."_s);
    } else if (download->failed) {
        // A failed download does not lock the page: the button starts a new one.
        show(true, u"There was an error downloading the model. Please try again later."_s);
    } else if (download->complete) {
        show(false, installed);
    } else {
        // Rounds to the nearest whole number: a progress of 0.456 gives 45.6 and shows 46%.
        const long percent = std::lround(download->progress * 100);
        show(false, u"Downloading: %1%\nYou do not need to wait for the download to finish "
                    u"before moving to the next page."_s
                        .arg(percent));
        m_downloadTimer.start();
    }
}

// Disables the button at once, so a second click cannot ask again. The outcome is left to the
// timer: a second later updateWhisperControls replaces this text with what the catalogue lists,
// and enables the button again if the download failed or was not listed.
void WelcomeWizard::DownloadModelButton_Action()
{
    if (m_services.models)
        m_services.models->downloadModel(BaseModel);
    m_download->setEnabled(false);
    ZYL_Controls::setText(m_downloadStatus, u"Downloading model..."_s);
    m_downloadTimer.start();
}

void WelcomeWizard::SetupFootPedalButton_Action()
{
    if (m_services.setUpFootPedal)
        m_services.setUpFootPedal();
    // Finished or cancelled, the page follows the shortcut set as it is now.
    updateControls();
}

// The setter comes in as a member pointer, so one handler serves both boxes. The box starts
// unchecked, and the constructor fills it in later.
QCheckBox *WelcomeWizard::preferenceBox(QWidget *page, const QString &name, const QString &caption,
                                         void (AppPreferences::*store)(bool))
{
    auto *box = new QCheckBox(caption, page);
    box->setObjectName(name);
    // Every change of the value, the user's or the wizard's own, runs the rule.
    connect(box, &QCheckBox::toggled, this, [this, box, store] { boxChanged(box, store); });
    return box;
}

// Stores, saves, then announces, so preferencesChanged already finds the new value in the
// preferences. A failed save does not hold back the announcement.
void WelcomeWizard::boxChanged(QCheckBox *box, void (AppPreferences::*store)(bool))
{
    if (m_blockUpdates)
        return;
    (m_services.preferences->*store)(box->isChecked());
    savePreferences();
    if (m_services.preferencesChanged)
        m_services.preferencesChanged();
}

void WelcomeWizard::savePreferences()
{
    // The choice holds for this run all the same; the box keeps it.
    if (const Result<void> saved = m_services.preferences->save(); !saved)
        Logger::error(s_category, u"Could not save the preferences: "_s + saved.error().detail);
}

void WelcomeWizard::beep()
{
    if (m_services.beep)
        m_services.beep();
    else
        QApplication::beep();
}

// Ignoring the event keeps the window and its page for the next showWizard. During a quit it must
// be accepted, because Qt takes an ignored close event as a refusal to close.
void WelcomeWizard::closeEvent(QCloseEvent *event)
{
    if (m_services.quitting && m_services.quitting()) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}

} // namespace Qix
