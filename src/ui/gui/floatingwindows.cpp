/*
 * Makes three tool windows, stacks them in a column on the primary screen and stacks them again
 * when the window manager reveals its frame size. Each window polls for its frame after it is
 * first shown and reports it to FloatingWindows, which moves only the windows still exactly where
 * it put them. The placing order and the remembered default places are what make the second
 * placing possible.
 */
#include "ui/gui/floatingwindows.h"

#include "ui/windowgeometry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace Qix {

FloatingWindow::FloatingWindow(const QString &title, const QSize &size, QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setWindowTitle(title);
    resize(size);
    m_framePoll.setInterval(FramePollMs);
    connect(&m_framePoll, &QTimer::timeout, this, &FloatingWindow::pollFrame);
}

void FloatingWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The count is zero only until the first poll that finds no frame, or the last one. Showing
    // the window again later therefore starts no second round.
    if (m_frameKnown && m_polls == 0)
        m_framePoll.start();
}

void FloatingWindow::pollFrame()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // The count rises only while the frame is unknown. Polls 1 to 59 return here and the 60th goes
    // on, so the wait is about 60 x 50 ms = 3 seconds.
    if (frame.isNull() && ++m_polls < FramePolls)
        return;
    // Known, or never told (no window manager): either way this is the last look.
    m_polls = FramePolls;
    m_framePoll.stop();
    // If the wait ran out, the listener is not called and the placing made without a known frame
    // stays.
    if (!frame.isNull() && m_frameKnown)
        m_frameKnown(frame);
}

void FloatingWindow::closeEvent(QCloseEvent *event)
{
    // The close is accepted only during a quit; otherwise the window survives hidden and can be
    // shown again with its contents.
    if (m_quitting && m_quitting()) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}

FloatingWindows::FloatingWindows(std::function<bool()> quitting)
{
    struct Made
    {
        Type type;
        const char *name;
        QString title;
        QSize size;
        QSize minimum; // the contents of the other two set theirs
    };
    // This order is the column's order from the top. It differs from the enum's, which only
    // indexes m_windows.
    const Made made[] = {
        {Snippets, "EnterSnippetWindow", u"Snippets"_s, QSize(240, 200), QSize()},
        {Shortcuts, "QuickRefWindow", u"Shortcuts"_s, QSize(240, 200), QSize()},
        {Tips, "TipsWindow", u"QixNoterra Tips"_s, QSize(240, 160), QSize(200, 64)},
    };
    for (const Made &m : made) {
        auto *window = new FloatingWindow(m.title, m.size);
        window->setObjectName(QLatin1String(m.name));
        // A default QSize is -1 by -1 and so not valid, which leaves that window's minimum alone.
        if (m.minimum.isValid())
            window->setMinimumSize(m.minimum);
        window->setQuittingCheck(quitting);
        // Stored before place(), which looks the window up in this array to remember its default
        // place.
        m_windows[m.type] = window;
        window->setFrameKnown([this](const QMargins &frame) { frameMarginsKnown(frame); });
        place(window);
    }
}

FloatingWindows::~FloatingWindows()
{
    // The windows have no parent, so they are deleted here. A QPointer is null if its window has
    // already gone, and deleting null does nothing.
    for (const QPointer<FloatingWindow> &window : m_windows)
        delete window.data();
}

QWidget *FloatingWindows::window(int type) const
{
    return type >= 0 && type < 3 ? m_windows[type].data() : nullptr;
}

QList<QWidget *> FloatingWindows::windows() const
{
    QList<QWidget *> list;
    for (const QPointer<FloatingWindow> &window : m_windows) {
        if (window)
            list.append(window.data());
    }
    return list;
}

QMargins FloatingWindows::frameOf(QWidget *window) const
{
    // A platform window may know its frame before it is first shown; otherwise the frame last
    // told stands for it.
    window->winId();
    const QRect content = window->geometry();
    const QRect outer = window->frameGeometry();
    // Each margin is the distance from a content edge to the frame edge: content left 104 and
    // outer left 100 give a left margin of 4.
    const QMargins own(content.left() - outer.left(), content.top() - outer.top(),
                       outer.right() - content.right(), outer.bottom() - content.bottom());
    return own.isNull() ? m_frame : own;
}

// The narrow screens' width gives way to a window's minimum width; the window keeps to the
// screen's right edge all the same.
static QRect placedFloating(const QRect &available, const QWidget *window, const QMargins &frame,
                            qint64 &nextTop)
{
    QRect placed = WindowGeometry::placeFloating(available, window->geometry(), frame, nextTop);
    // QRect::right() is left + width - 1, hence the + 1. With right() at 1919 and a minimum of
    // 200, left becomes 1720 and the width exactly 200.
    if (placed.width() < window->minimumWidth())
        placed.setLeft(placed.right() + 1 - window->minimumWidth());
    return placed;
}

void FloatingWindows::place(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!window || !screen)
        return;
    // m_nextTop goes in by reference and carries the column's position from one window to the
    // next.
    const QRect placed = placedFloating(screen->availableGeometry(), window, frameOf(window),
                                        m_nextTop);
    window->setGeometry(placed);
    for (int type = 0; type < 3; ++type) {
        if (m_windows[type] == window) {
            m_defaultPlaces[type] = placed;
            // Removing the type first avoids a duplicate and moves a window that is placed again
            // to the end of the order.
            m_placedOrder.removeAll(type);
            m_placedOrder.append(type);
        }
    }
}

void FloatingWindows::frameMarginsKnown(const QMargins &margins)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (margins == m_frame || !screen)
        return;
    m_frame = margins;
    // The column starts again from the top, and the windows are taken in the order they were
    // placed.
    m_nextTop = 0;
    for (const int type : std::as_const(m_placedOrder)) {
        FloatingWindow *window = m_windows[type];
        // A window moved or resized since then is skipped and takes no room, so the ones after it
        // close up.
        if (!window || window->geometry() != m_defaultPlaces[type])
            continue;
        const QRect placed = placedFloating(screen->availableGeometry(), window, margins,
                                            m_nextTop);
        window->setGeometry(placed);
        // Remembered again, so a later change of frame still finds this window at its default
        // place.
        m_defaultPlaces[type] = placed;
    }
}

void adjustSmallButtonInFloatingWindow(QWidget *button)
{
    // The top moves by 3 and the bottom by 5: a button at y 10 and 20 high ends at y 13 and 22
    // high.
    if (button)
        button->setGeometry(button->geometry().adjusted(0, 3, 0, 5));
}

namespace Screens {

QList<QRect> geometries()
{
    QList<QRect> list;
    for (const QScreen *screen : QGuiApplication::screens())
        list.append(screen->geometry());
    return list;
}

QScreen *screenContaining(int x, int y)
{
    const std::optional<qsizetype> index = WindowGeometry::screenContaining(geometries(), x, y);
    // The index fits because geometries() lists the screens in the order of
    // QGuiApplication::screens().
    return index ? QGuiApplication::screens().at(*index) : nullptr;
}

} // namespace Screens

} // namespace Qix
