/*
 * Reads a control's four edge anchors once in the constructor, then clears them or writes the
 * saved set back on request; after the control has been deleted, both calls do nothing.
 */
#include "controls/gui/rectcontrollockstate.h"

namespace Qix {

RectControlLockState::RectControlLockState(QWidget *control)
    : mControl(control)
{
    const AnchorEdges edges = EdgeAnchors::locks(control);
    mLockBottom = edges.testFlag(AnchorEdge::Bottom);
    mLockTop = edges.testFlag(AnchorEdge::Top);
    mLockLeft = edges.testFlag(AnchorEdge::Left);
    mLockRight = edges.testFlag(AnchorEdge::Right);
}

void RectControlLockState::unlock()
{
    if (mControl)
        EdgeAnchors::setLocks(mControl, AnchorEdge::None);
}

// Writes the whole saved set, so anchors set after unlock() are overwritten.
void RectControlLockState::restore()
{
    if (mControl)
        EdgeAnchors::setLocks(mControl, savedLocks());
}

AnchorEdges RectControlLockState::savedLocks() const
{
    AnchorEdges edges;
    edges.setFlag(AnchorEdge::Left, mLockLeft);
    edges.setFlag(AnchorEdge::Top, mLockTop);
    edges.setFlag(AnchorEdge::Right, mLockRight);
    edges.setFlag(AnchorEdge::Bottom, mLockBottom);
    return edges;
}

} // namespace Qix
