#pragma once

#include "input/devicerecordsource.h"
#include "input/gameinput.h"
#include "input/keycombo.h"
#include "input/qz_shortcut.h"
#include "input/shortcutreceiver.h"
#include "storage/typeddictionary.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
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

/// An entry of the known devices ("devices.known") for a device the user activated.
inline Qix::TypedDictionary knownActive(const QString &name)
{
    Qix::TypedDictionary entry;
    entry.setString(QStringLiteral("name"), name);
    entry.setBoolean(QStringLiteral("active"), true);
    return entry;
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

/// A device of the fake back end: elements by position (none where the name is empty
/// and unnamed is set), values set by the test.
class FakeDevice : public Qix::GameInputDevice
{
public:
    FakeDevice(const QString &name, const QStringList &elements)
        : values(elements.size(), 0)
        , m_name(name)
        , m_elements(elements)
    {}

    QString name() const override { return m_name; }
    int elementCount() const override { return int(m_elements.size()); }
    std::optional<QString> elementName(int index) const override
    {
        if (index < 0 || index >= m_elements.size() || missing.contains(index))
            return std::nullopt;
        return m_elements.at(index);
    }
    qint64 elementValue(int index) const override
    {
        return attached && index >= 0 && index < values.size() ? values.at(index) : 0;
    }
    bool isAttached() const override { return attached; }

    void set(const QString &element, qint64 value) { values[m_elements.indexOf(element)] = value; }

    QList<qint64> values;
    QList<int> missing; ///< positions without an element
    bool attached = true;

private:
    QString m_name;
    QStringList m_elements;
};

/// The fake back end: the devices the test made, and how often it was updated.
class FakeGameInput : public Qix::GameInputManager
{
public:
    explicit FakeGameInput(QList<std::shared_ptr<FakeDevice>> devices = {}, int *updates = nullptr)
        : m_devices(std::move(devices))
        , m_updates(updates)
    {}
    int deviceCount() const override { return int(m_devices.size()); }
    std::shared_ptr<Qix::GameInputDevice> device(int index) const override
    {
        return m_devices.value(index);
    }
    void update() override
    {
        if (m_updates)
            ++*m_updates;
    }

private:
    QList<std::shared_ptr<FakeDevice>> m_devices;
    int *m_updates;
};

/// A document window that records what it is asked to run, as "<window>:press <title>" and
/// "<window>:release <title>", into a log it may share with other receivers.
class RecordingReceiver : public QObject, public Qix::ShortcutReceiver
{
public:
    RecordingReceiver(QString name, QStringList &log)
        : m_name(std::move(name))
        , m_log(log)
    {}
    void doShortcut(const std::shared_ptr<Qix::QZ_Shortcut> &shortcut) override
    {
        m_log << m_name + QStringLiteral(":press ") + (shortcut ? shortcut->getTitle() : QString());
        if (onPress)
            onPress();
    }
    void doShortcutRelease(const std::shared_ptr<Qix::QZ_Shortcut> &shortcut) override
    {
        m_log << m_name + QStringLiteral(":release ")
                     + (shortcut ? shortcut->getTitle() : QString());
    }
    std::function<void()> onPress;

private:
    QString m_name;
    QStringList &m_log;
};

/// The capture dialog's role: records every trigger it is given.
class RecordingDialog : public Qix::TriggerReceiver
{
public:
    explicit RecordingDialog(QStringList &log)
        : m_log(log)
    {}
    void setTrigger(std::shared_ptr<Qix::InputCombo> trigger) override
    {
        m_log << QStringLiteral("dialog:trigger ") + (trigger ? trigger->description() : QString());
    }

private:
    QStringList &m_log;
};

/// A named shortcut of an action with a trigger.
inline std::shared_ptr<Qix::QZ_Shortcut> shortcutNamed(const QString &name, qint64 action,
                                                       std::shared_ptr<Qix::InputCombo> trigger)
{
    auto shortcut = std::make_shared<Qix::QZ_Shortcut>();
    shortcut->name = name;
    shortcut->action = action;
    shortcut->trigger = std::move(trigger);
    return shortcut;
}

} // namespace QixTest
