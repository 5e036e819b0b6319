#pragma once

#include "controls/gui/managedtextcontrol.h"
#include "controls/gui/textfieldtarget.h"

#include <QLineEdit>

namespace Qix {

/// The dialogs' single-line text control with an undo history of its own, like QixTextArea.
/// QLineEdit's own undo is never used: its undo and redo keys and its standard menu are
/// taken over. Select All is Qt's. The text-change signals are QLineEdit's. Main thread.
class QixTextField : public ManagedTextControl<QLineEdit, TextFieldTarget>
{
    Q_OBJECT

public:
    explicit QixTextField(QWidget *parent = nullptr, QixTextServices services = {});
    ~QixTextField() override;
};

} // namespace Qix
