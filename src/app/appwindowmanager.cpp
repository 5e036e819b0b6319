/*
 * Carries out window commands and saves and restores the window layout. The order of the
 * application's window list decides which window a command acts on, which one the Window menu
 * checks and how the saved layout is stacked. Saving walks that list from back to front and turns
 * windows into entries; restoring replays the entries in sequence and raises the visible ones, so
 * the last ends up on top. For the floating tools to come back, createFloatingWindows has to run
 * before restoreUIState, and setLibraryWindow likewise for the library window.
 */
#include "app/appwindowmanager.h"

#include "app/app.h"
#include "app/appsettings.h"
#include "base/applocations.h"
#include "base/logger.h"
#include "ui/gui/floatingwindows.h"
#include "ui/gui/menuregistry.h"
#include "ui/menumodel.h"
#include "ui/uistatefile.h"
#include "ui/windowgeometry.h"
#include "ui/windowmenu.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Indexed by floating window type, so the order must match types 0, 1 and 2. The names are also
// the entry types in the state file; renaming one makes entries saved under the old name match
// nothing.
const char *const s_floatingTypes[] = {"shortcuts", "snippets", "tips"};

QString plainTitle(const QWidget *window)
{
    QString title = window->windowTitle();
    // Qt marks the place of the modified sign with "[*]", and windowTitle() returns it
    // unprocessed.
    title.remove(u"[*]"_s);
    return title;
}

} // namespace

// Without a screens function the real screens' geometries decide what counts as on screen.
AppWindowManager::AppWindowManager(App &app, std::function<QList<QRect>()> screens)
    : m_app(app)
    , m_screens(screens ? std::move(screens) : std::function<QList<QRect>()>(&Screens::geometries))
{}

// Defined here because the header only forward-declares FloatingWindows, and the unique_ptr needs
// the complete type to delete it.
AppWindowManager::~AppWindowManager() = default;

// --- the Window menu and the window commands ----------------------------------------------

void AppWindowManager::updateWindowMenu(MenuModel &menus)
{
    struct Listed
    {
        QString title;
        QWidget *window;
    };
    QList<Listed> listed;
    QWidget *front = nullptr;
    for (QWidget *window : m_app.windowList().windows()) {
        if (!window->isVisible() || !m_app.windowList().isDocumentKind(window))
            continue;
        // The list runs front to back, so the first window to pass is the front one. It has to be
        // noted before the sort below discards that order.
        if (!front)
            front = window;
        listed.append({plainTitle(window), window});
    }
    // Stable, so windows with equal titles stay in front-to-back order.
    std::stable_sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
    });
    QList<WindowMenuEntry> entries;
    for (const Listed &l : listed) {
        QString caption = l.title;
        // With the suffix " - Q", the title "Talk - q" becomes "Talk". The sort above has already
        // run on the full titles.
        if (!m_suffix.isEmpty() && caption.endsWith(m_suffix, Qt::CaseInsensitive))
            caption.chop(m_suffix.size());
        // The window's address serves as the entry's identifier.
        entries.append({caption, quintptr(l.window), l.window == front});
    }
    setWindowMenuEntries(menus, entries);
}

QWidget *AppWindowManager::frontDocumentWindow() const
{
    for (QWidget *window : m_app.windowList().windows()) {
        if (m_app.windowList().isDocumentKind(window))
            return window;
    }
    return nullptr;
}

QList<DocumentWindow *> AppWindowManager::getTranscriptWindows() const
{
    return m_app.windowList().documentWindows();
}

DocumentWindow *AppWindowManager::getWindowReadyToTranscribe() const
{
    for (DocumentWindow *window : getTranscriptWindows()) {
        if (window->readyToTranscribe())
            return window;
    }
    return nullptr;
}

void AppWindowManager::doWindowMinimize()
{
    if (QWidget *window = frontDocumentWindow())
        window->showMinimized();
}

