/*
 * Flattens a document's media reference into the plain copy that providers keep, so they need not
 * know the document's own type. Title and timing are taken over for each kind; path or address
 * just for the kind that uses it.
 */
#include "media/mediasourcefromreference.h"

#include "transcript/mediareference.h"

using namespace Qt::StringLiterals;

namespace Qix {

static MediaSource::Kind offlineKind(const QString &method)
{
    if (method.compare(u"clock"_s, Qt::CaseInsensitive) == 0)
        return MediaSource::Kind::OfflineClock;
    if (method.compare(u"stopwatch"_s, Qt::CaseInsensitive) == 0)
        return MediaSource::Kind::OfflineStopwatch;
    // An empty or unknown method lands here too; case doesn't matter, so "Clock" matches above.
    return MediaSource::Kind::OfflineNone;
}

MediaSource mediaSourceFromReference(const MediaReference &reference)
{
    MediaSource source;
    source.title = reference.title;
    source.start = TimeCode::fromSeconds(reference.start);
    source.durationSeconds = reference.duration;
    if (reference.isKind("file")) {
        source.kind = MediaSource::Kind::File;
        source.path = reference.getFile().value_or(reference.getFileDisplayPath());
    } else if (reference.isKind("url")) {
        source.kind = MediaSource::Kind::Url;
        source.url = reference.url;
    } else if (reference.isKind("offline")) {
        source.kind = offlineKind(reference.method);
    }
    // A reference of no listed kind leaves as Undefined.
    return source;
}

} // namespace Qix
