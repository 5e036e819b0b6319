#include "media/undefinedprovider.h"

using namespace Qt::StringLiterals;

namespace Qix {

UndefinedProvider::UndefinedProvider(const MediaSource &source, const MediaClock &clock,
                                     QObject *parent)
    : MediaProvider(source, clock, parent)
{
    setDisplayIcon(u"nomedia"_s);
    setDisplayMessage(u"Select Media Source..."_s);
}

} // namespace Qix
