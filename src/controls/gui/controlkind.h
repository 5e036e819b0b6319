#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Qix {

/// What kind of control a widget is, for layouts that treat kinds differently (the smart
/// splitter's suggestions). Qt classes give their kind by class: item views are list boxes, and
/// QCheckBox, QRadioButton, QComboBox (pop-up menu), QLabel, QGroupBox, QTabWidget (a tab panel,
/// which is also a page panel), QStackedWidget (page panel), QTextEdit and QPlainTextEdit (text
/// area) and QLineEdit (text field) theirs. Shapes and canvases of our own have no Qt class of
/// their own and say what they are with setControlKind.
enum class ControlKind {
    Other,
    ListBox,
    CheckBox,
    RadioButton,
    PopupMenu,
    Label,
    GroupBox,
    TabPanel,
    PagePanel,
    TextArea,
    TextField,
    Rectangle,
    Line,
    Separator,
    Canvas,
    ImageWell,
};

/// Marks a widget of our own as a shape or canvas (stored in the "qixControlKind" property).
void setControlKind(QWidget *control, ControlKind kind);
/// The kind: the marked one, else the one of its Qt class, else Other.
ControlKind controlKind(const QWidget *control);
/// Whether the control is of that kind, counting a tab panel also as a page panel.
bool isControlKind(const QWidget *control, ControlKind kind);

} // namespace Qix
