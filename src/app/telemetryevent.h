#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace Qix {

/// One usage event as a JSON object whose keys keep the order they were set in (the collector
/// reads them in that order; QJsonObject would sort them). Floating-point values are written
/// with two decimal places; a value that is no number is written as 0.
class TelemetryEvent
{
public:
    void setString(const QString &key, const QString &value);
    void setInteger(const QString &key, qint64 value);
    void setReal(const QString &key, double value);
    void setBoolean(const QString &key, bool value);
    void setObject(const QString &key, const TelemetryEvent &object);
    void setStrings(const QString &key, const QStringList &values);

    QStringList keys() const;
    /// Compact JSON text, UTF-8.
    QByteArray toJson() const;

private:
    void set(const QString &key, QByteArray encoded);

    QList<std::pair<QString, QByteArray>> m_fields;
};

} // namespace Qix
