/*
 * Keeps one filter per subscription and hands a broadcast to the filters that accept it. The
 * convenience subscribers only build a pattern and go through addPatternListener, which is
 * virtual, so an override sees their subscriptions too. The list is read and changed under
 * m_mutex, and each of these accesses first purges stale filters, so a destroyed listener need not
 * be removed by hand.
 */
#include "base/zyl_broadcaster.h"

#include "base/qixassert.h"
#include "base/zyl_listener.h"
#include "base/zyl_message.h"
#include "base/zyl_messagefilter.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

ZYL_Broadcaster::ZYL_Broadcaster(QObject *parent)
    : QObject(parent)
{}

ZYL_Broadcaster::~ZYL_Broadcaster() = default;

void ZYL_Broadcaster::addPatternListener(ZYL_Listener *listener, QObject *sender,
                                         const QString &pattern)
{
    if (!listener) {
        reportAssertFailure("listener", __FILE__, __LINE__);
        return;
    }
    // The pattern is compiled, and an invalid one logged, before the lock is taken, so neither
    // happens under the mutex.
    auto filter = std::make_shared<ZYL_MessageFilter>(listener, sender);
    filter->matchPattern(pattern);
    QMutexLocker lock(&m_mutex);
    dropStaleLocked();
    m_filters.push_back(std::move(filter));
}

void ZYL_Broadcaster::addTypeListener(ZYL_Listener *listener, QObject *sender, const QString &type)
{
    // The type "a.b" becomes "^a.b$", which accepts "a.b" and "axb" but not "a.b.c".
    addPatternListener(listener, sender, u"^"_s + type + u"$"_s);
}

void ZYL_Broadcaster::addGlobalListener(ZYL_Listener *listener)
{
    addPatternListener(listener, nullptr, u".*"_s);
}

void ZYL_Broadcaster::removeListener(ZYL_Listener *listener)
{
    QMutexLocker lock(&m_mutex);
    dropStaleLocked();
    if (!listener)
        return;
    std::erase_if(m_filters, [listener](const std::shared_ptr<ZYL_MessageFilter> &f) {
        return f->getListener() == listener;
    });
}

void ZYL_Broadcaster::broadcastMessage(const ZYL_Message &message)
{
    // Collected under the lock, served without it: a listener may subscribe, remove or
    // broadcast from inside its handler.
    std::vector<std::shared_ptr<ZYL_MessageFilter>> receivers;
    {
        QMutexLocker lock(&m_mutex);
        dropStaleLocked();
        for (const auto &filter : m_filters) {
            if (filter->shouldReceive(message))
                receivers.push_back(filter);
        }
    }
    for (const auto &filter : receivers)
        filter->sendMessage(message);
}

int ZYL_Broadcaster::subscriptionCount() const
{
    QMutexLocker lock(&m_mutex);
    dropStaleLocked();
    return int(m_filters.size());
}

// The caller must hold m_mutex, which is not recursive. Const, with m_filters mutable, because
// subscriptionCount() purges too.
void ZYL_Broadcaster::dropStaleLocked() const
{
    std::erase_if(m_filters,
                  [](const std::shared_ptr<ZYL_MessageFilter> &f) { return f->isStale(); });
}

} // namespace Qix
