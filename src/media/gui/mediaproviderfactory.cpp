/*
 * Chooses the provider by the kind of source: files and web addresses get the one that is handed
 * the canvases, while other kinds go to the offline factory once the message canvas is shown and
 * the video canvas hidden.
 */
#include "media/gui/mediaproviderfactory.h"

#include "media/gui/mmf_provider.h"
#include "media/offlineproviderfactory.h"

#include <QWidget>

namespace Qix {

std::unique_ptr<MediaProvider>
MediaProviderFactory::create(const MediaSource &source, const MediaClock &clock,
                             QObject *videoOutput, QWidget *videoCanvas, QWidget *messageCanvas)
{
    if (source.kind == MediaSource::Kind::File || source.kind == MediaSource::Kind::Url)
        return std::make_unique<MMF_Provider>(source, videoOutput, videoCanvas, messageCanvas,
                                              &clock);
    // Offline providers explain themselves on the message canvas.
    if (messageCanvas)
        messageCanvas->setVisible(true);
    // Either canvas may be null, and each is tested by itself.
    if (videoCanvas)
        videoCanvas->setVisible(false);
    return OfflineProviderFactory::create(source, clock);
}

} // namespace Qix
