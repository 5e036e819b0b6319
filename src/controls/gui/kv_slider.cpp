/*
 * Sizes a slider on its first show and turns wheel movement into single steps of its value.
 * showEvent runs open() once, before the base class handles the event, so height and justification
 * must be set by then.
 */
#include "controls/gui/kv_slider.h"

#include "base/logger.h"

#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace Qix {

KV_Slider::KV_Slider(QWidget *parent)
    : KV_Slider(Qt::Horizontal, parent)
{}

KV_Slider::KV_Slider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    connect(this, &QSlider::valueChanged, this, &KV_Slider::ValueChanged);
}

void KV_Slider::showEvent(QShowEvent *event)
{
    if (!m_opened) {
        m_opened = true;
        open();
    }
    QSlider::showEvent(event);
}

void KV_Slider::open()
{
    if (mWinHeight < 1) {
        Logger::error(u"controls"_s, u"KV_Slider has height = 0!"_s);
        return;
    }
    // Growing from 20 to 31 gives a change of 11: centring moves the top up by 5, bottom alignment
    // by 11.
    const qint64 change = mWinHeight - height();
    int top = y();
    // Halved as an integer, unlike the push button's centring.
    if (mJustification == 1)
        top -= int(change / 2);
    else if (mJustification == 2)
        top -= int(change);
    setGeometry(x(), top, width(), int(mWinHeight));
    emit cpOpen();
}

void KV_Slider::wheelEvent(QWheelEvent *event)
{
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // Whole notches only; a touchpad's small deltas add up to one.
    m_wheelRemainder += event->angleDelta().y();
    // Division cuts toward zero and the remainder keeps its sign: 200 steps by 1 and leaves 80,
    // -200 steps by -1 and leaves -80.
    const int notches = m_wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRemainder -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0)
        setValue(value() + notches);
    event->accept();
}

} // namespace Qix
