/*
 * Runs one frameless window in two roles, about box and start-up splash. getWindow() finds or
 * creates it, and showSplash() sets the flag that stops keys and presses on the window from
 * closing it. Presses on the links are caught by the event filter and open pages through the
 * contents' web object. Closing ends in closeEvent(), which schedules the deletion, so a pointer
 * to the window must not be kept beyond that.
 */
#include "ui/gui/aboutwindow.h"

#include "base/logger.h"
#include "controls/gui/zyl_controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace Qix {

// Searches the application's top-level widgets instead of keeping a static pointer that could
// dangle. When an open window is found, the contents passed in are ignored.
AboutWindow *AboutWindow::getWindow(const AboutContents &contents)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *about = qobject_cast<AboutWindow *>(window);
        // A closed one only waits for its deletion.
        if (about && !about->m_closed)
            return about;
    }
    return new AboutWindow(contents);
}

// The contents are copied, but the backdrop stays a bare pointer that is read at each paint, so
// the icon must outlive the window.
AboutWindow::AboutWindow(const AboutContents &contents)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_contents(contents)
{
    setObjectName(u"AboutWindow"_s);
    setWindowTitle(u"About QixNoterra"_s);
    setFixedSize(DesignWidth, DesignHeight);
    setFocusPolicy(Qt::StrongFocus);

    QPalette grey = palette();
    grey.setColor(QPalette::WindowText, QColor(0x66, 0x66, 0x66));
    const auto label = [this, &grey](const QString &name, const QString &text, const QRect &at,
                                     bool underlined) {
        QLabel *made = ZYL_Controls::createLabel(this, name, text, at,
                                                 Qt::AlignRight | Qt::AlignVCenter);
        made->setPalette(grey);
        made->setAttribute(Qt::WA_TranslucentBackground);
        // The layout's sizes are pixels, its 11 points among them.
        QFont font = made->font();
        font.setPixelSize(12);
        font.setUnderline(underlined);
        made->setFont(font);
        return made;
    };
    m_qixLink = new QWidget(this);
    m_qixLink->setObjectName(u"QixLink"_s);
    m_qixLink->setGeometry(12, 348, 124, 43);
    m_qixLink->setToolTip(u"Go To Quorvex Web Site"_s);
    m_version = label(u"VersionField"_s, u"Version:"_s, QRect(220, 333, 260, 20), false);
    m_homePage = label(u"HomePageText"_s, contents.homePageText, QRect(370, 64, 110, 18), true);
    // Starting from the label's own font keeps its 12 pixels and underline; only the family
    // changes.
    QFont arial = m_homePage->font();
    arial.setFamily(u"Arial"_s);
    m_homePage->setFont(arial);
    m_homePage->setToolTip(u"Go To QixNoterra Web Site"_s);
    m_copyright = label(u"CopyrightNotice"_s, u"Copyright..."_s, QRect(220, 352, 260, 20), false);
    m_openSource = label(u"OpenSourceNotice"_s, u"Open source acknowledgements"_s,
                         QRect(265, 371, 215, 20), true);
    m_openSource->setToolTip(u"View web page with open source acknowledgements"_s);
    for (QWidget *link : {m_qixLink, static_cast<QWidget *>(m_homePage),
                          static_cast<QWidget *>(m_openSource)}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }

    // Opening: the version and the copyright replace their placeholders.
    ZYL_Controls::setText(m_version, u"Version "_s + contents.version);
    ZYL_Controls::setText(m_copyright, contents.copyright);

    // No place is asked for: the middle of the main screen is where a splash belongs.
    ZYL_Controls::centerOnScreen(this);
}

void AboutWindow::showSplash()
{
    // Set before show(), so that the activation that follows is already logged as the splash's.
    m_splashMode = true;
    show();
    raise();
    activateWindow();
}

void AboutWindow::closeSplash()
{
    close();
}

void AboutWindow::paintEvent(QPaintEvent *)
{
    if (!m_contents.backdrop || m_contents.backdrop->isNull())
        return;
    QPainter painter(this);
    // Passing the device pixel ratio keeps the artwork sharp: at ratio 2 the icon is asked for up
    // to 1000 by 800 pixels, drawn over 500 by 400.
    painter.drawPixmap(QPoint(0, 0),
                       m_contents.backdrop->pixmap(size(), devicePixelRatioF()));
}

void AboutWindow::closeUnlessSplash()
{
    if (!m_splashMode)
        close();
}

void AboutWindow::keyPressEvent(QKeyEvent *event)
{
    // The window may close here, yet it still exists afterwards because closeEvent() defers the
    // deletion.
    closeUnlessSplash();
    event->ignore();
}

void AboutWindow::mousePressEvent(QMouseEvent *event)
{
    closeUnlessSplash();
    event->ignore();
}

void AboutWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event comes on losing activation as well; isActiveWindow() lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_splashMode)
        Logger::timeLog(u"startup"_s, u"Splash activated"_s);
}

void AboutWindow::closeEvent(QCloseEvent *event)
{
    // The window ends for good: the next about command makes a fresh one.
    m_closed = true;
    event->accept();
    // Deferred, since close() can be running inside one of this window's own event handlers.
    deleteLater();
}

bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    // A link opens its page in either role and the press goes no further.
    bool opened = false;
    if (watched == m_qixLink)
        opened = m_contents.web.openQuorvexPage();
    else if (watched == m_homePage)
        opened = m_contents.web.openHomePage();
    else if (watched == m_openSource)
        opened = m_contents.web.openOpenSourcePage();
    else
        return QWidget::eventFilter(watched, event);
    if (!opened)
        Logger::warning(u"app"_s, u"No browser took the page of the about window"_s);
    // Consumes the press even when no page opened. Otherwise an unhandled press could pass from
    // the link to this window, where mousePressEvent() would close the about box.
    return true;
}

} // namespace Qix
