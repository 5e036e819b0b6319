/*
 * Hands a fixed icon name and explanation up to the timeless base class and adds no behaviour of
 * its own.
 */
#include "media/offlinenoneprovider.h"

using namespace Qt::StringLiterals;

namespace Qix {

OfflineNoneProvider::OfflineNoneProvider(const MediaSource &source, const MediaClock &clock,
                                         QObject *parent)
    : TimelessMediaProvider(source, clock, u"nomedia"_s,
                            u"No timing: this document has no media."_s, parent)
{}

} // namespace Qix
