/*
 * Checks the evdev side of foot pedal support, from deciding which devices are pedals to reading
 * their buttons and listing the system's device nodes. Most tests build libevdev devices in memory
 * and wrap them in FakeEvdev, whose shared log tells how often a device was read and whether it
 * was closed. EvdevGameInput turns a list of such devices into pedals, CombinedGameInput merges
 * them with another back end, and InputDeviceManager sees the result. Event reading is tested
 * apart from devices with scripted read functions. The last two tests use a made-up directory tree
 * and then the machine's own devices.
 */
#include "input/combinedgameinput.h"
#include "input/evdevgameinput.h"
#include "input/evdevpedal.h"
#include "input/evdevsystemdevices.h"
#include "input/gamedevicerecord.h"
#include "input/inputdevicemanager.h"

#include "input/evdevtesting.h"
#include "inputtesting.h"
#include "storage/logcapture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <libevdev/libevdev.h>

#include <cerrno>
#include <functional>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

// --- which devices are pedals, and how they are named -----------------------------------------

struct PedalCase
{
    // Becomes the test's name, so it must be unique and consist of letters, digits and
    // underscores.
    const char *name;
    // A function rather than a finished device, because the case values are copied while each test
    // needs a handle of its own.
    std::function<EvdevHandle()> device;
    // Passed to fromDevice beside the device itself. It may be a null string, and the name then
    // comes from the device.
    QString product;
    std::optional<QString> pedal; ///< none: left out
    QStringList elements;
};

class EvdevPedals : public testing::TestWithParam<PedalCase>
{
};

TEST_P(EvdevPedals, button_only_devices_become_pedals_named_by_their_product)
{
    const PedalCase &c = GetParam();
    // Owns the device for the whole test; fromDevice gets a bare pointer to it.
    const EvdevHandle device = c.device();
    const std::optional<EvdevPedal> pedal = EvdevPedal::fromDevice(device.get(), c.product);
    // After this line both optionals are filled or both are empty, so once the early return is
    // passed, pedal and c.pedal can be dereferenced.
    ASSERT_EQ(pedal.has_value(), c.pedal.has_value());
    if (!pedal)
        return;
    EXPECT_EQ(pedal->name, *c.pedal);
    EXPECT_EQ(pedal->elementNames, c.elements);
}

