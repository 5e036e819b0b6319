#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Qix {

/// A three-pedal foot pedal seen from above, one pedal of which may be lit in yellow: 1 the
/// left, 2 the centre, 3 the right; any other number lights none. Its unit is a tenth of its
/// width (whole pixels): the side pedals follow the height, the centre pedal sits in the lower
/// middle with five ridges. Outside the body's rounded corners it is transparent. It only
/// draws, and repaints only when the highlight changes.
class FootPedalIcon : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qint64 mHighlightPedal READ highlight WRITE setHighlight)

public:
    static constexpr qint64 NoPedal = 0;
    static constexpr qint64 LeftPedal = 1;
    static constexpr qint64 CenterPedal = 2;
    static constexpr qint64 RightPedal = 3;

    explicit FootPedalIcon(QWidget *parent = nullptr);

    qint64 highlight() const { return mHighlightPedal; }
    void setHighlight(qint64 pedal);
    /// Draws the icon over a surface of that size; outside the body's corners the surface
    /// stays as it is (the window's background, for the control).
    void doPaint(QPainter &g, const QSize &size) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 mHighlightPedal = NoPedal;
};

} // namespace Qix
