/*
 * Holds three image file types in a fixed array that owns them, beside a list of plain pointers
 * for walking through them. initialize() hands both to buildFileTypeSet(), and the named accessors
 * then pick by index.
 */
#include "media/imagefiletypes.h"

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace Qix {

static std::array<std::unique_ptr<FileType>, 3> s_members;
static QList<const FileType *> s_all;

void ImageFileTypes::initialize()
{
    // The order here is what the accessors rely on: BMP is 0, PICT 1 and JPEG 2. Moving an entry
    // means changing its index below.
    buildFileTypeSet(s_members, s_all,
                     std::array{
                         FileType{u"BMP Files"_s, u".bmp;.dib"_s, u"BMPf"_s, u"ogle"_s, u""_s, true,
                                  u", public.data"_s, u""_s},
                         FileType{u"PICT Files"_s, u".pict;.pic;.pct"_s, u"PICT"_s, u"????"_s,
                                  u""_s, true, u", public.data"_s, u""_s},
                         FileType{u"JPEG Files"_s, u".jpeg;.jpg;.jpe"_s, u"JPEG"_s, u"????"_s,
                                  u""_s, true, u", public.data"_s, u""_s},
                     });
}

const QList<const FileType *> &ImageFileTypes::allFileTypes()
{
    return s_all;
}

const FileType *ImageFileTypes::BMPFiles()
{
    return s_members[0].get();
}

const FileType *ImageFileTypes::PICTFiles()
{
    return s_members[1].get();
}

const FileType *ImageFileTypes::JPEGFiles()
{
    return s_members[2].get();
}

} // namespace Qix
