/*
 * Keeps performed actions in one list, with mLastAction as the index of the newest one still in
 * effect. Undo and redo move that index and leave the list alone, while recording a new action
 * cuts off whatever lay beyond it.
 */
#include "controls/undohistory.h"

#include "base/qixassert.h"

using namespace Qt::StringLiterals;

namespace Qix {

void UndoHistory::setUndoDepth(qint64 depth)
{
    mActions.clear();
    ++mGeneration;
    mDepth = depth;
    mLastAction = -1;
}

UndoHistory::ActionPtr UndoHistory::getNthAction(qint64 n) const
{
    QIX_ASSERT(n >= 1 && n <= countActions(), return {});
    return mActions[size_t(n - 1)];
}

void UndoHistory::perform(ActionPtr action, Perform how)
{
    QIX_ASSERT(action, return );
    if (how == Perform::PerformFirst)
        action->perform();
    // Drops the undone actions: with five recorded and mLastAction at 2, three stay and the new
    // one lands at index 3.
    mActions.resize(size_t(mLastAction + 1));
    mActions.push_back(std::move(action));
    ++mLastAction;
    // A depth of 0 or less sets no limit. With depth 3, a fourth action drops the oldest and
    // mLastAction goes from 3 to 2, still on the newest.
    if (mDepth > 0 && countActions() > mDepth) {
        const qint64 excess = countActions() - mDepth;
        mActions.erase(mActions.begin(), mActions.begin() + excess);
        mLastAction -= excess;
    }
}

void UndoHistory::undo()
{
    if (!undoable())
        return;
    // The action may empty the history while it runs; hold it until it has returned.
    const ActionPtr action = mActions[size_t(mLastAction)];
    const quint64 generation = mGeneration;
    action->undo();
    // If the action reset the history through setUndoDepth(), the index is already -1 and must not
    // move.
    if (generation == mGeneration)
        --mLastAction;
}

void UndoHistory::redo()
{
    if (!redoable())
        return;
    const ActionPtr action = mActions[size_t(mLastAction + 1)];
    const quint64 generation = mGeneration;
    action->perform();
    if (generation == mGeneration)
        ++mLastAction;
}

QString UndoHistory::getUndoString() const
{
    if (!undoable())
        return u"Can't &Undo"_s;
    return u"&Undo "_s + mActions[size_t(mLastAction)]->getActionString();
}

QString UndoHistory::getRedoString() const
{
    if (!redoable())
        return u"Can't R&edo"_s;
    return u"R&edo "_s + mActions[size_t(mLastAction + 1)]->getActionString();
}

} // namespace Qix
