#pragma once

#include "controls/gui/threetilebutton.h"

namespace Qix {

/// A latching tile button with a four-tile strip (normal, hovered, pressed, disabled): a press
/// that finds it up puts it down and raises pbClick at once; the holder brings it up again with
/// setState(PictureButton::StateUp). The three-argument setBackdrop is the three-tile one and
/// makes it a springy three-tile button.
class FourTileStickyButton : public ThreeTileButton
{
    Q_OBJECT

public:
    explicit FourTileStickyButton(QWidget *parent = nullptr);

    using ThreeTileButton::setBackdrop;
    bool setBackdrop(const QPixmap &picture) override;
};

} // namespace Qix
