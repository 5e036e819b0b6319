/*
 * Runs the shortcut machinery against SDL itself, using virtual joysticks in place of hardware. A
 * test presses or unplugs a virtual device and then polls; the press travels from SDL through the
 * device manager to the shortcut set, which tells the recording window, and the window writes a
 * line to the shared log. SDL has to be running and both devices attached before the manager is
 * created, and the teardown goes the other way. Other tests skip the shortcuts and look at the
 * device records or at a captured combination directly.
 */
#include "input/gamecombo.h"
#include "input/gamedevicerecord.h"
#include "input/gui/sdlgameinput.h"
#include "input/inputdevicemanager.h"
#include "input/remoteutils.h"
#include "input/shortcutmanager.h"
#include "storage/apppreferences.h"

#include "input/gui/virtualjoystick.h"
#include "input/inputtesting.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// These must equal the names given to the virtual joysticks in SetUp(), because known devices,
// triggers and record lookups all go by the name.
const QString s_pedalName = u"QixTest Virtual Pedal"_s;
const QString s_padName = u"QixTest Virtual Pad"_s;

// Puts all the names into one combination on the pedal, so one name makes a single-button trigger
// and two names make a chord that needs both.
std::shared_ptr<GameCombo> buttons(const std::shared_ptr<InputDeviceManager> &devices,
                                   const QStringList &names)
{
    auto game = std::make_shared<GameCombo>(devices);
    game->setDeviceName(s_pedalName);
    for (const QString &name : names) {
        GameElementTrigger element;
        element.setElementName(name);
        element.useDefaultTriggerValue();
        game->elements << element;
    }
    return game;
}

/// A virtual three-button pedal and a virtual game controller seen through the SDL back end,
/// with "Play until Released" on the pedal's first button and a chord of its first two.
class SdlInput : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0)
            << SDL_GetError();
        pedal = std::make_unique<VirtualJoystick>("QixTest Virtual Pedal",
                                                  SDL_JOYSTICK_TYPE_UNKNOWN, 3);
        // The masks say which controller buttons and axes exist: a, b and x, and the two
        // directions of the left stick. Their counts have to agree with the 3 and the 2 passed
        // beside them.
        pad = std::make_unique<VirtualJoystick>(
            "QixTest Virtual Pad", SDL_JOYSTICK_TYPE_GAMECONTROLLER, 3,
            (1u << SDL_CONTROLLER_BUTTON_A) | (1u << SDL_CONTROLLER_BUTTON_B)
                | (1u << SDL_CONTROLLER_BUTTON_X),
            (1u << SDL_CONTROLLER_AXIS_LEFTX) | (1u << SDL_CONTROLLER_AXIS_LEFTY), 2);
        ASSERT_TRUE(pedal->isValid() && pad->isValid()) << SDL_GetError();

        RemoteUtils::InitRemote();
        // Both devices are made known and active before the manager is built on these preferences.
        preferences.setKnownDevices({knownActive(s_pedalName), knownActive(s_padName)});
        devices = std::make_shared<InputDeviceManager>(
            &preferences, [] { return std::make_unique<SdlGameInput>(); });
        shortcuts.setDeviceManager(devices);
        // "Hold" uses the first button alone and "Chord" includes the same button. This overlap is
        // what the test of the chord relies on.
        shortcuts.add(shortcutNamed(u"Hold"_s, 7, buttons(devices, {u"Button 1"_s})));
        shortcuts.add(
            shortcutNamed(u"Chord"_s, 15, buttons(devices, {u"Button 1"_s, u"Button 2"_s})));
        shortcuts.setEnabled(true);
        shortcuts.setTarget(&window);
    }

    // Undoes SetUp() in reverse: the window stops being a target, the fixture lets go of the
    // manager, the virtual devices go while SDL still runs, and SDL is shut down last.
    void TearDown() override
    {
        shortcuts.removeTarget(&window);
        devices.reset();
        pad.reset();
        pedal.reset();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    }

    // One look at the devices, made by hand, so a test decides at which moment a press or release
    // is noticed.
    void poll() { shortcuts.pollGameCombos(&window); }

    std::unique_ptr<VirtualJoystick> pedal;
    std::unique_ptr<VirtualJoystick> pad;
    AppPreferences preferences;
    std::shared_ptr<InputDeviceManager> devices;
    ShortcutManager shortcuts;
    // Declared before the window, which is given a reference to it when it is constructed.
    QStringList log;
    RecordingReceiver window{u"A"_s, log};
};

} // namespace

