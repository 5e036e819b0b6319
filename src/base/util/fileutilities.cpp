/*
 * Works on file items by path: names, ancestry, relative paths, removal and whole-file text.
 * Ancestry is found by walking parent() until a null item, so the file system decides where a
 * volume ends. Relative paths are built and resolved by the same walk, with an empty delimiter
 * standing for a backslash. Disk access goes through the item's FileSystem, except in
 * isInsideFolder, which asks the real disk.
 */
#include "base/util/fileutilities.h"

#include "base/util/filesystem.h"
#include "base/util/textutilities.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix::FileUtilities {

QString baseName(const FileItem &file)
{
    QStringList pieces = file.name().split(u'.');
    if (pieces.size() == 1)
        return pieces.front();
    // Only the last piece goes: "archive.tar.gz" gives "archive.tar", and ".profile" gives an
    // empty text.
    pieces.removeLast();
    return pieces.join(u'.');
}

Result<FileItem> changeExtension(const FileItem &file, const QString &extension)
{
    const FileItem parent = file.parent();
    if (parent.isNull())
        return makeError(ErrorCode::InvalidInput, u"no folder holds %1"_s.arg(file.nativePath()));
    const Result<QString> name = TextUtilities::changeExtension(file.name(), extension);
    if (!name)
        return name.error();
    // The sibling is only named here; it need not exist, and nothing is renamed.
    const FileItem sibling = parent.child(*name);
    if (sibling.isNull())
        return makeError(ErrorCode::InvalidInput, u"not a file name: %1"_s.arg(*name));
    return sibling;
}

bool isEntryName(const QString &name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/')
           && !name.contains(QChar(0));
}

bool equals(const FileItem &file, const FileItem &other)
{
    // A null item equals nothing, not even another null item; sameFile differs in that, and in
    // comparing case exactly.
    if (file.isNull() || other.isNull())
        return false;
    return QString::compare(file.nativePath(), other.nativePath(),
                            file.fileSystem()->caseSensitivity())
           == 0;
}

bool sameFile(const FileItem &a, const FileItem &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.nativePath() == b.nativePath();
}

FileItem getVolume(const FileItem &file)
{
    FileItem item = file;
    for (FileItem up = item.parent(); !up.isNull(); up = up.parent())
        item = up;
    return item;
}

bool hasAncestor(const FileItem &file, const FileItem &ancestor)
{
    // A folder counts as its own ancestor, while a file starts at the folder that holds it.
    for (FileItem f = file.isFolder() ? file : file.parent(); !f.isNull(); f = f.parent()) {
        if (equals(f, ancestor))
            return true;
    }
    return false;
}

Result<QString> encodePathName(const QString &name, const QString &delimiter)
{
    // Replaces the delimiter where it occurs inside a name, so that joined parts can be split
    // again: with ":" the name "a:b" becomes "a/b".
    if (delimiter == u":"_s)
        return QString(name).replace(u':', u'/');
    if (delimiter == u"/"_s)
        return QString(name).replace(u'/', u':');
    if (delimiter == u"\\"_s)
        return name;
    return makeError(ErrorCode::InvalidInput, u"Unknown path delimiter"_s);
}

Result<QString> relativePath(const FileItem &base, const FileItem &target, const QString &delimiter)
{
    const QString delim = delimiter.isEmpty() ? u"\\"_s : delimiter;
    // Tries the delimiter on an empty name, so the results dereferenced further down cannot be
    // errors.
    if (const Result<QString> check = encodePathName(QString(), delim); !check)
        return check.error();
    QStringList parts;
    for (FileItem folder = base.isFolder() ? base : base.parent(); !folder.isNull();
         folder = folder.parent()) {
        // Each folder that does not hold the target costs one ".." step. From /a/b/doc.txt to
        // /a/c/x.txt, /a/b adds ".." and /a is shared, which gives "..\c\x.txt".
        if (!hasAncestor(target, folder)) {
            parts.append(u".."_s);
            continue;
        }
        // A folder target that is the walked folder itself: the ".." steps alone reach it.
        if (target.isFolder() && equals(target, folder))
            return parts.isEmpty() ? u"."_s : parts.join(delim);
        QStringList collected{target.name()};
        for (FileItem up = target.parent(); !up.isNull() && !equals(up, folder); up = up.parent())
            collected.append(up.name());
        // The names were gathered from the target upwards, so they are turned round to read
        // downwards.
        std::reverse(collected.begin(), collected.end());
        parts.append(collected);
        for (QString &part : parts)
            part = *encodePathName(part, delim);
        return parts.join(delim);
    }
    // No folder above base holds the target, as on different volumes; the empty text is a success,
    // not an error.
    return QString();
}

