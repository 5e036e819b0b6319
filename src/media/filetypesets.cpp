/*
 * Builds the image, document, media and subtitle type sets in turn; FileTypeManager's constructor
 * reads the media set.
 */
#include "media/filetypesets.h"

#include "media/docfiletypes.h"
#include "media/imagefiletypes.h"
#include "media/mediafiletypes.h"
#include "media/subtitlefiletypes.h"

namespace Qix {

void initFileTypes()
{
    ImageFileTypes::initialize();
    DocFileTypes::initialize();
    MediaFileTypes::initialize();
    SubtitleFileTypes::initialize();
}

} // namespace Qix
