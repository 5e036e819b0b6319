/*
 * Shows the application's preferences in two tabbed panes, with buttons for shortcuts, reset and
 * the settings file. The constructor stores the services, builds the menu bar and controls, then
 * calls initialize, which binds the panes and shows the window; that first show triggers
 * placePanes through showEvent. A reset changes the preferences object first and then refills both
 * panes through preferencesChanged. The window is meant to be kept: closing hides it unless the
 * program is quitting, so the controls and their bindings survive until the next show.
 */
#include "window/gui/preferenceswindow.h"

#include "base/applocations.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogrunner.h"
#include "base/gui/dialogutilities.h"
#include "base/util/fileitem.h"
#include "base/util/fileutilities.h"
#include "base/util/localfilesystem.h"
#include "controls/gui/dialogcontrols.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/zyl_controls.h"
#include "storage/apppreferences.h"
#include "storage/version2to3migrator.h"
#include "ui/gui/menuregistry.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"
#include "window/gui/transcriptsettingscontainer.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Where each pane lies, in the window's coordinates.
const QRect s_generalPlace(25, 36, 591, 546);
// The pane is centred in the 640 wide content: 80 on the left, 480 for the pane, 80 on the right.
const QRect s_newDocumentPlace(80, 36, 480, 535);

} // namespace

// The order matters: createControls hands m_services.general to the general pane, and initialize
// fills panes that must exist by then. The window has no parent and is already visible when the
// constructor returns.
PreferencesWindow::PreferencesWindow(AppPreferences &prefs, PreferencesWindowServices services)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                               | Qt::WindowCloseButtonHint)
    , m_services(std::move(services))
{
    setObjectName(u"PreferencesWindow"_s);
    setWindowTitle(u"QixNoterra Preferences"_s);
    m_content = new QWidget(this);
    setCentralWidget(m_content);
    if (m_services.menus) {
        setMenuBar(m_services.menus->buildMenuBar(this));
        auto *handlers = new MenuHandlers(MenuHandlers::Role::Window, this);
        AddMenuHandlers(*handlers);
    }
    // The content is the fixed 640 x 640; a menu bar of the window comes on top of it.
    const int barHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    // The bar's height is added so that the content keeps its full 640. A bar with a height hint
    // of 22 gives a window 662 high; without a bar nothing is added.
    setFixedSize(WindowWidth, WindowHeight + barHeight);
    ZYL_Controls::centerOnScreen(this);
    createControls();
    initialize(prefs);
}

PreferencesWindow::~PreferencesWindow() = default;

// Makes the widgets and wires the buttons but reads no preferences. The panes get no geometry
// here; placePanes gives it once the tab panel has been laid out.
void PreferencesWindow::createControls()
{
    using namespace DialogControls;
    // Tab order: the tabs (and the panes' controls), then the three buttons.
    mPrefTabPanel = place(new QTabWidget(m_content), u"PrefTabPanel"_s, QRect(20, 4, 600, 586));
    auto *generalPage = new QWidget;
    auto *newDocumentPage = new QWidget;
    mPrefTabPanel->addTab(generalPage, u"General"_s);
    mPrefTabPanel->addTab(newDocumentPage, u"New Document"_s);
    mPrefTabPanel->setCurrentIndex(0);
    mGeneralPrefsPane = new GeneralPrefsContainer(m_services.general, generalPage);
    mGeneralPrefsPane->setObjectName(u"GeneralPrefsPane"_s);
    mNewDocPrefsPane = new TranscriptSettingsContainer(newDocumentPage);
    mNewDocPrefsPane->setObjectName(u"NewDocPrefsPane"_s);

    mEditShortcutsButton = button(m_content, u"EditShortcutsButton"_s, u"Edit Shortcuts..."_s,
                                  QRect(20, 600, 130, 20));
    mEditShortcutsButton->setToolTip(
        u"Opens a dialog for creating and editing shortcuts and text snippets."_s);
    mResetButton
        = button(m_content, u"ResetButton"_s, u"Reset to Defaults"_s, QRect(162, 600, 130, 20));
    mResetButton->setToolTip(
        u"Reset preferences to system defaults or an older QixNoterra 2.2 preference file"_s);
    mRevealSettingsButton = button(m_content, u"RevealSettingsButton"_s, u"Reveal Settings File"_s,
                                   QRect(459, 600, 161, 20));
    mRevealSettingsButton->setToolTip(u"Reveal the location of the settings file"_s);
    // Hidden until initialize has asked the preferences whether there are hidden keys.
    mRevealSettingsButton->setVisible(false);

    connect(mEditShortcutsButton, &QPushButton::clicked, this,
            &PreferencesWindow::EditShortcutsButton_Action);
    connect(mResetButton, &QPushButton::clicked, this, &PreferencesWindow::resetDefaults);
    connect(mRevealSettingsButton, &QPushButton::clicked, this,
            &PreferencesWindow::RevealSettingsButton_Action);
}