// The VEC pedal keeps its fixed name whatever product string it is sold under, and has one
// element, "Button #75". Other pedals are named by the trimmed product string, so " Acme Foot
// Switch " loses its outer spaces, or by the device's own name if there is none. Their buttons are
// numbered from 1. The cases with std::nullopt are devices that must be left to others, such as
// keyboards, mice and game controllers.
INSTANTIATE_TEST_SUITE_P(
    Devices, EvdevPedals,
    testing::Values(
        PedalCase{"vec_infinity",
                  vecPedal,
                  u"VEC USB Footpedal"_s,
                  u"VEC USB Footpedal"_s,
                  {u"Button #75"_s}},
        PedalCase{"vec_infinity_sold_under_another_name",
                  vecPedal,
                  u"Scribe Pedal"_s,
                  u"VEC USB Footpedal"_s,
                  {u"Button #75"_s}},
        PedalCase{"two_buttons_by_product",
                  twoButtons,
                  u" Acme Foot Switch "_s,
                  u"Acme Foot Switch"_s,
                  {u"Button #1"_s, u"Button #2"_s}},
        PedalCase{"no_product_string",
                  twoButtons,
                  QString(),
                  u"Acme Corp Acme Foot Switch"_s,
                  {u"Button #1"_s, u"Button #2"_s}},
        PedalCase{"gear_and_pad_buttons",
                  [] {
                      // These codes are far from BTN_0 but still count as pedal buttons. Elements
                      // are numbered by position and not by code.
                      return makeEvdev("Box", 1, 1, {{EV_KEY, BTN_GEAR_UP}, {EV_KEY, BTN_DPAD_UP}});
                  },
                  QString(),
                  u"Box"_s,
                  {u"Button #1"_s, u"Button #2"_s}},
        PedalCase{"keys_only",
                  [] {
                      // Keyboard keys are EV_KEY events just like buttons, so the event type alone
                      // cannot decide; the code has to be looked at.
                      return makeEvdev("Pedal", 1, 1, {{EV_KEY, KEY_A}, {EV_KEY, KEY_B}});
                  },
                  QString(),
                  std::nullopt,
                  {}},
        PedalCase{"keys_and_buttons",
                  [] {
                      // A single keyboard key rules out the whole device, even though BTN_0 beside
                      // it would be accepted.
                      return makeEvdev("Pedal", 1, 1, {{EV_KEY, KEY_A}, {EV_KEY, BTN_0}});
                  },
                  QString(),
                  std::nullopt,
                  {}},
        PedalCase{"mouse",
                  [] {
                      return makeEvdev("Mouse", 1, 1,
                                       {{EV_REL, REL_X}, {EV_REL, REL_Y}, {EV_KEY, BTN_LEFT}});
                  },
                  QString(),
                  std::nullopt,
                  {}},
        PedalCase{"relative_axis_and_buttons",
                  [] {
                      // One relative axis is enough to rule a device out, whatever buttons it has.
                      return makeEvdev("Knob", 1, 1, {{EV_REL, REL_DIAL}, {EV_KEY, BTN_0}});
                  },
                  QString(),
                  std::nullopt,
                  {}},
        PedalCase{"mouse_buttons_alone",
                  [] {
                      // No axis gives this one away, so the mouse button code itself must lead to
                      // the refusal.
                      return makeEvdev("Clicker", 1, 1, {{EV_KEY, BTN_LEFT}});
                  },
                  QString(),
                  std::nullopt,
                  {}},
        PedalCase{"joystick",
                  [] {
                      return makeEvdev("Stick", 1, 1,
                                       {{EV_ABS, ABS_X}, {EV_ABS, ABS_Y}, {EV_KEY, BTN_TRIGGER}});
                  },
                  QString(),
                  std::nullopt,
                  {}},
        PedalCase{"gamepad_buttons_alone",
                  [] {
                      // BTN_SOUTH is refused even without sticks, unlike BTN_DPAD_UP in the "Box"
                      // case above.
                      return makeEvdev("Pad", 1, 1, {{EV_KEY, BTN_SOUTH}});
                  },
                  QString(),
                  std::nullopt,
                  {}},
        PedalCase{"nothing_to_press",
                  [] {
                      // A switch is not a button, so there would be no element to offer.
                      return makeEvdev("Lid", 1, 1, {{EV_SW, SW_LID}});
                  },
                  QString(),
                  std::nullopt,
                  {}}),
    [](const auto &info) { return std::string(info.param.name); });

// --- what the pedals read -------------------------------------------------------------------

class EvdevVecPedal : public testing::TestWithParam<int>
{
};

// The parameter is a bit mask of the pedals held down. For 5, BTN_0 and BTN_2 are pressed, the
// single element reads 5, and the record splits it into 1, 0, 1.
TEST_P(EvdevVecPedal, the_pedals_are_the_bits_of_one_element_that_its_record_decodes)
{
    const int held = GetParam();
    auto log = std::make_shared<FakeEvdev::Log>();
    EvdevHandle device = vecPedal();
    press(device, BTN_0, held & 1);
    press(device, BTN_1, held & 2);
    press(device, BTN_2, held & 4);
    // The handle moves into the fake here, so the presses have to be made before this line.
    QList<std::shared_ptr<EvdevDevice>> list{
        std::make_shared<FakeEvdev>(std::move(device), u"VEC USB Footpedal"_s, log)};
    EvdevGameInput input(std::make_unique<FakeEvdevList>(list));
    ASSERT_EQ(input.deviceCount(), 1);
    const auto pedal = input.device(0);
    // There is no update() before this read, so buttons already down when the device is opened
    // must count.
    EXPECT_EQ(pedal->elementValue(0), held);

    const auto record = GameDeviceRecord::fromDevice(pedal);
    // The decoding below belongs to this record type, so the test stops here if another type was
    // chosen.
    ASSERT_TRUE(dynamic_cast<VECInfinity3Device *>(record.get())) << "recognised as the VEC pedal";
    QList<qint64> pedals;
    for (const GameElementRecord &element : record->elements)
        pedals << record->elementValue(element);
    EXPECT_EQ(pedals, (QList<qint64>{held & 1 ? 1 : 0, held & 2 ? 1 : 0, held & 4 ? 1 : 0}))
        << "left, middle, right";
}

