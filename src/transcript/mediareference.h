#pragma once

#include "base/result.h"
#include "transcript/savedfiledescription.h"

#include <QString>

#include <optional>

namespace Qix {

class DocumentPreferences;
class TypedDictionary;
class VideoAspectRatio;

/// Where a document's media is: a file, a web address, offline timing (time of day, stopwatch
/// or none) or nothing yet. A value with public fields, stored in a document as its dictionary
/// form. Kind and method names compare without regard to letter case and keep the case they
/// were read with. Times are seconds. Main thread only.
class MediaReference
{
public:
    /// A reference of the kind "undefined" for documentFile (empty: none), with the aspect
    /// ratio of the preferences.
    MediaReference(const QString &documentFile, const DocumentPreferences &preferences);

    static MediaReference newFileReference(const QString &mediaFile, const QString &documentFile,
                                           const DocumentPreferences &preferences);
    static MediaReference newURLReference(const QString &url, const QString &documentFile,
                                          const DocumentPreferences &preferences);
    static MediaReference newOfflineReference(const QString &method, const QString &documentFile,
                                              const DocumentPreferences &preferences);
    static MediaReference newUndefinedReference(const QString &documentFile,
                                                const DocumentPreferences &preferences);
    /// The reference a dictionary describes; a missing dictionary, or a kind this program does
    /// not know, gives an undefined reference. Never fails.
    static MediaReference fromDict(const TypedDictionary *dict, const QString &documentFile,
                                   const DocumentPreferences &preferences);

    /// Whether replacing current by proposed needs a new media provider.
    static bool needsReload(const MediaReference *current, const MediaReference *proposed);
    /// False for the program's own document files (by extension), true otherwise.
    static bool validMediaFile(const QString &file);

    TypedDictionary toDict();

    bool isKind(const char *kind) const;

    /// The media file for the kind "file" when it can be found, else nothing.
    std::optional<QString> getFile() const;
    /// Empty without a file description.
    QString getFileDisplayName() const;
    /// Empty without a file description.
    QString getFileDisplayPath() const;
    /// The one-line text form of the file description; empty without one.
    QString getFullSaveInfo();
    /// The file URL of the found file, the web address, or empty.
    QString getMediaURL() const;
    QString getName() const;
    QString hashKey() const;

    double finish() const { return start + duration; }
    /// duration = time - start, not below 0; start stays.
    void setFinish(double time);

    const VideoAspectRatio *aspectRatio = nullptr;
    QString description;
    QString documentFile;
    double duration = 0;
    std::optional<SavedFileDescription> mediaFileDescription;
    QString method = QStringLiteral("none");
    double start = 0;
    QString title;
    QString type = QStringLiteral("undefined");
    QString url;
    bool useEmbeddedTimecode = true;
};

} // namespace Qix
