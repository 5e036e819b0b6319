#pragma once

#include "input/inputcombo.h"

#include <QList>
#include <QString>

#include <memory>

namespace Qix {

class DeviceRecordSource;

/// One element of a device trigger: its name and the value it must read to count as held.
class GameElementTrigger
{
public:
    static constexpr qint64 DefaultTriggerValue = 128;

    const QString &elementName() const { return mElementName; }
    void setElementName(const QString &name) { mElementName = name; }
    /// 128, the value of a pressed button.
    void useDefaultTriggerValue() { triggerValue = DefaultTriggerValue; }

    qint64 triggerValue = 0;

private:
    QString mElementName;
};

/// A trigger played on a foot pedal or game controller: elements of one named device that
/// must all be held, plus the modifier keys. It keeps no press state and no device record: it
/// asks its record source afresh on every call, so a device the source does not know (or no
/// source at all) simply never holds.
class GameCombo : public InputCombo
{
public:
    /// The source need not be set; it is held weakly and may go away before the trigger.
    explicit GameCombo(std::weak_ptr<const DeviceRecordSource> records = {});

    QString triggerDescription() const override;
    /// True only for another device trigger of the same device (letter case ignored) with
    /// fewer elements, all of whose element names this one has.
    bool overrides(const InputCombo *other) const override;

    /// The element names joined with " + ".
    QString elementDescription() const;
    /// Held now: the modifier bits (those of getAsyncModifiers) equal this trigger's unless it
    /// ignores them, the device is known, connected and active, and every element is at its
    /// trigger value. No element never holds.
    bool isTriggered(qint64 heldModifiers) const;
    /// No longer held; the modifiers play no part.
    bool isReleased(qint64 heldModifiers) const;

    const QString &deviceName() const { return mDeviceName; }
    void setDeviceName(const QString &name) { mDeviceName = name; }
    std::weak_ptr<const DeviceRecordSource> records() const { return m_records; }
    void setRecords(std::weak_ptr<const DeviceRecordSource> records);

    QList<GameElementTrigger> elements;

protected:
    const GameElementTrigger *findElementByName(const QString &name) const;

private:
    /// Whether the device is usable now; its source when it is.
    std::shared_ptr<const DeviceRecordSource> usableSource() const;
    bool allElementsArePressed(const DeviceRecordSource &source) const;

    QString mDeviceName;
    std::weak_ptr<const DeviceRecordSource> m_records;
};

} // namespace Qix
