#pragma once

#include "media/filetype.h"

#include <QList>

namespace Qix {

/// The file-type set of media files; the names are MIME-style texts. Built once by initialize() at
/// start-up; every accessor gives nothing before that and the same object afterwards.
class MediaFileTypes
{
public:
    static void initialize();
    /// The members in build order; empty before initialize().
    static const QList<const FileType *> &allFileTypes();

    static const FileType *VideoQuicktime();
    static const FileType *VideoMpeg();
    static const FileType *VideoMpg();
    static const FileType *AudioMp3();
    static const FileType *AudioAiff();
    static const FileType *AudioWav();
    static const FileType *VideoAvi();
    static const FileType *VideoMp4();
    static const FileType *AudioM4a();
    static const FileType *AudioM4p();
    static const FileType *ApplicationSmil();
    static const FileType *VideoXDv();
    static const FileType *VideoXMsWmv();
    static const FileType *AudioCda();
    static const FileType *Video3gpp();
    static const FileType *AudioAac();
    static const FileType *VideoXM4v();
    static const FileType *AudioMpeg();
    static const FileType *VideoMP2T();

    /// The 19 media type names in build order, ";"-separated (a fixed text).
    static QString All();
};

} // namespace Qix