// The upper end is not included: 0 to 7 are the eight combinations of three pedals, named held_0
// to held_7.
INSTANTIATE_TEST_SUITE_P(Combinations, EvdevVecPedal, testing::Range(0, 8),
                         [](const auto &info) { return "held_" + std::to_string(info.param); });

TEST(EvdevInput, buttons_read_128_while_pressed_and_released_once_the_device_is_gone)
{
    auto log = std::make_shared<FakeEvdev::Log>();
    EvdevHandle buttons = twoButtons();
    // Taken before the handle moves away, so that the test can still press buttons. It is good
    // only while the fake keeps the device.
    libevdev *state = buttons.get();
    auto fake = std::make_shared<FakeEvdev>(std::move(buttons), u"Acme Foot Switch"_s, log);
    // The flag is shared with the fake and is copied now because the fake itself moves into the
    // list below.
    const std::shared_ptr<bool> gone = fake->gone;
    auto keyboardLog = std::make_shared<FakeEvdev::Log>();
    QList<std::shared_ptr<EvdevDevice>> list{
        std::make_shared<FakeEvdev>(makeEvdev("Keyboard", 1, 1, {{EV_KEY, KEY_A}}), QString(),
                                    keyboardLog),
        std::move(fake)};
    EvdevGameInput input(std::make_unique<FakeEvdevList>(list));
    // Drops the test's own references, so that they do not keep the keyboard open.
    list.clear();
    EXPECT_TRUE(keyboardLog->closed) << "a device that is no pedal is closed at once, unread";
    EXPECT_EQ(keyboardLog->reads, 0);
    ASSERT_EQ(input.deviceCount(), 1);
    const auto pedal = input.device(0);
    EXPECT_EQ(pedal, input.device(0)) << "the same object on every call";
    // Two devices went in, but the keyboard does not count, so the pedal has index 0 and index 1
    // is empty.
    EXPECT_FALSE(input.device(1));

    // BTN_1 is the second button and therefore element 1. Reading both elements each time shows
    // that a change to one does not leak into the other.
    libevdev_set_event_value(state, EV_KEY, BTN_1, 1);
    input.update();
    EXPECT_EQ(pedal->elementValue(0), 0);
    EXPECT_EQ(pedal->elementValue(1), 128);
    libevdev_set_event_value(state, EV_KEY, BTN_0, 1);
    libevdev_set_event_value(state, EV_KEY, BTN_1, 0);
    input.update();
    EXPECT_EQ(pedal->elementValue(0), 128);
    EXPECT_EQ(pedal->elementValue(1), 0);
    EXPECT_EQ(pedal->elementValue(7), 0) << "no element there";

    *gone = true;
    // BTN_0 is still down when the device vanishes. Its value must fall to 0, or the pedal would
    // appear held for ever.
    input.update();
    EXPECT_FALSE(pedal->isAttached());
    EXPECT_TRUE(log->closed) << "closed as soon as it is gone";
    EXPECT_EQ(pedal->elementValue(0), 0);
    // A second update after the loss: the count stays at the one read that discovered it.
    input.update();
    EXPECT_EQ(log->readsWhenGone, 1) << "never read again";
    // The name outlives the device, so a detached pedal can still be identified.
    EXPECT_EQ(pedal->name(), u"Acme Foot Switch"_s);
}

