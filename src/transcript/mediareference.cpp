/*
 * Describes where a transcript's media comes from: a file, a URL, an offline clock or nothing. The
 * type string decides which of the other fields count, and nearly every method branches on it
 * through isKind. Factories build a reference for one kind, while fromDict and toDict move it to
 * and from the stored dictionary. File lookups go through the saved file description together with
 * documentFile, so that path must be right for relative locations to resolve.
 */
#include "transcript/mediareference.h"

#include "base/util/parsedurl.h"
#include "storage/typeddictionary.h"
#include "timecode/videoaspectratio.h"
#include "transcript/documentpreferences.h"

#include <QFileInfo>
#include <QUrl>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

static bool sameText(const QString &a, const char *b)
{
    return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
}

// Plain inequality with a NaN on either side counting as equal.
static bool differ(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return false;
    return a != b;
}

// Takes the default ratio from the preferences. Only the address of the ratio object is kept, so
// what fromDouble returns must outlive this reference.
MediaReference::MediaReference(const QString &documentFile, const DocumentPreferences &preferences)
    : aspectRatio(&VideoAspectRatio::fromDouble(preferences.mediaAspectRatio()))
    , documentFile(documentFile)
{}

MediaReference MediaReference::newFileReference(const QString &mediaFile,
                                                const QString &documentFile,
                                                const DocumentPreferences &preferences)
{
    // An empty path gives an undefined reference instead of a file reference that names nothing.
    if (mediaFile.isEmpty())
        return newUndefinedReference(documentFile, preferences);
    MediaReference reference(documentFile, preferences);
    reference.type = u"file"_s;
    reference.mediaFileDescription = SavedFileDescription(mediaFile, documentFile);
    return reference;
}

MediaReference MediaReference::newURLReference(const QString &url, const QString &documentFile,
                                               const DocumentPreferences &preferences)
{
    MediaReference reference(documentFile, preferences);
    reference.type = u"url"_s;
    reference.url = url;
    return reference;
}

MediaReference MediaReference::newOfflineReference(const QString &method,
                                                   const QString &documentFile,
                                                   const DocumentPreferences &preferences)
{
    MediaReference reference(documentFile, preferences);
    reference.type = u"offline"_s;
    reference.method = method;
    return reference;
}

MediaReference MediaReference::newUndefinedReference(const QString &documentFile,
                                                     const DocumentPreferences &preferences)
{
    return MediaReference(documentFile, preferences);
}

// Reads the shared fields first, then only those of the stored kind. Missing keys get defaults,
// and a missing dictionary gives an undefined reference.
MediaReference MediaReference::fromDict(const TypedDictionary *dict, const QString &documentFile,
                                        const DocumentPreferences &preferences)
{
    if (!dict)
        return newUndefinedReference(documentFile, preferences);
    MediaReference reference(documentFile, preferences);
    reference.type = dict->getString(u"type"_s, u"undefined"_s);
    reference.useEmbeddedTimecode = dict->getBoolean(u"embedded"_s, false);
    reference.description = dict->getString(u"description"_s, QString());
    reference.start = dict->getDouble(u"start"_s, 0);
    reference.duration = dict->getDouble(u"duration"_s, 0);
    // Replaces the ratio from the preferences, even when the key is missing; 0 is looked up then.
    reference.aspectRatio = &VideoAspectRatio::fromDouble(dict->getDouble(u"ratio"_s, 0));
    if (reference.isKind("file")) {
        reference.mediaFileDescription = SavedFileDescription::fromDict(*dict);
    } else if (reference.isKind("url")) {
        reference.url = dict->getString(u"url"_s, QString());
    } else if (reference.isKind("offline")) {
        reference.method = dict->getString(u"method"_s, u"none"_s);
        reference.title = dict->getString(u"title"_s, u"untitled"_s);
    } else {
        // Kinds of older files ("recording") or of newer ones: nothing here can play them.
        reference.type = u"undefined"_s;
    }
    return reference;
}

// Ignores case, so a stored "File" is treated as "file".
bool MediaReference::isKind(const char *kind) const
{
    return sameText(type, kind);
}

