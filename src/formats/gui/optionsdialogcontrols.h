#pragma once

#include "controls/gui/dialogcontrols.h"

#include <QRect>
#include <QString>

class QFont;
class QFrame;
class QLabel;
class QWidget;

namespace Qix {

class ForeignDataContext;
class KV_PushButton;

/// The controls the plug-in formats' options dialogs place by hand, named as the dialogs name
/// them so that tests and the layout can find them.
namespace OptionsDialogControls {

/// A one-line label, right-aligned, its text shown as it is.
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &geometry);
/// A label of several lines, left-aligned and wrapped, in the small system font; its text shown
/// as it is.
QLabel *note(QWidget *parent, const QString &name, const QString &text, const QRect &geometry);
/// A horizontal separator line.
QFrame *separator(QWidget *parent, const QString &name, const QRect &geometry);
/// The application's font a little smaller, for the lines that explain an option.
QFont smallSystemFont();
/// A push button that is pressed only by Return when it is the default, never by focus.
KV_PushButton *button(QWidget *parent, const QString &name, const QString &text,
                      const QRect &geometry);
/// Names and places control; gives it back for the rest of its set-up.
using DialogControls::place;

/// Runs a new Dialog application-modally over context; true when the user asked for the
/// export.
template<typename Dialog> bool runModally(ForeignDataContext &context)
{
    Dialog dialog;
    dialog.setContext(context);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
    return dialog.exportRequested();
}

} // namespace OptionsDialogControls
} // namespace Qix
