#include "input/gamedevicerecord.h"

#include "input/gameinput.h"
#include "input/restvalues.h"
#include "storage/typeddictionary.h"

using namespace Qt::StringLiterals;

namespace Qix {

GameDeviceRecord::~GameDeviceRecord() = default;

std::shared_ptr<GameDeviceRecord>
GameDeviceRecord::fromDevice(std::shared_ptr<GameInputDevice> device)
{
    std::shared_ptr<GameDeviceRecord> record;
    if (device && VECInfinity3Device::isInfinity3(*device))
        record.reset(new VECInfinity3Device);
    else
        record.reset(new GameDeviceRecord);
    record->rawName = device ? device->name() : QString();
    record->displayName = record->rawName;
    record->device = std::move(device);
    record->setup();
    return record;
}

std::shared_ptr<GameDeviceRecord> GameDeviceRecord::fromName(const QString &name)
{
    std::shared_ptr<GameDeviceRecord> record(new GameDeviceRecord);
    record->rawName = name;
    record->displayName = name;
    record->setup();
    return record;
}

std::shared_ptr<GameDeviceRecord> GameDeviceRecord::clone() const
{
    std::shared_ptr<GameDeviceRecord> copy(new GameDeviceRecord);
    copy->copyFrom(*this);
    return copy;
}

void GameDeviceRecord::copyFrom(const GameDeviceRecord &other)
{
    rawName = other.rawName;
    displayName = other.displayName;
    active = other.active;
    preferred = other.preferred;
    officiallySupported = other.officiallySupported;
    device = other.device;
    elements.clear();
    setup();
}

void GameDeviceRecord::setup()
{
    defaultElementValues.clear();
    setupElements();
}

void GameDeviceRecord::setupElements()
{
    if (!device)
        return;
    const int count = device->elementCount();
    for (int i = 0; i < count; ++i) {
        const std::optional<QString> name = device->elementName(i);
        if (name && isGameElementValid(*name))
            elements.append(GameElementRecord(*name, *name, i));
    }
}

bool GameDeviceRecord::isAxis(const QString &name)
{
    return name.contains(u"Axis"_s, Qt::CaseInsensitive)
           || name.contains(u"Rotation"_s, Qt::CaseInsensitive);
}

bool GameDeviceRecord::isGameElementValid(const QString &name) const
{
    if (isAxis(name) || name.startsWith(u"Page"_s, Qt::CaseInsensitive))
        return false;
    return !(name.compare(u"Slider"_s, Qt::CaseInsensitive) == 0
             && rawName.compare(u"Galy USB Joystick"_s, Qt::CaseInsensitive) == 0);
}

bool GameDeviceRecord::hasGameElement(const GameElementRecord &element) const
{
    return device && element.index >= 0 && element.index < device->elementCount()
           && device->elementName(int(element.index)).has_value();
}

qint64 GameDeviceRecord::elementValue(const GameElementRecord &element) const
{
    if (!connected() || !hasGameElement(element))
        return 0;
    return device->elementValue(int(element.index));
}

const GameElementRecord *GameDeviceRecord::getElementRecord(const QString &name) const
{
    for (const GameElementRecord &element : elements) {
        if (element.rawName.compare(name, Qt::CaseInsensitive) == 0)
            return &element;
    }
    return nullptr;
}

bool GameDeviceRecord::isElementTriggered(const GameElementRecord &element, qint64 value)
{
    if (value == CurrentValue)
        value = elementValue(element);
    return differsFromRestValue(defaultElementValues, element.rawName.toLower(), value);
}

TypedDictionary GameDeviceRecord::toDict() const
{
    TypedDictionary entry;
    entry.setString(u"name"_s, rawName);
    entry.setString(u"displayName"_s, displayName);
    entry.setBoolean(u"active"_s, active);
    return entry;
}

bool GameDeviceRecord::connected() const
{
    // An unplugged device reads as disconnected, so its held triggers read as released.
    return device && device->isAttached();
}

// --- VEC Infinity ---------------------------------------------------------------------------

bool VECInfinity3Device::isInfinity3(const GameInputDevice &device)
{
    if (device.name().compare(u"VEC USB Footpedal"_s, Qt::CaseInsensitive) != 0)
        return false;
    if (device.elementCount() < 1)
        return false;
    const std::optional<QString> first = device.elementName(0);
    return first && first->compare(u"Button #75"_s, Qt::CaseInsensitive) == 0;
}

std::shared_ptr<GameDeviceRecord> VECInfinity3Device::clone() const
{
    // The copy keeps the class, so its pedals stay decoded.
    std::shared_ptr<GameDeviceRecord> copy(new VECInfinity3Device);
    static_cast<VECInfinity3Device &>(*copy).copyFrom(*this);
    return copy;
}

void VECInfinity3Device::setupElements()
{
    const char *const names[] = {"Left Button", "Middle Button", "Right Button"};
    for (int i = 0; i < 3; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        elements.append(GameElementRecord(name, name, i));
    }
}

qint64 VECInfinity3Device::elementValue(const GameElementRecord &element) const
{
    qint64 mask = 0;
    if (element.rawName.compare(u"Left Button"_s, Qt::CaseInsensitive) == 0)
        mask = 1;
    else if (element.rawName.compare(u"Middle Button"_s, Qt::CaseInsensitive) == 0)
        mask = 2;
    else if (element.rawName.compare(u"Right Button"_s, Qt::CaseInsensitive) == 0)
        mask = 4;
    if (!connected() || device->elementCount() < 1 || !device->elementName(0))
        return 0;
    return (device->elementValue(0) & mask) != 0 ? 1 : 0;
}

} // namespace Qix
