/*
 * Picks the strip row to draw: 3 while disabled, otherwise the three-tile choice.
 */
#include "controls/gui/fourtilelayer.h"

#include "controls/gui/layeredbutton.h"

namespace Qix {

qint64 FourTileLayer::rowFor(const LayeredButton &button) const
{
    return button.isEnabled() ? ThreeTileLayer::rowFor(button) : 3;
}

} // namespace Qix
