#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Qix {

/// A window's controls as absolutely placed layouts see them.
///
/// The controls of a window are its child widgets in a pre-order walk, each parent before its
/// children, siblings in creation order. The walk goes into plain widgets and frames, group
/// boxes, the pages of tab and stacked widgets (the pages themselves are no controls), the
/// content of a scroll area and widgets whose "qixHoldsControls" property is true; every other
/// widget (a text area, a combo box, a web view, a custom pane) is one control whose inner
/// widgets stay its own. A main window's controls are those of its central widget.
///
/// Window coordinates are those of the window's root: the window itself, or a main window's
/// central widget.
namespace WindowControls {

/// The widget whose coordinates are window coordinates for the controls of window.
QWidget *root(QWidget *window);
/// The window's controls in window order.
QList<QWidget *> controls(QWidget *window);
/// The nearest control (of controls) that contains control, or null for a control that sits
/// directly in the window or on a page of no control of the list.
QWidget *parentControl(const QWidget *control, const QList<QWidget *> &controls);

/// The control's rectangle in the coordinates of its window's root.
QRect windowRect(const QWidget *control);
/// Moves the control so that its top-left corner is at topLeft in window coordinates.
void moveInWindow(QWidget *control, const QPoint &topLeft);

} // namespace WindowControls
} // namespace Qix
