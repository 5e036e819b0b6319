/*
 * Sets the icon and message given by a subclass in the body, because they are not passed to
 * MediaProvider's constructor.
 */
#include "media/timelessmediaprovider.h"

namespace Qix {

TimelessMediaProvider::TimelessMediaProvider(const MediaSource &source, const MediaClock &clock,
                                             const QString &icon, const QString &message,
                                             QObject *parent)
    : MediaProvider(source, clock, parent)
{
    setDisplayIcon(icon);
    setDisplayMessage(message);
}

} // namespace Qix
