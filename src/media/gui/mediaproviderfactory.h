#pragma once

#include "media/mediaprovider.h"

#include <memory>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Qix {

/// Makes the provider for a media source: the media-file provider for files and web addresses,
/// the offline providers otherwise. The clock must outlive the provider.
class MediaProviderFactory
{
public:
    static std::unique_ptr<MediaProvider> create(const MediaSource &source, const MediaClock &clock,
                                                 QObject *videoOutput, QWidget *videoCanvas,
                                                 QWidget *messageCanvas);
};

} // namespace Qix
