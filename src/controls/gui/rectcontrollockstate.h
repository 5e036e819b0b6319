#pragma once

#include "controls/gui/edgeanchors.h"

#include <QPointer>
#include <QWidget>

namespace Qix {

/// Saves a control's four edge anchors, clears them and puts them back, so that a layout pass
/// can resize the window without the anchors moving the controls as well. restore() always
/// writes the anchors saved by the constructor, however often it is called.
class RectControlLockState
{
public:
    explicit RectControlLockState(QWidget *control);

    /// Clears all four anchors of the control.
    void unlock();
    /// Sets the control's anchors back to the saved ones.
    void restore();

    QWidget *control() const { return mControl.data(); }
    /// The anchors saved by the constructor.
    AnchorEdges savedLocks() const;

private:
    QPointer<QWidget> mControl;
    bool mLockBottom = false;
    bool mLockLeft = false;
    bool mLockRight = false;
    bool mLockTop = false;
};

} // namespace Qix
