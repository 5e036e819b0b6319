#pragma once

namespace Qix {

/// Builds the four file-type sets: image, document, media, text and caption, in this order.
/// Called once at start-up before any window or dialog exists.
void initFileTypes();

} // namespace Qix
