/*
 * Checks bindings that give the buttons of a game device a virtual key code, the registry that
 * numbers, stores and polls them, and the managers that feed it. A binding starts as a device name
 * and button names, from a text line or a dictionary, and reads live buttons only after it has
 * been matched against a manager's devices. The registry reports presses by code, while the legacy
 * manager works the other way round and makes bindings from whatever buttons are held. Tests move
 * a fake device's values between polls, so the order of the set and poll calls is part of what
 * they check.
 */
#include "input/gamecombo.h"
#include "input/inputdevicemanager.h"
#include "input/inputelement.h"
#include "input/inputelementregistry.h"
#include "input/keyboardstate.h"
#include "input/legacyinputdevicemanager.h"
#include "storage/typeddictionary.h"

#include "inputtesting.h"
#include "storage/logcapture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Fills the fields directly: nothing is sorted, and no live buttons are attached until setElements
// or a registry does so.
std::shared_ptr<InputElement> binding(qint64 code, const QString &device, const QStringList &names)
{
    auto element = std::make_shared<InputElement>();
    element->mVirtualKey = code;
    element->mDeviceName = device;
    element->mElementNames = names;
    return element;
}

std::shared_ptr<InputElement> readLine(const QString &line)
{
    auto element = std::make_shared<InputElement>();
    element->fromString(line);
    return element;
}

// Tests share this object with the manager, so a value set on it later is what the next poll
// reads.
std::shared_ptr<FakeDevice> pedal(const QString &name = u"Foot Pedal"_s)
{
    return std::make_shared<FakeDevice>(name, QStringList{u"Left"_s, u"Middle"_s, u"Right"_s});
}

// The factory copies the list of shared pointers, so the devices live as long as it does. The
// counter is a plain pointer and must outlive the manager that uses it.
LegacyInputDeviceManager::GameInputFactory backEnd(QList<std::shared_ptr<FakeDevice>> devices,
                                                   int *updates = nullptr)
{
    return [devices, updates] { return std::make_unique<FakeGameInput>(devices, updates); };
}

// Keeps registry order, so comparisons with this list check the order as well as the codes.
QStringList codesOf(const InputElementRegistry &registry)
{
    QStringList codes;
    for (const auto &element : registry.elements())
        codes << QString::number(element->mVirtualKey);
    return codes;
}

} // namespace

// --- elements: text and dictionary forms ----------------------------------------------------

TEST(InputElement, a_new_element_is_unbound_and_never_held)
{
    InputElement element;
    EXPECT_EQ(element.mVirtualKey, -1);
    EXPECT_TRUE(element.mDeviceName.isEmpty());
    EXPECT_TRUE(element.mElementNames.isEmpty());
    // With no buttons attached, "all are down" must not count as true.
    EXPECT_FALSE(element.isPressed());
    EXPECT_FALSE(element.poll());
}

TEST(InputElement, writes_code_device_and_names_as_tab_separated_fields)
{
    EXPECT_EQ(binding(-11, u"Pedal"_s, {u"Left"_s, u"Right"_s})->toString(),
              u"-11\tPedal\tLeft\tRight"_s);
    // Spaces are escaped, and without names there is no tab after the device.
    EXPECT_EQ(binding(-11, u"VEC USB Footpedal"_s, {})->toString(),
              u"-11\tVEC%20USB%20Footpedal"_s);
}

struct RoundTripCase
{
    const char *name;
    qint64 code;
    QString device;
    QStringList names;
};

class ElementRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(ElementRoundTrip, text_and_dictionary_forms_read_back_unchanged)
{
    const RoundTripCase &c = GetParam();
    const auto written = binding(c.code, c.device, c.names);
    const QString line = written->toString();
    // Two names make three tabs. A tab inside a name has to be escaped, or it would read back as
    // one more field.
    EXPECT_EQ(line.count(u'\t'), 1 + c.names.size()) << "tabs only between the fields";
    // The registry's text holds one binding per line, so a raw break inside a name would cut the
    // binding in two.
    EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r'));

