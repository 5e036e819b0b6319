#pragma once

#include <QRect>
#include <QString>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QFrame;
class QLabel;
class QWidget;
QT_END_NAMESPACE

namespace Qix {

class KV_PushButton;

/// The controls that the program's fixed-layout dialogs place by hand, named so that tests
/// and the layout can find them.
namespace DialogControls {

/// A one-line label showing text as it is (no markup, no access key).
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
              Qt::Alignment alignment = Qt::AlignLeft);
/// A push button pressed by Return only when it is the default, never because it has focus.
KV_PushButton *button(QWidget *parent, const QString &name, const QString &caption,
                      const QRect &geometry);
QCheckBox *check(QWidget *parent, const QString &name, const QString &caption,
                 const QRect &geometry, const QString &toolTip = {});
/// A horizontal rule held to its parent's left, top and right edges.
QFrame *separator(QWidget *parent, const QString &name, const QRect &geometry);
/// Names and places control, with its tooltip when one is given; gives it back.
template<typename Control>
Control *place(Control *control, const QString &name, const QRect &geometry,
               const QString &toolTip = {})
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    if (!toolTip.isEmpty())
        control->setToolTip(toolTip);
    return control;
}

} // namespace DialogControls
} // namespace Qix
