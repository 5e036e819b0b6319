/*
 * Checks device triggers against a fake record source: when a combo counts as held or released,
 * how it describes itself, and which other triggers it overrides. The combo helper builds triggers
 * around records the test owns, and two parameter tables each run one test body over many devices
 * or rival triggers. The display name is looked up at the moment of the call, so a test can attach
 * or drop the records between two checks.
 */
#include "input/gamecombo.h"
#include "input/keycombo.h"

#include "inputtesting.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

const QString s_pedal = u"VEC USB Footpedal"_s;

// Gives every element the same trigger value. The default of 1 matches the reading of 1 that the
// held cases put in the records.
std::shared_ptr<GameCombo> combo(const std::shared_ptr<FakeRecords> &records, const QString &device,
                                 const QStringList &elements, qint64 value = 1)
{
    auto game = std::make_shared<GameCombo>(records);
    game->setDeviceName(device);
    for (const QString &name : elements) {
        GameElementTrigger element;
        element.setElementName(name);
        element.triggerValue = value;
        game->elements << element;
    }
    return game;
}

struct HeldCase
{
    const char *name;
    bool known;
    bool connected;
    bool active;
    qint64 left; ///< -1: the record lists no such element
    qint64 right;
    QStringList elements;
    qint64 triggerModifiers; ///< in the bits of modifiers(); 16 ignores them
    qint64 heldModifiers;
    bool triggered;
    // Not the opposite of triggered: with the elements held under the wrong modifiers, both are
    // false.
    bool released;
};

class GameComboHeld : public testing::TestWithParam<HeldCase>
{
};

} // namespace

TEST_P(GameComboHeld, reads_its_elements_through_the_record_source)
{
    const HeldCase &c = GetParam();
    auto records = std::make_shared<FakeRecords>();
    // An unknown device leaves the records empty, so the readings in its row are never used.
    if (c.known) {
        auto &device = records->add(s_pedal, u"Pedal"_s, c.connected, c.active);
        // A reading of 0 is still inserted, which keeps "listed but up" apart from "not listed".
        if (c.left >= 0)
            device.values.insert(u"Left Button"_s, c.left);
        if (c.right >= 0)
            device.values.insert(u"Right Button"_s, c.right);
    }
    // The name is upper-cased here but not in the records, so the held rows pass only if the
    // device is found regardless of letter case.
    const auto game = combo(records, s_pedal.toUpper(), c.elements);
    game->setModifiers(c.triggerModifiers);
    EXPECT_EQ(game->isTriggered(c.heldModifiers), c.triggered);
    EXPECT_EQ(game->isReleased(c.heldModifiers), c.released);
}

const QStringList s_left{u"Left Button"_s};
const QStringList s_both{u"Left Button"_s, u"Right Button"_s};