// Close Window takes the same way out as the close box, hiding the window. The enabler keeps the
// command enabled whatever the state of the window.
void PreferencesWindow::AddMenuHandlers(MenuHandlers &handlers)
{
    handlers.bind(u"FileClose"_s, [this] {
        hideWindow();
        return true;
    });
    handlers.setEnabler([](MenuModel &menus) { menus.setEnabled(u"FileClose"_s, true); });
}

void PreferencesWindow::placePanes()
{
    // The pages are laid out once the tab panel shows, and only the page in front: every page
    // takes the front page's place.
    QWidget *front = mPrefTabPanel->currentWidget();
    // The panes are children of their tab pages, but their places are given in the coordinates of
    // the content. Subtracting the page's corner converts them: with a page at (22, 30), the
    // general pane's (25, 36) becomes (3, 6).
    const QPoint origin = front->mapTo(m_content, QPoint());
    const std::pair<QWidget *, QRect> panes[]
        = {{mGeneralPrefsPane, s_generalPlace}, {mNewDocPrefsPane, s_newDocumentPlace}};
    for (const auto &[pane, place] : panes) {
        pane->parentWidget()->setGeometry(front->geometry());
        pane->setGeometry(place.translated(-origin));
        // The locks are set after the geometry, so the pane is tied to its page's four edges from
        // its final place.
        EdgeAnchors::setLocks(pane, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                        | AnchorEdge::Bottom);
    }
    m_panesPlaced = true;
}

// Ends by showing the window, so use preferencesChanged for a plain refill. The preferences are
// held by a QPointer, not owned; it turns null if they are destroyed, which the later methods
// check.
void PreferencesWindow::initialize(AppPreferences &prefs)
{
    preferences = &prefs;
    mGeneralPrefsPane->initialize(prefs);
    mNewDocPrefsPane->initializeForPreferences(prefs);
    // Decided once: a hidden key added later does not bring the button.
    mRevealSettingsButton->setVisible(prefs.hasHiddenPreferences());
    show();
}

void PreferencesWindow::preferencesChanged()
{
    if (!preferences)
        return;
    mGeneralPrefsPane->initialize(*preferences);
    mNewDocPrefsPane->initializeForPreferences(*preferences);
}

// Without preferences or a dialog runner there is nobody to ask, and nothing is reset. Cancelling
// or dismissing the question leaves both the preferences and the panes as they are.
void PreferencesWindow::resetDefaults()
{
    if (!preferences || !m_services.dialogs)
        return;
    // Looked up once, so that the question offered and the check on its answer below agree even if
    // the older file comes or goes while the message is open.
    const bool older = Version2to3Migrator::version2PreferencesExist();
    const MessageRequest request
        = DialogUtilities::resetQuestion(u"preferences"_s, u"Older Preferences"_s, older, this);
    switch (m_services.dialogs->runMessage(request)) {
    case DialogAnswer::Action:
        preferences->resetToDefaults();
        break;
    case DialogAnswer::Alternate:
        // The older preferences are restored only if they were found before the question was
        // asked.
        if (!older)
            return;
        preferences->resetToVersion2Preferences();
        break;
    case DialogAnswer::Cancel:
    case DialogAnswer::Dismissed:
        return;
    }
    // A failed save is logged by the preferences; the panes show what they now hold.
    preferencesChanged();
}

void PreferencesWindow::hideWindow()
{
    hide();
}

void PreferencesWindow::EditShortcutsButton_Action()
{
    if (m_services.dialogUtilities)
        m_services.dialogUtilities->dlgEditShortcuts(nullptr);
}

// Opens nothing when no settings file is known, when no opener was given or when no address can be
// made for the file. The service's own file lookup, if set, wins over the standard location.
void PreferencesWindow::RevealSettingsButton_Action()
{
    const std::optional<QString> file = m_services.preferencesFile
                                            ? m_services.preferencesFile()
                                            : AppLocations::preferencesFile();
    if (!file || !m_services.openUrl)
        return;
    LocalFileSystem disk;
    const QUrl folder = FileUtilities::revealUrl(FileItem(disk, *file));
    if (!folder.isEmpty())
        m_services.openUrl(folder);
}

// Runs at every show. The panes are placed the first time only, after the base class has handled
// the event, while the shortcut button's state is checked anew each time.
void PreferencesWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_panesPlaced)
        placePanes();
    // The shortcut editor is another part of the program; until it is there, nothing opens.
    mEditShortcutsButton->setEnabled(
        m_services.dialogUtilities
        && m_services.dialogUtilities->canOpen(DialogRole::ShortcutEditor));
}

// While the program quits the event is accepted, so that this window does not hold up the quit.
void PreferencesWindow::closeEvent(QCloseEvent *event)
{
    if (m_services.appQuitting && m_services.appQuitting()) {
        event->accept();
        return;
    }
    // Every edit is already stored: closing only hides the window.
    event->ignore();
    hideWindow();
}

} // namespace Qix
