#pragma once

#include "media/filetype.h"

#include <QList>

namespace Qix {

/// The file-type set of text and caption files. Built once by initialize() at start-up; every
/// accessor gives nothing before that and the same object afterwards.
class SubtitleFileTypes
{
public:
    static void initialize();
    /// The members in build order; empty before initialize().
    static const QList<const FileType *> &allFileTypes();

    static const FileType *TextFile();
    static const FileType *AnyFile();
    static const FileType *HTMLFile();
    static const FileType *XMLFile();
    static const FileType *SubripFile();
    static const FileType *STLFile();
    static const FileType *SCCFile();
    static const FileType *WebVTTFile();
};

} // namespace Qix
