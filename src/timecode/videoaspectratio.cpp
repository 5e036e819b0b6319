/*
 * Keeps the shared list of picture shapes and computes heights from them. A ratio of 0 stands for
 * the media's own shape, and equals, with its tolerance, decides both that case and the lookup in
 * fromDouble.
 */
#include "timecode/videoaspectratio.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Qix {

VideoAspectRatio::VideoAspectRatio(const QString &name, double ratio)
    : name(name)
    , ratio(ratio)
{}

const QList<const VideoAspectRatio *> &VideoAspectRatio::all()
{
    // Never freed: menus and media references keep pointers to these for the whole run.
    static const QList<const VideoAspectRatio *> ratios = {
        new VideoAspectRatio(u"Use Media Ratio"_s, 0.0),
        new VideoAspectRatio(u"4:3"_s, 4.0 / 3.0),
        new VideoAspectRatio(u"16:9"_s, 16.0 / 9.0),
        new VideoAspectRatio(u"2.35:1"_s, 2.35),
    };
    return ratios;
}

const VideoAspectRatio &VideoAspectRatio::fromDouble(double ratio)
{
    const QList<const VideoAspectRatio *> &list = all();
    for (const VideoAspectRatio *entry : list) {
        // The tolerance lets rounded numbers find their entry: 1.78 gives 16:9 and 1.33 gives 4:3.
        if (entry->equals(ratio))
            return *entry;
    }
    // Relies on all() listing the media ratio first.
    return *list.first();
}

qint64 VideoAspectRatio::calcHeight(qint64 width, qint64 mediaHeight) const
{
    // Also keeps a ratio of 0 out of the division below. Otherwise the fraction is cut off: 1920
    // at 2.35 gives 817.
    if (usesMediaRatio())
        return mediaHeight;
    const double height = std::trunc(static_cast<double>(width) / ratio);
    // Widths come from widgets; clamp rather than convert a value outside 64 bits.
    if (!(std::fabs(height) < 9.2e18))
        return height < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return static_cast<qint64>(height);
}

QString VideoAspectRatio::displayName() const
{
    return u"Video Aspect Ratio: "_s + name;
}

bool VideoAspectRatio::equals(double other) const
{
    return std::fabs(ratio - other) < 0.01;
}

} // namespace Qix
