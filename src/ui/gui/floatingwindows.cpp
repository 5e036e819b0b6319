#include "ui/gui/floatingwindows.h"

#include "ui/windowgeometry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace Qix {

FloatingWindow::FloatingWindow(const QString &title, const QSize &size, QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setWindowTitle(title);
    resize(size);
}

void FloatingWindow::closeEvent(QCloseEvent *event)
{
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
    };
    const Made made[] = {
        {Snippets, "EnterSnippetWindow", u"Snippets"_s, QSize(240, 200)},
        {Shortcuts, "QuickRefWindow", u"Shortcuts"_s, QSize(240, 200)},
        {Tips, "TipsWindow", u"QixNoterra Tips"_s, QSize(240, 160)},
    };
    for (const Made &m : made) {
        auto *window = new FloatingWindow(m.title, m.size);
        window->setObjectName(QLatin1String(m.name));
        window->setQuittingCheck(quitting);
        m_windows[m.type] = window;
        place(window);
    }
}

FloatingWindows::~FloatingWindows()
{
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

void FloatingWindows::place(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!window || !screen)
        return;
    // A platform window knows its frame before it is first shown.
    window->winId();
    const QRect content = window->geometry();
    const QRect frame = window->frameGeometry();
    const QRect placed
        = WindowGeometry::placeFloating(screen->availableGeometry(), content,
                                        content.top() - frame.top(), frame.height(), m_nextTop);
    window->setGeometry(placed);
}

void adjustSmallButtonInFloatingWindow(QWidget *button)
{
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
    return index ? QGuiApplication::screens().at(*index) : nullptr;
}

} // namespace Screens

} // namespace Qix