// In extra_modifier the trigger wants 4 and 5 is held: the button is down, so the combo is not
// released, but 5 is not 4, so it is not triggered either. In ignores_modifiers the value 16 lets
// 7 through. An empty element list counts as released rather than as held by default.
INSTANTIATE_TEST_SUITE_P(
    Devices, GameComboHeld,
    testing::Values(
        HeldCase{"held", true, true, true, 1, 0, s_left, 0, 0, true, false},
        HeldCase{"not_at_trigger_value", true, true, true, 0, 0, s_left, 0, 0, false, true},
        HeldCase{"both_held", true, true, true, 1, 1, s_both, 0, 0, true, false},
        HeldCase{"one_of_two_held", true, true, true, 1, 0, s_both, 0, 0, false, true},
        HeldCase{"no_elements", true, true, true, 1, 1, {}, 0, 0, false, true},
        HeldCase{"element_not_listed", true, true, true, -1, 1, s_left, 0, 0, false, true},
        HeldCase{"unknown_device", false, false, false, 1, 1, s_left, 0, 0, false, true},
        HeldCase{"disconnected", true, false, true, 1, 1, s_left, 0, 0, false, true},
        HeldCase{"inactive", true, true, false, 1, 1, s_left, 0, 0, false, true},
        HeldCase{"exact_modifiers", true, true, true, 1, 0, s_left, 4, 4, true, false},
        HeldCase{"extra_modifier", true, true, true, 1, 0, s_left, 4, 5, false, false},
        HeldCase{"modifier_let_go", true, true, true, 1, 0, s_left, 4, 0, false, false},
        HeldCase{"unwanted_modifier", true, true, true, 1, 0, s_left, 0, 1, false, false},
        HeldCase{"ignores_modifiers", true, true, true, 1, 0, s_left, 16, 7, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GameCombo, without_a_record_source_it_never_holds_and_shows_the_stored_name)
{
    // Built without records, unlike the combos of the helper, so there is nothing to read a button
    // from.
    GameCombo game;
    game.setDeviceName(s_pedal);
    GameElementTrigger element;
    element.setElementName(u"Left Button"_s);
    game.elements << element;
    EXPECT_FALSE(game.isTriggered(0));
    EXPECT_TRUE(game.isReleased(0));
    EXPECT_EQ(game.triggerDescription(), u"Left Button on VEC USB Footpedal"_s);

    auto records = std::make_shared<FakeRecords>();
    records->add(s_pedal, u"My pedal"_s).values.insert(u"Left Button"_s, 0);
    game.setRecords(records);
    EXPECT_EQ(game.triggerDescription(), u"Left Button on My pedal"_s);
    // This was the only owner, so the records are destroyed here. The combo must not keep them
    // alive, and has to fall back to the stored device name.
    records.reset();
    EXPECT_EQ(game.triggerDescription(), u"Left Button on VEC USB Footpedal"_s);
    EXPECT_TRUE(game.isReleased(0));
}

TEST(GameCombo, a_trigger_value_of_128_never_holds_on_an_element_reading_1)
{
    auto records = std::make_shared<FakeRecords>();
    records->add(s_pedal, s_pedal).values.insert(u"Left Button"_s, 1);
    // A nonzero reading is not enough: 1 does not meet a trigger value of 128.
    auto game = combo(records, s_pedal, s_left, 128);
    EXPECT_FALSE(game->isTriggered(0));
    // A new element starts at 0 and takes 128 only when asked to.
    GameElementTrigger fresh;
    EXPECT_EQ(fresh.triggerValue, 0);
    fresh.useDefaultTriggerValue();
    EXPECT_EQ(fresh.triggerValue, 128);
}

TEST(GameCombo, describes_its_elements_on_the_devices_display_name)
{
    auto records = std::make_shared<FakeRecords>();
    records->add(s_pedal, u"VEC USB Footpedal"_s);
    auto game = combo(records, s_pedal, s_both);
    EXPECT_EQ(game->elementDescription(), u"Left Button + Right Button"_s);
    EXPECT_EQ(game->triggerDescription(), u"Left Button + Right Button on VEC USB Footpedal"_s);
    // Modifiers are joined with a bare "+", elements with " + ", so the two kinds of separator
    // stay distinct in one description.
    game->controlKey = true;
    EXPECT_EQ(game->description(), u"Ctrl+Left Button + Right Button on VEC USB Footpedal"_s);
    EXPECT_EQ(combo(records, s_pedal, {})->elementDescription(), QString());
}

namespace {

struct OverrideCase
{
    const char *name;
    const char *otherDevice; ///< nullptr: a key trigger
    QStringList otherElements;
    bool overrides;
};

class GameComboOverrides : public testing::TestWithParam<OverrideCase>
{
};

} // namespace

// The two combos differ on purpose in trigger value (1 against 128) and in Shift, so the rows that
// expect true also show that neither plays a part in overriding.
TEST_P(GameComboOverrides, only_a_proper_superset_of_the_same_device)
{
    const OverrideCase &c = GetParam();
    auto records = std::make_shared<FakeRecords>();
    const auto both = combo(records, s_pedal, s_both, 1);
    both->shiftKey = true;
    // The key carries the same text as one of the elements, yet a key trigger is not overridden.
    // The early return is needed because there is no device name to convert below.
    if (!c.otherDevice) {
        auto key = std::make_shared<KeyCombo>();
        key->setKeyName(u"Left Button"_s);
        EXPECT_FALSE(both->overrides(key.get()));
        return;
    }
    const auto other = combo(records, QString::fromUtf8(c.otherDevice), c.otherElements, 128);
    EXPECT_EQ(both->overrides(other.get()), c.overrides);
}

// Overriding needs every element of the other combo plus at least one more. Left and Middle fail
// because Middle is not among Left and Right; Right and Left fail because the order is irrelevant
// and nothing is left over.
INSTANTIATE_TEST_SUITE_P(
    Devices, GameComboOverrides,
    testing::Values(
        OverrideCase{"left_alone", "VEC USB Footpedal", {u"Left Button"_s}, true},
        OverrideCase{"other_letter_case", "vec usb footpedal", {u"Right Button"_s}, true},
        OverrideCase{
            "not_a_subset", "VEC USB Footpedal", {u"Left Button"_s, u"Middle Button"_s}, false},
        OverrideCase{
            "same_elements", "VEC USB Footpedal", {u"Right Button"_s, u"Left Button"_s}, false},
        OverrideCase{"other_device", "Other Pedal", {u"Left Button"_s}, false},
        OverrideCase{"key_trigger", nullptr, {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GameCombo, overrides_nothing_absent_and_not_itself)
{
    auto records = std::make_shared<FakeRecords>();
    const auto both = combo(records, s_pedal, s_both);
    EXPECT_FALSE(both->overrides(nullptr));
    // A combo equals itself, so it has no extra element and cannot override itself.
    EXPECT_FALSE(both->overrides(both.get()));
    EXPECT_FALSE(combo(records, s_pedal, s_left)->overrides(both.get()));
}
