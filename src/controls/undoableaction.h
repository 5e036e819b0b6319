#pragma once

#include <QString>

namespace Qix {

/// Something an UndoHistory can record, undo and redo. The base does nothing and describes
/// itself as "Undoable Action". Main thread.
class UndoableAction
{
public:
    virtual ~UndoableAction() = default;

    /// A one-line description for diagnostics.
    virtual QString describe() const { return QStringLiteral("Undoable Action"); }
    /// The name shown after "&Undo " and "R&edo " in the Edit menu.
    virtual QString getActionString() const { return {}; }
    /// Applies the action, or applies it again on redo.
    virtual void perform() {}
    /// Reverts the action.
    virtual void undo() {}
};

} // namespace Qix
