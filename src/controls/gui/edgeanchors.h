#pragma once

#include <QFlags>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Qix {

/// An edge of a control that keeps its distance to the same edge of the control's parent.
enum class AnchorEdge : unsigned {
    None = 0,
    Left = 1,
    Top = 2,
    Right = 4,
    Bottom = 8,
};
Q_DECLARE_FLAGS(AnchorEdges, AnchorEdge)
Q_DECLARE_OPERATORS_FOR_FLAGS(AnchorEdges)

/// Edge anchors for absolutely placed controls: each control keeps its locked edges at a fixed
/// distance from its parent's edges while the parent is resized. Left and right locked stretch
/// the control with the parent's width, right alone moves it, left alone or neither keeps it
/// where it is; top and bottom do the same downwards. Controls inside a control move with it,
/// and their own anchors follow their parent's resizing.
///
/// A control whose anchors were never set counts as locked left and top, which is how Qt
/// leaves it anyway. A parent's resize is applied when Qt reports it (a hidden window reports
/// it when it is shown) or, at the latest, before any anchor of its children changes, so a
/// resize always moves the controls by the anchors that held while it happened.
///
/// Widths and heights that the parent squeezes below zero are remembered, so a parent that
/// shrinks past a stretched control and grows back returns it to its old size.
namespace EdgeAnchors {

/// Sets all four anchors of the control at once.
void setLocks(QWidget *control, AnchorEdges edges);
AnchorEdges locks(const QWidget *control);

void setLock(QWidget *control, AnchorEdge edge, bool locked);
bool isLocked(const QWidget *control, AnchorEdge edge);

/// Applies now the resizes of parent and of the containers inside it that Qt has not reported
/// yet (a hidden window); does nothing where the children already fit their parent's size.
void applyParentResize(QWidget *parent);

} // namespace EdgeAnchors
} // namespace Qix
