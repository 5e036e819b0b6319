#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>

namespace Qix::MediaFilePaths {

/// The path of target from the folder of base (base itself when it is a folder, else its
/// parent), with ".." steps, joined with separator. Empty when either path is empty.
QString relativePath(const QString &base, const QString &target, QChar separator);

/// Walks steps (split at delimiter) from the folder of anchor: ".." goes up, "." and empty
/// steps stay, anything else is the entry of that name. The path of the final entry when it
/// exists, else nothing.
std::optional<QString> walkRelativePath(const QString &anchor, const QString &steps,
                                        QChar delimiter);

/// Whether the two paths lie on the same mounted volume.
bool sameVolume(const QString &a, const QString &b);

/// This program's saved location of a file: its absolute path and, with an anchor, its path
/// from the anchor's folder. Opaque to everything but resolveAlias.
QByteArray makeAlias(const QString &file, const QString &anchor);
/// The existing file that alias data made by makeAlias names: by its absolute path first, then
/// from the folder of anchor. Nothing for data of another kind (such as a Windows alias).
std::optional<QString> resolveAlias(const QByteArray &alias, const QString &anchor);

/// Base64 cut into lines of 76 characters joined by CR LF, as the older files hold it.
QString base64Lines(const QByteArray &data);
/// Decodes Base64 that may be cut into lines; nothing when it is not Base64.
std::optional<QByteArray> fromBase64(const QString &text);

} // namespace Qix::MediaFilePaths
