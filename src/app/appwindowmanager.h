#pragma once

#include "base/result.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace Qix {

class App;
class DocumentWindow;
class FloatingWindows;
class MenuModel;
struct UIStateEntry;

/// The program's window manager, made by the core start-up: the Window menu's list, the window
/// commands, the floating tool windows and the window state across runs ("uistate.json"). It
/// keeps no list of its own and works from the application's front-to-back window list.
class AppWindowManager
{
public:
    /// screens: the screens' full bounds, index 0 the main one.
    explicit AppWindowManager(App &app, std::function<QList<QRect>()> screens = {});
    ~AppWindowManager();

    void setWindowTitleSuffix(const QString &suffix) { m_suffix = suffix; }
    QString getWindowTitleWithSuffix(const QString &title) const { return title + m_suffix; }

    /// The visible document-kind windows after the Window menu's own rows, sorted by title,
    /// the front one checked; captions lose the title suffix (letter case ignored).
    void updateWindowMenu(MenuModel &menus);
    /// The front-most document-kind window, visible or not.
    QWidget *frontDocumentWindow() const;
    QList<DocumentWindow *> getTranscriptWindows() const;
    /// The front-most document window that could transcribe its media now; none when none can.
    DocumentWindow *getWindowReadyToTranscribe() const;
    void doWindowMinimize();
    /// Toggles the front document window between maximized and normal.
    void doWindowZoom();
    /// Raises the visible windows back to front and activates the front one.
    void doWindowBringAllToFront();

    /// Makes the snippets, shortcuts and tips windows, hidden and placed.
    void createFloatingWindows();
    /// The floating window of a type (0 shortcuts, 1 snippets, 2 tips); null before they exist.
    QWidget *floatingWindow(int type) const;

    /// The floating layer: every visible floating tool window hidden in one step and brought
    /// back in the next. Visible at first.
    bool floatingLayerVisible() const { return m_floatingLayerVisible; }
    /// Hiding remembers the visible floating windows (front-most first) and hides them;
    /// restoring shows those that still exist, the front-most last, so it is in front again.
    /// Nothing happens when the layer is in that state already.
    void setFloatingLayerVisible(bool visible);
    /// Fails, touching nothing, when the layer is hidden already.
    Result<void> hideFloatingLayer();
    /// Fails, touching nothing, when the layer is visible already.
    Result<void> restoreFloatingLayer();

    /// Where the window state finds the library window: the one made so far (make false), or
    /// one made hidden on first use (make true); none before the library is loaded.
    void setLibraryWindow(std::function<QWidget *(bool make)> libraryWindow)
    {
        m_libraryWindow = std::move(libraryWindow);
    }

    /// Writes the open windows, back-most first, to "uistate.json".
    void saveUIState();
    /// Reopens and places the saved windows and opens the documents named at launch, which come
    /// to the front and join the recent files. The library-window rule is the application's.
    void restoreUIState(const QStringList &documents);

private:
    std::optional<UIStateEntry> saveWindowDict(QWidget *window) const;
    void restoreWindowDict(const UIStateEntry &entry);

    App &m_app;
    std::function<QList<QRect>()> m_screens;
    QString m_suffix;
    std::unique_ptr<FloatingWindows> m_floating;
    bool m_floatingLayerVisible = true;
    /// The floating windows the last hiding of the layer took away, front-most first.
    QList<QPointer<QWidget>> m_hiddenFloatingWindows;
    std::function<QWidget *(bool make)> m_libraryWindow;
};

} // namespace Qix
