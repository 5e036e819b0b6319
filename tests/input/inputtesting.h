#pragma once

#include "input/devicerecordsource.h"
#include "input/keycombo.h"
#include "storage/typeddictionary.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace QixTest {

/// A key trigger by its name, with modifiers in the bits of InputCombo::modifiers().
inline std::shared_ptr<Qix::KeyCombo> keyNamed(const QString &name, qint64 modifiers = 0)
{
    auto key = std::make_shared<Qix::KeyCombo>();
    key->setKeyName(name);
    key->setModifiers(modifiers);
    return key;
}

inline QJsonObject json(const Qix::TypedDictionary &model)
{
    return Qix::TypedDictionary::TypedDictToCoreDict(model);
}

/// Device records as a table: devices by name (letter case ignored) with their state and the
/// values their elements read now.
class FakeRecords : public Qix::DeviceRecordSource
{
public:
    struct Device
    {
        DeviceState state;
        QHash<QString, qint64> values; ///< element name to value; missing: not listed
    };

    Device &add(const QString &name, const QString &displayName, bool connected = true,
                bool active = true)
    {
        Device &device = m_devices[name.toLower()];
        device.state = DeviceState{connected, active, displayName};
        return device;
    }
    Device &device(const QString &name) { return m_devices[name.toLower()]; }
    void remove(const QString &name) { m_devices.remove(name.toLower()); }

    std::optional<DeviceState> deviceState(const QString &deviceName) const override
    {
        const auto it = m_devices.constFind(deviceName.toLower());
        if (it == m_devices.constEnd())
            return std::nullopt;
        return it->state;
    }
    std::optional<qint64> elementValue(const QString &deviceName,
                                       const QString &elementName) const override
    {
        const auto it = m_devices.constFind(deviceName.toLower());
        if (it == m_devices.constEnd() || !it->values.contains(elementName))
            return std::nullopt;
        return it->values.value(elementName);
    }

private:
    QHash<QString, Device> m_devices;
};

} // namespace QixTest
