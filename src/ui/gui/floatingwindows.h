#pragma once

#include <QList>
#include <QPointer>
#include <QMargins>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>

class QScreen;

namespace Qix {

/// A floating tool window: it stays above the document windows, is made hidden, and its close
/// box only hides it unless the program is quitting. The shortcuts, snippets and tips windows
/// fill it later with their contents.
class FloatingWindow : public QWidget
{
    Q_OBJECT

public:
    /// How long a shown window waits for the window manager to tell its frame, polling.
    static constexpr int FramePollMs = 50;
    static constexpr int FramePolls = 60;

    FloatingWindow(const QString &title, const QSize &size, QWidget *parent = nullptr);

    void setQuittingCheck(std::function<bool()> quitting) { m_quitting = std::move(quitting); }
    /// Told once, after the window was first shown, of its frame's margins as soon as the window
    /// system knows them (a window manager frames a window only once it is on the screen).
    void setFrameKnown(std::function<void(const QMargins &)> known) { m_frameKnown = std::move(known); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void pollFrame();

    std::function<bool()> m_quitting;
    std::function<void(const QMargins &)> m_frameKnown;
    QTimer m_framePoll;
    int m_polls = 0;
};

/// The three floating tool windows of a run, made once and placed in a column at the right
/// edge of the main screen, whole frames on the screen and touching. Frames a window manager
/// tells only after the windows show move the windows still at their default places.
class FloatingWindows
{
public:
    enum Type { Shortcuts = 0, Snippets = 1, Tips = 2 };

    /// Makes the snippets, shortcuts and tips windows, in this order, each placed as it is made.
    explicit FloatingWindows(std::function<bool()> quitting);
    ~FloatingWindows();

    /// The window of a Tools toggle's type; null for any other value.
    QWidget *window(int type) const;
    QList<QWidget *> windows() const;
    /// Gives a window its default place below the ones placed before it.
    void place(QWidget *window);
    /// The frame's margins as the window system tells them: the windows still where place()
    /// put them (not moved by the user or the saved window state) stand in the column again,
    /// placed for this frame. Nothing changes when the margins are the ones placed for.
    void frameMarginsKnown(const QMargins &margins);

private:
    QMargins frameOf(QWidget *window) const;

    QPointer<FloatingWindow> m_windows[3];
    QList<int> m_placedOrder;
    QRect m_defaultPlaces[3];
    QMargins m_frame;
    qint64 m_nextTop = 0;
};

/// A small button of a floating window as the window opens: 3 pixels lower and 2 taller.
void adjustSmallButtonInFloatingWindow(QWidget *button);

/// The screens as the placement rules see them: full bounds, in index order (0 the main one).
namespace Screens {
QList<QRect> geometries();
/// The screen under the point; null when none holds it.
QScreen *screenContaining(int x, int y);
} // namespace Screens

} // namespace Qix
