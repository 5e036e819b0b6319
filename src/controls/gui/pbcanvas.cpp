/*
 * Turns widget events into calls on one PictureButton and the button's answers into signals. A
 * press asks handleMouseDown: true raises pbClick at once, false sets fSendMouseEventsToButton, so
 * that the moves and the release reach the button and handleMouseUp decides about the click. The
 * event handlers that need the button call assureButton first, since any of them may be the first
 * to need it. A fake click drives the same button methods from timers, but raises neither
 * pbMouseDown nor pbMouseUp.
 */
#include "controls/gui/pbcanvas.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace Qix {

PBCanvas::PBCanvas(QWidget *parent)
    : QWidget(parent)
{}

PBCanvas::~PBCanvas() = default;

std::unique_ptr<PictureButton> PBCanvas::createButton()
{
    // The callback holds a plain this, which stays valid because the canvas owns the button.
    return std::make_unique<PictureButton>([this] { update(); }, 0, 0, width(), height());
}

void PBCanvas::assureButton()
{
    if (mButton)
        return;
    mButton = createButton();
    // A new PictureButton starts invisible and enabled, so both flags are copied; without the
    // first, handlePaint would draw nothing.
    mButton->setVisible(!isHidden());
    mButton->setEnabled(isEnabled());
}

PictureButton &PBCanvas::getButton()
{
    assureButton();
    return *mButton;
}

void PBCanvas::setState(qint64 state)
{
    getButton().setState(state);
}

void PBCanvas::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // Not made here: a canvas is often shown before it gets its final size, and a button made
    // later takes the visibility then.
    if (mButton)
        mButton->setVisible(visible);
}

void PBCanvas::doPaint(QPainter &g)
{
    assureButton();
    mButton->handlePaint(g);
}

void PBCanvas::changeEvent(QEvent *event)
{
    // Made later, the button takes the flag then.
    if (event->type() == QEvent::EnabledChange && mButton)
        mButton->setEnabled(isEnabled());
    QWidget::changeEvent(event);
}

void PBCanvas::mousePressEvent(QMouseEvent *event)
{
    assureButton();
    if (isHidden() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    emit pbMouseDown();
    const QPoint at = event->position().toPoint();
    // A sticky or latching button that fires on the press is done here, and the rest of the
    // gesture is kept from it. A latching button that was already down also answers false, but
    // ignores the drag and release it then gets.
    if (mButton->handleMouseDown(at.x(), at.y())) {
        fSendMouseEventsToButton = false;
        emit pbClick();
    } else {
        fSendMouseEventsToButton = true;
    }
    event->accept();
}

void PBCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (isHidden() || !fSendMouseEventsToButton)
        return;
    assureButton();
    const QPoint at = event->position().toPoint();
    mButton->handleMouseDrag(at.x(), at.y());
}

void PBCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    assureButton();
    if (isHidden() || event->button() != Qt::LeftButton)
        return;
    bool fired = false;
    if (fSendMouseEventsToButton) {
        fSendMouseEventsToButton = false;
        const QPoint at = event->position().toPoint();
        fired = mButton->handleMouseUp(at.x(), at.y());
    }
    // The click comes between pbMouseDown and pbMouseUp, whether the press or the release fired
    // it.
    if (fired)
        emit pbClick();
    emit pbMouseUp();
}

void PBCanvas::enterEvent(QEnterEvent *event)
{
    assureButton();
    // pbEnter is raised even when a disabled button ignores the hover; pbExit works the same way.
    if (!isHidden()) {
        mButton->handleMouseEnter();
        emit pbEnter();
    }
    QWidget::enterEvent(event);
}

void PBCanvas::leaveEvent(QEvent *event)
{
    assureButton();
    if (!isHidden()) {
        mButton->handleMouseExit();
        emit pbExit();
    }
    QWidget::leaveEvent(event);
}

void PBCanvas::paintEvent(QPaintEvent *)
{
    if (isHidden())
        return;
    QPainter g(this);
    doPaint(g);
}

void PBCanvas::fakeClick()
{
    if (mFakeClicking || !isEnabled() || isHidden())
        return;
    mFakeClicking = true;
    // The base button starts at (0, 0), so the release at that point counts as inside and a
    // springy button fires.
    const bool firedOnPress = getButton().handleMouseDown(0, 0);
    repaint();
    // With this as the context object, Qt drops the timer if the canvas is destroyed first.
    // Disabling or hiding the canvas between the steps ends a springy press, so its release does
    // not fire; a sticky press that already fired still leads to pbClick.
    QTimer::singleShot(FakeClickStepMs, this, [this, firedOnPress] {
        const bool firedOnRelease = getButton().handleMouseUp(0, 0);
        repaint();
        QTimer::singleShot(FakeClickStepMs, this, [this, fired = firedOnPress || firedOnRelease] {
            finishFakeClick(fired);
        });
    });
}

void PBCanvas::finishFakeClick(bool fired)
{
    // Cleared before the signal, so that a pbClick handler can start another fake click.
    mFakeClicking = false;
    if (fired)
        emit pbClick();
}

} // namespace Qix
