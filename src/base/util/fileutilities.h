#pragma once

#include "base/result.h"
#include "base/util/fileitem.h"

#include <QString>
#include <QStringConverter>
#include <QUrl>

namespace Qix {

/// Helpers over FileItem: names, comparison, ancestry, relative paths, trash, whole-file text.
namespace FileUtilities {

/// The name without its last extension ("talk.final.mp4" -> "talk.final", ".profile" -> "").
QString baseName(const FileItem &file);
/// The sibling with the new extension (need not exist); InvalidInput for a bad extension or an
/// item without a parent.
Result<FileItem> changeExtension(const FileItem &file, const QString &extension);

/// Whether name can name an entry of a folder: not empty, not "." or "..", no "/" or NUL.
bool isEntryName(const QString &name);

/// Same native path under the file system's own rule (letter case ignored on Windows-style
/// trees, respected on Linux); false when either item is null.
bool equals(const FileItem &file, const FileItem &other);
/// Same native path exactly, letter case included; two null items are the same.
bool sameFile(const FileItem &a, const FileItem &b);
/// The topmost ancestor (the item itself when it has no parent).
FileItem getVolume(const FileItem &file);
/// A folder counts as its own ancestor; a file never does.
bool hasAncestor(const FileItem &file, const FileItem &ancestor);

/// Path from base's folder to target, ".." steps and names joined by delimiter ("\" when
/// empty); empty when they share no folder. InvalidInput for a delimiter other than ":", "/", "\".
Result<QString> relativePath(const FileItem &base, const FileItem &target,
                             const QString &delimiter = {});
/// Resolves a relative path from base's folder; a null item when the walk leaves the volume.
/// Empty parts (doubled delimiters) are skipped.
Result<FileItem> relativeFolderItem(const FileItem &base, const QString &relative,
                                    const QString &delimiter = {});
/// Swaps the delimiter inside one name for another separator (":" <-> "/"; "\" unchanged).
Result<QString> encodePathName(const QString &name, const QString &delimiter);
/// Paths recorded elsewhere are used as they stand.
QString absolutePathToNativePath(const QString &path);

/// Whether path names an existing entry strictly inside folder once both are resolved to
/// canonical paths, so that neither ".." nor a symbolic link leads out of it unnoticed. The
/// folder itself, a missing path and a missing folder are not inside.
bool isInsideFolder(const QString &path, const QString &folder);

/// The text in double quotes, for messages and logs only. Outside programs are always started
/// with an argument list, never with a command line built from this.
QString quoted(const QString &text);

/// The address to open to show the file: its folder (a folder shows itself). The GUI hands it to
/// the desktop's opener; no command line is built.
QUrl revealUrl(const FileItem &file);

enum class TrashFallback {
    KeepFile,      ///< a file the trash refuses stays where it is and the call fails
    DeleteForGood, ///< the caller accepts that it is deleted outright instead
};
/// Moves the file to the trash. When that fails the file is kept and IoError returned, unless
/// the caller asked for DeleteForGood; then it fails only when the file is still there.
Result<void> moveToTrashOrDelete(const FileItem &file,
                                 TrashFallback fallback = TrashFallback::KeepFile);

/// The whole file decoded with the encoding; line endings as they are.
Result<QString> openTextFile(const FileItem &file,
                             QStringConverter::Encoding encoding = QStringConverter::Utf8);
/// Writes the text in the encoding (no byte-order mark) so that the target holds either its
/// old or its new content.
Result<void> saveAsText(const QString &text, const FileItem &file,
                        QStringConverter::Encoding encoding = QStringConverter::Utf8);

} // namespace FileUtilities
} // namespace Qix
