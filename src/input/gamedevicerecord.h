#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace Qix {

class GameInputDevice;
class TypedDictionary;

/// One element (button, pedal) of a device record.
class GameElementRecord
{
public:
    GameElementRecord(const QString &rawName, const QString &displayName, qint64 index)
        : displayName(displayName)
        , index(index)
        , rawName(rawName)
    {}

    QString displayName;
    /// The element's 0-based position on the device.
    qint64 index = 0;
    QString rawName;
};

/// The program's record of one input device: its names, whether the user activated it and set
/// it up before, its usable elements, and the value each element was first seen at (its rest
/// value), from which it tells an element that was moved. A record built from a name alone
/// stands for a device known from the preferences that is not connected. Shared by reference;
/// made only through the creating operations, which run the element set-up of the class.
class GameDeviceRecord
{
public:
    /// Stands for "read the element's current value" in isElementTriggered.
    static constexpr qint64 CurrentValue = -9999;

    virtual ~GameDeviceRecord();

    /// A VECInfinity3Device for the three-pedal VEC Infinity, else a plain record.
    static std::shared_ptr<GameDeviceRecord> fromDevice(std::shared_ptr<GameInputDevice> device);
    /// A record of a device that is not connected: no device, no elements.
    static std::shared_ptr<GameDeviceRecord> fromName(const QString &name);
    /// A copy of the same class with the same names, flags and device; its rest values start
    /// anew.
    virtual std::shared_ptr<GameDeviceRecord> clone() const;

    /// The element's current value; 0 when the device lacks it or is gone.
    virtual qint64 elementValue(const GameElementRecord &element) const;
    /// The first element of that raw name (letter case ignored); none when there is none.
    const GameElementRecord *getElementRecord(const QString &name) const;
    /// Whether the value (CurrentValue: the element's value now) differs from the element's
    /// rest value. The first test of an element learns its rest value and answers false.
    bool isElementTriggered(const GameElementRecord &element, qint64 value = CurrentValue);
    /// The record's entry of the known-devices preference: "name", "displayName", "active".
    TypedDictionary toDict() const;
    /// The record holds a device that is still plugged in.
    bool connected() const;
    std::shared_ptr<GameInputDevice> gameDevice() const { return device; }

    bool active = false;
    QString displayName;
    QList<GameElementRecord> elements;
    bool officiallySupported = false;
    bool preferred = false;
    QString rawName;

protected:
    GameDeviceRecord() = default;
    /// Copies names, flags and device; elements and rest values are set up anew.
    void copyFrom(const GameDeviceRecord &other);
    /// Whether the device has a live element at the element's position.
    bool hasGameElement(const GameElementRecord &element) const;
    bool isGameElementValid(const QString &name) const;
    virtual void setupElements();
    /// Runs after every construction: fresh rest values, then the class's element set-up.
    void setup();

    QHash<QString, qint64> defaultElementValues; ///< by lower-case raw name
    std::shared_ptr<GameInputDevice> device;

private:
    static bool isAxis(const QString &name);
};

/// The three-pedal VEC Infinity USB foot pedal, which reports its pedals as the bits 1, 2 and
/// 4 of its first element: shown as the elements "Left Button", "Middle Button" and
/// "Right Button", each reading 1 while pressed and 0 otherwise.
class VECInfinity3Device : public GameDeviceRecord
{
public:
    static bool isInfinity3(const GameInputDevice &device);

    std::shared_ptr<GameDeviceRecord> clone() const override;
    qint64 elementValue(const GameElementRecord &element) const override;

protected:
    void setupElements() override;
};

} // namespace Qix
