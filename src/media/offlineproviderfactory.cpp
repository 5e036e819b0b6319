/*
 * Maps the kind of a source to a newly made provider, which the caller owns; a null result means
 * the kind has no offline provider.
 */
#include "media/offlineproviderfactory.h"

#include "media/offlineclockprovider.h"
#include "media/offlinenoneprovider.h"
#include "media/offlinestopwatchprovider.h"
#include "media/undefinedprovider.h"

namespace Qix {

std::unique_ptr<MediaProvider> OfflineProviderFactory::create(const MediaSource &source,
                                                              const MediaClock &clock)
{
    // There is no default label, so a compiler can warn when a new kind is added but not handled
    // here.
    switch (source.kind) {
    case MediaSource::Kind::OfflineClock:
        return std::make_unique<OfflineClockProvider>(source, clock);
    case MediaSource::Kind::OfflineStopwatch:
        return std::make_unique<OfflineStopwatchProvider>(source, clock);
    case MediaSource::Kind::OfflineNone:
        return std::make_unique<OfflineNoneProvider>(source, clock);
    case MediaSource::Kind::Undefined:
        return std::make_unique<UndefinedProvider>(source, clock);
    case MediaSource::Kind::File:
    case MediaSource::Kind::Url:
        break;
    }
    return nullptr;
}

} // namespace Qix
