#pragma once

#include "controls/gui/threetilebutton.h"

namespace Qix {

/// A springy tile button whose strip has four tiles: normal, hovered, pressed, disabled.
class FourTileButton : public ThreeTileButton
{
    Q_OBJECT

public:
    explicit FourTileButton(QWidget *parent = nullptr);

    using ThreeTileButton::setBackdrop;
    bool setBackdrop(const QPixmap &picture, qint64 column, qint64 columnCount) override;
};

} // namespace Qix
