#pragma once

#include "media/filetype.h"

#include <QList>

namespace Qix {

/// The file-type set of image files. Built once by initialize() at start-up; every
/// accessor gives nothing before that and the same object afterwards.
class ImageFileTypes
{
public:
    static void initialize();
    /// The members in build order; empty before initialize().
    static const QList<const FileType *> &allFileTypes();

    static const FileType *BMPFiles();
    static const FileType *PICTFiles();
    static const FileType *JPEGFiles();
};

} // namespace Qix
