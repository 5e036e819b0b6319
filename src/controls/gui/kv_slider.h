#pragma once

#include <QSlider>

namespace Qix {

/// The slider of the shortcut editor's and the foot-pedal set-up's parameter field. The first
/// time it is shown it takes the height mWinHeight, keeping the edge that mJustification names
/// (0 top, 1 centre, 2 bottom, any other value the top), then raises cpOpen. A height below 1
/// is a layout mistake: it is logged and the slider keeps its place and raises nothing. Each
/// notch of the mouse wheel steps the value by one within the range while it is enabled.
class KV_Slider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(qint64 mJustification READ justification WRITE setJustification)
    Q_PROPERTY(qint64 mWinHeight READ winHeight WRITE setWinHeight)

public:
    explicit KV_Slider(QWidget *parent = nullptr);
    explicit KV_Slider(Qt::Orientation orientation, QWidget *parent = nullptr);

    qint64 justification() const { return mJustification; }
    void setJustification(qint64 value) { mJustification = value; }
    qint64 winHeight() const { return mWinHeight; }
    void setWinHeight(qint64 value) { mWinHeight = value; }

signals:
    /// After the slider has taken its height on first showing.
    void cpOpen();
    /// Every change of the value, by the user or the program.
    void ValueChanged(int value);

protected:
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void open();

    qint64 mJustification = 0;
    qint64 mWinHeight = 0;
    bool m_opened = false;
    int m_wheelRemainder = 0; ///< eighths of a degree short of a whole notch
};

} // namespace Qix
