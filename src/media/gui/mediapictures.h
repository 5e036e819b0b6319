#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <functional>

namespace Qix {

/// Where the media pane finds its tile pictures and the providers' icons. The program's
/// built-in pictures live in the application's library, which this one cannot reach, so the
/// start-up hands a source over once. Without a source every picture is null and the tile
/// buttons draw nothing. Main thread only.
class MediaPictures
{
public:
    /// The picture set (".png" and "@2x.png") of a resource name such as "mediaStartTiles".
    using Source = std::function<QIcon(const QString &resourceName)>;

    /// Replaces the source; an empty one gives no pictures.
    static void setSource(Source source);
    /// The set of a resource name; a null icon when there is none.
    static QIcon tiles(const QString &resourceName);
    /// The picture of a resource name for a screen of that ratio, measuring as the 1x picture
    /// does; null when there is none.
    static QPixmap picture(const QString &resourceName, qreal devicePixelRatio);
    /// The picture for a provider's icon name ("clock", "stopwatch", "nomedia"); null for an
    /// empty or unknown name.
    static QPixmap providerIcon(const QString &iconName, qreal devicePixelRatio);
};

} // namespace Qix
