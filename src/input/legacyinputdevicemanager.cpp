/*
 * Polls game devices for changes and turns the buttons held on one of them into a registered
 * binding. pollDevices updates the facility, passes each device through the block list, and lets
 * pollElement compare every remaining element with its value at the previous poll. The held
 * buttons gather in press order in mCurrentButtons, and those of a single device go to the
 * registry. Rest values are a separate store, used by elementIsTriggered and
 * resetDefaultElementValues and untouched by polling.
 */
#include "input/legacyinputdevicemanager.h"

#include "base/util/stringutils.h"
#include "input/inputelement.h"
#include "input/restvalues.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Qix {

// The registry is built before any device facility exists. reset() binds the two in the body, when
// m_makeGameInput has already been moved into place.
LegacyInputDeviceManager::LegacyInputDeviceManager(GameInputFactory makeGameInput,
                                                   const KeyboardState *keyboard)
    : m_registry(InputElementRegistry::keyboardCodes(), keyboard)
    , m_makeGameInput(std::move(makeGameInput))
{
    reset();
}

LegacyInputDeviceManager::~LegacyInputDeviceManager() = default;

void LegacyInputDeviceManager::reset()
{
    if (mManager)
        return;
    mManager = createGameInput(m_makeGameInput);
    mPriorValues.clear();
    mCurrentButtons.clear();
    m_registry.setManager(mManager.get());
}

QList<std::shared_ptr<GameInputDevice>> LegacyInputDeviceManager::allDevices() const
{
    QList<std::shared_ptr<GameInputDevice>> devices;
    const int count = mManager->deviceCount();
    for (int i = 0; i < count; ++i)
        devices << mManager->device(i);
    return devices;
}

bool LegacyInputDeviceManager::isInvalidDeviceName(const QString &name)
{
    for (const QString &part : {u"Mouse"_s, u"Keyboard"_s, u"Trackpad"_s}) {
        if (name.contains(part, Qt::CaseInsensitive))
            return true;
    }
    // "USB Receiver" must be the whole name, unlike the three parts above: "USB Receiver Pad"
    // passes, while "Wireless Mouse Pad" is blocked.
    return name.isEmpty() || name.compare(u"USB Receiver"_s, Qt::CaseInsensitive) == 0;
}

bool LegacyInputDeviceManager::isInvalidDevice(const GameInputDevice *device)
{
    return !device || isInvalidDeviceName(device->name());
}

bool LegacyInputDeviceManager::isMouseAxis(const GameInputElement &element)
{
    if (!element.device || !element.name().contains(u"Axis"_s, Qt::CaseInsensitive))
        return false;
    const QString device = element.device->name();
    return device.contains(u"Mouse"_s, Qt::CaseInsensitive)
           || device.contains(u"Trackpad"_s, Qt::CaseInsensitive);
}

bool LegacyInputDeviceManager::isInvalidElement(const GameInputElement &element)
{
    if (!element.device || !element.device->elementName(element.index))
        return true;
    return isMouseAxis(element) || StringUtils::StartsWith(element.name(), u"Page"_s);
}

void LegacyInputDeviceManager::pollElement(const GameInputElement &element)
{
    if (isInvalidElement(element))
        return;
    // The key holds the device's bare address. The element stored with the value keeps that device
    // alive, so the address cannot pass to another device while the entry exists.
    const ElementKey key{element.device.get(), element.index};
    const qint64 value = element.value();
    const auto prior = mPriorValues.find(key);
    if (prior == mPriorValues.end()) {
        // The first value seen is never a change: a button held already has to come up first.
        mPriorValues.insert(key, PriorValue{element, value});
        return;
    }
    if (prior->value == value)
        return;
    // Exactly 128 counts as down and any other value as up. Polls of 0, 128 and 64 append the
    // button at the second and remove it at the third; 128, 0, 128 append it only at the third.
    const qsizetype held = mCurrentButtons.indexOf(element);
    if (value == 128 && held < 0)
        mCurrentButtons.append(element);
    else if (value != 128 && held >= 0)
        mCurrentButtons.removeAt(held);
    prior->value = value;
}

void LegacyInputDeviceManager::pollDevice(const std::shared_ptr<GameInputDevice> &device)
{
    if (isInvalidDevice(device.get()))
        return;
    const int count = device->elementCount();
    for (int i = 0; i < count; ++i)
        pollElement(GameInputElement{device, i});
}

// With A1 pressed on one pad, then B1 on another, then A2 on the first, the result holds A1 and
// A2. B1 is reported once both of those are up.
std::shared_ptr<InputElement> LegacyInputDeviceManager::pollDevices()
{
    mManager->update();
    for (const auto &device : allDevices())
        pollDevice(device);
    if (mCurrentButtons.isEmpty())
        return {};
    // The buttons held on the device of the one that went down first; other devices wait.
    const std::shared_ptr<GameInputDevice> device = mCurrentButtons.first().device;
    auto held = std::make_shared<InputElement>();
    for (const GameInputElement &button : std::as_const(mCurrentButtons)) {
        if (button.device == device)
            held->addElement(button);
    }
    return m_registry.registerHeld(held);
}

// Keyed by names, not by address, so a rest value outlasts the device object. "Pad" with "X Axis"
// gives "pad/x axis", and devices of one name share their entries.
QString LegacyInputDeviceManager::restValueKey(const GameInputElement &element)
{
    const QString device = element.device ? element.device->name() : QString();
    return (device + u'/' + element.name()).toLower();
}

bool LegacyInputDeviceManager::elementIsTriggered(const GameInputElement &element)
{
    return differsFromRestValue(defaultElementValues, restValueKey(element), element.value());
}

// Overwrites values already learned and, unlike polling, takes in blocked devices too.
void LegacyInputDeviceManager::resetDefaultElementValues()
{
    for (const auto &device : allDevices()) {
        if (!device)
            continue;
        const int count = device->elementCount();
        for (int i = 0; i < count; ++i) {
            const GameInputElement element{device, i};
            defaultElementValues.insert(restValueKey(element), element.value());
        }
    }
}

QString LegacyInputDeviceManager::listAllElements() const
{
    QStringList lines;
    for (const auto &device : allDevices()) {
        QString line = device ? device->name() : QString();
        // A null device shows as an empty name and also counts as ignored.
        if (isInvalidDevice(device.get()))
            line += u" (ignored)"_s;
        lines << line;
    }
    return lines.join(u'\n');
}

} // namespace Qix