void AppWindowManager::doWindowZoom()
{
    QWidget *window = frontDocumentWindow();
    if (!window)
        return;
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

void AppWindowManager::doWindowBringAllToFront()
{
    QList<QWidget *> visible;
    for (QWidget *window : m_app.windowList().windows()) {
        if (window->isVisible())
            visible.append(window);
    }
    // Raised from the back, so each window lands above the ones before it and their relative order
    // survives.
    for (auto it = visible.crbegin(); it != visible.crend(); ++it)
        (*it)->raise();
    if (!visible.isEmpty()) {
        visible.first()->activateWindow();
        // Updates the list at once instead of waiting for the activation event, which the window
        // system may deliver later or refuse.
        m_app.windowList().bringToFront(visible.first());
    }
}

// --- floating tool windows ----------------------------------------------------------------

void AppWindowManager::createFloatingWindows()
{
    m_floating = std::make_unique<FloatingWindows>([this] { return m_app.appQuitting(); });
    for (QWidget *window : m_floating->windows())
        m_app.windowList().add(window, AppWindowList::Kind::Tool);
}

QWidget *AppWindowManager::floatingWindow(int type) const
{
    return m_floating ? m_floating->window(type) : nullptr;
}

void AppWindowManager::setFloatingLayerVisible(bool visible)
{
    if (visible == m_floatingLayerVisible)
        return;
    if (!visible) {
        m_hiddenFloatingWindows.clear();
        const QList<QWidget *> floating = m_floating ? m_floating->windows() : QList<QWidget *>();
        // Walks the application's list rather than the floating windows' own, because its order is
        // the front-to-back order that restoring relies on.
        for (QWidget *window : m_app.windowList().windows()) {
            if (window->isVisible() && floating.contains(window))
                m_hiddenFloatingWindows.append(window);
        }
        for (const QPointer<QWidget> &window : std::as_const(m_hiddenFloatingWindows))
            window->hide();
    } else {
        // Back-most first, so the one in front before the hiding is in front again. The list
        // stays until the next hiding replaces it.
        for (auto it = m_hiddenFloatingWindows.crbegin(); it != m_hiddenFloatingWindows.crend();
             ++it) {
            // The pointer is null when the window was destroyed while the layer was hidden.
            if (QWidget *window = it->data()) {
                window->show();
                window->raise();
            }
        }
    }
    m_floatingLayerVisible = visible;
}

// The setter silently ignores a repeated request; this and restoreFloatingLayer report it, so a
// caller notices unpaired calls.
Result<void> AppWindowManager::hideFloatingLayer()
{
    if (!m_floatingLayerVisible)
        return makeError(ErrorCode::Failed,
                         u"hideFloatingLayer called while layer is already hidden"_s);
    setFloatingLayerVisible(false);
    return {};
}

Result<void> AppWindowManager::restoreFloatingLayer()
{
    if (m_floatingLayerVisible)
        return makeError(ErrorCode::Failed,
                         u"restoreFloatingLayer called while layer is already visible"_s);
    setFloatingLayerVisible(true);
    return {};
}

// --- window state -------------------------------------------------------------------------

std::optional<UIStateEntry> AppWindowManager::saveWindowDict(QWidget *window) const
{
    UIStateEntry entry;
    // The area without the frame, matching the setGeometry call on restoring. Mixing in frame
    // coordinates would shift the window a little on each run.
    const QRect content = window->geometry();
    entry.visible = window->isVisible();
    entry.left = content.x();
    entry.top = content.y();
    entry.width = content.width();
    entry.height = content.height();
    if (auto *document = qobject_cast<DocumentWindow *>(window)) {
        // A document without a file has nothing to reopen, so it gets no entry.
        if (!m_app.preferences().restoreDocumentWindows() || !document->document()
            || document->document()->file().isEmpty())
            return std::nullopt;
        entry.type = u"transcript"_s;
        entry.path = QDir::toNativeSeparators(document->document()->file());
        return entry;
    }
    for (int type = 0; type < 3; ++type) {
        if (window == floatingWindow(type)) {
            entry.type = QLatin1String(s_floatingTypes[type]);
            return entry;
        }
    }
    // Passing false keeps the comparison from creating a library window.
    if (m_libraryWindow && window == m_libraryWindow(false)) {
        entry.type = u"library"_s;
        return entry;
    }
    return std::nullopt;
}

void AppWindowManager::saveUIState()
{
    const std::optional<QString> file = AppLocations::uiStateFile();
    if (!file)
        return;
    QList<UIStateEntry> entries;
    const QList<QWidget *> windows = m_app.windowList().windows();
    // Back-most first, since restoring raises the entries one after another and the last one ends
    // on top.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (std::optional<UIStateEntry> entry = saveWindowDict(*it))
            entries.append(*entry);
    }
    if (const Result<void> written = UIStateFile::write(*file, entries); !written)
        Logger::error(u"ui"_s, u"Failed to save UI state: "_s + written.error().detail);
}

