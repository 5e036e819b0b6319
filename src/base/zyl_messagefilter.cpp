/*
 * Decides whether one subscription wants a message and passes it on. The listener is kept as a raw
 * pointer beside a weak token, and the pointer is used only after the token proves unexpired.
 */
#include "base/zyl_messagefilter.h"

#include "base/logger.h"
#include "base/zyl_listener.h"
#include "base/zyl_message.h"

using namespace Qt::StringLiterals;

namespace Qix {

ZYL_MessageFilter::ZYL_MessageFilter(ZYL_Listener *listener, QObject *sender)
    : m_alive(listener ? listener->aliveToken() : std::weak_ptr<const void>())
    , m_listener(listener)
    , m_hasSender(sender != nullptr)
    , m_sender(sender)
{}

ZYL_Listener *ZYL_MessageFilter::getListener() const
{
    return m_alive.expired() ? nullptr : m_listener;
}

void ZYL_MessageFilter::matchPattern(const QString &pattern)
{
    QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    if (!re.isValid())
        Logger::warning(u"message"_s, u"Invalid message pattern: "_s + pattern);
    // An invalid expression is stored as well; shouldReceive() skips it, so the filter's other
    // patterns still work.
    m_patterns.push_back(std::move(re));
}

bool ZYL_MessageFilter::shouldReceive(const ZYL_Message &message) const
{
    // m_hasSender tells "any sender" from "the chosen sender is gone", as m_sender is null in both
    // cases. Without it, a filter would start accepting everyone once its sender was destroyed.
    if (m_hasSender && (m_sender.isNull() || m_sender.data() != message.getSender()))
        return false;
    for (const QRegularExpression &re : m_patterns) {
        if (re.isValid() && re.match(message.getType()).hasMatch())
            return true;
    }
    return false;
}

void ZYL_MessageFilter::sendMessage(const ZYL_Message &message) const
{
    // Only tested, never held: a strong hold here would make a listener destroyed inside a
    // nested delivery look alive.
    if (!m_alive.expired())
        m_listener->handleMessage(message);
}

bool ZYL_MessageFilter::isStale() const
{
    return m_alive.expired() || (m_hasSender && m_sender.isNull());
}

} // namespace Qix
