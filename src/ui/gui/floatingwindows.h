#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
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
    FloatingWindow(const QString &title, const QSize &size, QWidget *parent = nullptr);

    void setQuittingCheck(std::function<bool()> quitting) { m_quitting = std::move(quitting); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<bool()> m_quitting;
};

/// The three floating tool windows of a run, made once and placed in a column at the right
/// edge of the main screen, frames touching.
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

private:
    QPointer<FloatingWindow> m_windows[3];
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
