/*
 * Keeps a table of game device records, found by name without regard to case, and turns the
 * devices' current state into trigger combinations. Construction creates the game input, fills the
 * table from the connected devices and then lays the stored preferences over it. A reading starts
 * with updateDevices and goes on to comboOf, which passes over blocked devices and gathers the
 * triggered elements. deviceRecords gives the order and m_positions the index of each name in it,
 * so the two must change together.
 */
#include "input/inputdevicemanager.h"

#include "input/gamecombo.h"
#include "input/gamedevicerecord.h"
#include "input/gameinput.h"
#include "input/inputcombo.h"
#include "input/keyboardstate.h"
#include "storage/apppreferences.h"

using namespace Qt::StringLiterals;

namespace Qix {

InputDeviceManager::InputDeviceManager(AppPreferences *preferences, GameInputFactory makeGameInput,
                                       const KeyboardState *keyboard)
    : mKeycodes(InputElementRegistry::keyboardCodes())
    , mElements(mKeycodes, keyboard)
    , m_makeGameInput(std::move(makeGameInput))
    , mPreferences(preferences)
    , m_keyboard(keyboard)
{
    setupDeviceBlocklist();
    // Must come before loadDeviceRecords, which asks mManager for its devices.
    reset();
    loadDeviceRecords();
}

InputDeviceManager::~InputDeviceManager() = default;

void InputDeviceManager::setupDeviceBlocklist()
{
    blockedDevicePatterns << u"Mouse"_s << u"Keyboard"_s << u"Trackpad"_s << u"Touch Bar"_s;
    blockedDeviceNames << u"USB Receiver"_s << u"MX Vertical"_s << u"XK-24 HID"_s
                       << u"XK-12 Jog & Shuttle"_s << u"Headset"_s << u"Ambient Light Sensor"_s
                       << u"USB Audio DAC"_s << QString() << u"iBridge"_s << u"iBridge Display"_s
                       << u"iBridge DFR brightness"_s << u"iBridge ALS"_s << u"TouchBarUserDevice"_s
                       << u"BTM"_s;
}

void InputDeviceManager::reset()
{
    // The game input is created once; further calls leave it and the pointer given to mElements as
    // they are.
    if (mManager)
        return;
    mManager = createGameInput(m_makeGameInput);
    mElements.setManager(mManager.get());
}

// --- the record table ---------------------------------------------------------------------

void InputDeviceManager::loadDeviceRecords()
{
    // Both are cleared together, since the positions are indexes into the list. Connected devices
    // load before preferences: storeRecord would replace a record and lose its stored display name
    // and active flag, while addPreferredDevice updates the one it finds.
    deviceRecords.clear();
    m_positions.clear();
    loadConnectedDevices();
    loadOfficialDevices();
    loadPreferredDevices();
}

void InputDeviceManager::storeRecord(const QString &deviceName,
                                     std::shared_ptr<GameDeviceRecord> record)
{
    const QString key = deviceName.toLower();
    const auto it = m_positions.constFind(key);
    // "Pad A" and "PAD A" share the key "pad a": the second record takes the first one's slot, and
    // the other positions stay valid.
    if (it != m_positions.constEnd()) {
        deviceRecords[*it] = std::move(record);
        return;
    }
    // The size before the append is the new record's index: with two records stored, the third
    // gets 2.
    m_positions.insert(key, deviceRecords.size());
    deviceRecords.append(std::move(record));
}

void InputDeviceManager::loadConnectedDevices()
{
    const int count = mManager->deviceCount();
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<GameInputDevice> device = mManager->device(i);
        if (!device)
            continue;
        // Read before the device is moved into its record on the next line. Of two connected
        // devices with the same name, the later one keeps the slot.
        const QString name = device->name();
        storeRecord(name, GameDeviceRecord::fromDevice(std::move(device)));
    }
}

void InputDeviceManager::loadOfficialDevices()
{
    // No device of this program is registered as officially supported.
}

void InputDeviceManager::loadPreferredDevices()
{
    if (!mPreferences)
        return;
    for (const TypedDictionary &entry : mPreferences->getKnownDevices())
        addPreferredDevice(entry);
}

void InputDeviceManager::addPreferredDevice(const TypedDictionary &entry)
{
    const QString name = entry.getString(u"name"_s, QString());
    const QString displayName = entry.getString(u"displayName"_s, name);
    const bool active = entry.getBoolean(u"active"_s, false);
    // A connected device already has a record, which keeps its device and gets only the three
    // fields below. A device that is not connected gets a record made from its name, so its
    // settings are not lost at the next save.
    std::shared_ptr<GameDeviceRecord> record = getDeviceRecord(name);
    if (!record) {
        record = GameDeviceRecord::fromName(name);
        storeRecord(name, record);
    }
    record->displayName = displayName;
    record->active = active;
    record->preferred = true;
}

QList<std::shared_ptr<GameDeviceRecord>>
InputDeviceManager::recordsWhere(bool (*wanted)(const GameDeviceRecord &)) const
{
    // The result shares its records with the table, in table order, so a change made through it
    // reaches the table.
    QList<std::shared_ptr<GameDeviceRecord>> records;
    for (const auto &record : deviceRecords) {
        if (wanted(*record))
            records << record;
    }
    return records;
}

QList<std::shared_ptr<GameDeviceRecord>> InputDeviceManager::activeDeviceRecords() const
{
    return recordsWhere([](const GameDeviceRecord &record) { return record.active; });
}

QList<std::shared_ptr<GameDeviceRecord>> InputDeviceManager::connectedDeviceRecords() const
{
    return recordsWhere([](const GameDeviceRecord &record) { return record.connected(); });
}