// Compares only what affects the source being played, so a changed title, description or ratio
// does not cause a reload. Nothing proposed means no reload, even if there is no current reference
// either; that test must stay first.
bool MediaReference::needsReload(const MediaReference *current, const MediaReference *proposed)
{
    if (!proposed)
        return false;
    if (!current)
        return true;
    if (current->type.compare(proposed->type, Qt::CaseInsensitive) != 0)
        return true;
    // The types are known to match here, so testing the current one is enough.
    if (current->isKind("file")) {
        // If only one side has a description the source changed; if neither has, there is nothing
        // to compare.
        if (!current->mediaFileDescription || !proposed->mediaFileDescription)
            return current->mediaFileDescription.has_value()
                   != proposed->mediaFileDescription.has_value();
        return current->mediaFileDescription->isDifferent(*proposed->mediaFileDescription);
    }
    if (current->isKind("url"))
        return current->url.compare(proposed->url, Qt::CaseInsensitive) != 0;
    if (current->isKind("offline")) {
        if (current->method.compare(proposed->method, Qt::CaseInsensitive) != 0)
            return true;
        // Start and duration count only for the stopwatch: moving its start from 0 to 5 asks for a
        // reload, while the same change with another method does not.
        if (!sameText(current->method, "stopwatch"))
            return false;
        return differ(current->start, proposed->start)
               || differ(current->duration, proposed->duration);
    }
    return false;
}

// Rejects the program's own document types by extension alone; the file is not opened or checked
// for existence. "talk.v2.QIXNTR" yields "QIXNTR" and is refused, while a name without a dot
// passes.
bool MediaReference::validMediaFile(const QString &file)
{
    const QString name = QFileInfo(file).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    for (const char *own : {"qixnoterra3", "ntr", "qixntr"}) {
        if (sameText(extension, own))
            return false;
    }
    return true;
}

// Counterpart of fromDict: shared fields are always written, the rest only for the current kind. A
// missing ratio is stored as 0.
TypedDictionary MediaReference::toDict()
{
    TypedDictionary dict;
    dict.setString(u"type"_s, type);
    dict.setBoolean(u"embedded"_s, useEmbeddedTimecode);
    dict.setString(u"description"_s, description);
    dict.setDouble(u"start"_s, start);
    dict.setDouble(u"duration"_s, duration);
    dict.setDouble(u"ratio"_s, aspectRatio ? aspectRatio->ratio : 0.0);
    if (isKind("file")) {
        if (mediaFileDescription)
            mediaFileDescription->toExistingDict(dict, documentFile);
    } else if (isKind("url")) {
        dict.setString(u"url"_s, url);
    } else if (isKind("offline")) {
        dict.setString(u"method"_s, method);
        dict.setString(u"title"_s, title);
    }
    return dict;
}

// Resolves the location anew on each call, relative to documentFile; nothing for other kinds.
std::optional<QString> MediaReference::getFile() const
{
    if (!isKind("file") || !mediaFileDescription)
        return std::nullopt;
    return mediaFileDescription->getFile(documentFile);
}

QString MediaReference::getFileDisplayName() const
{
    return mediaFileDescription ? mediaFileDescription->getDisplayName() : QString();
}

QString MediaReference::getFileDisplayPath() const
{
    return mediaFileDescription ? mediaFileDescription->getDisplayPath() : QString();
}

QString MediaReference::getFullSaveInfo()
{
    return mediaFileDescription ? mediaFileDescription->toString(documentFile) : QString();
}

QString MediaReference::getMediaURL() const
{
    if (isKind("file")) {
        const std::optional<QString> file = getFile();
        // Fully encoded, so a space in the path becomes %20. A file that cannot be located gives
        // an empty string.
        return file ? QUrl::fromLocalFile(*file).toString(QUrl::FullyEncoded) : QString();
    }
    if (isKind("url"))
        return url;
    return {};
}

// Gives a label for each kind, with a prompt to choose a source for anything else. For offline
// media a title takes precedence over the name of the method.
QString MediaReference::getName() const
{
    if (isKind("file"))
        return getFileDisplayName();
    if (isKind("url")) {
        if (url.isEmpty())
            return u"Unknown URL"_s;
        const ParsedURL address(url);
        // An address that does not parse is shown as it was entered.
        return address.isValid() ? address.pathWithQueryAndFragment() : url;
    }
    if (isKind("offline")) {
        if (!title.isEmpty())
            return title;
        if (sameText(method, "clock"))
            return u"Time of Day"_s;
        if (sameText(method, "stopwatch"))
            return u"Stopwatch"_s;
        return u"None"_s;
    }
    return u"Select Media Source..."_s;
}

// Joins the type and the kind's main field, as in "offline-clock". Start, duration and title are
// left out, so references that differ only in those share a key.
QString MediaReference::hashKey() const
{
    QString key = type + u'-';
    if (isKind("file"))
        key += getFileDisplayPath();
    else if (isKind("offline"))
        key += method;
    else if (isKind("url"))
        key += url;
    return key;
}

// Stores the end as a duration, so start must be set first. With start 10, a time of 25 gives 15,
// and a time of 4 is clamped to 0.
void MediaReference::setFinish(double time)
{
    duration = std::max(0.0, time - start);
}

} // namespace Qix
