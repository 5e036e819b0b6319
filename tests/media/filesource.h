#pragma once

#include "media/mediasource.h"

// The media source of the file at path.
inline Qix::MediaSource fileSource(const QString &path)
{
    Qix::MediaSource source;
    source.kind = Qix::MediaSource::Kind::File;
    source.path = path;
    return source;
}
