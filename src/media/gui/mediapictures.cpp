/*
 * Turns resource names into pictures through one source function shared by the whole process, so
 * setSource must run before a lookup can find anything. Both picture and providerIcon end in
 * tiles, which asks that source.
 */
#include "media/gui/mediapictures.h"

#include "controls/gui/pictureprovider.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace Qix {

static MediaPictures::Source &currentSource()
{
    static MediaPictures::Source source;
    return source;
}

void MediaPictures::setSource(Source source)
{
    currentSource() = std::move(source);
}

QIcon MediaPictures::tiles(const QString &resourceName)
{
    const Source &source = currentSource();
    // Calling an empty std::function throws, hence the test.
    return source ? source(resourceName) : QIcon();
}

QPixmap MediaPictures::picture(const QString &resourceName, qreal devicePixelRatio)
{
    const QIcon icon = tiles(resourceName);
    return icon.isNull() ? QPixmap() : iconPicture(icon, devicePixelRatio);
}

QPixmap MediaPictures::providerIcon(const QString &iconName, qreal devicePixelRatio)
{
    static const QHash<QString, QString> resources = {
        {u"clock"_s, u"mediaTimerIcon"_s},
        {u"stopwatch"_s, u"mediaStopwatchIcon"_s},
        {u"nomedia"_s, u"mediaUndefinedIcon"_s},
    };
    const QString resource = resources.value(iconName);
    // An unlisted name gives an empty string from the hash and stops here, without asking the
    // source.
    return resource.isEmpty() ? QPixmap() : picture(resource, devicePixelRatio);
}

} // namespace Qix
