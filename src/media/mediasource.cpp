/*
 * Picks the text shown for a source by its kind, with a fallback wherever the preferred name is
 * empty.
 */
#include "media/mediasource.h"

#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace Qix {

QString MediaSource::name() const
{
    switch (kind) {
    case Kind::File:
        return QFileInfo(path).fileName();
    case Kind::Url: {
        // An address ending in a slash has no file name, so the host is shown instead.
        const QString file = QUrl(url).fileName();
        if (!file.isEmpty())
            return file;
        const QString host = QUrl(url).host();
        return host.isEmpty() ? u"Unknown URL"_s : host;
    }
    case Kind::OfflineClock:
        return title.isEmpty() ? u"Time of Day"_s : title;
    case Kind::OfflineStopwatch:
        return title.isEmpty() ? u"Stopwatch"_s : title;
    case Kind::OfflineNone:
        return title.isEmpty() ? u"None"_s : title;
    // Leaves the switch for the prompt below, which asks the user to choose.
    case Kind::Undefined:
        break;
    }
    return u"Select Media Source..."_s;
}

} // namespace Qix
