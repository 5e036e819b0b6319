/*
 * Turns mouse events into a mouse state and a pressed flag, and paints from them. mPressActive
 * marks a left press under way: mousePressEvent sets it, a release or cancelPress clears it, and
 * moves or releases without it are ignored. Painting goes from the backdrop through the layers, in
 * the order they were added, to customPaint.
 */
#include "controls/gui/layeredbutton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Qix {

LayeredButton::LayeredButton(QWidget *parent)
    : QWidget(parent)
{}

LayeredButton::~LayeredButton() = default;

void LayeredButton::setCanvasBackdrop(const QPixmap &picture)
{
    mCanvasBackdrop = picture;
    update();
}

void LayeredButton::addLayer(std::shared_ptr<BaseButtonLayer> layer)
{
    if (layer)
        mLayers.append(std::move(layer));
}

void LayeredButton::setMouseState(MouseStates state)
{
    if (state == mMouseState)
        return;
    mMouseState = state;
    invalidate();
}

void LayeredButton::setPressed(bool pressed)
{
    if (pressed == mPressed)
        return;
    mPressed = pressed;
    invalidate();
}

bool LayeredButton::within(qint64 x, qint64 y) const
{
    return x >= 0 && x <= width() && y >= 0 && y <= height();
}

void LayeredButton::config() {}

void LayeredButton::customPaint(QPainter &) {}

void LayeredButton::invalidate()
{
    update();
}

void LayeredButton::cancelPress()
{
    if (!mPressActive)
        return;
    // The pressed flag is left alone, because a press that is dropped never became a click.
    mPressActive = false;
    setMouseState(MouseStates::Idle);
}

void LayeredButton::mousePressEvent(QMouseEvent *event)
{
    if (!isVisible() || !isEnabled() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mPressActive = true;
    setMouseState(MouseStates::DownInside);
    event->accept();
}

void LayeredButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!mPressActive)
        return;
    const QPoint at = event->position().toPoint();
    setMouseState(within(at.x(), at.y()) ? MouseStates::DownInside : MouseStates::DownOutside);
}

void LayeredButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mPressActive || event->button() != Qt::LeftButton)
        return;
    mPressActive = false;
    const QPoint at = event->position().toPoint();
    // Only a release on the button counts as a click; elsewhere neither the pressed flag nor the
    // mouse state changes here.
    if (!within(at.x(), at.y()))
        return;
    switch (mBehavior) {
    case Behaviors::Momentary:
        setPressed(false);
        break;
    case Behaviors::Latch:
        setPressed(true);
        break;
    case Behaviors::Toggle:
        setPressed(!mPressed);
        break;
    }
    setMouseState(MouseStates::Idle);
    // Raised last, so that a slot reads the pressed flag and mouse state as the click left them.
    emit Action();
}

void LayeredButton::enterEvent(QEnterEvent *event)
{
    if (isVisible() && isEnabled())
        setMouseState(MouseStates::Hover);
    QWidget::enterEvent(event);
}

void LayeredButton::leaveEvent(QEvent *event)
{
    if (isVisible() && isEnabled())
        setMouseState(MouseStates::Idle);
    QWidget::leaveEvent(event);
}

void LayeredButton::changeEvent(QEvent *event)
{
    // A disabled widget gets no mouse events, so the release would not arrive to end the press.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        cancelPress();
    QWidget::changeEvent(event);
}

void LayeredButton::hideEvent(QHideEvent *event)
{
    cancelPress();
    QWidget::hideEvent(event);
}

void LayeredButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mOpened) {
        // Set before config() runs, so a show event arriving from inside it cannot configure the
        // button twice.
        mOpened = true;
        config();
        emit Config();
    }
}

void LayeredButton::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (mDrawBackdrop && !mCanvasBackdrop.isNull())
        g.drawPixmap(QPointF(0, 0), mCanvasBackdrop);
    for (const auto &layer : std::as_const(mLayers))
        layer->paint(g, *this);
    customPaint(g);
}

} // namespace Qix
