#pragma once

#include "base/result.h"

#include <QChar>
#include <QString>

#include <optional>

namespace Qix {

class FileSystem;
class TypedDictionary;

/// A saved reference to a file that finds the file again after it moved: by its saved
/// location (the absolute path, as the utilities' save info holds it), by its full path, then
/// by its path from an anchor (the document file). Stored forms stay readable across
/// platforms: "win" descriptions keep "\" in their relative path, "mac" ones ":"; both resolve
/// here. Paths are native paths of the description's file system; empty stands for none.
class SavedFileDescription
{
public:
    /// The platform word written into descriptions made here (kept from the older design so that
    /// its documents read the same everywhere).
    static QString currentPlatform();
    /// The relative-path delimiter of a platform word: "\" for "win", ":" for "mac"; nothing for
    /// any other word.
    static std::optional<QChar> version2PlatformDelimiter(const QString &platform);
    /// The real disk, used unless a description is given another file system.
    static FileSystem &defaultFileSystem();

    explicit SavedFileDescription(FileSystem &fs = defaultFileSystem());
    /// Describes file, with its path from anchor's folder when anchor is not empty.
    SavedFileDescription(const QString &file, const QString &anchor,
                         FileSystem &fs = defaultFileSystem());
    /// Reads "platform", "saveinfo", "path" and "relativePath"; nothing is checked.
    static SavedFileDescription fromDict(const TypedDictionary &dict,
                                         FileSystem &fs = defaultFileSystem());
    /// Reads the one-line text form (Base64 fields separated by tabs); missing fields stay
    /// empty and an empty text gives an empty description of this platform.
    static SavedFileDescription fromString(const QString &text,
                                           FileSystem &fs = defaultFileSystem());

    QString platform = currentPlatform();
    QString nativePath;
    /// Base64 of the saved location data.
    QString encodedAlias;
    /// Path from the anchor's folder with the platform's delimiter; empty without an anchor.
    QString relativePath;

    /// "Unknown file" without a path, else the last step of the saved path.
    QString getDisplayName() const;
    /// The saved path in this system's form ("mac" colon paths become slash paths).
    QString getDisplayPath() const;
    QString convertedNativePath() const;

    /// The existing file this describes, or nothing. Remembers the answer per anchor, and
    /// that it was missing.
    std::optional<QString> getFile(const QString &anchor) const;
    std::optional<QString> getFileViaAlias() const;
    std::optional<QString> getFileViaNativePath() const;
    std::optional<QString> getFileViaRelativePath(const QString &anchor) const;

    /// True when the saved paths differ (letter case ignored).
    bool isDifferent(const SavedFileDescription &other) const;

    /// Refreshes the fields from the file when it can be found, then writes the four keys.
    Result<void> toExistingDict(TypedDictionary &dict, const QString &anchor);
    /// Refreshes as toExistingDict does and gives the one-line text form.
    QString toString(const QString &anchor);

private:
    void refresh(const QString &anchor);
    std::optional<QString> existing(const QString &path) const;

    FileSystem *m_fs;
    QString m_savedAnchorPath;
    mutable std::optional<QString> m_savedFile;
    mutable QString m_savedFileAnchor;
    mutable bool m_missingFile = false;
};

} // namespace Qix
