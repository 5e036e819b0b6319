#pragma once

#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QString>

#include <memory>
#include <vector>

namespace Qix {

class ZYL_Listener;
class ZYL_Message;

/// One subscription: a listener held weakly, the type patterns it asked for and, optionally, the
/// one sender it listens to.
class ZYL_MessageFilter
{
public:
    /// sender null: messages from any sender.
    ZYL_MessageFilter(ZYL_Listener *listener, QObject *sender);

    /// The listener while it exists, else null.
    ZYL_Listener *getListener() const;
    /// Adds a pattern (case-insensitive); an invalid one is logged and never matches.
    void matchPattern(const QString &pattern);
    /// Sender test by identity, then any pattern found anywhere in the type.
    bool shouldReceive(const ZYL_Message &message) const;
    /// Hands the message to the listener if it still exists.
    void sendMessage(const ZYL_Message &message) const;

    /// True once the listener, or the one sender this filter waits for, is gone: the filter can
    /// never deliver again.
    bool isStale() const;

private:
    std::weak_ptr<const void> m_alive;
    ZYL_Listener *m_listener;
    bool m_hasSender;
    QPointer<QObject> m_sender;
    std::vector<QRegularExpression> m_patterns;
};

} // namespace Qix