    const auto read = readLine(line);
    EXPECT_EQ(read->mVirtualKey, c.code);
    EXPECT_EQ(read->mDeviceName, c.device);
    EXPECT_EQ(read->mElementNames, c.names);

    // The dictionary takes its own route, without the text form, and has to keep the same values.
    const auto fromDict = InputElement::createFromDict(written->saveAsDict());
    ASSERT_TRUE(fromDict);
    EXPECT_TRUE(fromDict->equals(*written));
    // Checked apart from equals(), which leaves the code out of the comparison.
    EXPECT_EQ(fromDict->mVirtualKey, c.code);
}

// The names in each row already stand in sorted order, because reading a line sorts them and the
// test expects the list unchanged.
INSTANTIATE_TEST_SUITE_P(
    Names, ElementRoundTrip,
    testing::Values(RoundTripCase{"plain", -11, u"Pedal"_s, {u"Left"_s, u"Right"_s}},
                    RoundTripCase{
                        "tabs_breaks_percent", -12, u"My\tPedal\n2"_s, {u"100% \r\n"_s, u"A\rB"_s}},
                    RoundTripCase{"non_ascii", -13, u"Fußpedal ✓"_s, {u"Tête"_s, u"ボタン"_s}},
                    RoundTripCase{"no_names", -14, u"Pedal"_s, {}},
                    RoundTripCase{"empty_device", 57, QString(), {u"x"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

struct ReadCase
{
    const char *name;
    QString line;
    qint64 code;
    QString device;
    QStringList names;
};

class ElementReading : public testing::TestWithParam<ReadCase>
{
};

// Reading has no failure result: whatever cannot be understood falls back to a plain value, and
// the rest of the line is still used.
TEST_P(ElementReading, reads_whatever_the_line_holds)
{
    const ReadCase &c = GetParam();
    const auto element = readLine(c.line);
    EXPECT_EQ(element->mVirtualKey, c.code);
    EXPECT_EQ(element->mDeviceName, c.device);
    EXPECT_EQ(element->mElementNames, c.names);
}

// A code is cut toward zero, so -11.7 gives -11; text or a number beyond 64 bits gives 0, while
// the lowest 64-bit value still fits. A percent sign counts as an escape only with two hex digits
// after it: "%41%2" becomes "A%2". Escaped bytes that are not valid UTF-8 turn into replacement
// characters, and names are sorted without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Lines, ElementReading,
    testing::Values(ReadCase{"code_only", u"12"_s, 12, QString(), {}},
                    ReadCase{"fraction_toward_zero", u"-11.7\tP"_s, -11, u"P"_s, {}},
                    ReadCase{"letter", u"x\tP"_s, 0, u"P"_s, {}},
                    ReadCase{"beyond_64_bits", u"-99999999999999999999\tP"_s, 0, u"P"_s, {}},
                    ReadCase{"lowest_64_bit",
                             u"-9223372036854775808"_s,
                             std::numeric_limits<qint64>::min(),
                             QString(),
                             {}},
                    ReadCase{"names_sorted_case_ignored",
                             u"-11\tP\tb\tA\tC"_s,
                             -11,
                             u"P"_s,
                             {u"A"_s, u"b"_s, u"C"_s}},
                    ReadCase{"broken_escapes", u"-11\tBad%zz%\tA%"_s, -11, u"Bad%zz%"_s, {u"A%"_s}},
                    ReadCase{"invalid_utf8",
                             u"-11\tP%FF\tA%E2%82"_s,
                             -11,
                             u"P\uFFFD"_s,
                             {QString::fromUtf8("A\xE2\x82")}},
                    ReadCase{"escape_at_the_end", u"-11\tP%4\t%41%2"_s, -11, u"P%4"_s, {u"A%2"_s}},
                    ReadCase{"raw_non_ascii", u"-11\tFuß"_s, -11, u"Fuß"_s, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(InputElement, saves_a_dictionary_of_format_20_and_refuses_other_formats)
{
    const auto element = binding(-11, u"Pedal"_s, {u"Left"_s});
    EXPECT_EQ(json(element->saveAsDict()), (QJsonObject{{u"format"_s, 20},
                                                        {u"vkey"_s, -11},
                                                        {u"device"_s, u"Pedal"_s},
                                                        {u"elements"_s, QJsonArray{u"Left"_s}}}));

    // The same dictionary is refused without a format and with 19, then accepted once the format
    // is 20.
    TypedDictionary dict;
    EXPECT_FALSE(InputElement::createFromDict(dict)) << "no format";
    dict.setInteger(u"format"_s, 19);
    EXPECT_FALSE(InputElement::createFromDict(dict));
    dict.setInteger(u"format"_s, 20);
    const auto read = InputElement::createFromDict(dict);
    ASSERT_TRUE(read);
    // An absent code reads as 0, not as the -1 of a new element.
    EXPECT_EQ(read->mVirtualKey, 0) << "no vkey";
}

TEST(InputElement, equal_bindings_and_bindings_of_more_pedals_override)
{
    const auto leftRight = binding(-11, u"Pedal"_s, {u"Left"_s, u"Right"_s});
    // Equality covers the device and the set of names only, which is what lets the registry
    // recognise a button it already has under another code.
    EXPECT_TRUE(leftRight->equals(*readLine(u"-99\tpedal\tright\tleft"_s)))
        << "names in another order and letter case, another code";
    EXPECT_FALSE(leftRight->equals(*binding(-11, u"Pedal"_s, {u"Left"_s})));

    // Overriding needs the same device and a strictly larger set of buttons. Left and Right beat
    // Left, but not Left and Middle, and not themselves.
    EXPECT_TRUE(leftRight->overrides(*binding(-12, u"PEDAL"_s, {u"left"_s})));
    EXPECT_FALSE(leftRight->overrides(*binding(-12, u"Pedal"_s, {u"Left"_s, u"Middle"_s})));
    EXPECT_FALSE(leftRight->overrides(*binding(-12, u"Other"_s, {u"Left"_s})));
    EXPECT_FALSE(leftRight->overrides(*leftRight));
    EXPECT_FALSE(binding(-12, u"Pedal"_s, {u"Left"_s})->overrides(*leftRight));
}

TEST(InputElement, converts_to_a_device_trigger_that_a_pressed_button_fires)
{
    const auto device = std::make_shared<FakeDevice>(u"Pedal"_s, QStringList{u"A"_s, u"B"_s});
    InputElement element;
    // Index 1 is "B", so the buttons are added in reverse; the name and the trigger below still
    // list A first.
    element.addElement(GameInputElement{device, 1});
    element.addElement(GameInputElement{device, 0});
    EXPECT_EQ(element.getElementName(), u"A,B"_s);

    const std::shared_ptr<GameCombo> combo = element.toGameCombo();
    EXPECT_EQ(combo->deviceName(), u"Pedal"_s);
    ASSERT_EQ(combo->elements.size(), 2);
    EXPECT_EQ(combo->elements.at(0).elementName(), u"A"_s);
    EXPECT_EQ(combo->elements.at(1).elementName(), u"B"_s);
    for (const GameElementTrigger &trigger : combo->elements)
        EXPECT_EQ(trigger.triggerValue, 128) << "the value every pressed button reads";
    EXPECT_EQ(combo->modifiers(), 0);

    // Held where the record source reads the buttons pressed, as device triggers are read.
    auto records = std::make_shared<FakeRecords>();
    // Both buttons read 128, the value the converted trigger asks for. A reading of 1 would not
    // fire it.
    records->add(u"Pedal"_s, u"Pedal"_s).values = {{u"A"_s, 128}, {u"B"_s, 128}};
    EXPECT_TRUE(element.toGameCombo(records)->isTriggered(0));
}

TEST(InputElement, poll_reports_the_press_once_and_the_release_once)
{
    const auto device = pedal();
    FakeGameInput manager({device});
    const auto element = binding(-11, u"foot pedal"_s, {u"Left"_s, u"Right"_s});
    // Finds the device by name regardless of case and attaches its buttons. It has to run before
    // the first poll, since a binding without live buttons is never pressed.
    element->setElements(&manager);
    ASSERT_EQ(element->elements().size(), 2);

    device->set(u"Left"_s, 128);
    EXPECT_FALSE(element->isPressed()) << "one of two buttons";
    EXPECT_FALSE(element->poll());
    device->set(u"Right"_s, 128);
    // A true result means the state changed, not that the buttons are down; mTriggered tells which
    // way it went. Further polls stay false until the next change.
    EXPECT_TRUE(element->poll());
    EXPECT_TRUE(element->mTriggered);
    EXPECT_FALSE(element->poll());
    EXPECT_FALSE(element->poll());
    // Letting go of one of the two buttons already counts as the release, though Right is still
    // down.
    device->set(u"Left"_s, 0);
    EXPECT_TRUE(element->poll());
    EXPECT_FALSE(element->mTriggered);
    EXPECT_FALSE(element->poll());

    // Both buttons read 128 again after this, so only the detached device can make the result
    // false.
    device->attached = false;
    device->set(u"Left"_s, 128);
    EXPECT_FALSE(element->isPressed()) << "an unplugged device reads released";
}

TEST(InputElement, stays_unbound_without_a_device_of_its_name)
{
    FakeGameInput manager({pedal()});
    const auto element = binding(-11, u"Other Pedal"_s, {u"Left"_s});
    element->setElements(&manager);
    EXPECT_TRUE(element->elements().isEmpty());
    // A null manager is accepted and leaves the binding without buttons.
    element->setElements(nullptr);
    EXPECT_FALSE(element->isPressed());
}

// --- the registry ---------------------------------------------------------------------------

TEST(ElementRegistry, numbers_device_bindings_from_minus_11_downward)
{
    InputElementRegistry registry;
    // Asking for a code does not reserve it: the first binding added still receives -11.
    EXPECT_EQ(registry.getUniqueKeyCode(), -11);
    EXPECT_EQ(registry.addElement(binding(0, u"P"_s, {u"A"_s})), -11);
    EXPECT_EQ(registry.addElement(binding(0, u"P"_s, {u"B"_s})), -12);
    EXPECT_EQ(registry.addElement(binding(0, u"P"_s, {u"A"_s, u"B"_s})), -13);
    // An equal binding is not added again; the caller gets the code of the one already present, so
    // the size stays 3.
    EXPECT_EQ(registry.addElement(binding(0, u"p"_s, {u"a"_s})), -11) << "an equal one";
    EXPECT_EQ(registry.elements().size(), 3);

    // Reading text replaces the former contents. Had -13 survived, the next code would be -14.
    registry.fromString(u"-5\tP\n3\tQ\n-10\tR"_s);
    EXPECT_EQ(registry.getUniqueKeyCode(), -11) << "codes all -10 or above";
    // The next code is one below the lowest in use, so -20 leads to -21 and the gap after -11 is
    // not filled.
    registry.fromString(u"-11\tP\n-20\tQ"_s);
    EXPECT_EQ(registry.getUniqueKeyCode(), -21);
}

TEST(ElementRegistry, reads_every_line_ending_alike_and_keeps_the_first_of_a_code)
{
    // LF, CRLF and a lone CR each end a line. CRLF must not produce an empty line in between, nor
    // a final break an extra binding.
    const QString lines[]
        = {u"-11\tP\tA\n-12\tP\tB\n"_s, u"-11\tP\tA\r\n-12\tP\tB"_s, u"-11\tP\tA\r-12\tP\tB\r"_s};
    for (const QString &text : lines) {
        InputElementRegistry registry;
        registry.fromString(text);
        EXPECT_EQ(codesOf(registry), (QStringList{u"-11"_s, u"-12"_s})) << text.toStdString();
        EXPECT_EQ(registry.keycodeToLabel(-12), u"B on P"_s);
    }

    LogCapture log;
    InputElementRegistry registry;
    // The second -11 is dropped whole, device and buttons included, and the log shows its line.
    // The line after it is still read.
    registry.fromString(u"-11\tP\tA\n-11\tQ\tB\n-12\tR"_s);
    EXPECT_EQ(codesOf(registry), (QStringList{u"-11"_s, u"-12"_s}));
    EXPECT_EQ(registry.keycodeToLabel(-11), u"A on P"_s);
    EXPECT_EQ(log.lines(),
              QList<QString>{u"WARN [input] ignoring duplicate virtual key item: -11\tQ\tB"_s});

    // Empty text clears the registry rather than leaving it as it was.
    registry.fromString(QString());
    EXPECT_TRUE(registry.elements().isEmpty());
}

TEST(ElementRegistry, its_text_reads_back_into_another_registry)
{
    InputElementRegistry first;
    // The codes are out of numerical order on purpose: file order must survive the round trip, and
    // the text must not come back sorted.
    first.fromString(u"-13\tPedal\tLeft\tRight\n-11\tFuß\tA\tB\n-12\tP\n"_s);
    const QString text = first.toString();
    EXPECT_EQ(text.count(u'\n'), 2) << "LF between lines, none after the last";
    InputElementRegistry second;
    second.fromString(text);
    EXPECT_EQ(codesOf(second), (QStringList{u"-13"_s, u"-11"_s, u"-12"_s}));
    EXPECT_EQ(second.toString(), text);
    EXPECT_EQ(InputElementRegistry().toString(), QString());
}

TEST(ElementRegistry, labels_saves_and_tests_by_code)
{
    InputElementRegistry registry;
    registry.fromString(u"-11\tPedal\tRight\tLeft\n-12\tPedal\tMiddle"_s);
    EXPECT_EQ(registry.keycodeToLabel(-11), u"Left,Right on Pedal"_s);
    // An unknown code is no error for any of these calls: it gives a fixed label, reads as
    // released, returns no element, and is left out when saving.
    EXPECT_EQ(registry.keycodeToLabel(-99), u"UNDEFINED"_s);
    EXPECT_FALSE(registry.isPressed(-99));
    EXPECT_FALSE(registry.getElement(-99));

    EXPECT_EQ(json(registry.saveAsDict({-99})), (QJsonObject{{u"elements"_s, QJsonArray()}}));
    // -12 is requested twice and before -11, yet the result follows the registry and holds each
    // binding once.
    const QJsonArray saved
        = json(registry.saveAsDict({-12, -11, -12})).value(u"elements"_s).toArray();
    ASSERT_EQ(saved.size(), 2) << "each once, in registry order";
    EXPECT_EQ(saved.at(0).toObject().value(u"vkey"_s).toInteger(), -11);
    EXPECT_EQ(saved.at(1).toObject().value(u"vkey"_s).toInteger(), -12);
}

TEST(ElementRegistry, polls_report_a_pedal_each_time_it_goes_down)
{
    const auto device = pedal(u"Pedal"_s);
    FakeGameInput manager({device});
    InputElementRegistry registry;
    // No device is called "Gone", so -13 can never be reported even though it names a button the
    // pedal has.
    registry.fromString(u"-11\tPedal\tLeft\n-12\tPedal\tRight\n-13\tGone\tLeft"_s);
    // Attaches the loaded bindings to live buttons; until then they are only names.
    registry.setManager(&manager);

    EXPECT_TRUE(registry.poll().isEmpty());
    device->set(u"Left"_s, 128);
    EXPECT_EQ(registry.poll(), QList<qint64>{-11});
    EXPECT_TRUE(registry.isPressed(-11));
    EXPECT_TRUE(registry.poll().isEmpty()) << "held";
    // Left is still held, but only the new press is reported.
    device->set(u"Right"_s, 128);
    EXPECT_EQ(registry.poll(), QList<qint64>{-12});
    device->set(u"Left"_s, 0);
    EXPECT_TRUE(registry.poll().isEmpty()) << "a release is not reported";
    // Going down again after a release counts as a new press, so -11 appears a second time.
    device->set(u"Left"_s, 128);
    EXPECT_EQ(registry.poll(), QList<qint64>{-11});
}

TEST(ElementRegistry, the_keyboard_poll_gives_the_lowest_key_held_but_never_a_modifier)
{
    FixedKeyboardState keyboard;
    // The registry gets only a pointer to the keyboard, which is declared first so that it
    // outlives the registry.
    InputElementRegistry registry(InputElementRegistry::keyboardCodes(), &keyboard);
    for (const qint64 modifier : {16, 17, 18, 160, 161, 162, 163, 164, 165})
        keyboard.keys.setDown(modifier, true);
    EXPECT_EQ(registry.pollKeyboard(), -1);
    // 66 goes down before 65, and 65 is still the answer: the lowest code wins, not the earliest
    // press.
    keyboard.keys.setDown(66, true);
    keyboard.keys.setDown(65, true);
    EXPECT_EQ(registry.pollKeyboard(), 65);
    keyboard.keys.releaseAll();
    EXPECT_EQ(registry.pollKeyboard(), -1);
    EXPECT_EQ(InputElementRegistry().pollKeyboard(), -1) << "no keyboard";
}

TEST(ElementRegistry, the_current_device_manager_keeps_an_empty_registry_bound_to_its_devices)
{
    const auto device = pedal(u"Pedal"_s);
    InputDeviceManager devices(nullptr, backEnd({device}));
    EXPECT_EQ(devices.toString(), QString());
    // The registry already has the manager while it is empty, so bindings read afterwards find
    // their devices without a call to setManager.
    EXPECT_EQ(devices.elements().getManager(), devices.getManager());
    devices.elements().fromString(u"-11\tPedal\tLeft"_s);
    device->set(u"Left"_s, 128);
    EXPECT_TRUE(devices.elements().isPressed(-11));
}

// --- the legacy device manager --------------------------------------------------------------

TEST(LegacyDevices, tests_238_key_codes_without_the_modifier_keys)
{
    // The codes 8 to 254 are 247 values; without the nine modifier codes 16 to 18 and 160 to 165,
    // 238 remain. This is why 15 is followed directly by 19.
    const LegacyInputDeviceManager legacy;
    const QList<qint64> &codes = legacy.keycodes();
    ASSERT_EQ(codes.size(), 238);
    EXPECT_EQ(codes.mid(0, 9), (QList<qint64>{8, 9, 10, 11, 12, 13, 14, 15, 19}));
    EXPECT_EQ(codes.mid(235), (QList<qint64>{252, 253, 254}));
    EXPECT_FALSE(codes.contains(160) || codes.contains(165));
}

TEST(LegacyDevices, a_second_reset_changes_nothing)
{
    // Counts the calls of the factory. The unchanged pointer and the count of 1 together show that
    // the back end is kept, not built again.
    int made = 0;
    LegacyInputDeviceManager legacy([&made] {
        ++made;
        return std::make_unique<FakeGameInput>();
    });
    GameInputManager *manager = legacy.getManager();
    legacy.reset();
    EXPECT_EQ(legacy.getManager(), manager);
    EXPECT_EQ(made, 1);
}

struct BlockCase
{
    const char *name;
    QString device;
    bool invalid;
};

class LegacyBlockList : public testing::TestWithParam<BlockCase>
{
};

TEST_P(LegacyBlockList, blocks_mice_keyboards_and_receivers)
{
    EXPECT_EQ(LegacyInputDeviceManager::isInvalidDeviceName(GetParam().device), GetParam().invalid);
}

// The words are matched regardless of letter case, and an empty name is blocked as well. A single
// space before "USB Receiver" is enough to let that name pass, since names are compared untrimmed.
INSTANTIATE_TEST_SUITE_P(Names, LegacyBlockList,
                         testing::Values(BlockCase{"mouse", u"USB Optical Mouse"_s, true},
                                         BlockCase{"keyboard", u"Internal Keyboard"_s, true},
                                         BlockCase{"trackpad", u"Magic trackpad 2"_s, true},
                                         BlockCase{"receiver_lower_case", u"usb receiver"_s, true},
                                         BlockCase{"empty", QString(), true},
                                         BlockCase{"pedal", u"VEC USB Footpedal"_s, false},
                                         BlockCase{"receiver_not_trimmed", u" USB Receiver"_s,
                                                   false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LegacyDevices, leaves_out_page_keys_and_mouse_axes)
{
    // An axis is left out only on a mouse: the same "X Axis" counts on the joystick, and the
    // mouse's own button counts too.
    const auto mouse
        = std::make_shared<FakeDevice>(u"USB Mouse"_s, QStringList{u"X Axis"_s, u"Button 1"_s});
    const auto stick
        = std::make_shared<FakeDevice>(u"Joystick"_s, QStringList{u"X Axis"_s, u"Page Up"_s});
    stick->missing = {1};
    const auto keys = std::make_shared<FakeDevice>(u"Pad"_s, QStringList{u"Page Up"_s});
    EXPECT_TRUE(LegacyInputDeviceManager::isInvalidElement({keys, 0}));
    EXPECT_TRUE(LegacyInputDeviceManager::isInvalidElement({mouse, 0}));
    EXPECT_FALSE(LegacyInputDeviceManager::isInvalidElement({mouse, 1}));
    EXPECT_FALSE(LegacyInputDeviceManager::isInvalidElement({stick, 0}));
    EXPECT_TRUE(LegacyInputDeviceManager::isInvalidElement({stick, 1})) << "no element there";
    // An element without a device is invalid as well, so callers need no check of their own before
    // asking.
    EXPECT_TRUE(LegacyInputDeviceManager::isInvalidElement({}));
}

TEST(LegacyDevices, pedals_held_in_turn_give_one_binding_per_combination)
{
    const auto device = pedal();
    int updates = 0;
    LegacyInputDeviceManager legacy(backEnd({device}, &updates));
    // The first poll has nothing to compare with, so it can report no press. The other tests of
    // this manager poll once before they set a value for the same reason.
    EXPECT_FALSE(legacy.pollDevices()) << "the first poll only learns the values";
    EXPECT_EQ(updates, 1) << "the back end is read on every poll";

    device->set(u"Left"_s, 128);
    const auto left = legacy.pollDevices();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->mVirtualKey, -11);
    EXPECT_EQ(left->mElementNames, QStringList{u"Left"_s});
    // Compares the pointers: holding on must return the registered object itself, not an equal
    // copy.
    EXPECT_EQ(legacy.pollDevices(), left) << "the same binding while held";

    // A further button makes another combination with a code of its own, so one slow press of two
    // pedals registers both Left alone and Left with Right.
    device->set(u"Right"_s, 128);
    const auto both = legacy.pollDevices();
    ASSERT_TRUE(both);
    EXPECT_EQ(both->mVirtualKey, -12);
    EXPECT_EQ(both->mElementNames, (QStringList{u"Left"_s, u"Right"_s}));

    // Letting go of one button while the other stays down counts as a combination too, here the
    // new one of Right alone.
    device->set(u"Left"_s, 0);
    const auto right = legacy.pollDevices();
    ASSERT_TRUE(right);
    EXPECT_EQ(right->mVirtualKey, -13);
    EXPECT_EQ(right->mElementNames, QStringList{u"Right"_s});

    // Left and Right together are known already, so the binding with -12 comes back and no -14 is
    // made.
    device->set(u"Left"_s, 128);
    EXPECT_EQ(legacy.pollDevices(), both) << "registered once";
    EXPECT_TRUE(both->isPressed()) << "bindings made by the poll hold their live elements";
    device->set(u"Left"_s, 0);
    device->set(u"Right"_s, 0);
    // Nothing held gives null, and the three bindings stay registered.
    EXPECT_FALSE(legacy.pollDevices());
    EXPECT_EQ(codesOf(legacy.elements()), (QStringList{u"-11"_s, u"-12"_s, u"-13"_s}));
}

TEST(LegacyDevices, takes_the_buttons_of_the_device_pressed_first)
{
    const auto a = pedal(u"Pedal A"_s);
    const auto b = pedal(u"Pedal B"_s);
    LegacyInputDeviceManager legacy(backEnd({a, b}));
    legacy.pollDevices();
    // Middle has to be polled before the next presses, so that Pedal B is known as the device that
    // came first.
    b->set(u"Middle"_s, 128);
    legacy.pollDevices();
    // Both devices gain a button between two polls. Only Right joins the binding; Left belongs to
    // the other device, and a binding names a single one.
    a->set(u"Left"_s, 128);
    b->set(u"Right"_s, 128);
    const auto held = legacy.pollDevices();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->mDeviceName, u"Pedal B"_s);
    EXPECT_EQ(held->mElementNames, (QStringList{u"Middle"_s, u"Right"_s}));
}

TEST(LegacyDevices, a_button_held_at_the_start_counts_only_once_pressed_again)
{
    const auto device = pedal();
    // Set before the first poll, so the manager never sees this button go down.
    device->set(u"Left"_s, 128);
    LegacyInputDeviceManager legacy(backEnd({device}));
    EXPECT_FALSE(legacy.pollDevices());
    EXPECT_FALSE(legacy.pollDevices());
    // The reading of 0 differs from the 128 seen first, and still must not pass for a press.
    device->set(u"Left"_s, 0);
    EXPECT_FALSE(legacy.pollDevices());
    device->set(u"Left"_s, 128);
    EXPECT_TRUE(legacy.pollDevices());
}

TEST(LegacyDevices, learns_rest_values_and_relearns_them)
{
    const auto stick = std::make_shared<FakeDevice>(u"Stick"_s, QStringList{u"X Axis"_s});
    // The axis rests at 500, not 0, so a test for nonzero values would report it as pressed all
    // the time.
    stick->values = {500};
    LegacyInputDeviceManager legacy(backEnd({stick}));
    const GameInputElement axis{stick, 0};
    EXPECT_FALSE(legacy.elementIsTriggered(axis)) << "the first test learns";
    EXPECT_FALSE(legacy.elementIsTriggered(axis));
    // 900 differs from the learned 500, so the axis counts as triggered.
    stick->values = {900};
    EXPECT_TRUE(legacy.elementIsTriggered(axis));
    // Forgets the 500. The next test learns 900 as the rest value, and going back to 500 then
    // counts as triggered.
    legacy.resetDefaultElementValues();
    EXPECT_FALSE(legacy.elementIsTriggered(axis));
    stick->values = {500};
    EXPECT_TRUE(legacy.elementIsTriggered(axis));
}

TEST(LegacyDevices, lists_every_device_and_marks_the_ignored)
{
    LegacyInputDeviceManager legacy(
        backEnd({pedal(u"VEC USB Footpedal"_s), pedal(u"USB Mouse"_s)}));
    // Blocked devices stay in the list with a mark, so the text still shows everything that is
    // attached.
    EXPECT_EQ(legacy.listAllElements(), u"VEC USB Footpedal\nUSB Mouse (ignored)"_s);
    // A manager built without a factory has no devices to list and returns an empty text.
    EXPECT_EQ(LegacyInputDeviceManager().listAllElements(), QString());
}

TEST(ElementRegistry, huge_and_binary_mappings_give_a_table)
{
    InputElementRegistry registry;
    // The million tabs after the device give a million empty button names. In the second line no
    // percent sign is followed by hex digits, so all of them stay in the device name as they are.
    registry.fromString(u"-11\tPedal"_s + QString(1'000'000, u'\t') + u"\n-12\t"_s
                        + QString(1'000'000, u'%'));
    ASSERT_EQ(codesOf(registry), (QStringList{u"-11"_s, u"-12"_s}));
    EXPECT_EQ(registry.getElement(-11)->mElementNames.size(), 1'000'000);
    EXPECT_EQ(registry.getElement(-12)->mDeviceName.size(), 1'000'000);

    QByteArray bytes(256 * 1024, Qt::Uninitialized);
    // 7919 is odd, so every run of 256 bytes holds each byte value once, line breaks and tabs
    // included. The largest product is 2,075,910,417, which fits a signed 32-bit integer.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) % 256);
    LogCapture log; // the repeated codes of the noise
    // Latin-1 maps each byte to one character, so the noise reaches the reader complete, where
    // UTF-8 decoding would replace invalid bytes.
    registry.fromString(QString::fromLatin1(bytes));
    EXPECT_FALSE(registry.elements().isEmpty());
    EXPECT_FALSE(registry.toString().isEmpty());
}
