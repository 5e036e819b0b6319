/*
 * Paints the pedal from flat rounded rectangles: setHighlight stores the lit pedal and schedules a
 * repaint, and doPaint reads it to pick the colours, on the widget or any painter passed in.
 */
#include "input/gui/footpedalicon.h"

#include <QPainter>

namespace Qix {

namespace {

// QColor ignores the alpha bits of a QRgb, so these six-digit values are opaque.
const QColor s_body(QRgb(0xBBBBBB));
const QColor s_pedal(QRgb(0x888888));
const QColor s_lit(QRgb(0xFFFF00));
const QColor s_ridges(QRgb(0x636363));
const QColor s_litRidges(QRgb(0xCCCE0A));

/// A filled rectangle whose corners are quarter-ellipses corner wide and high.
void roundRect(QPainter &g, int x, int y, int w, int h, int corner, const QColor &colour)
{
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    // Qt takes radii, so a corner of 10 is passed as 5.
    g.drawRoundedRect(QRectF(x, y, w, h), corner / 2.0, corner / 2.0);
}

} // namespace

FootPedalIcon::FootPedalIcon(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void FootPedalIcon::setHighlight(qint64 pedal)
{
    if (pedal == mHighlightPedal)
        return;
    mHighlightPedal = pedal;
    update();
}

void FootPedalIcon::doPaint(QPainter &g, const QSize &size) const
{
    const int w = size.width();
    const int h = size.height();
    const int u = w / 10;
    const int r = u / 2;
    const auto pedalColour
        = [this](qint64 pedal) { return mHighlightPedal == pedal ? s_lit : s_pedal; };
    roundRect(g, 0, 0, w, h, u, s_body);
    roundRect(g, u, u, u, h - 2 * u, r, pedalColour(LeftPedal));
    roundRect(g, 3 * u, h - 4 * u, 4 * u, 3 * u, r, pedalColour(CenterPedal));
    // roundRect leaves the painter without a pen, so the ridges need one set here.
    g.setPen(QPen(mHighlightPedal == CenterPedal ? s_litRidges : s_ridges, 1));
    for (int i = 1; i <= 5; ++i) {
        // At 100 by 60, u is 10 and the ridges fall at 25, 30, 35, 40 and 45, within the pedal's
        // 20 to 50.
        const int y = h - 4 * u + int(double(u * i) / 2.0);
        g.drawLine(3 * u + r, y, 7 * u - r, y);
    }
    roundRect(g, w - 2 * u, u, u, h - 2 * u, r, pedalColour(RightPedal));
}

void FootPedalIcon::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter g(this);
    doPaint(g, size());
}

} // namespace Qix
