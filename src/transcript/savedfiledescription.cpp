/*
 * Builds, searches for and serialises a reference to a file that may have moved. The constructor
 * and the two readers, fromDict() and fromString(), fill the same four fields; getFile() then
 * tries the saved location, the full path and the path from the anchor, in that order, and
 * remembers the outcome in mutable members. Both writers first call refresh(), so a file found at
 * a new place is stored with its new paths. A search yields only files that the description's file
 * system reports as existing.
 */
#include "transcript/savedfiledescription.h"

#include "base/util/fileitem.h"
#include "base/util/fileutilities.h"
#include "base/util/localfilesystem.h"
#include "storage/typeddictionary.h"

#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Qix {

// UTF-8 keeps characters outside Latin-1, and the Base64 result is plain ASCII, so fromLatin1
// loses nothing. The text "win" becomes "d2lu".
static QString toBase64Text(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

static QString fromBase64Text(const QString &text)
{
    QByteArray compact = text.toLatin1();
    // Strict decoding below rejects any foreign character, so line breaks and spaces from wrapped
    // Base64 have to go first.
    compact.replace('\r', QByteArray()).replace('\n', QByteArray()).replace(' ', QByteArray());
    const QByteArray::FromBase64Result decoded
        = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    // Damaged Base64 gives an empty text, just as an empty field does, so callers need only one
    // test for "nothing usable".
    return decoded ? QString::fromUtf8(decoded.decoded) : QString();
}

QString SavedFileDescription::currentPlatform()
{
    return u"win"_s;
}

std::optional<QChar> SavedFileDescription::version2PlatformDelimiter(const QString &platform)
{
    if (platform.compare(u"mac"_s, Qt::CaseInsensitive) == 0)
        return u':';
    if (platform.compare(u"win"_s, Qt::CaseInsensitive) == 0)
        return u'\\';
    return std::nullopt;
}

FileSystem &SavedFileDescription::defaultFileSystem()
{
    // Created at the first call and shared from then on. The constructor compares addresses with
    // this object to tell whether it works on the real disk.
    static LocalFileSystem disk;
    return disk;
}

// Only the address is kept, so the file system must outlive the description and its copies.
SavedFileDescription::SavedFileDescription(FileSystem &fs)
    : m_fs(&fs)
{}

SavedFileDescription::SavedFileDescription(const QString &file, const QString &anchor,
                                           FileSystem &fs)
    : m_fs(&fs)
{
    // Only real-disk paths can be completed by QFileInfo, which uses the process's current folder;
    // paths of another file system are taken as given.
    const QString path = &fs == &defaultFileSystem() ? QFileInfo(file).absoluteFilePath() : file;
    nativePath = path;
    // The save info is the absolute path, the form the utilities' save info reads back.
    encodedAlias = toBase64Text(path);
    if (!anchor.isEmpty()) {
        // The delimiter must match the "win" platform word set by default, because
        // getFileViaRelativePath() later derives it from that word.
        const Result<QString> relative
            = FileUtilities::relativePath(FileItem(fs, anchor), FileItem(fs, path), u"\\"_s);
        if (relative)
            relativePath = *relative;
        m_savedAnchorPath = anchor;
    }
}

SavedFileDescription SavedFileDescription::fromDict(const TypedDictionary &dict, FileSystem &fs)
{
    SavedFileDescription description(fs);
    // An entry without a platform word counts as "win", while fromString() leaves the word empty
    // when its first field is empty.
    description.platform = dict.getString(u"platform"_s, u"win"_s);
    description.encodedAlias = dict.getString(u"saveinfo"_s, QString());
    description.nativePath = dict.getString(u"path"_s, QString());
    description.relativePath = dict.getString(u"relativePath"_s, QString());
    return description;
}

SavedFileDescription SavedFileDescription::fromString(const QString &text, FileSystem &fs)
{
    SavedFileDescription description(fs);
    if (text.isEmpty())
        return description;
    // Base64 contains no tab, so the split cannot cut a field in two. value() gives an empty text
    // for an index past the end, which lets three-field lines without a relative path be read.
    const QStringList fields = text.split(u'\t');
    description.platform = fromBase64Text(fields.value(0));
    description.nativePath = fromBase64Text(fields.value(1));
    // Kept encoded, unlike its neighbours; getFileViaAlias() decodes it when needed.
    description.encodedAlias = fields.value(2);
    description.relativePath = fromBase64Text(fields.value(3));
    return description;
}

QString SavedFileDescription::getDisplayName() const
{
    if (nativePath.isEmpty())
        return u"Unknown file"_s;
    QString path = nativePath;
    // A "mac" path that starts with "/" is already in slash form, and a colon in it belongs to a
    // name.
    if (platform.compare(u"mac"_s, Qt::CaseInsensitive) == 0 && !path.startsWith(u'/')) {
        path.replace(u':', u'/');
    } else {
        // "win" paths made on Windows use "\", the ones made here "/"; an unknown platform
        // word is read the same way rather than failing.
        path.replace(u'\\', u'/');
    }
    // A trailing separator would make the last section empty: "C:\Docs\" is trimmed to "C:/Docs"
    // and shows as "Docs".
    while (path.endsWith(u'/') && path.size() > 1)
        path.chop(1);
    return path.section(u'/', -1);
}

QString SavedFileDescription::convertedNativePath() const
{
    if (platform.compare(u"mac"_s, Qt::CaseInsensitive) != 0 || nativePath.startsWith(u'/'))
        return nativePath;
    // "Volume:folder:file" of the older Mac form: the volume becomes the root.
    QStringList parts = nativePath.split(u':');
    // Splitting gives at least one part, so there is one to remove. "Disk:Docs:a.txt" becomes
    // "/Docs/a.txt".
    parts.removeFirst();
    return u"/"_s + parts.join(u'/');
}

QString SavedFileDescription::getDisplayPath() const
{
    return convertedNativePath();
}

std::optional<QString> SavedFileDescription::existing(const QString &path) const
{
    // Only absolute paths: a drive-letter path from Windows, a bare name or a damaged text must
    // not resolve against the current folder.
    if (path.isEmpty() || path.contains(QChar(0)) || !m_fs->isAbsolute(path) || !m_fs->exists(path))
        return std::nullopt;
    return path;
}

std::optional<QString> SavedFileDescription::getFileViaAlias() const
{
    if (platform != currentPlatform() || encodedAlias.isEmpty())
        return std::nullopt;
    // Save info from another program (binary alias data) decodes to no usable path.
    return existing(fromBase64Text(encodedAlias));
}

std::optional<QString> SavedFileDescription::getFileViaNativePath() const
{
    if (platform != currentPlatform())
        return std::nullopt;
    return existing(convertedNativePath());
}

// The one search open to "mac" descriptions, since the other two require the current platform
// word. The delimiter comes from the description's own platform, so stored colon paths are split
// correctly.
std::optional<QString> SavedFileDescription::getFileViaRelativePath(const QString &anchor) const
{
    if (anchor.isEmpty() || relativePath.isEmpty())
        return std::nullopt;
    const std::optional<QChar> delimiter = version2PlatformDelimiter(platform);
    if (!delimiter)
        return std::nullopt;
    const Result<FileItem> found = FileUtilities::relativeFolderItem(
        FileItem(*m_fs, anchor), relativePath, QString(*delimiter));
    if (!found || found->isNull() || !found->exists())
        return std::nullopt;
    return found->nativePath();
}

std::optional<QString> SavedFileDescription::getFile(const QString &anchor) const
{
    if (m_missingFile)
        return std::nullopt;
    // A hit is reused only for the anchor it was found with, because the last search depends on
    // the anchor. The file system is not asked again.
    if (m_savedFile && m_savedFileAnchor == anchor)
        return m_savedFile;
    std::optional<QString> found = getFileViaAlias();
    if (!found)
        found = getFileViaNativePath();
    if (!found)
        found = getFileViaRelativePath(anchor);
    m_savedFile = found;
    m_savedFileAnchor = anchor;
    m_missingFile = !found.has_value();
    return found;
}

bool SavedFileDescription::isDifferent(const SavedFileDescription &other) const
{
    return nativePath.compare(other.nativePath, Qt::CaseInsensitive) != 0;
}

// When the file is not found the old fields stay, so saving keeps what was known. When it is
// found, a "mac" description turns into a "win" one with a "\" relative path, and an empty anchor
// clears the relative path.
void SavedFileDescription::refresh(const QString &anchor)
{
    const std::optional<QString> file = getFile(anchor);
    if (!file)
        return;
    const SavedFileDescription fresh(*file, anchor, *m_fs);
    nativePath = fresh.nativePath;
    platform = fresh.platform;
    relativePath = fresh.relativePath;
    encodedAlias = fresh.encodedAlias;
    m_savedAnchorPath = anchor;
}

Result<void> SavedFileDescription::toExistingDict(TypedDictionary &dict, const QString &anchor)
{
    refresh(anchor);
    for (const auto &[key, value] :
         {std::pair{u"platform"_s, platform}, std::pair{u"saveinfo"_s, encodedAlias},
          std::pair{u"path"_s, nativePath}, std::pair{u"relativePath"_s, relativePath}}) {
        // Stops at the first failure; keys already written stay in the dictionary.
        const Result<void> stored = dict.setString(key, value);
        if (!stored)
            return stored;
    }
    return {};
}

QString SavedFileDescription::toString(const QString &anchor)
{
    refresh(anchor);
    // The alias is already Base64 and goes in as it is. The field order must match the indexes
    // read in fromString().
    QString text = toBase64Text(platform) + u'\t' + toBase64Text(nativePath) + u'\t' + encodedAlias;
    if (!relativePath.isEmpty())
        text += u'\t' + toBase64Text(relativePath);
    return text;
}

} // namespace Qix
