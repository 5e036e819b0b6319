/*
 * Plays short scripts of pedal, keyboard and window events against a ShortcutManager and compares
 * the resulting press and release messages. A test row lists shortcuts and steps as text;
 * addShortcut turns the former into combos and run applies the latter to fake devices, a fixed
 * keyboard state or the manager. Changing a pedal value does nothing by itself: the manager
 * notices it at the next "poll" step. Both windows and the dialog are built with one shared log,
 * so the order of messages across receivers is checked too.
 */
#include "input/gamecombo.h"
#include "input/keyboardstate.h"
#include "input/remoteutils.h"
#include "input/shortcutmanager.h"

#include "inputtesting.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Serves as both the id and the name of the one fake device.
const QString s_pedal = u"Pedal"_s;

struct PollCase
{
    const char *name;
    /// "name=Left+Right" (pressed at value 1), "/Shift" or "/any" for the modifiers;
    /// "name=key:Tab" for a key shortcut.
    QStringList shortcuts;
    /// press/let <element>, poll [B], unplug, deactivate, mods <Ctrl+Shift|none>,
    /// background, foreground, off, dialog, keydown/keyup <key>
    QStringList steps;
    // Expected messages in order, as receiver, event and shortcut name: "A:press L" is window A
    // being told that L was pressed.
    QStringList log;
    QStringList held; ///< the pressed list at the end
};

class Polling : public testing::TestWithParam<PollCase>
{
protected:
    void SetUp() override
    {
        RemoteUtils::InitRemote();
        records = std::make_shared<FakeRecords>();
        auto &pedal = records->add(s_pedal, s_pedal);
        // The elements start at 0, below the trigger value of 1, so nothing counts as held before
        // the first "press" step.
        for (const QString &element : {u"Left"_s, u"Middle"_s, u"Right"_s})
            pedal.values.insert(element, 0);
        manager.setDeviceRecords(records);
        manager.setKeyboardState(&keyboard);
        // The lambda reads the member at the time of the call, so the "background" and
        // "foreground" steps take effect after this setup.
        manager.setForegroundCheck([this] { return foreground; });
        manager.setEnabled(true);
        // Polls for window A act because it is the target; "poll B" asks on behalf of a window
        // that is not.
        manager.setTarget(&windowA);
    }

    void addShortcut(const QString &text)
    {
        const QString name = text.section(u'=', 0, 0);
        const QString rest = text.section(u'=', 1);
        if (rest.startsWith(u"key:")) {
            manager.add(shortcutNamed(name, 10, keyNamed(rest.mid(4))));
            return;
        }
        // The combo and the manager share the same records, so a value written by run is seen by
        // both.
        auto game = std::make_shared<GameCombo>(records);
        game->setDeviceName(s_pedal);
        for (const QString &element : rest.section(u'/', 0, 0).split(u'+')) {
            GameElementTrigger trigger;
            trigger.setElementName(element);
            // Matches the 1 that a "press" step writes; "let" writes 0 and so falls below it.
            trigger.triggerValue = 1;
            game->elements << trigger;
        }
        // Without a "/" this is empty and both flags stay false. Such a trigger fires only while
        // no modifier is down, as the Alt case in the table shows for P.
        const QString modifiers = rest.section(u'/', 1);
        if (modifiers == u"any")
            game->ignoreModifiers = true;
        else if (modifiers == u"Shift")
            game->shiftKey = true;
        manager.add(shortcutNamed(name, 7, game));
    }

    void run(const QString &step)
    {
        const QString verb = step.section(u' ', 0, 0);
        const QString arg = step.section(u' ', 1);
        // A reference into the shared records, so the steps below change the very device that the
        // manager polls.
        auto &pedal = records->device(s_pedal);
        if (verb == u"press" || verb == u"let")
            pedal.values[arg] = verb == u"press" ? 1 : 0;
        else if (verb == u"poll")
            manager.pollGameCombos(arg == u"B" ? &windowB : &windowA);
        else if (verb == u"unplug")
            pedal.state.connected = false;
        else if (verb == u"deactivate")
            pedal.state.active = false;
        else if (verb == u"mods")
            keyboard.setModifiers(arg == u"Ctrl+Shift" ? Qt::ControlModifier | Qt::ShiftModifier
                                  : arg == u"Shift"    ? Qt::ShiftModifier
                                  : arg == u"Alt"      ? Qt::AltModifier
                                                       : Qt::NoModifier);
        else if (verb == u"background" || verb == u"foreground")
            foreground = verb == u"foreground";
        else if (verb == u"off")
            manager.setEnabled(false);
        else if (verb == u"dialog")
            manager.setTarget(&dialog);
        else if (verb == u"keydown" || verb == u"keyup")
            manager.filterCombo(keyNamed(arg), verb == u"keydown");
        else
            FAIL() << "unknown step " << step.toStdString();
    }

    // Members are constructed in this order and destroyed in reverse. The log has to come before
    // the receivers that are built with it, and the manager comes last so that it goes first,
    // while its receivers and keyboard state still exist.
    QStringList log;
    RecordingReceiver windowA{u"A"_s, log};
    RecordingReceiver windowB{u"B"_s, log};
    RecordingDialog dialog{log};
    FixedKeyboardState keyboard;
    bool foreground = true;
    std::shared_ptr<FakeRecords> records;
    ShortcutManager manager;
};

} // namespace

