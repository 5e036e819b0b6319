#pragma once

#include "controls/gui/threetilelayer.h"

namespace Qix {

/// A ThreeTileLayer whose strip has a fourth tile, drawn whenever the button is disabled.
class FourTileLayer : public ThreeTileLayer
{
protected:
    qint64 rowCount() const override { return 4; }
    qint64 rowFor(const LayeredButton &button) const override;
};

} // namespace Qix
