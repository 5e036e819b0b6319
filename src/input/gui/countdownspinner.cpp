/*
 * Draws the progress of a held device input as a wedge on a disc. The setters store a number and
 * schedule a repaint, paintEvent turns value over maximum into an angle, and showHold sets value
 * and visibility from the outcome of a scan.
 */
#include "input/gui/countdownspinner.h"

#include <QPainter>

namespace Qix {

CountdownSpinner::CountdownSpinner(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

void CountdownSpinner::setMaximum(qint64 maximum)
{
    mMaximum = maximum;
    update();
}

void CountdownSpinner::setValue(qint64 value)
{
    if (value == mValue)
        return;
    mValue = value;
    update();
}

void CountdownSpinner::Countdown_Open()
{
    setMaximum(16);
    setValue(0);
    wedgeColor = QColor(QRgb(0xFEFDAE));
    backgroundColor = QColor(QRgb(0xCCCCCC));
}

void CountdownSpinner::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    const QRectF disc(0, 0, width(), height());
    g.setBrush(backgroundColor);
    g.drawEllipse(disc);
    // With a maximum of zero or less there is no share to compute, so the plain disc stands alone,
    // as it does for a value not above zero.
    if (mMaximum <= 0 || mValue <= 0)
        return;
    // Qt counts angles in sixteenths of a degree, counter-clockwise from 3 o'clock: the wedge
    // starts at 12 o'clock and grows counter-clockwise with the value.
    const double share = std::min(1.0, double(mValue) / double(mMaximum));
    g.setBrush(wedgeColor);
    // A full turn is 360 * 16 = 5760: value 4 of 16 gives a share of 0.25 and a span of 1440, a
    // quarter of the disc.
    if (share >= 1.0)
        g.drawEllipse(disc);
    else
        g.drawPie(disc, 90 * 16, int(5760 * share));
}

void showHold(CountdownSpinner &countdown, const DeviceHold::Scan &scan)
{
    switch (scan.outcome) {
    case DeviceHold::Outcome::Unchanged:
        return;
    case DeviceHold::Outcome::Holding:
        countdown.setValue(scan.progress);
        countdown.show();
        return;
    case DeviceHold::Outcome::Idle:
    case DeviceHold::Outcome::Complete:
        countdown.hide();
        countdown.setValue(0);
        return;
    }
}

} // namespace Qix
