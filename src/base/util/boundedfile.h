#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QString>

namespace Qix {

/// Reading a file that came from outside (a document, an import, a settings file, a tool's
/// output): only a regular file, never a pipe, a device or a folder that merely carries the
/// right name, and never more than a cap that no real file of the kind reaches. The size is
/// checked before any byte is read, and what arrives is counted too, in case the file grows.
namespace BoundedFile {

/// Transcript documents and the files imported into them.
inline constexpr qint64 DocumentMaxBytes = 64 * 1024 * 1024;
/// The program's own settings files (preferences, shortcuts, window state, recent files).
inline constexpr qint64 SettingsMaxBytes = 16 * 1024 * 1024;

/// NotFound when nothing is there; InvalidInput for a folder or anything that is no regular
/// file; AccessDenied or IoError with the system's reason when it cannot be opened. Opening
/// never blocks, whatever the path names.
Result<void> checkRegularFile(const QString &path);

/// The whole file, under the same checks; InvalidInput for a file over maxBytes.
Result<QByteArray> read(const QString &path, qint64 maxBytes);

} // namespace BoundedFile
} // namespace Qix