TEST(EvdevInput, the_device_manager_sees_the_pedal_through_both_back_ends_once)
{
    auto log = std::make_shared<FakeEvdev::Log>();
    // The first evdev device has the same name as the other back end's device except for upper and
    // lower case; the VEC pedal is known to evdev alone.
    QList<std::shared_ptr<EvdevDevice>> evdev{
        std::make_shared<FakeEvdev>(twoButtons(), u"Foot Switch"_s,
                                    std::make_shared<FakeEvdev::Log>()),
        std::make_shared<FakeEvdev>(vecPedal(), QString(), log)};
    const auto sdlSwitch
        = std::make_shared<FakeDevice>(u"FOOT SWITCH"_s, QStringList{u"Button 1"_s});
    int sdlUpdates = 0;

    std::vector<std::unique_ptr<GameInputManager>> parts;
    // The order matters: the back end added first wins when two report the same name.
    parts.push_back(std::make_unique<FakeGameInput>(QList<std::shared_ptr<FakeDevice>>{sdlSwitch},
                                                    &sdlUpdates));
    parts.push_back(std::make_unique<EvdevGameInput>(std::make_unique<FakeEvdevList>(evdev)));
    auto combined = std::make_unique<CombinedGameInput>(std::move(parts));
    // One device from the first part and two from evdev, less the duplicate, make 2.
    ASSERT_EQ(combined->deviceCount(), 2);
    EXPECT_EQ(combined->device(0), sdlSwitch) << "the first back end's device stays";
    EXPECT_EQ(combined->device(1)->name(), u"VEC USB Footpedal"_s);
    combined->update();
    EXPECT_EQ(sdlUpdates, 1);
    EXPECT_EQ(log->reads, 1) << "one update reaches every back end";

    // A unique_ptr cannot be copied, so the manager sits in a shared holder to keep the lambda
    // below copyable. The lambda moves the manager out, so it can deliver it once; a second call
    // would return null.
    auto made = std::make_shared<std::unique_ptr<GameInputManager>>(std::move(combined));
    InputDeviceManager devices(nullptr, [made] { return std::move(*made); });
    EXPECT_EQ(devices.listAllElements(), u"FOOT SWITCH\nVEC USB Footpedal"_s);
    // The record must be of the VEC type here too, so the merged list has not hidden what kind of
    // pedal it is.
    EXPECT_TRUE(
        dynamic_cast<VECInfinity3Device *>(devices.getDeviceRecord(u"VEC USB Footpedal"_s).get()));
}

// --- reading events -------------------------------------------------------------------------

TEST(EvdevEvents, reads_are_bounded_and_follow_a_resynchronisation)
{
    int calls = 0;
    // A source that never runs dry. Without a limit drainEvents would not return; with 256 it must
    // stop after exactly 256 reads and report Busy.
    const auto flood = [&calls](unsigned, input_event &) {
        ++calls;
        return int(LIBEVDEV_READ_STATUS_SUCCESS);
    };
    EXPECT_EQ(Evdev::drainEvents(flood, 256), Evdev::ReadResult::Busy);
    EXPECT_EQ(calls, 256);

    // A dropped-events marker, the state difference in sync mode, then normal events.
    const QList<std::pair<unsigned, int>> script{
        {LIBEVDEV_READ_FLAG_NORMAL, LIBEVDEV_READ_STATUS_SUCCESS},
        {LIBEVDEV_READ_FLAG_NORMAL, LIBEVDEV_READ_STATUS_SYNC},
        {LIBEVDEV_READ_FLAG_SYNC, LIBEVDEV_READ_STATUS_SYNC},
        {LIBEVDEV_READ_FLAG_SYNC, -EAGAIN},
        {LIBEVDEV_READ_FLAG_NORMAL, LIBEVDEV_READ_STATUS_SUCCESS},
        {LIBEVDEV_READ_FLAG_NORMAL, -EAGAIN}};
    qsizetype step = 0;
    // Plays the script one read at a time and checks that each read asks with the expected flag.
    // After a SYNC status the reads must switch to the sync flag, stay there until -EAGAIN, and
    // then return to normal mode.
    const auto scripted = [&](unsigned flags, input_event &) {
        EXPECT_LT(step, script.size());
        // A read past the end has already failed the test; -EAGAIN lets drainEvents finish instead
        // of indexing beyond the script.
        if (step >= script.size())
            return -EAGAIN;
        EXPECT_EQ(flags, script.at(step).first) << "step " << step;
        return script.at(step++).second;
    };
    // The first -EAGAIN ends just the resynchronisation and the second ends the drain. Stopping at
    // the first would leave step at 4 instead of 6.
    EXPECT_EQ(Evdev::drainEvents(scripted, 256), Evdev::ReadResult::Idle);
    EXPECT_EQ(step, script.size());

    // These errors mean that the device can no longer be read, which is what makes its owner close
    // it.
    for (const int error : {-ENODEV, -EIO, -EBADF}) {
        EXPECT_EQ(Evdev::drainEvents([error](unsigned, input_event &) { return error; }, 256),
                  Evdev::ReadResult::Gone);
    }
    // An interrupted read says nothing about the device, so it must not be reported as Gone.
    EXPECT_EQ(Evdev::drainEvents([](unsigned, input_event &) { return -EINTR; }, 256),
              Evdev::ReadResult::Idle);
}

