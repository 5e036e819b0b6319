#pragma once

#include <QList>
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
};

} // namespace Qix
