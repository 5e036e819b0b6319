#pragma once

#include "media/mediasource.h"

namespace Qix {

class MediaReference;

/// What a provider needs of a document's media reference. A media file that cannot be found
/// keeps its last known path, so the provider's load error names the file the user expects.
MediaSource mediaSourceFromReference(const MediaReference &reference);

} // namespace Qix
