/*
 * Draws a ring of spokes around the widget's centre. A timer tick advances m_step and asks for a
 * repaint, and paintEvent derives each spoke's fade from m_step. Showing and hiding start and stop
 * the timer without resetting the step, so the wheel goes on where it stood.
 */
#include "controls/gui/progresswheel.h"

#include <QPainter>

#include <cmath>

namespace Qix {

ProgressWheel::ProgressWheel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(StepMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % Spokes;
        update();
    });
}

void ProgressWheel::showEvent(QShowEvent *event)
{
    m_timer.start();
    QWidget::showEvent(event);
}

void ProgressWheel::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const qreal outer = side / 2.0;
    const qreal inner = outer * 0.45;
    QPen pen(palette().color(QPalette::WindowText));
    pen.setWidthF(std::max(1.5, side / 8.0));
    pen.setCapStyle(Qt::RoundCap);
    painter.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < Spokes; ++i) {
        // The spoke of the step brightest, the ones behind it fading.
        const int age = (m_step - i + Spokes) % Spokes;
        QColor colour = pen.color();
        // At step 2, spoke 2 has age 0 and alpha 1.0, spoke 1 age 1 and 0.9, spoke 3 age 7 and
        // 0.3.
        colour.setAlphaF(1.0 - 0.8 * age / Spokes);
        pen.setColor(colour);
        painter.setPen(pen);
        const qreal angle = 2 * M_PI * i / Spokes;
        const QPointF direction(std::sin(angle), -std::cos(angle));
        // Ends half a pen width early, so the round cap stays inside the outer radius.
        painter.drawLine(direction * inner, direction * (outer - pen.widthF() / 2));
    }
}

} // namespace Qix