TEST_F(SdlInput, names_joystick_buttons_by_number_and_controller_buttons_by_sdl)
{
    const auto record = devices->getDeviceRecord(s_pedalName);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->connected());
    QStringList names;
    for (const GameElementRecord &element : record->elements)
        names << element.rawName;
    EXPECT_EQ(names, (QStringList{u"Button 1"_s, u"Button 2"_s, u"Button 3"_s}));

    const auto controller = devices->getDeviceRecord(s_padName);
    ASSERT_TRUE(controller);
    QStringList controls;
    for (const GameElementRecord &element : controller->elements)
        controls << element.rawName;
    EXPECT_EQ(controls, (QStringList{u"a"_s, u"b"_s, u"x"_s}));
    // The axes are elements of the device, named so that the record leaves them out.
    const auto device = controller->gameDevice();
    // Three buttons and two axes. The buttons come first, so index 3 is the first axis.
    ASSERT_EQ(device->elementCount(), 5);
    EXPECT_TRUE(device->elementName(3)->contains(u"Axis"_s));
    EXPECT_TRUE(devices->listAllElements().contains(s_pedalName + u" (active)"_s));
}

TEST_F(SdlInput, a_pedal_plays_while_held_and_a_chord_takes_over)
{
    poll();
    EXPECT_TRUE(log.isEmpty());
    pedal->press(0, true);
    poll();
    EXPECT_EQ(log, QStringList{u"A:press Hold"_s});
    // Further polls with the button still down must not add a second press.
    poll();
    poll();
    EXPECT_EQ(log.size(), 1);
    pedal->press(1, true);
    poll();
    // The chord contains the held button, so "Hold" is released before "Chord" is pressed; the two
    // are never on together.
    EXPECT_EQ(log, (QStringList{u"A:press Hold"_s, u"A:release Hold"_s, u"A:press Chord"_s}));
    // With only the first button left down, the chord ends and "Hold" starts again. It ends in
    // turn when that button comes up.
    pedal->press(1, false);
    poll();
    pedal->press(0, false);
    poll();
    EXPECT_EQ(log, (QStringList{u"A:press Hold"_s, u"A:release Hold"_s, u"A:press Chord"_s,
                                u"A:release Chord"_s, u"A:press Hold"_s, u"A:release Hold"_s}));
}

TEST_F(SdlInput, unplugging_a_held_pedal_releases_it)
{
    pedal->press(0, true);
    poll();
    // The button is never let go. The next poll has to produce the release, or playback would go
    // on with no pedal to stop it.
    pedal->unplug();
    poll();
    EXPECT_EQ(log, (QStringList{u"A:press Hold"_s, u"A:release Hold"_s}));
    EXPECT_FALSE(devices->getDeviceRecord(s_pedalName)->connected());
    // The release comes once; polling an absent device adds nothing more.
    poll();
    EXPECT_EQ(log.size(), 2);
}

TEST_F(SdlInput, a_controller_button_is_captured_at_its_pressed_value)
{
    const auto controller = devices->getDeviceRecord(s_padName);
    // With no button down there is nothing to capture and the result is null.
    EXPECT_FALSE(devices->currentDeviceCombo(controller.get()));
    pad->press(0, true);
    const auto combo = devices->currentDeviceCombo(controller.get());
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->elementDescription(), u"a"_s);
    EXPECT_EQ(combo->elements.first().triggerValue, 128);
}
