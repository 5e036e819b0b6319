#pragma once

#include "media/mediabroadcaster.h"

#include <QPointer>

namespace Qix {

class ZYL_Broadcaster;

/// Sends the providers' messages on the application's message bus. Holds the bus weakly: a
/// provider that outlives it during shutdown sends nothing.
class BusMediaBroadcaster : public MediaBroadcaster
{
public:
    explicit BusMediaBroadcaster(ZYL_Broadcaster *bus);

    void broadcast(const QString &type, QObject *sender, const QVariantList &params) override;

private:
    QPointer<ZYL_Broadcaster> m_bus;
};

} // namespace Qix
