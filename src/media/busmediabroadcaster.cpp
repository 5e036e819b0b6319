#include "media/busmediabroadcaster.h"

#include "base/zyl_broadcaster.h"
#include "base/zyl_message.h"

namespace Qix {

BusMediaBroadcaster::BusMediaBroadcaster(ZYL_Broadcaster *bus)
    : m_bus(bus)
{}

void BusMediaBroadcaster::broadcast(const QString &type, QObject *sender,
                                    const QVariantList &params)
{
    // The bus refuses a message without a sender; such a message has no one to come from.
    if (m_bus && sender)
        m_bus->broadcastMessage(ZYL_Message(sender, type, params));
}

} // namespace Qix
