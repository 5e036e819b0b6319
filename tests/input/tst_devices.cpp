/*
 * Runs device records, the device manager and the shortcut manager's device lookups against fake
 * devices, so no hardware is needed. A test sets numbers in a fake device, and the record built
 * over it reads them, learns each element's rest value and decides what is triggered. The manager
 * merges connected devices with the known ones from the preferences and captures the combination
 * held now. Since a first look learns the rest values, tests that expect a press must scan once
 * before they change a value.
 */
#include "input/gamecombo.h"
#include "input/gamedevicerecord.h"
#include "input/inputdevicemanager.h"
#include "input/keyboardstate.h"
#include "input/remoteutils.h"
#include "input/shortcutmanager.h"
#include "storage/apppreferences.h"

#include "inputtesting.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Serves both as the fake device's name and as the name in the known-device entries, so that the
// two meet in the manager.
const QString s_vec = u"VEC USB Footpedal"_s;

// This name together with this first element is what makes fromDevice choose the class with three
// pedals. Each call returns a new device, so tests share no values.
std::shared_ptr<FakeDevice> vecPedal()
{
    return std::make_shared<FakeDevice>(s_vec, QStringList{u"Button #75"_s});
}

// A key without a value is left out of the entry altogether, not written as empty or false, so
// tests can see which defaults the manager fills in.
TypedDictionary known(const QString &name, std::optional<QString> displayName = {},
                      std::optional<bool> active = {})
{
    TypedDictionary entry;
    entry.setString(u"name"_s, name);
    if (displayName)
        entry.setString(u"displayName"_s, *displayName);
    if (active)
        entry.setBoolean(u"active"_s, *active);
    return entry;
}

// Joins each name with its index, so a test sees not only which elements were kept but also which
// device position each still points to.
QStringList elementNames(const GameDeviceRecord &record)
{
    QStringList names;
    for (const GameElementRecord &element : record.elements)
        names << u"%1@%2"_s.arg(element.rawName).arg(element.index);
    return names;
}

/// A device manager over the fake back end, with preferences in a temporary folder.
class Devices : public testing::Test
{
protected:
    Devices() { preferences.setFile(dir.filePath(u"settings.json"_s)); }

    // The preferences are filled before the manager is built, so it can find the known devices
    // there. The manager keeps pointers to members of this fixture, so it must not outlive the
    // test; the tests hold it in local variables.
    std::shared_ptr<InputDeviceManager> make(QList<std::shared_ptr<FakeDevice>> devices,
                                             QList<TypedDictionary> knownDevices = {})
    {
        preferences.setKnownDevices(knownDevices);
        return std::make_shared<InputDeviceManager>(
            &preferences,
            [devices, this] { return std::make_unique<FakeGameInput>(devices, &updates); },
            &keyboard);
    }

    // Declared before the preferences, so it is destroyed after them and the folder outlives the
    // object that writes into it.
    QTemporaryDir dir;
    AppPreferences preferences;
    FixedKeyboardState keyboard;
    // Counted up by the fake back end, which lets tests see how often the manager asked for fresh
    // values.
    int updates = 0;
};

} // namespace

// --- records --------------------------------------------------------------------------------

TEST(DeviceRecord, leaves_out_axes_page_keys_and_the_galy_slider)
{
    // The positions run from 0 to 4. The kept elements hold on to theirs, so Slider is 3 and
    // Button 1 is 4 although they are first and second in the record. Renumbering them would make
    // them read the wrong value.
    const QStringList elements{u"X Axis"_s, u"Z Rotation"_s, u"Page Up"_s, u"Slider"_s,
                               u"Button 1"_s};
    const auto record
        = GameDeviceRecord::fromDevice(std::make_shared<FakeDevice>(u"Pad"_s, elements));
    EXPECT_EQ(elementNames(*record), (QStringList{u"Slider@3"_s, u"Button 1@4"_s}));
    // The same elements under this device name lose the slider too, while on another device it
    // stays.
    const auto galy = GameDeviceRecord::fromDevice(
        std::make_shared<FakeDevice>(u"Galy USB Joystick"_s, elements));
    EXPECT_EQ(elementNames(*galy), QStringList{u"Button 1@4"_s});

    auto gaps = std::make_shared<FakeDevice>(u"Pad"_s, QStringList{u"A"_s, u"B"_s, u"C"_s});
    // A position the device cannot describe is skipped without moving the later ones: C stays at
    // 2.
    gaps->missing << 1;
    EXPECT_EQ(elementNames(*GameDeviceRecord::fromDevice(gaps)), (QStringList{u"A@0"_s, u"C@2"_s}));
}

