#pragma once

#include "controls/undoableaction.h"

#include <QString>

#include <memory>
#include <vector>

namespace Qix {

/// The recorded actions of one control, oldest first, with a marker on the most recently
/// performed one; the actions after the marker are the redo tail. Shares ownership of the
/// actions with whoever else holds them. A failing action (an exception from its perform or
/// undo) leaves the history as it was. Main thread.
class UndoHistory
{
public:
    using ActionPtr = std::shared_ptr<UndoableAction>;

    /// depth: the most actions kept; 0 or less keeps every one.
    explicit UndoHistory(qint64 depth = 0) { setUndoDepth(depth); }

    /// Drops every recorded action, whatever the new depth.
    void setUndoDepth(qint64 depth);
    qint64 depth() const { return mDepth; }

    /// Recorded actions, redo tail included.
    qint64 countActions() const { return qint64(mActions.size()); }
    /// 1-based position of the most recently performed action; 0 when there is none.
    qint64 getActionIndex() const { return mLastAction + 1; }
    /// The action at 1-based position n; null (and logged) outside 1 to countActions().
    ActionPtr getNthAction(qint64 n) const;

    bool undoable() const { return mLastAction >= 0; }
    bool redoable() const { return mLastAction + 1 < countActions(); }

    /// Records action after the marker, dropping the redo tail; when alreadyDone is
    /// PerformFirst the action's perform() runs first, and nothing is recorded if it throws.
    /// Then trims the oldest actions to the depth. A null action is refused.
    enum class Perform { AlreadyDone, PerformFirst };
    void perform(ActionPtr action, Perform how);
    void undo();
    void redo();

    /// "&Undo " and the name of the action to undo, or "Can't &Undo".
    QString getUndoString() const;
    /// "R&edo " and the name of the action to redo, or "Can't R&edo".
    QString getRedoString() const;

private:
    std::vector<ActionPtr> mActions;
    qint64 mDepth = 0;
    qint64 mLastAction = -1;
    quint64 mGeneration = 0;
};

} // namespace Qix