// --- the system's devices -------------------------------------------------------------------

TEST(EvdevSystem, lists_only_readable_input_devices_and_names_the_pedal_it_cannot_read)
{
    QTemporaryDir dir;
    const QString input = dir.filePath(u"input"_s);
    const QString sys = dir.filePath(u"sys"_s);
    QDir().mkpath(input);
    const auto sysIds = [&sys](const char *node, const char *vendor, const char *product) {
        const QString ids = sys + u'/' + QString::fromLatin1(node) + u"/device/id"_s;
        QDir().mkpath(ids);
        QFile v(ids + u"/vendor"_s);
        v.open(QIODevice::WriteOnly);
        v.write(vendor);
        QFile p(ids + u"/product"_s);
        p.open(QIODevice::WriteOnly);
        p.write(product);
    };
    // Opens without trouble but is no input device, so it must be skipped without a warning.
    QFile notADevice(input + u"/event0"_s);
    ASSERT_TRUE(notADevice.open(QIODevice::WriteOnly));
    notADevice.write("not an input device");
    // Closed by hand because the object lives until the end of the test and could otherwise hold
    // back the text in its buffer.
    notADevice.close();
    // A link to a file that does not exist fails to open for every user, root included, which
    // taking away read permission would not achieve.
    QFile::link(input + u"/missing"_s, input + u"/event12"_s);
    // The ids of the pedal that the warning names. The line end belongs to the file's contents, so
    // the comparison has to cope with it.
    sysIds("event12", "05f3\n", "00ff\n");
    QFile::link(input + u"/missing"_s, input + u"/event3"_s);
    // Fails to open in the same way but has other ids, so no warning is due: the user is told
    // about pedals, not about every closed device.
    sysIds("event3", "046d\n", "c52b\n");
    // A directory with an event name and, on the next line, a node without one; neither may be
    // listed or mentioned.
    QDir().mkpath(input + u"/event4"_s);
    QFile::link(input + u"/missing"_s, input + u"/mouse0"_s);

    // Capturing starts before the devices are opened, so that the warning is not missed.
    LogCapture log;
    EvdevSystemDevices system(input, sys);
    EXPECT_TRUE(system.openDevices().isEmpty());
    // The whole log is compared, so this also proves that event0, event3, event4 and mouse0 stay
    // silent.
    EXPECT_EQ(log.lines(),
              QList<QString>{u"WARN [input] The foot pedal VEC USB Footpedal (%1/event12) cannot "
                             u"be read: No such file or directory. Install the udev rule "
                             u"70-qixnoterra-pedals.rules as the README says so that the "
                             u"logged-in user may read it."_s.arg(input)});
}

TEST(EvdevSystem, the_real_enumeration_lists_only_pedals_it_can_read)
{
    // Uses the devices of the machine the test runs on. The count may be 0, and then the loop has
    // nothing to check, so the expectations are limited to what holds for every listed pedal.
    EvdevGameInput input;
    for (int i = 0; i < input.deviceCount(); ++i) {
        const auto device = input.device(i);
        ASSERT_TRUE(device);
        EXPECT_TRUE(device->isAttached());
        EXPECT_FALSE(device->name().isEmpty());
        EXPECT_GE(device->elementCount(), 1);
    }
    // Reads the real devices once. No values are checked, since a pedal could be pressed at that
    // moment.
    input.update();
}
