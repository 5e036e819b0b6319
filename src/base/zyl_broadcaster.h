#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace Qix {

class ZYL_Listener;
class ZYL_Message;
class ZYL_MessageFilter;

/// The subscription list of the message bus. Delivery is synchronous, in subscription order, on
/// the broadcasting thread. Listeners are held weakly; subscriptions of a destroyed listener (or
/// waiting for a destroyed sender) are dropped and never called.
class ZYL_Broadcaster : public QObject
{
    Q_OBJECT

public:
    explicit ZYL_Broadcaster(QObject *parent = nullptr);
    ~ZYL_Broadcaster() override;

    /// Subscribes listener to every type the regular expression finds a match in, from sender
    /// only or, when sender is null, from any sender. Subscribing twice delivers twice.
    virtual void addPatternListener(ZYL_Listener *listener, QObject *sender,
                                    const QString &pattern);
    /// The pattern "^" + type + "$"; the type's characters keep their pattern meaning.
    void addTypeListener(ZYL_Listener *listener, QObject *sender, const QString &type);
    /// Every type from every sender (".*").
    void addGlobalListener(ZYL_Listener *listener);
    /// Ends every subscription of listener; null removes the dropped ones only.
    void removeListener(ZYL_Listener *listener);

    /// Collects the matching subscriptions first, then serves them in order: one made during the
    /// delivery does not get this message, one removed during it still does while its listener
    /// lives. An exception from a listener ends the delivery and passes to the caller.
    void broadcastMessage(const ZYL_Message &message);

    /// The number of subscriptions that can still deliver.
    int subscriptionCount() const;

private:
    void dropStaleLocked() const;

    mutable QMutex m_mutex;
    mutable std::vector<std::shared_ptr<ZYL_MessageFilter>> m_filters;
};

} // namespace Qix
