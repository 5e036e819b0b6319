/*
 * Works out the kind of a widget in two steps: a mark stored as a dynamic property wins, and
 * without one the Qt class decides through a chain of casts. A null or unrecognised widget ends as
 * Other.
 */
#include "controls/gui/controlkind.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QVariant>

namespace Qix {

static const char *const kKindProperty = "qixControlKind";

void setControlKind(QWidget *control, ControlKind kind)
{
    if (control)
        control->setProperty(kKindProperty, int(kind));
}

ControlKind controlKind(const QWidget *control)
{
    if (!control)
        return ControlKind::Other;
    // A property that was never set reads as an invalid QVariant, so even a mark of Other (0)
    // counts as a mark and overrides the class.
    const QVariant marked = control->property(kKindProperty);
    if (marked.isValid())
        return ControlKind(marked.toInt());
    if (qobject_cast<const QAbstractItemView *>(control))
        return ControlKind::ListBox;
    if (qobject_cast<const QCheckBox *>(control))
        return ControlKind::CheckBox;
    if (qobject_cast<const QRadioButton *>(control))
        return ControlKind::RadioButton;
    if (qobject_cast<const QComboBox *>(control))
        return ControlKind::PopupMenu;
    if (qobject_cast<const QLabel *>(control))
        return ControlKind::Label;
    if (qobject_cast<const QGroupBox *>(control))
        return ControlKind::GroupBox;
    if (qobject_cast<const QTabWidget *>(control))
        return ControlKind::TabPanel;
    if (qobject_cast<const QStackedWidget *>(control))
        return ControlKind::PagePanel;
    // The two editors share no text editor base class, so each needs its own cast.
    if (qobject_cast<const QTextEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control))
        return ControlKind::TextArea;
    if (qobject_cast<const QLineEdit *>(control))
        return ControlKind::TextField;
    return ControlKind::Other;
}

bool isControlKind(const QWidget *control, ControlKind kind)
{
    const ControlKind actual = controlKind(control);
    // The widening goes one way: a QTabWidget passes for PagePanel, but a QStackedWidget does not
    // pass for TabPanel.
    return actual == kind || (kind == ControlKind::PagePanel && actual == ControlKind::TabPanel);
}

} // namespace Qix