void AppWindowManager::restoreUIState(const QStringList &documents)
{
    const std::optional<QString> file = AppLocations::uiStateFile();
    QList<UIStateEntry> entries;
    if (file && QFileInfo::exists(*file)) {
        entries = UIStateFile::read(*file);
    } else {
        // No state file, as on a first run: the three tool windows are shown where they were
        // placed.
        for (int type : {int(FloatingWindows::Shortcuts), int(FloatingWindows::Snippets),
                         int(FloatingWindows::Tips)}) {
            if (QWidget *window = floatingWindow(type))
                window->show();
        }
    }
    // A document named at launch takes over its saved entry, if there is one, and moves to the
    // end, so it keeps its place on screen but opens last and on top. Saved A, tips, B with A
    // named at launch becomes tips, B, A.
    for (const QString &document : documents) {
        const QString native = QDir::toNativeSeparators(document);
        auto found = std::find_if(entries.begin(), entries.end(), [&](const UIStateEntry &e) {
            // Linux paths: letter case counts.
            return e.type.compare(u"transcript"_s, Qt::CaseInsensitive) == 0 && e.path == native;
        });
        UIStateEntry entry;
        if (found != entries.end()) {
            entry = *found;
            entries.erase(found);
        } else {
            entry.type = u"transcript"_s;
            entry.path = native;
            entry.visible = true;
        }
        // Lets the document open even when the preference to restore document windows is off.
        entry.explicitOpen = true;
        entries.append(entry);
    }
    for (const UIStateEntry &entry : std::as_const(entries))
        restoreWindowDict(entry);
}

void AppWindowManager::restoreWindowDict(const UIStateEntry &entry)
{
    QWidget *window = nullptr;
    if (entry.type.compare(u"transcript"_s, Qt::CaseInsensitive) == 0) {
        if (!m_app.preferences().restoreDocumentWindows() && !entry.explicitOpen)
            return;
        const QString path = QDir::fromNativeSeparators(entry.path);
        // Only a file the program takes as a document, and one that is there.
        if (path.isEmpty() || !App::isValidFile(path) || !QFileInfo(path).isFile())
            return;
        m_app.doOpenFile(path, entry.explicitOpen);
        // Fetched by path after the opening; when no window exists for the file, the check below
        // ends the restoring of this entry.
        window = m_app.getDocumentByFile(path);
    } else if (entry.type.compare(u"library"_s, Qt::CaseInsensitive) == 0) {
        // Made hidden, so it shows only where and when the entry says; none without a library.
        window = m_libraryWindow ? m_libraryWindow(true) : nullptr;
    } else {
        for (int type = 0; type < 3; ++type) {
            if (entry.type.compare(QLatin1String(s_floatingTypes[type]), Qt::CaseInsensitive) == 0)
                window = floatingWindow(type);
        }
    }
    if (!window)
        return;
    // Values the entry lacks come from the window as it is. An entry with just left = 200, for a
    // 400 by 300 window at (50, 60), gives (200, 60) and the same size.
    const QRect current = window->geometry();
    const QRect saved(int(entry.left.value_or(current.x())), int(entry.top.value_or(current.y())),
                      int(entry.width.value_or(current.width())),
                      int(entry.height.value_or(current.height())));
    // A place that fails the screen test, for example on a monitor since unplugged, is dropped and
    // the window stays where it is.
    if (WindowGeometry::isWindowOnScreen(m_screens(), saved.x(), saved.y(), saved.width(),
                                         saved.height()))
        window->setGeometry(saved);
    if (entry.visible.value_or(window->isVisible())) {
        window->show();
        window->raise();
        // A window that was visible already gets no new show event, so the list is told directly.
        m_app.windowList().bringToFront(window);
    } else {
        window->hide();
    }
}

} // namespace Qix
