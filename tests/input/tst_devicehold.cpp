#include "input/devicehold.h"
#include "input/gamecombo.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

using Outcome = DeviceHold::Outcome;

std::shared_ptr<GameCombo> held(const QStringList &elements, qint64 modifiers = 16)
{
    auto combo = std::make_shared<GameCombo>();
    combo->setDeviceName(u"Pedal"_s);
    for (const QString &name : elements) {
        GameElementTrigger element;
        element.setElementName(name);
        element.triggerValue = 128;
        combo->elements << element;
    }
    combo->setModifiers(modifiers);
    return combo;
}

} // namespace

// Scans every 6 ticks (100 ms): the countdown reads elapsed / 40 x 16, rounded, and the first
// scan past 40 ticks takes the hold.
TEST(DeviceHold, fills_over_forty_ticks_and_takes_the_hold_after_them)
{
    DeviceHold hold;
    qint64 now = 500;
    QList<qint64> progress;
    DeviceHold::Scan scan;
    for (int i = 0; i < 8; ++i, now += 6) {
        // Every scan builds a new combination object; only its description counts.
        scan = hold.scan(held({u"Button 1"_s}), nullptr, now, 16);
        if (scan.outcome == Outcome::Holding)
            progress << scan.progress;
    }
    EXPECT_EQ(progress, (QList<qint64>{0, 2, 5, 7, 10, 12, 14}));
    EXPECT_EQ(scan.outcome, Outcome::Complete) << "at 42 ticks";
    EXPECT_FALSE(hold.isHolding());

    // Exactly 40 ticks is not yet more than 40.
    hold.scan(held({u"Button 1"_s}), nullptr, 1000, 16);
    scan = hold.scan(held({u"Button 1"_s}), nullptr, 1040, 16);
    EXPECT_EQ(scan.outcome, Outcome::Holding);
    EXPECT_EQ(scan.progress, 16);
    EXPECT_EQ(hold.scan(held({u"Button 1"_s}), nullptr, 1041, 16).outcome, Outcome::Complete);
}

TEST(DeviceHold, a_release_ends_it_and_another_combination_starts_it_again)
{
    DeviceHold hold;
    hold.scan(held({u"Button 1"_s}), nullptr, 100, 16);
    EXPECT_EQ(hold.scan(nullptr, nullptr, 130, 16).outcome, Outcome::Idle);
    EXPECT_FALSE(hold.isHolding());
    EXPECT_EQ(hold.lastComboTicks(), 0);
    EXPECT_EQ(hold.scan(held({u"Button 1"_s}), nullptr, 136, 16).progress, 0) << "counted anew";

    // A second button makes a new combination; letting it go again one more.
    EXPECT_EQ(hold.scan(held({u"Button 1"_s}), nullptr, 160, 16).progress, 10);
    EXPECT_EQ(hold.scan(held({u"Button 1"_s, u"Button 2"_s}), nullptr, 166, 16).progress, 0);
    EXPECT_EQ(hold.lastComboTicks(), 166);
    EXPECT_EQ(hold.scan(held({u"Button 1"_s}), nullptr, 172, 16).progress, 0);
    EXPECT_EQ(hold.lastComboTicks(), 172);
}

TEST(DeviceHold, the_current_trigger_still_held_starts_nothing)
{
    DeviceHold hold;
    const auto trigger = held({u"Button 1"_s});
    EXPECT_EQ(hold.scan(held({u"Button 1"_s}), trigger.get(), 100, 16).outcome, Outcome::Unchanged);
    EXPECT_FALSE(hold.isHolding());
    // Equal needs the same modifiers too.
    EXPECT_EQ(hold.scan(held({u"Button 1"_s}, 1), trigger.get(), 106, 16).outcome,
              Outcome::Holding);
    // A running hold is left as it is while the trigger is held.
    EXPECT_EQ(hold.scan(held({u"Button 1"_s}), trigger.get(), 112, 16).outcome, Outcome::Unchanged);
    EXPECT_EQ(hold.lastComboTicks(), 106);
}
