#pragma once

#include "controls/gui/basebuttonlayer.h"

#include <QPixmap>

namespace Qix {

/// Draws one tile of a strip of three stacked tiles (normal, mouse over, pressed) at the
/// button's top-left corner at the tile's own size. A latched or toggled-on button shows its
/// pressed tile while the mouse is away.
class ThreeTileLayer : public BaseButtonLayer
{
public:
    void paint(QPainter &g, const LayeredButton &button) const override;

    /// The strip; a null picture draws nothing.
    QPixmap tiles;

protected:
    virtual qint64 rowCount() const { return 3; }
    /// The row (from 0) to draw for the button's state.
    virtual qint64 rowFor(const LayeredButton &button) const;
};

} // namespace Qix
