/*
 * Draws nothing by default; a layer becomes visible by overriding paint().
 */
#include "controls/gui/basebuttonlayer.h"

namespace Qix {

BaseButtonLayer::~BaseButtonLayer() = default;

void BaseButtonLayer::paint(QPainter &, const LayeredButton &) const {}

} // namespace Qix
