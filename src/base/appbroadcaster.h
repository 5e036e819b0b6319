#pragma once

#include "base/zyl_broadcaster.h"
#include "base/zyl_listener.h"

namespace Qix {

/// The program's one broadcaster. It also sends the media seek statistics and, when subscribed to
/// itself, logs the traffic it hears at DEBUG in category "message".
class AppBroadcaster : public ZYL_Broadcaster, public ZYL_Listener
{
    Q_OBJECT

public:
    explicit AppBroadcaster(QObject *parent = nullptr);

    void handleMessage(const ZYL_Message &message) override;

    /// Broadcasts "seek.completed" with the seek's duration in seconds.
    void seekCompleted(double seconds);
    /// Broadcasts "seek.dropped" (a seek started before the previous one was confirmed).
    void seekDropped();
};

} // namespace Qix