TEST(DeviceRecord, a_record_from_a_name_has_no_device_and_still_writes_its_entry)
{
    // A record made from a name alone uses that name for display as well and starts out inactive.
    const auto record = GameDeviceRecord::fromName(u"Old pedal"_s);
    EXPECT_FALSE(record->connected());
    EXPECT_TRUE(record->elements.isEmpty());
    EXPECT_EQ(TypedDictionary::TypedDictToCoreDict(record->toDict()),
              QJsonDocument::fromJson(
                  R"({"name": "Old pedal", "displayName": "Old pedal", "active": false})")
                  .object());
    // Without a device, reading gives 0 instead of failing.
    EXPECT_EQ(record->elementValue(GameElementRecord(u"x"_s, u"x"_s, 0)), 0);
}

TEST(DeviceRecord, learns_each_elements_rest_value_on_first_sight)
{
    auto device = std::make_shared<FakeDevice>(u"Pad"_s, QStringList{u"Button 1"_s});
    const auto record = GameDeviceRecord::fromDevice(device);
    const GameElementRecord &button = record->elements.first();
    device->values[0] = 128; // held during the first look: that becomes its rest
    // This first call stores 128 as the rest value, and an element at rest is not triggered.
    EXPECT_FALSE(record->isElementTriggered(button));
    // The rest value wins even when it is the very value asked for.
    EXPECT_FALSE(record->isElementTriggered(button, 128));
    device->values[0] = 0;
    // Any difference from rest counts, in either direction: the rest is 128, so 0 is now a press.
    EXPECT_TRUE(record->isElementTriggered(button));
    EXPECT_TRUE(record->isElementTriggered(button, 0));
    // An element record of the same raw name shares the rest value.
    EXPECT_FALSE(record->isElementTriggered(GameElementRecord(u"button 1"_s, u"B"_s, 7), 128));
    // A position beyond the device reads 0.
    EXPECT_EQ(record->elementValue(GameElementRecord(u"Button 1"_s, u"B"_s, 5)), 0);
}

namespace {

struct VecCase
{
    const char *name;
    // The device reports its pedals in a single number, one bit each: 1 for left, 2 for middle and
    // 4 for right.
    qint64 deviceValue;
    qint64 left;
    qint64 middle;
    qint64 right;
};

class VecPedal : public testing::TestWithParam<VecCase>
{
};

} // namespace

TEST_P(VecPedal, decodes_its_three_pedals)
{
    const VecCase &c = GetParam();
    auto device = vecPedal();
    const auto record = GameDeviceRecord::fromDevice(device);
    ASSERT_TRUE(dynamic_cast<VECInfinity3Device *>(record.get()));
    // The record replaces the device's one element with three of its own, whose indexes select a
    // pedal and not a device position.
    EXPECT_EQ(elementNames(*record),
              (QStringList{u"Left Button@0"_s, u"Middle Button@1"_s, u"Right Button@2"_s}));
    // The three pedals are all decoded from this one value at position 0. With 5, which is 4 + 1,
    // left and right read 1 and middle reads 0.
    device->values[0] = c.deviceValue;
    EXPECT_EQ(record->elementValue(*record->getElementRecord(u"Left Button"_s)), c.left);
    // Element names are found regardless of case.
    EXPECT_EQ(record->elementValue(*record->getElementRecord(u"middle button"_s)), c.middle);
    EXPECT_EQ(record->elementValue(*record->getElementRecord(u"Right Button"_s)), c.right);
    // The number is still set in the fake device, so the 0 read below comes from the lost
    // connection.
    device->attached = false;
    EXPECT_EQ(record->elementValue(*record->getElementRecord(u"Left Button"_s)), 0);
}

