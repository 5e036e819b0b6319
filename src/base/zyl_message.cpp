/*
 * Captures a sender, type and parameters at construction and renders them as log text. The
 * sender's class name is stored as text beside the weak sender pointer, so asString() needs no
 * live object.
 */
#include "base/zyl_message.h"

#include <QMetaObject>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// "Qix::TranscriptDocument" reads as "TranscriptDocument".
QString shortClassName(const QObject *object)
{
    const QString full = QString::fromLatin1(object->metaObject()->className());
    const qsizetype colon = full.lastIndexOf(u"::"_s);
    return colon < 0 ? full : full.mid(colon + 2);
}

} // namespace

ZYL_Message::ZYL_Message(QObject *sender, QString type, QVariantList params)
    : m_sender(sender)
    , m_type(std::move(type))
    , m_params(std::move(params))
{
    // This test must come before shortClassName(), which dereferences the sender.
    if (!sender)
        throw std::invalid_argument("Sender cannot be nil.");
    // Taken now: asString() may be called after the sender is gone.
    m_senderClass = shortClassName(sender);
}

QVariant ZYL_Message::getParam(qint64 index) const
{
    // With three parameters, index 3 reads list position 2, while 0 and 4 give an empty QVariant.
    if (index < 1 || index > m_params.size())
        return {};
    return m_params.at(index - 1);
}

QString ZYL_Message::describeVariant(const QVariant &value)
{
    if (!value.isValid())
        return u"<nil>"_s;
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    // Tested before the general conversion, so an object pointer gives the fixed text whatever
    // conversions are registered for its type.
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return u"<object>"_s;
    if (value.canConvert<QString>())
        return value.toString();
    return u"unknown type %1"_s.arg(value.typeId());
}

QString ZYL_Message::asString() const
{
    QString text = m_senderClass + u" sent message '"_s + m_type + u"'"_s;
    if (!m_params.isEmpty()) {
        QStringList parts;
        parts.reserve(m_params.size());
        for (const QVariant &p : m_params)
            parts << describeVariant(p);
        text += u" ("_s + parts.join(u", "_s) + u")"_s;
    }
    return text;
}

} // namespace Qix
