#include "media/offlinenoneprovider.h"

using namespace Qt::StringLiterals;

namespace Qix {

OfflineNoneProvider::OfflineNoneProvider(const MediaSource &source, const MediaClock &clock,
                                         QObject *parent)
    : MediaProvider(source, clock, parent)
{
    setDisplayIcon(u"nomedia"_s);
    setDisplayMessage(u"No timing: this document has no media."_s);
}

} // namespace Qix