TEST_P(Polling, fires_and_releases_device_shortcuts)
{
    const PollCase &c = GetParam();
    for (const QString &shortcut : c.shortcuts)
        addShortcut(shortcut);
    for (const QString &step : c.steps)
        run(step);
    EXPECT_EQ(log, c.log);
    QStringList held;
    // Shortcuts still held are compared in the order in which the manager lists them.
    for (const auto &shortcut : manager.pressedShortcuts())
        held << shortcut->name;
    EXPECT_EQ(held, c.held);
}

// A larger combination wins over its parts: with Left held, pressing Right releases L before LR is
// pressed, and letting Right go brings L back. When both go down within one poll, L and R never
// fire. Modifiers are checked for the press, not for the hold: S stays pressed after Shift is let
// go. While switched off or in the background a poll does nothing, not even a release, so L
// remains in the held list although the pedal is up. An unplugged or inactive device, in contrast,
// does release its shortcuts.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, Polling,
    testing::Values(
        PollCase{
            "one_pedal_held_then_let_go",
            {u"L=Left"_s},
            {u"press Left"_s, u"poll"_s, u"poll"_s, u"poll"_s, u"let Left"_s, u"poll"_s, u"poll"_s},
            {u"A:press L"_s, u"A:release L"_s},
            {}},
        PollCase{
            "the_later_of_two_held_let_go",
            {u"L=Left"_s, u"R=Right"_s},
            {u"press Left"_s, u"poll"_s, u"press Right"_s, u"poll"_s, u"let Right"_s, u"poll"_s},
            {u"A:press L"_s, u"A:press R"_s, u"A:release R"_s},
            {u"L"_s}},
        PollCase{"unplugged_while_held",
                 {u"L=Left"_s},
                 {u"press Left"_s, u"poll"_s, u"unplug"_s, u"poll"_s},
                 {u"A:press L"_s, u"A:release L"_s},
                 {}},
        PollCase{"made_inactive_while_held",
                 {u"L=Left"_s},
                 {u"press Left"_s, u"poll"_s, u"deactivate"_s, u"poll"_s},
                 {u"A:press L"_s, u"A:release L"_s},
                 {}},
        PollCase{
            "second_pedal_takes_over_and_gives_back",
            {u"L=Left"_s, u"LR=Left+Right"_s},
            {u"press Left"_s, u"poll"_s, u"press Right"_s, u"poll"_s, u"let Right"_s, u"poll"_s},
            {u"A:press L"_s, u"A:release L"_s, u"A:press LR"_s, u"A:release LR"_s, u"A:press L"_s},
            {u"L"_s}},
        PollCase{"both_pedals_within_one_poll",
                 {u"L=Left"_s, u"R=Right"_s, u"LR=Left+Right"_s},
                 {u"press Left"_s, u"press Right"_s, u"poll"_s},
                 {u"A:press LR"_s},
                 {u"LR"_s}},
        PollCase{"two_shortcuts_on_the_same_pedal",
                 {u"L1=Left"_s, u"L2=Left"_s},
                 {u"press Left"_s, u"poll"_s},
                 {u"A:press L1"_s, u"A:press L2"_s},
                 {u"L1"_s, u"L2"_s}},
        PollCase{"shift_alone_fires_a_shift_trigger",
                 {u"S=Left/Shift"_s},
                 {u"mods Ctrl+Shift"_s, u"press Left"_s, u"poll"_s, u"mods Shift"_s, u"poll"_s,
                  u"mods none"_s, u"poll"_s},
                 {u"A:press S"_s},
                 {u"S"_s}},
        PollCase{"a_trigger_that_ignores_modifiers",
                 {u"I=Left/any"_s, u"P=Right"_s},
                 {u"mods Alt"_s, u"press Left"_s, u"press Right"_s, u"poll"_s},
                 {u"A:press I"_s},
                 {u"I"_s}},
        PollCase{"a_held_key_is_never_released_by_the_poll",
                 {u"K=key:Tab"_s, u"L=Left"_s},
                 {u"keydown Tab"_s, u"press Left"_s, u"poll"_s, u"let Left"_s, u"poll"_s},
                 {u"A:press K"_s, u"A:press L"_s, u"A:release L"_s},
                 {u"K"_s}},
        PollCase{"switched_off",
                 {u"L=Left"_s},
                 {u"press Left"_s, u"poll"_s, u"off"_s, u"let Left"_s, u"poll"_s},
                 {u"A:press L"_s},
                 {u"L"_s}},
        PollCase{"in_the_background",
                 {u"L=Left"_s},
                 {u"background"_s, u"press Left"_s, u"poll"_s, u"foreground"_s, u"poll"_s,
                  u"background"_s, u"let Left"_s, u"poll"_s},
                 {u"A:press L"_s},
                 {u"L"_s}},
        PollCase{"a_window_that_is_not_the_target",
                 {u"L=Left"_s},
                 {u"press Left"_s, u"poll B"_s},
                 {},
                 {}},
        PollCase{"the_capture_dialog_as_target",
                 {u"L=Left"_s},
                 {u"dialog"_s, u"press Left"_s, u"poll"_s},
                 {},
                 {}}),
    [](const auto &info) { return std::string(info.param.name); });