Result<FileItem> relativeFolderItem(const FileItem &base, const QString &relative,
                                    const QString &delimiter)
{
    const QString delim = delimiter.isEmpty() ? u"\\"_s : delimiter;
    if (const Result<QString> check = encodePathName(QString(), delim); !check)
        return check.error();
    FileItem current = base.isFolder() ? base : base.parent();
    for (const QString &raw : relative.split(delim)) {
        // A step above the root, or a name that child refuses, ends in a null item, returned as a
        // success; callers must test the item as well as the result.
        if (current.isNull())
            return FileItem();
        const QString part = *encodePathName(raw, delim);
        // Empty parts are skipped, so doubled, leading and trailing delimiters have no effect.
        if (part.isEmpty() || part == u"."_s)
            continue;
        current = part == u".."_s ? current.parent() : current.child(part);
    }
    return current;
}

QString absolutePathToNativePath(const QString &path)
{
    return path;
}

bool isInsideFolder(const QString &path, const QString &folder)
{
    // Canonical paths have links and ".." resolved, and are empty for something that does not
    // exist, which then counts as outside.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonicalPath.isEmpty())
        return false;
    // The closing slash keeps /a/bc from passing as inside /a/b. The size test below matters for
    // the root, where folder and path are both "/".
    const QString prefix
        = canonicalFolder.endsWith(u'/') ? canonicalFolder : canonicalFolder + u'/';
    return canonicalPath.startsWith(prefix) && canonicalPath.size() > prefix.size();
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

QUrl revealUrl(const FileItem &file)
{
    const FileItem folder = file.isFolder() ? file : file.parent();
    return folder.isNull() ? QUrl() : QUrl::fromLocalFile(folder.nativePath());
}

Result<void> moveToTrashOrDelete(const FileItem &file, TrashFallback fallback)
{
    if (file.isNull())
        return makeError(ErrorCode::InvalidInput, u"no file to remove"_s);
    FileSystem &fs = *file.fileSystem();
    if (fs.moveToTrash(file.nativePath()))
        return {};
    // With KeepFile a failed move ends here, before anything is deleted.
    if (fallback == TrashFallback::KeepFile)
        return makeError(ErrorCode::IoError,
                         u"could not move %1 to the trash; it was kept"_s.arg(file.nativePath()));
    fs.remove(file.nativePath());
    // Success is judged by whether the file is gone, so one that had already vanished is no error.
    if (file.exists())
        return makeError(ErrorCode::IoError, u"could not delete %1"_s.arg(file.nativePath()));
    return {};
}

Result<QString> openTextFile(const FileItem &file, QStringConverter::Encoding encoding)
{
    if (file.isNull())
        return makeError(ErrorCode::InvalidInput, u"no file to read"_s);
    const Result<QByteArray> data = file.fileSystem()->readAll(file.nativePath());
    if (!data)
        return data.error();
    QStringDecoder decoder(encoding);
    // The decoder returns a lazy result; making a QString converts it while the decoder and the
    // bytes still exist.
    return QString(decoder(*data));
}

Result<void> saveAsText(const QString &text, const FileItem &file,
                        QStringConverter::Encoding encoding)
{
    if (file.isNull())
        return makeError(ErrorCode::InvalidInput, u"no file to write"_s);
    QStringEncoder encoder(encoding);
    // The whole text is encoded in memory before the file is touched.
    const QByteArray bytes = encoder(text);
    return file.fileSystem()->writeAllSafely(file.nativePath(), bytes);
}

} // namespace Qix::FileUtilities
