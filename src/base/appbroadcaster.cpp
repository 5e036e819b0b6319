/*
 * Turns completed and dropped media seeks into messages for the broadcaster's listeners, with
 * itself as the sender, and writes each message it receives to the debug log as text.
 */
#include "base/appbroadcaster.h"

#include "base/logger.h"
#include "base/zyl_message.h"

using namespace Qt::StringLiterals;

namespace Qix {

AppBroadcaster::AppBroadcaster(QObject *parent)
    : ZYL_Broadcaster(parent)
{}

void AppBroadcaster::handleMessage(const ZYL_Message &message)
{
    Logger::debug(u"message"_s, message.asString());
}

void AppBroadcaster::seekCompleted(double seconds)
{
    broadcastMessage(ZYL_Message(this, u"seek.completed"_s, {seconds}));
}

void AppBroadcaster::seekDropped()
{
    broadcastMessage(ZYL_Message(this, u"seek.dropped"_s));
}

} // namespace Qix