// The last case sets a bit that belongs to no pedal: 8 | 2 is 10, and only middle may read 1.
INSTANTIATE_TEST_SUITE_P(Devices, VecPedal,
                         testing::Values(VecCase{"none", 0, 0, 0, 0}, VecCase{"left", 1, 1, 0, 0},
                                         VecCase{"middle", 2, 0, 1, 0},
                                         VecCase{"right", 4, 0, 0, 1},
                                         VecCase{"left_and_right", 5, 1, 0, 1},
                                         VecCase{"all", 7, 1, 1, 1},
                                         VecCase{"other_bits", 8 | 2, 0, 1, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(VecPedal, is_recognised_by_its_name_and_first_element)
{
    EXPECT_TRUE(VECInfinity3Device::isInfinity3(*vecPedal()));
    EXPECT_FALSE(VECInfinity3Device::isInfinity3(FakeDevice(s_vec, {u"Button 1"_s})));
    EXPECT_FALSE(VECInfinity3Device::isInfinity3(FakeDevice(s_vec, {})));
    // Here the device reports an element but cannot describe it, so the check has to cope with
    // getting nothing for position 0.
    FakeDevice gap(s_vec, {u"Button #75"_s});
    gap.missing << 0;
    EXPECT_FALSE(VECInfinity3Device::isInfinity3(gap));
    EXPECT_FALSE(VECInfinity3Device::isInfinity3(FakeDevice(u"Other"_s, {u"Button #75"_s})));
    // A device with the right name but no elements gets an ordinary record instead.
    const auto plain
        = GameDeviceRecord::fromDevice(std::make_shared<FakeDevice>(s_vec, QStringList{}));
    EXPECT_FALSE(dynamic_cast<VECInfinity3Device *>(plain.get()));
}

TEST(VecPedal, a_clone_keeps_its_class_names_flags_and_device)
{
    auto device = vecPedal();
    const auto record = GameDeviceRecord::fromDevice(device);
    record->displayName = u"My pedal"_s;
    record->active = true;
    record->preferred = true;
    // Left and right are down. The copy below reads 1 for the left pedal from this value, which
    // shows that both records use the same device.
    device->values[0] = 5;
    record->isElementTriggered(record->elements.first());
    const auto copy = record->clone();
    ASSERT_TRUE(dynamic_cast<VECInfinity3Device *>(copy.get()));
    EXPECT_EQ(copy->displayName, u"My pedal"_s);
    EXPECT_TRUE(copy->active && copy->preferred);
    EXPECT_EQ(copy->gameDevice(), device);
    EXPECT_EQ(copy->elementValue(copy->elements.first()), 1);
    // Rest values start anew.
    EXPECT_FALSE(copy->isElementTriggered(copy->elements.first(), 0));

    const auto plain = GameDeviceRecord::fromName(u"x"_s)->clone();
    EXPECT_FALSE(dynamic_cast<VECInfinity3Device *>(plain.get()));
    EXPECT_EQ(plain->rawName, u"x"_s);
}

// --- the manager ------------------------------------------------------------------------------

namespace {

struct BlockCase
{
    const char *name;
    const char *device;
    bool invalid;
};

// Derives from the interface and not from TestWithParam, because Devices already brings in
// testing::Test and a second copy of that base would be ambiguous.
class BlockList : public Devices, public testing::WithParamInterface<BlockCase>
{
};

} // namespace

TEST_P(BlockList, leaves_out_devices_that_are_no_pedals)
{
    const BlockCase &c = GetParam();
    const auto manager = make({});
    EXPECT_EQ(manager->isInvalidDeviceName(QString::fromUtf8(c.device)), c.invalid);
}

// Case and surrounding blanks do not matter, but USB Receiver has to be the whole name: Wireless
// USB Receiver is allowed. A name that is empty or all blanks is refused.
INSTANTIATE_TEST_SUITE_P(
    Devices, BlockList,
    testing::Values(BlockCase{"wireless_receiver", "Wireless USB Receiver", false},
                    BlockCase{"receiver_with_spaces", "  USB Receiver \t", true},
                    BlockCase{"receiver_lower_case", "usb receiver", true},
                    BlockCase{"gaming_mouse", "Gaming mouse", true},
                    BlockCase{"keyboard_and_trackpad", "Internal Keyboard / Trackpad", true},
                    BlockCase{"touch_bar", "Touch Bar Display", true}, BlockCase{"empty", "", true},
                    BlockCase{"spaces", "   ", true}, BlockCase{"jog", "XK-12 Jog & Shuttle", true},
                    BlockCase{"btm", "BTM", true}, BlockCase{"pedal", "VEC USB Footpedal", false},
                    BlockCase{"controller", "Xbox 360 Controller", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Devices, known_devices_merge_with_the_connected_ones)
{
    auto pad = std::make_shared<FakeDevice>(u"Pad"_s, QStringList{u"Button 1"_s});
    auto older = std::make_shared<FakeDevice>(u"Twin"_s, QStringList{u"A"_s});
    auto later = std::make_shared<FakeDevice>(u"twin"_s, QStringList{u"B"_s});
    // Names meet regardless of case, so PAD describes the connected Pad. Where a name comes twice,
    // the later one wins, both for the two twins among the devices and for the two Gone entries.
    const auto manager
        = make({pad, older, later},
               {known(s_vec), known(u"PAD"_s, u"My pad"_s, true), known(u"Gone"_s, u"G"_s, true),
                known(u"Gone"_s, u"Gone again"_s, false)});

    const auto vec = manager->getDeviceRecord(s_vec);
    ASSERT_TRUE(vec);
    EXPECT_EQ(vec->displayName, s_vec);
    EXPECT_FALSE(vec->active);
    // Being in the preferences makes a record preferred. Active is a separate flag, which defaults
    // to false when the entry lacks it.
    EXPECT_TRUE(vec->preferred);
    EXPECT_FALSE(vec->connected());

    const auto mine = manager->getDeviceRecord(u"pad"_s);
    EXPECT_TRUE(mine->connected());
    EXPECT_EQ(mine->displayName, u"My pad"_s);
    EXPECT_TRUE(mine->active && mine->preferred);

    const auto gone = manager->getDeviceRecord(u"Gone"_s);
    EXPECT_EQ(gone->displayName, u"Gone again"_s);
    EXPECT_FALSE(gone->active);

    const auto twin = manager->getDeviceRecord(u"TWIN"_s);
    // Element B belongs to the second twin, which proves that it replaced the first.
    EXPECT_EQ(elementNames(*twin), QStringList{u"B@0"_s});
    EXPECT_FALSE(twin->preferred || twin->active);

    // Three devices were given, but the twins share one record.
    EXPECT_EQ(manager->connectedDeviceRecords().size(), 2);
    EXPECT_EQ(manager->activeDeviceRecords(), QList{mine});
    // The connected record comes first here, followed by the two that have only an entry, in the
    // order of their entries.
    EXPECT_EQ(manager->preferredDeviceRecords(), (QList{mine, vec, gone}));
    EXPECT_FALSE(manager->getDeviceRecord(u"nothing"_s));
    EXPECT_TRUE(manager->isActiveDeviceName(u"PAD"_s));
    EXPECT_FALSE(manager->isActiveDeviceName(u"Gone"_s));
}

TEST_F(Devices, marking_a_record_known_saves_every_known_device)
{
    auto pad = std::make_shared<FakeDevice>(u"Pad"_s, QStringList{u"Button 1"_s});
    const auto manager = make({pad}, {known(u"Old"_s, u"Old one"_s, true)});
    const auto record = manager->getDeviceRecord(u"Pad"_s);
    record->active = true;
    // The record was changed in place; this call is what writes it to the preferences. Pad had no
    // entry before and gains one, and the entry for Old must survive.
    manager->updateDeviceRecord(*record);
    // A second object loads the file afresh, so the test sees what reached the disk and not what
    // the first object holds in memory.
    AppPreferences reloaded;
    reloaded.setFile(preferences.file());
    reloaded.load();
    QJsonArray saved;
    for (const TypedDictionary &entry : reloaded.getKnownDevices())
        saved << TypedDictionary::TypedDictToCoreDict(entry);
    EXPECT_EQ(saved, QJsonDocument::fromJson(R"([
        {"name": "Pad", "displayName": "Pad", "active": true},
        {"name": "Old", "displayName": "Old one", "active": true}])")
                         .array());
}

TEST_F(Devices, entries_of_the_wrong_kind_read_their_defaults)
{
    TypedDictionary odd;
    // A number where text belongs reads as an empty name, which is why the record is looked up
    // below under an empty string. The text in place of the active flag reads as false.
    odd.setInteger(u"name"_s, 5);
    odd.setString(u"active"_s, u"yes"_s);
    const auto manager = make({}, {odd});
    const auto record = manager->getDeviceRecord(QString());
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->active);
    EXPECT_TRUE(manager->isInvalidDevice(record.get()));
    EXPECT_TRUE(manager->isInvalidDevice(nullptr));
}

TEST_F(Devices, the_combination_held_now_learns_first_and_carries_values_and_modifiers)
{
    auto pad = std::make_shared<FakeDevice>(
        u"Pad"_s, QStringList{u"Button 1"_s, u"Button 2"_s, u"Button 3"_s});
    auto mouse = std::make_shared<FakeDevice>(u"USB Mouse"_s, QStringList{u"Button 1"_s});
    const auto manager
        = make({mouse, pad}, {known(u"Pad"_s, u"Pad"_s, true), known(u"USB Mouse"_s, {}, true)});
    EXPECT_FALSE(manager->currentGameCombo()); // the first scan learns the rest values
    // The rest values are 0 by now, so buttons 1 and 3 count as held and button 2 does not. The
    // mouse is pressed as well and marked active, yet its name keeps it out of the result.
    pad->values = {128, 0, 128};
    mouse->values = {128};
    keyboard.setModifiers(Qt::ControlModifier | Qt::AltModifier);
    const auto combo = manager->currentGameCombo();
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->deviceName(), u"Pad"_s);
    EXPECT_EQ(combo->elementDescription(), u"Button 1 + Button 3"_s);
    EXPECT_EQ(combo->elements.first().triggerValue, 128);
    // The modifiers come from the keyboard object given to the manager and are turned from Qt's
    // flags into the combination's own bits.
    EXPECT_EQ(combo->modifiers(), InputCombo::ControlBit | InputCombo::AltBit);
    EXPECT_FALSE(combo->ignoreModifiers);
    // The captured combination is held now and reads its device through the manager.
    EXPECT_TRUE(combo->isTriggered(InputCombo::ControlBit | InputCombo::AltBit));
    EXPECT_FALSE(manager->currentDeviceCombo(manager->getDeviceRecord(u"USB Mouse"_s).get()));
    EXPECT_FALSE(manager->currentDeviceCombo(nullptr));
    // Each of the two scans must refresh the back end at least once. More updates are allowed.
    EXPECT_GE(updates, 2);
}

TEST_F(Devices, nothing_is_held_without_an_active_device)
{
    auto pad = std::make_shared<FakeDevice>(u"Pad"_s, QStringList{u"Button 1"_s});
    const auto manager = make({pad});
    const auto record = manager->getDeviceRecord(u"Pad"_s);
    // Scanning the record directly learns 0 as the rest value, so the press below can be
    // recognised.
    EXPECT_FALSE(manager->currentDeviceCombo(record.get()));
    pad->values = {128};
    // The search over all devices passes over inactive ones, while the direct scan on the next
    // line does not look at the flag.
    EXPECT_FALSE(manager->currentGameCombo());
    EXPECT_TRUE(manager->currentDeviceCombo(record.get()));
}

TEST_F(Devices, lists_every_device_with_its_tags)
{
    // One device has an ignored name but is marked active, one has no name at all, and one is an
    // ordinary active pedal.
    const auto manager = make({std::make_shared<FakeDevice>(u"Keyboard"_s, QStringList{}),
                               std::make_shared<FakeDevice>(QString(), QStringList{}), vecPedal()},
                              {known(u"Keyboard"_s, {}, true), known(s_vec, {}, true)});
    // Being ignored does not clear the active flag, so both tags can appear together. Lines follow
    // the order of the devices.
    EXPECT_EQ(manager->listAllElements(),
              u"Keyboard (ignored, active)\n<unknown> (ignored)\nVEC USB Footpedal (active)"_s);
    EXPECT_EQ(make({})->listAllElements(), QString());
}

TEST_F(Devices, the_key_codes_leave_out_the_modifier_keys)
{
    const auto manager = make({});
    const QList<qint64> &codes = manager->keycodes();
    // The codes from 8 to 254 are 247 in number. Leaving out 16 to 18 and 160 to 165, which are
    // the Windows codes for Shift, Control and Alt, takes away 9 and leaves 238.
    EXPECT_EQ(codes.size(), 238);
    EXPECT_EQ(codes.mid(0, 10), (QList<qint64>{8, 9, 10, 11, 12, 13, 14, 15, 19, 20}));
    // The code after 159 must be 166, which shows that the second gap is left out as a whole.
    const qsizetype past = codes.indexOf(159);
    EXPECT_EQ(codes.at(past + 1), 166);
    EXPECT_EQ(codes.last(), 254);
}

TEST_F(Devices, without_a_device_facility_there_are_no_devices)
{
    // Neither preferences nor a function to create a back end are given. The manager must still
    // offer one with no devices, so that callers need no null check.
    InputDeviceManager manager(nullptr, {});
    ASSERT_TRUE(manager.getManager());
    EXPECT_EQ(manager.getManager()->deviceCount(), 0);
    manager.reset();
    EXPECT_TRUE(manager.connectedDeviceRecords().isEmpty());
    EXPECT_FALSE(manager.currentGameCombo());
}

TEST_F(Devices, an_unplugged_device_reads_as_disconnected)
{
    auto device = vecPedal();
    const auto manager = make({device}, {known(s_vec, u"Pedal"_s, true)});
    EXPECT_EQ(manager->deviceState(s_vec)->displayName, u"Pedal"_s);
    device->values[0] = 1;
    EXPECT_EQ(manager->elementValue(s_vec, u"Left Button"_s), 1);
    // An unknown element or device gives a false result, not an error.
    EXPECT_FALSE(manager->elementValue(s_vec, u"Pedal 4"_s));
    EXPECT_FALSE(manager->elementValue(u"Other"_s, u"Left Button"_s));
    device->attached = false;
    EXPECT_FALSE(manager->deviceState(s_vec)->connected);
    // The element is still known after the device is unplugged, and it reads 0 although the fake
    // still holds 1.
    EXPECT_EQ(manager->elementValue(s_vec, u"Left Button"_s), 0);
    EXPECT_TRUE(manager->connectedDeviceRecords().isEmpty());
}

// --- the shortcut manager's device lookups ----------------------------------------------------

TEST_F(Devices, shortcuts_find_their_devices_through_the_manager)
{
    RemoteUtils::InitRemote();
    auto device = vecPedal();
    const auto devices = make({device}, {known(s_vec, u"Pedal"_s, true)});
    ShortcutManager shortcuts;
    shortcuts.setDeviceManager(devices);
    // Each combination is given the manager, through which it later reads its device. A trigger
    // value of 1 is what the pedal record reports for a pressed pedal.
    const auto pedal = [&](const QString &deviceName) {
        auto game = std::make_shared<GameCombo>(devices);
        game->setDeviceName(deviceName);
        GameElementTrigger element;
        element.setElementName(u"Left Button"_s);
        element.triggerValue = 1;
        game->elements << element;
        return game;
    };
    // Three of the four names mean the connected pedal, one of them in lower case. The fourth has
    // no record.
    for (const QString &name : {s_vec, u"vec usb footpedal"_s, s_vec, u"Unknown"_s})
        shortcuts.add(shortcutNamed(name, 7, pedal(name)));
    shortcuts.add(shortcutNamed(u"Key"_s, 7, keyNamed(u"Tab"_s)));
    shortcuts.add(shortcutNamed(u"None"_s, 7, nullptr));

    const auto record = devices->getDeviceRecord(s_vec);
    // The pedal's record appears once for each shortcut that uses it, without removing repeats.
    // The unknown device, the key and the shortcut without a trigger add nothing.
    EXPECT_EQ(shortcuts.referencedDeviceRecords(), (QList{record, record, record}));
    EXPECT_EQ(shortcuts.getDeviceShortcuts(u"VEC usb FOOTPEDAL"_s).size(), 3);
    EXPECT_TRUE(shortcuts.getDeviceShortcuts(u"Nothing"_s).isEmpty());
    // The name shown to the user is the display name from the preferences, not the device's own.
    EXPECT_EQ(shortcuts.getShortcutTriggerName(*shortcuts.getNthShortcut(1)),
              u"Left Button on Pedal"_s);

    // Polling updates the back end once per tick and fires through the manager's records.
    QStringList log;
    RecordingReceiver window(u"A"_s, log);
    shortcuts.setEnabled(true);
    shortcuts.setTarget(&window);
    // Earlier lookups may already have refreshed the back end, so only the difference counts.
    const int before = updates;
    device->values[0] = 1;
    shortcuts.pollGameCombos(&window);
    EXPECT_EQ(updates, before + 1);
    EXPECT_EQ(log.size(), 3);
    // Unplugging makes the pedal read 0, which ends the press. Action 7 lasts as long as its
    // trigger is held, so each of the three shortcuts logs once more and the log grows from 3 to
    // 6.
    device->attached = false;
    shortcuts.pollGameCombos(&window);
    EXPECT_EQ(log.size(), 6);
}
