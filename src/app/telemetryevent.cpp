/*
 * Keeps a list of keys with values that are already JSON text and joins them into one object. Each
 * typed setter encodes its value and passes the bytes to set(); toJson() copies them in unchanged,
 * so what reaches set() must be valid JSON by itself. A nested event is encoded when it is set, so
 * later changes to it do not show.
 */
#include "app/telemetryevent.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace Qix {

// A string as JSON writes it, quotes and escapes included.
static QByteArray encodedString(const QString &text)
{
    // Qt does the escaping on a one-element array; dropping the first and last byte then removes
    // the brackets, so ["a"] leaves "a" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

void TelemetryEvent::set(const QString &key, QByteArray encoded)
{
    // A key set again keeps its first position and gets the new value, so no key is written twice.
    for (auto &field : m_fields) {
        if (field.first == key) {
            field.second = std::move(encoded);
            return;
        }
    }
    m_fields.append({key, std::move(encoded)});
}

void TelemetryEvent::setString(const QString &key, const QString &value)
{
    set(key, encodedString(value));
}

void TelemetryEvent::setInteger(const QString &key, qint64 value)
{
    set(key, QByteArray::number(value));
}

void TelemetryEvent::setReal(const QString &key, double value)
{
    set(key, QByteArray::number(std::isfinite(value) ? value : 0.0, 'f', 2));
}

void TelemetryEvent::setBoolean(const QString &key, bool value)
{
    set(key, value ? "true" : "false");
}

void TelemetryEvent::setObject(const QString &key, const TelemetryEvent &object)
{
    set(key, object.toJson());
}

void TelemetryEvent::setStrings(const QString &key, const QStringList &values)
{
    QByteArray array = "[";
    for (qsizetype i = 0; i < values.size(); ++i)
        array += (i ? "," : "") + encodedString(values.at(i));
    set(key, array + ']');
}

QStringList TelemetryEvent::keys() const
{
    QStringList names;
    for (const auto &field : m_fields)
        names.append(field.first);
    return names;
}

QByteArray TelemetryEvent::toJson() const
{
    QByteArray text = "{";
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        text += (i ? "," : "") + encodedString(m_fields.at(i).first) + ':' + m_fields.at(i).second;
    }
    return text + '}';
}

} // namespace Qix
