#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace Qix {

/// One announcement on the message bus: who sent it, its type (a lower-case dotted name such as
/// "transcript.change") and its parameters. Not changed after construction.
class ZYL_Message
{
public:
    /// Throws std::invalid_argument("Sender cannot be nil.") when sender is null.
    ZYL_Message(QObject *sender, QString type, QVariantList params = {});

    /// The sender, or null once it has been destroyed.
    QObject *getSender() const { return m_sender.data(); }
    const QString &getType() const { return m_type; }
    qint64 countParams() const { return m_params.size(); }
    /// The parameter at index counted from 1; an empty QVariant outside 1..countParams().
    QVariant getParam(qint64 index) const;
    const QVariantList &params() const { return m_params; }

    /// "<SenderClass> sent message '<type>'", then " (p1, p2, ...)" when there are parameters.
    QString asString() const;

    /// The text of one parameter in asString(): strings as they are, "<nil>" for no value,
    /// "<object>" for an object pointer, else its text or "unknown type <type id>".
    static QString describeVariant(const QVariant &value);

private:
    QPointer<QObject> m_sender;
    QString m_senderClass;
    QString m_type;
    QVariantList m_params;
};

} // namespace Qix
