#pragma once

#include "input/devicehold.h"

#include <QColor>
#include <QWidget>

namespace Qix {

/// How far a held device input has come: a disc in backgroundColor on which a wedge in
/// wedgeColor grows counter-clockwise from 12 o'clock, covering the disc at value = maximum.
/// It only draws; the window that places it times the hold. A non-square control draws an
/// ellipse. Writing maximum always repaints, writing value only when it changes; the colours
/// show at the next repaint.
class CountdownSpinner : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qint64 maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(qint64 value READ value WRITE setValue)
    Q_PROPERTY(QColor wedgeColor MEMBER wedgeColor)
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)

public:
    explicit CountdownSpinner(QWidget *parent = nullptr);

    qint64 maximum() const { return mMaximum; }
    void setMaximum(qint64 maximum);
    qint64 value() const { return mValue; }
    void setValue(qint64 value);

    /// The configuration both device dialogs give it when they open: maximum 16, value 0, a
    /// pale yellow wedge on light grey.
    void Countdown_Open();

    QColor wedgeColor = QColor(QRgb(0xFF0000));
    QColor backgroundColor = QColor(QRgb(0x000000));

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 mMaximum = 10;
    qint64 mValue = 0;
};

/// Shows one scan of a hold on the countdown: its progress while a hold runs, hidden at 0 when
/// none runs (nothing held, or the hold was just taken), unchanged when the held input already
/// is the trigger.
void showHold(CountdownSpinner &countdown, const DeviceHold::Scan &scan);

} // namespace Qix
