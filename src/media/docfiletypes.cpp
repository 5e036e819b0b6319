/*
 * Keeps three file types in static storage, filled by initialize(). The accessors pick them by
 * position, so the order of the list there must match the indices 0 to 2.
 */
#include "media/docfiletypes.h"

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace Qix {

// Owns the objects; s_all only points at them.
static std::array<std::unique_ptr<FileType>, 3> s_members;
static QList<const FileType *> s_all;

// Running this again would replace the owned objects and leave pointers handed out earlier
// dangling.
void DocFileTypes::initialize()
{
    buildFileTypeSet(s_members, s_all,
                     std::array{
                         FileType{u"QixNoterra Document"_s, u".qixntr;.ntr"_s, u""_s, u"nTq1"_s,
                                  u""_s, false, u"public.data"_s, u"org.qixnoterra.document"_s},
                         FileType{u"JSON File"_s, u".json"_s, u""_s, u""_s, u"application/json"_s,
                                  true, u", public.data"_s, u""_s},
                         FileType{u"Whisper Model File"_s, u".bin"_s, u""_s, u""_s, u""_s, true,
                                  u", public.data"_s, u""_s},
                     });
}

const QList<const FileType *> &DocFileTypes::allFileTypes()
{
    return s_all;
}

const FileType *DocFileTypes::Noterra2Transcript()
{
    return s_members[0].get();
}

const FileType *DocFileTypes::JsonFile()
{
    return s_members[1].get();
}

const FileType *DocFileTypes::WhisperModel()
{
    return s_members[2].get();
}

} // namespace Qix