QList<std::shared_ptr<GameDeviceRecord>> InputDeviceManager::preferredDeviceRecords() const
{
    return recordsWhere([](const GameDeviceRecord &record) { return record.preferred; });
}

std::shared_ptr<GameDeviceRecord>
InputDeviceManager::getDeviceRecord(const QString &deviceName) const
{
    const auto it = m_positions.constFind(deviceName.toLower());
    return it != m_positions.constEnd() ? deviceRecords.at(*it) : nullptr;
}

bool InputDeviceManager::isActiveDeviceName(const QString &deviceName) const
{
    for (const auto &record : deviceRecords) {
        if (record->active && record->rawName.compare(deviceName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool InputDeviceManager::isInvalidDevice(const GameDeviceRecord *record) const
{
    return !record || isInvalidDeviceName(record->rawName);
}

bool InputDeviceManager::isInvalidDeviceName(const QString &deviceName) const
{
    const QString name = deviceName.trimmed();
    // Patterns match anywhere in the name, the names below only as a whole: "Wireless Mouse 2" is
    // blocked by "Mouse", but "USB Receiver 2" is not blocked by "USB Receiver".
    for (const QString &pattern : blockedDevicePatterns) {
        if (name.contains(pattern, Qt::CaseInsensitive))
            return true;
    }
    for (const QString &blocked : blockedDeviceNames) {
        if (name.compare(blocked, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// --- saving -------------------------------------------------------------------------------

Result<void> InputDeviceManager::updateDeviceRecord(GameDeviceRecord &record)
{
    // Set first, because the save writes preferred records only. The record must belong to the
    // table, as the save collects from there.
    record.preferred = true;
    return savePreferredDevices();
}

Result<void> InputDeviceManager::savePreferredDevices()
{
    // Without preferences there is nowhere to save, and that counts as success.
    if (!mPreferences)
        return {};
    QList<TypedDictionary> known;
    for (const auto &record : preferredDeviceRecords())
        known << record->toDict();
    // The whole list is handed over, not just the record that changed.
    mPreferences->setKnownDevices(known);
    return mPreferences->save(); // logs its own failure
}

// --- combinations held now ----------------------------------------------------------------

void InputDeviceManager::updateDevices()
{
    mManager->update();
}

std::shared_ptr<GameCombo> InputDeviceManager::comboOf(GameDeviceRecord *record)
{
    // Covers a null record too. This method does not refresh the devices; its callers do so first.
    if (isInvalidDevice(record))
        return {};
    std::shared_ptr<GameCombo> combo;
    for (const GameElementRecord &element : record->elements) {
        const qint64 value = record->elementValue(element);
        if (!record->isElementTriggered(element, value))
            continue;
        // Created at the first triggered element, so an idle device gives null and not an empty
        // combination. The modifier keys are read once, at that moment.
        if (!combo) {
            // The combination gets a weak reference, which is empty unless this manager is owned
            // by a shared_ptr.
            combo = std::make_shared<GameCombo>(weak_from_this());
            combo->setDeviceName(record->rawName);
            const qint64 held = m_keyboard ? InputCombo::getAsyncModifiers(*m_keyboard) : 0;
            combo->setModifiers(held);
        }
        GameElementTrigger trigger;
        trigger.setElementName(element.rawName);
        // The same reading that passed the trigger test, not a second one that might differ.
        trigger.triggerValue = value;
        combo->elements << trigger;
    }
    return combo;
}

std::shared_ptr<GameCombo> InputDeviceManager::currentDeviceCombo(GameDeviceRecord *record)
{
    updateDevices();
    return comboOf(record);
}

std::shared_ptr<GameCombo> InputDeviceManager::currentGameCombo()
{
    updateDevices();
    // The first active device in table order with a triggered element wins; elements of several
    // devices are never merged into one combination.
    for (const auto &record : activeDeviceRecords()) {
        if (auto combo = comboOf(record.get()))
            return combo;
    }
    return {};
}

QString InputDeviceManager::listAllElements() const
{
    QStringList lines;
    const int count = mManager->deviceCount();
    // Walks the devices of the game input, not the record table, and writes one line for each,
    // such as "Pad A (active)". Blocked devices are listed too, tagged as ignored.
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<GameInputDevice> device = mManager->device(i);
        const QString name = device ? device->name() : QString();
        QStringList tags;
        if (isInvalidDeviceName(name))
            tags << u"ignored"_s;
        if (isActiveDeviceName(name))
            tags << u"active"_s;
        QString line = name.isEmpty() ? u"<unknown>"_s : name;
        if (!tags.isEmpty())
            line += u" ("_s + tags.join(u", "_s) + u")"_s;
        lines << line;
    }
    return lines.join(u'\n');
}

// --- record source ------------------------------------------------------------------------

std::optional<DeviceRecordSource::DeviceState>
InputDeviceManager::deviceState(const QString &deviceName) const
{
    const std::shared_ptr<GameDeviceRecord> record = getDeviceRecord(deviceName);
    if (!record)
        return std::nullopt;
    // A copy of the state at this moment; later changes to the record do not show in it.
    return DeviceState{record->connected(), record->active, record->displayName};
}

std::optional<qint64> InputDeviceManager::elementValue(const QString &deviceName,
                                                       const QString &elementName) const
{
    // No value means that the device or the element is unknown, which differs from a reading of 0.
    // Unlike currentDeviceCombo, this does not call updateDevices.
    const std::shared_ptr<GameDeviceRecord> record = getDeviceRecord(deviceName);
    if (!record)
        return std::nullopt;
    const GameElementRecord *element = record->getElementRecord(elementName);
    if (!element)
        return std::nullopt;
    return record->elementValue(*element);
}

} // namespace Qix
