#pragma once

#include "base/result.h"

#include <QString>

namespace Qix {

/// The text control a SyntaxManager colours, as the manager sees it. Positions are points
/// (the control's own positions); lines are separated by "\n". Main thread only.
class SyntaxText
{
public:
    virtual ~SyntaxText();

    /// The whole current text.
    virtual QString contents() const = 0;
    /// The length of the whole text in points.
    virtual qint64 lengthPoints() const = 0;
    /// The insertion position nearest to (x, y) in the control's coordinates.
    virtual qint64 positionAt(double x, double y) const = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;

    /// Vertical scroll position, kept across a styling pass.
    virtual qint64 scrollPosition() const = 0;
    virtual void setScrollPosition(qint64 position) = 0;
    /// Redrawing off while the styles change; on again draws the result once.
    virtual void setRedraw(bool enabled) = 0;
    /// Keeps restyling out of the control's undo history; the calls nest.
    virtual Result<void> suspendUndo() = 0;
    virtual Result<void> resumeUndo() = 0;

    /// Colours length points from start; the range lies within the text.
    virtual void setTextColor(qint64 start, qint64 length, quint32 argb) = 0;
    /// Gives the whole text the control's plain style.
    virtual void clearTextStyles() = 0;
};

} // namespace Qix
