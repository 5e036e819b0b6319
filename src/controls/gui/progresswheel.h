#pragma once

#include <QTimer>
#include <QWidget>

namespace Qix {

/// An indeterminate progress wheel: a ring of spokes whose bright spoke turns while the wheel
/// is shown. Its timer runs only while it is visible.
class ProgressWheel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Spokes = 8;
    /// Milliseconds from one spoke to the next.
    static constexpr int StepMs = 100;

    explicit ProgressWheel(QWidget *parent = nullptr);

    /// The spoke drawn brightest now.
    int step() const { return m_step; }
    bool isTurning() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_timer;
    int m_step = 0;
};

} // namespace Qix
