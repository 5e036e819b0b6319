/*
 * Keeps one shared object per text or caption format and hands out pointers to it. initialize()
 * fills both statics; afterwards the accessors pick by fixed position, and the list serves callers
 * that want the whole set. The pointers are borrowed: ownership stays here.
 */
#include "media/subtitlefiletypes.h"

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace Qix {

// Owns the objects. Its size has to match the number of entries in initialize().
static std::array<std::unique_ptr<FileType>, 8> s_members;
static QList<const FileType *> s_all;

void SubtitleFileTypes::initialize()
{
    // Order matters: position 0 is what TextFile() returns, 4 is SubripFile() and 7 is
    // WebVTTFile(). Inserting an entry in the middle shifts the later ones, so the accessors'
    // indexes must change with it.
    buildFileTypeSet(s_members, s_all,
                     std::array{
                         FileType{u"Text File"_s, u".txt;.ascii;.text"_s, u"TEXT"_s, u"????"_s,
                                  u""_s, true, u", public.data"_s, u""_s},
                         FileType{u"Any File"_s, u""_s, u"????"_s, u"????"_s, u""_s, true,
                                  u", public.data"_s, u""_s},
                         FileType{u"HTML Files"_s, u".html;.htm"_s, u"TEXT"_s, u"????"_s, u""_s,
                                  true, u", public.data"_s, u""_s},
                         FileType{u"XML Files"_s, u".xml"_s, u"TEXT"_s, u"????"_s, u""_s, true,
                                  u", public.data"_s, u""_s},
                         FileType{u"Subrip Files"_s, u".srt"_s, u"TEXT"_s, u"????"_s, u""_s, true,
                                  u", public.data"_s, u""_s},
                         FileType{u"STL Files"_s, u".stl"_s, u"TEXT"_s, u"????"_s, u""_s, true,
                                  u", public.data"_s, u""_s},
                         FileType{u"SCC Files"_s, u".scc"_s, u"TEXT"_s, u"????"_s, u""_s, true,
                                  u", public.data"_s, u""_s},
                         FileType{u"WebVTT Files"_s, u".vtt"_s, u"TEXT"_s, u"????"_s, u""_s, true,
                                  u", public.data"_s, u""_s},
                     });
}

const QList<const FileType *> &SubtitleFileTypes::allFileTypes()
{
    return s_all;
}

// An unfilled slot holds a null pointer, so a call made before initialize() returns null.
const FileType *SubtitleFileTypes::TextFile()
{
    return s_members[0].get();
}

const FileType *SubtitleFileTypes::AnyFile()
{
    return s_members[1].get();
}

const FileType *SubtitleFileTypes::HTMLFile()
{
    return s_members[2].get();
}

const FileType *SubtitleFileTypes::XMLFile()
{
    return s_members[3].get();
}

const FileType *SubtitleFileTypes::SubripFile()
{
    return s_members[4].get();
}

const FileType *SubtitleFileTypes::STLFile()
{
    return s_members[5].get();
}

const FileType *SubtitleFileTypes::SCCFile()
{
    return s_members[6].get();
}

const FileType *SubtitleFileTypes::WebVTTFile()
{
    return s_members[7].get();
}

} // namespace Qix
