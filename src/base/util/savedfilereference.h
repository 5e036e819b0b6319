#pragma once

#include "base/util/fileitem.h"

#include <QString>
#include <QStringList>

namespace Qix {

class FileSystem;

/// The one-line record (Base64 fields joined by TAB: platform, absolute path, save info and,
/// on the base's volume, the relative path) that lets a document find its media again.
/// The save info written here is the file's absolute path in UTF-8.
namespace FileUtilities {

/// The record of file, relative to base (the document file; may be null).
QString getFullSaveInfo(const FileItem &file, const FileItem &base);
/// The decoded fields in order; field 2 is kept as Latin-1 text of its raw bytes.
QStringList extractFullSaveInfoFields(const QString &record);
/// Finds the file again by save info, then relative path, then the same path on every volume;
/// a null item when nothing that exists is found. Without a base the working folder is used.
FileItem retrieveFileFromFullSaveInfo(FileSystem &fs, const QString &record, const FileItem &base);
/// The first volume, in the platform's order, that holds every part of path after the first.
FileItem findPathOnVolumes(FileSystem &fs, const QString &path, const QString &delimiter);

} // namespace FileUtilities
} // namespace Qix
