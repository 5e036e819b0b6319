#pragma once

#include "media/mediaprovider.h"

#include <memory>

namespace Qix {

/// Makes the provider for a source that needs no player. File and web sources need the
/// media-file provider from the gui library and give nothing here.
class OfflineProviderFactory
{
public:
    static std::unique_ptr<MediaProvider> create(const MediaSource &source,
                                                 const MediaClock &clock);
};

} // namespace Qix
