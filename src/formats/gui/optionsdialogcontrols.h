#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace Qix {

class KV_PushButton;

/// The controls the plug-in formats' options dialogs place by hand, named as the dialogs name
/// them so that tests and the layout can find them.
namespace OptionsDialogControls {

/// A one-line label, right-aligned, its text shown as it is.
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &geometry);
/// A push button that is pressed only by Return when it is the default, never by focus.
KV_PushButton *button(QWidget *parent, const QString &name, const QString &text,
                      const QRect &geometry);

} // namespace OptionsDialogControls
} // namespace Qix
