#pragma once

#include "controls/gui/managedtextcontrol.h"
#include "controls/gui/modeawaretextarea.h"
#include "controls/gui/textareatarget.h"

namespace Qix {

/// The dialogs' multi-line text control with an undo history of its own: typing grouped
/// into steps, Edit commands and drags as steps, Undo and Redo captions naming them. The
/// document's own undo is off. Its manager is made with it and lives as long as it; the
/// owner answers its events through events(). The Edit menu of the program's menu bar
/// reaches it through its own menu context while it has the focus. Positions are the
/// control's own (UTF-16 units). Main thread.
class QixTextArea : public ManagedTextControl<ModeAwareTextArea, TextAreaTarget>
{
    Q_OBJECT

public:
    explicit QixTextArea(QWidget *parent = nullptr, QixTextServices services = {});
    ~QixTextArea() override;

    /// Edit > Select All: SelectAll(); true.
    bool _EditSelectAll_Action();
    /// Selects the whole text, ends the typing group and keeps the first visible line.
    void SelectAll();
    /// Ends the typing group, then selects length units from start.
    void setSelectionRange(qint64 start, qint64 length);
};

} // namespace Qix
