/*
 * Holds the table of media file types, each with its MIME-style name, extensions and type codes.
 * initialize() passes the table to buildFileTypeSet() along with an owning array and a list of
 * plain pointers. The named accessors return entries of the array by fixed index, while All()
 * gives the names as a text of its own. Table order, accessor indices and that text have to be
 * kept in step by hand.
 */
#include "media/mediafiletypes.h"

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace Qix {

// Owns the types until the program ends; the accessors and s_all hand out plain pointers that
// callers must not delete. The size has to grow with the table in initialize().
static std::array<std::unique_ptr<FileType>, 19> s_members;
static QList<const FileType *> s_all;

void MediaFileTypes::initialize()
{
    // Position in this table is the index the accessors use, so a new type belongs at the end; one
    // put in the middle would shift every accessor after it. Extensions are not unique: .mp3 is
    // under audio/mp3 and audio/mpeg, .mpg under video/mpg and audio/mpeg, .mpeg under video/mpeg
    // and audio/mpeg. An extension alone therefore does not settle the type, and a search that
    // takes the first match depends on this order.
    buildFileTypeSet(
        s_members, s_all,
        std::array{
            FileType{u"video/quicktime"_s, u".mov;.moov;.qt"_s, u"MooV"_s, u"????"_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"video/mpeg"_s, u".m1v;.mpe;.mpeg"_s, u"MPEG"_s, u"????"_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"video/mpg"_s, u".mpg"_s, u"MPG"_s, u"????"_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"audio/mp3"_s, u".mp3"_s, u"MPG3"_s, u"????"_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"audio/aiff"_s, u".aiff;.aif;.aifc;.cdda"_s, u"AIFF"_s, u"????"_s, u""_s,
                     true, u", public.data"_s, u""_s},
            FileType{u"audio/wav"_s, u".wav"_s, u".WAV"_s, u"????"_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"video/avi"_s, u".avi;.avi;.vfw"_s, u"VfW"_s, u"TVOD"_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"video/mp4"_s, u".mp4;.mpg4; .m4v"_s, u"mpg4"_s, u"TVOD"_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"audio/m4a"_s, u".m4a"_s, u"M4A"_s, u"hook"_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"audio/m4p"_s, u".m4p"_s, u"M4P"_s, u"hook"_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"application/smil"_s, u".smi;.sml;.smil"_s, u".SMI"_s, u"TVOD"_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"video/x-dv"_s, u".dv;.dif"_s, u"dvc!"_s, u"TVOD"_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"video/x-ms-wmv"_s, u".wmv;.wma;.asf"_s, u"ASF_"_s, u"TVOD"_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"audio/cda"_s, u".cda"_s, u"????"_s, u"????"_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"video/3gpp"_s, u".3gp;.3gpp"_s, u"3gpp"_s, u""_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"audio/aac"_s, u".aac;.adts"_s, u"adts"_s, u""_s, u""_s, true,
                     u", public.data"_s, u""_s},
            FileType{u"video/x-m4v"_s, u".m4v"_s, u"M4V "_s, u""_s, u""_s, true, u", public.data"_s,
                     u""_s},
            FileType{u"audio/mpeg"_s, u".mpeg;.mpg;.m1s;.m1a;.mp2;.mpm;.mpa;.m2a;.mp3;.swa"_s,
                     u"MPEG"_s, u""_s, u""_s, true, u", public.data"_s, u"public.mpeg"_s},
            FileType{u"video/MP2T"_s, u".mts;.m2ts;.ts"_s, u""_s, u""_s, u"video/MP2T"_s, true,
                     u", public.data"_s, u""_s},
        });
}

const QList<const FileType *> &MediaFileTypes::allFileTypes()
{
    return s_all;
}

const FileType *MediaFileTypes::VideoQuicktime()
{
    return s_members[0].get();
}

const FileType *MediaFileTypes::VideoMpeg()
{
    return s_members[1].get();
}

const FileType *MediaFileTypes::VideoMpg()
{
    return s_members[2].get();
}

const FileType *MediaFileTypes::AudioMp3()
{
    return s_members[3].get();
}

const FileType *MediaFileTypes::AudioAiff()
{
    return s_members[4].get();
}

const FileType *MediaFileTypes::AudioWav()
{
    return s_members[5].get();
}

const FileType *MediaFileTypes::VideoAvi()
{
    return s_members[6].get();
}

const FileType *MediaFileTypes::VideoMp4()
{
    return s_members[7].get();
}

const FileType *MediaFileTypes::AudioM4a()
{
    return s_members[8].get();
}

const FileType *MediaFileTypes::AudioM4p()
{
    return s_members[9].get();
}

const FileType *MediaFileTypes::ApplicationSmil()
{
    return s_members[10].get();
}

const FileType *MediaFileTypes::VideoXDv()
{
    return s_members[11].get();
}

// Also lists .wma, so despite its video name this type can stand for a file with sound alone.
const FileType *MediaFileTypes::VideoXMsWmv()
{
    return s_members[12].get();
}

const FileType *MediaFileTypes::AudioCda()
{
    return s_members[13].get();
}

const FileType *MediaFileTypes::Video3gpp()
{
    return s_members[14].get();
}

const FileType *MediaFileTypes::AudioAac()
{
    return s_members[15].get();
}

const FileType *MediaFileTypes::VideoXM4v()
{
    return s_members[16].get();
}

// Its extensions overlap those of VideoMpeg(), VideoMpg() and AudioMp3(), which stand earlier in
// the table.
const FileType *MediaFileTypes::AudioMpeg()
{
    return s_members[17].get();
}

const FileType *MediaFileTypes::VideoMP2T()
{
    return s_members[18].get();
}

// Does not read s_all, so it works before initialize() too, but a type added to or renamed in the
// table must be changed here as well. The adjacent literals join into one string, so each piece
// but the last has to end with its own ";".
QString MediaFileTypes::All()
{
    return u"video/quicktime;video/mpeg;video/mpg;audio/mp3;audio/aiff;audio/wav;video/avi;"
           u"video/mp4;audio/m4a;audio/m4p;application/smil;video/x-dv;video/x-ms-wmv;"
           u"audio/cda;video/3gpp;audio/aac;video/x-m4v;audio/mpeg;video/MP2T"_s;
}

} // namespace Qix
