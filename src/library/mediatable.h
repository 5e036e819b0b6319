#pragma once

#include "library/mediaobject.h"
#include "library/urlkeyedtable.h"

namespace Qix {

class MediaReference;

/// The table "media": the media files the user viewed.
class MediaTable : public UrlKeyedTable<MediaObject>
{
public:
    MediaTable(QString name, LibraryDatabase &library);

    /// Inserts or refreshes the row of the reference's file (name, size, now) and keeps its
    /// trash flag. Nothing for no reference, one that is not a found file, or a file that is
    /// gone.
    Result<void> addMedia(const MediaReference *reference);
    /// addMedia for a media file.
    Result<void> addMediaFile(const QString &file);

private:
    void defineFields();
};

} // namespace Qix
