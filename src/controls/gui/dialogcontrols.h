#pragma once

#include <QRect>
#include <QString>

QT_BEGIN_NAMESPACE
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

} // namespace DialogControls
} // namespace Qix
