/*
 * Gives the timeless base class a prompt to choose a source, and changes nothing else about it.
 */
#include "media/undefinedprovider.h"

using namespace Qt::StringLiterals;

namespace Qix {

UndefinedProvider::UndefinedProvider(const MediaSource &source, const MediaClock &clock,
                                     QObject *parent)
    : TimelessMediaProvider(source, clock, u"nomedia"_s, u"Select Media Source..."_s, parent)
{}

} // namespace Qix
