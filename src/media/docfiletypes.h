#pragma once

#include "media/filetype.h"

#include <QList>

namespace Qix {

/// The file-type set of the program's own documents. Built once by initialize() at start-up; every
/// accessor gives nothing before that and the same object afterwards.
class DocFileTypes
{
public:
    static void initialize();
    /// The members in build order; empty before initialize().
    static const QList<const FileType *> &allFileTypes();

    static const FileType *Noterra2Transcript();
    static const FileType *JsonFile();
    static const FileType *WhisperModel();
};

} // namespace Qix
