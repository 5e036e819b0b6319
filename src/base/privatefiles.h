#pragma once

#include <QFileDevice>
#include <QString>

namespace Qix {

/// The folders that hold the user's words (the settings folder, the backups, the log, the
/// library) are for their owner alone: transcripts are often confidential. Folders are made
/// owner-only (0700) and files in them owner read/write (0600).
namespace PrivateFiles {

/// Owner read and write: the permissions of a new file in a private folder.
inline constexpr QFileDevice::Permissions FilePermissions
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
      | QFileDevice::WriteUser;

/// Creates the folder owner-only (missing parents are made as usual), or tightens an existing
/// folder that others may enter, together with the files directly in it, and logs that at WARN
/// in category. True when the folder exists as a folder afterwards.
bool ensureFolder(const QString &folder, const QString &category);

/// Takes the group and other permission bits off a plain file (a link is left alone), for files
/// that a library makes in a private folder with the usual rights. False when it could not.
bool restrictFile(const QString &file);

/// Whether only its owner may enter the folder (no group or other permission bits).
bool isPrivateFolder(const QString &folder);

/// The permissions to create a file with: owner read/write in a private folder, the usual
/// read/write for everyone (less the umask) elsewhere.
QFileDevice::Permissions newFilePermissions(const QString &file);

/// After a file was written by a writer that takes no permissions (QSaveFile, a library): a
/// file in a private folder is made private too; elsewhere it is left alone.
void followFolder(const QString &file);

} // namespace PrivateFiles
} // namespace Qix
