#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace Qix {

/// Where providers send their app-wide messages ("media.provider", "seek.completed",
/// "seek.dropped"). The application's broadcaster implements this.
class MediaBroadcaster
{
public:
    virtual ~MediaBroadcaster() = default;
    virtual void broadcast(const QString &type, QObject *sender, const QVariantList &params) = 0;
};

} // namespace Qix
