#pragma once

#include <memory>

namespace Qix {

class ZYL_Message;

/// A receiver of bus messages. The broadcaster holds listeners weakly: once a listener is
/// destroyed it is never called again and its subscriptions are dropped.
class ZYL_Listener
{
public:
    ZYL_Listener();
    /// A copy is a new listener with no subscriptions of its own.
    ZYL_Listener(const ZYL_Listener &);
    ZYL_Listener &operator=(const ZYL_Listener &);
    virtual ~ZYL_Listener();

    /// Called on the broadcasting thread, once per matching subscription.
    virtual void handleMessage(const ZYL_Message &message) = 0;

    /// Alive while this listener is; the broadcaster's weak hold.
    std::weak_ptr<const void> aliveToken() const { return m_alive; }

protected:
    /// Stops all delivery to this listener at once. A subclass whose destructor may broadcast
    /// calls this first, so it is not called back half-destroyed.
    void stopListening() { m_alive.reset(); }

private:
    std::shared_ptr<const void> m_alive;
};

} // namespace Qix
