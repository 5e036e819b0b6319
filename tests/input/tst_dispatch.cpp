/*
 * Feeds scripted key presses and releases to a ShortcutManager and compares what it answers and
 * which commands it runs with the expected lists. The Dispatch fixture holds the manager, two
 * windows and a capture dialog; the windows and the dialog write into one shared log, so the order
 * of events across targets is checked too. The table-driven cases go through run(), while cases
 * that need callbacks, exceptions or object lifetimes talk to the manager directly. Conflicts
 * builds on the same fixture and adds a scripted answer to the question asked when a trigger is
 * already taken. The last tests cover change broadcasts, modifier bits and lookups without a
 * result.
 */
#include "base/zyl_broadcaster.h"
#include "base/zyl_listener.h"
#include "base/zyl_message.h"
#include "input/keyboardstate.h"
#include "input/keycombo.h"
#include "input/qz_shortcut.h"
#include "input/remoteutils.h"
#include "input/shortcutmanager.h"

#include "inputtesting.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

/// A key combination from its description: "Ctrl+Shift+F5", "Tab".
std::shared_ptr<KeyCombo> comboOf(const QString &description)
{
    // The last part is the key and the parts before it are modifiers. "Ctrl+Shift+F5" splits into
    // three, the loop runs for indexes 0 and 1 and sets ControlBit and ShiftBit, and F5 goes to
    // keyNamed. For "Tab" the loop does not run and the modifiers stay 0.
    const QStringList parts = description.split(u'+');
    qint64 modifiers = 0;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString &word = parts.at(i);
        // The final branch takes every other word as CommandBit, so the three names before it must
        // be spelt exactly as here.
        modifiers |= word == u"Ctrl"    ? InputCombo::ControlBit
                     : word == u"Shift" ? InputCombo::ShiftBit
                     : word == u"Alt"   ? InputCombo::AltBit
                                        : InputCombo::CommandBit;
    }
    return keyNamed(parts.last(), modifiers);
}

/// Two document windows A and B, a capture dialog and a shortcut set with
///   Play on Tab, SkipA and SkipB both on F5, Back on Ctrl+X, Any on F8 ignoring modifiers.
class Dispatch : public testing::Test
{
protected:
    // Each test gets a new fixture, so shortcuts that one test removes or changes are back for the
    // next. No target is set here; a test that expects a command to run has to set one first.
    void SetUp() override
    {
        RemoteUtils::InitRemote();
        auto any = keyNamed(u"F8"_s);
        // This lets Ctrl+F8, Shift+F8 and plain F8 all reach Any, while the other shortcuts need
        // their exact modifiers.
        any->ignoreModifiers = true;
        for (const auto &shortcut :
             {shortcutNamed(u"Play"_s, 10, keyNamed(u"Tab"_s)),
              shortcutNamed(u"SkipA"_s, 5, keyNamed(u"F5"_s)),
              shortcutNamed(u"SkipB"_s, 8, keyNamed(u"F5"_s)),
              shortcutNamed(u"Back"_s, 5, keyNamed(u"x"_s, InputCombo::ControlBit)),
              shortcutNamed(u"Any"_s, 3, any)})
            manager.add(shortcut);
        manager.setEnabled(true);
    }

    /// Runs one step of a script; key steps answer "T" or "F" into answers.
    void run(const QString &step)
    {
        // The verb ends at the first space and the rest of the step is the argument: "down Ctrl+x"
        // gives "down" and "Ctrl+x". For "off" the argument is empty.
        const QString verb = step.section(u' ', 0, 0);
        const QString arg = step.section(u' ', 1);
        // Key steps alone add an answer, so a case lists one "T" or "F" for each down or up step
        // and none for the others.
        if (verb == u"down" || verb == u"up")
            answers << (manager.filterCombo(comboOf(arg), verb == u"down") ? u"T"_s : u"F"_s);
        else if (verb == u"target")
            manager.setTarget(arg == u"A" ? &windowA : &windowB);
        else if (verb == u"untarget")
            manager.removeTarget(arg == u"A" ? &windowA : &windowB);
        else if (verb == u"dialog")
            manager.setTarget(&dialog);
        else if (verb == u"undialog")
            manager.removeTarget(&dialog);
        else if (verb == u"off" || verb == u"on")
            manager.setEnabled(verb == u"on");
        else if (verb == u"forget")
            manager.remove(findShortcut(arg));
        else
            FAIL() << "unknown step " << step.toStdString();
    }

    // Returns a bare pointer to a shortcut that the manager's list holds, or null if no shortcut
    // has the name. Do not keep the pointer across a "forget" step, which takes the shortcut out
    // of the manager.
    const QZ_Shortcut *findShortcut(const QString &name) const
    {
        for (const auto &shortcut : manager.shortcuts()) {
            if (shortcut->name == name)
                return shortcut.get();
        }
        return nullptr;
    }

    // The windows and the dialog are constructed with this list, so it has to stay declared before
    // them.
    QStringList log;
    QStringList answers;
    RecordingReceiver windowA{u"A"_s, log};
    RecordingReceiver windowB{u"B"_s, log};
    RecordingDialog dialog{log};
    // Declared last and therefore destroyed first, while the windows and the dialog it may still
    // have as its target exist.
    ShortcutManager manager;
};

// One script with its expected outcome: answers holds the return values of the key steps, log what
// the targets were told.
struct DispatchCase
{
    const char *name;
    QStringList steps;
    QStringList answers;
    QStringList log;
};

// Takes the set-up and helpers from Dispatch and adds just the parameter, which leaves Dispatch
// usable for the plain TEST_F tests below.
class DispatchScript : public Dispatch, public testing::WithParamInterface<DispatchCase>
{
};

} // namespace

// Both lists are compared whole, so a missing, extra or misplaced entry fails the case. An unknown
// step fails through FAIL(), which leaves run() but not this loop; the remaining steps still run.
TEST_P(DispatchScript, delivers_presses_and_releases_to_the_target)
{
    const DispatchCase &c = GetParam();
    for (const QString &step : c.steps)
        run(step);
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(log, c.log);
}

// Holding is tracked per press: in "repeats_run_once" three downs of Tab all answer T but log one
// press, and the single up logs one release. With two shortcuts on F5, releases come in the
// reverse order of the presses. A change of target releases at once to the old one: after "down
// Tab" on A, "target B" logs A's release, so the later "up Tab" finds nothing held and answers F.
// The last argument turns a case's name into the test name, so names must be unique and use
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, DispatchScript,
    testing::Values(
        DispatchCase{"switched_off",
                     {u"target A"_s, u"off"_s, u"down Tab"_s, u"up Tab"_s},
                     {u"F"_s, u"F"_s},
                     {}},
        DispatchCase{"no_target", {u"down Tab"_s, u"up Tab"_s}, {u"F"_s, u"F"_s}, {}},
        DispatchCase{
            "two_shortcuts_on_one_key",
            {u"target A"_s, u"down F5"_s, u"up F5"_s},
            {u"T"_s, u"T"_s},
            {u"A:press SkipA"_s, u"A:press SkipB"_s, u"A:release SkipB"_s, u"A:release SkipA"_s}},
        DispatchCase{"repeats_run_once",
                     {u"target A"_s, u"down Tab"_s, u"down Tab"_s, u"down Tab"_s, u"up Tab"_s},
                     {u"T"_s, u"T"_s, u"T"_s, u"T"_s},
                     {u"A:press Play"_s, u"A:release Play"_s}},
        DispatchCase{"modifier_let_go_before_the_key",
                     {u"target A"_s, u"down Ctrl+x"_s, u"up x"_s},
                     {u"T"_s, u"T"_s},
                     {u"A:press Back"_s, u"A:release Back"_s}},
        DispatchCase{"modifiers_must_match",
                     {u"target A"_s, u"down Ctrl+Tab"_s, u"down x"_s, u"up Tab"_s},
                     {u"F"_s, u"F"_s, u"F"_s},
                     {}},
        DispatchCase{"unknown_combination",
                     {u"target A"_s, u"down F12"_s, u"up F12"_s},
                     {u"F"_s, u"F"_s},
                     {}},
        DispatchCase{"capture_dialog_takes_presses_only",
                     {u"dialog"_s, u"down Tab"_s, u"up Tab"_s, u"down Ctrl+Shift+F9"_s},
                     {u"T"_s, u"F"_s, u"T"_s},
                     {u"dialog:trigger Tab"_s, u"dialog:trigger Ctrl+Shift+F9"_s}},
        DispatchCase{"target_change_releases_to_the_old_target",
                     {u"target A"_s, u"down Tab"_s, u"target B"_s, u"up Tab"_s, u"down Tab"_s},
                     {u"T"_s, u"F"_s, u"T"_s},
                     {u"A:press Play"_s, u"A:release Play"_s, u"B:press Play"_s}},
        DispatchCase{"setting_the_same_target_keeps_what_is_held",
                     {u"target A"_s, u"down Tab"_s, u"target A"_s, u"up Tab"_s},
                     {u"T"_s, u"T"_s},
                     {u"A:press Play"_s, u"A:release Play"_s}},
        DispatchCase{"giving_up_the_target_releases",
                     {u"target A"_s, u"down Tab"_s, u"untarget B"_s, u"untarget A"_s, u"up Tab"_s},
                     {u"T"_s, u"F"_s},
                     {u"A:press Play"_s, u"A:release Play"_s}},
        DispatchCase{
            "the_dialog_drops_what_a_window_held",
            {u"target A"_s, u"down Tab"_s, u"dialog"_s, u"undialog"_s, u"target A"_s, u"up Tab"_s},
            {u"T"_s, u"F"_s},
            {u"A:press Play"_s, u"A:release Play"_s}},
        DispatchCase{"switched_off_while_held",
                     {u"target A"_s, u"down Tab"_s, u"off"_s, u"up Tab"_s, u"on"_s, u"down Tab"_s,
                      u"up Tab"_s},
                     {u"T"_s, u"F"_s, u"T"_s, u"T"_s},
                     {u"A:press Play"_s, u"A:release Play"_s}},
        DispatchCase{"ignoring_modifiers_is_held_across_modifiers",
                     {u"target A"_s, u"down Ctrl+F8"_s, u"down Shift+F8"_s, u"up F8"_s},
                     {u"T"_s, u"T"_s, u"T"_s},
                     {u"A:press Any"_s, u"A:release Any"_s}},
        DispatchCase{"a_removed_shortcut_is_still_released",
                     {u"target A"_s, u"down Tab"_s, u"forget Play"_s, u"up Tab"_s, u"down Tab"_s},
                     {u"T"_s, u"T"_s, u"F"_s},
                     {u"A:press Play"_s, u"A:release Play"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Dispatch, a_target_destroyed_without_giving_up_its_role_is_forgotten)
{
    // Window C writes to a list of its own, so the shared log shows just what window A receives.
    // The list is declared before the window because it has to outlive it.
    QStringList gone;
    auto window = std::make_unique<RecordingReceiver>(u"C"_s, gone);
    manager.setTarget(window.get());
    EXPECT_TRUE(manager.filterCombo(comboOf(u"Tab"_s), true));
    // Destroys the target while it holds Tab, without a removeTarget call. The manager must drop
    // both the target and the held shortcut, or the release below would go to a dead object.
    window.reset();
    EXPECT_FALSE(manager.filterCombo(comboOf(u"Tab"_s), false));
    EXPECT_FALSE(manager.wouldFilterCombo(*comboOf(u"Tab"_s)));
    EXPECT_TRUE(manager.pressedShortcuts().isEmpty());
    manager.setTarget(&windowA);
    // Tab was never released successfully, yet this has to count as a new press and not as a
    // repeat; otherwise A would log nothing.
    EXPECT_TRUE(manager.filterCombo(comboOf(u"Tab"_s), true));
    EXPECT_EQ(log, QStringList{u"A:press Play"_s});
}

// wouldFilterCombo answers for a press without running it. The empty log at the end shows that
// none of the questions reached a window or the dialog.
TEST_F(Dispatch, the_press_question_answers_as_the_press_would)
{
    EXPECT_FALSE(manager.wouldFilterCombo(*comboOf(u"Tab"_s)));
    manager.setTarget(&windowA);
    EXPECT_TRUE(manager.wouldFilterCombo(*comboOf(u"Tab"_s)));
    // Any ignores modifiers, so Alt+F8 matches, whereas Ctrl+Tab on the next line does not match
    // Play on plain Tab.
    EXPECT_TRUE(manager.wouldFilterCombo(*comboOf(u"Alt+F8"_s)));
    EXPECT_FALSE(manager.wouldFilterCombo(*comboOf(u"Ctrl+Tab"_s)));
    manager.setTarget(&dialog);
    // No shortcut uses q, but the capture dialog takes any of the presses tried on it. Switching
    // the manager off overrides even the dialog.
    EXPECT_TRUE(manager.wouldFilterCombo(*comboOf(u"q"_s)));
    manager.setEnabled(false);
    EXPECT_FALSE(manager.wouldFilterCombo(*comboOf(u"q"_s)));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Dispatch, a_command_that_moves_the_target_is_released_to_its_own_window)
{
    // Moves the target from inside the command of SkipA, the first of the two shortcuts on F5,
    // while filterCombo is still working through them.
    windowA.onPress = [this] { manager.setTarget(&windowB); };
    manager.setTarget(&windowA);
    // The press still counts as handled because SkipA ran. SkipB is dropped: it reaches neither A,
    // which has lost its role, nor B, which was not the target when the key went down.
    EXPECT_TRUE(manager.filterCombo(comboOf(u"F5"_s), true));
    EXPECT_TRUE(manager.pressedShortcuts().isEmpty());
    // SkipA was released to A as part of the change, so nothing is left for the key's own release.
    EXPECT_FALSE(manager.filterCombo(comboOf(u"F5"_s), false));
    EXPECT_EQ(log, (QStringList{u"A:press SkipA"_s, u"A:release SkipA"_s}));
}

TEST_F(Dispatch, a_failing_command_leaves_the_earlier_shortcuts_held)
{
    // The throw depends on how many shortcuts are held at the moment a command runs, so it needs a
    // key with more than one shortcut, such as F5.
    windowA.onPress = [this] {
        if (manager.pressedShortcuts().size() == 1)
            throw std::runtime_error("broken command");
    };
    manager.setTarget(&windowA);
    // The exception has to come out of filterCombo to the caller, and the manager must remain
    // usable afterwards.
    EXPECT_THROW(manager.filterCombo(comboOf(u"F5"_s), true), std::runtime_error);
    // ASSERT rather than EXPECT, because first() must not be called on an empty list.
    ASSERT_EQ(manager.pressedShortcuts().size(), 1);
    EXPECT_EQ(manager.pressedShortcuts().first()->name, u"SkipA"_s);
    // The release works on what is held, so it is handled although the press ended in an
    // exception, and it empties the list.
    EXPECT_TRUE(manager.filterCombo(comboOf(u"F5"_s), false));
    EXPECT_TRUE(manager.pressedShortcuts().isEmpty());
}

// --- trigger conflicts ------------------------------------------------------------------------

namespace {

class Conflicts : public Dispatch
{
protected:
    void SetUp() override
    {
        // The override hides the base version, so without this call there would be no shortcuts to
        // clash with.
        Dispatch::SetUp();
        // The answer is read from reassign at the moment of asking, so a test can change it at any
        // point after set-up.
        manager.setConflictQuestion([this](const QString &name, const QString &trigger) {
            questions << name + u" / "_s + trigger;
            return reassign;
        });
    }

    // One entry per question, as the holder's name and the trigger's text, for example "Back /
    // Ctrl+X".
    QStringList questions;
    bool reassign = false;
};

} // namespace

// Three ways to get a yes unasked: no trigger at all, a key that no shortcut uses, and Tab while
// editing Play, which holds it already.
TEST_F(Conflicts, a_free_trigger_or_the_edited_shortcuts_own_is_available_without_a_question)
{
    EXPECT_TRUE(manager.isTriggerAvailable(nullptr, nullptr));
    EXPECT_TRUE(manager.isTriggerAvailable(comboOf(u"F12"_s), nullptr));
    EXPECT_TRUE(manager.isTriggerAvailable(comboOf(u"Tab"_s), findShortcut(u"Play"_s)));
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(Conflicts, cancel_keeps_the_other_shortcuts_trigger)
{
    // The trigger is built from a small x, but the question shows it as Ctrl+X.
    EXPECT_FALSE(manager.isTriggerAvailable(comboOf(u"Ctrl+x"_s), nullptr));
    EXPECT_EQ(questions, QStringList{u"Back / Ctrl+X"_s});
    EXPECT_TRUE(findShortcut(u"Back"_s)->hasTrigger());
}

TEST_F(Conflicts, reassign_takes_the_trigger_from_every_shortcut_that_holds_it)
{
    reassign = true;
    // F5 has two holders, yet there is a single question, which names SkipB. One yes clears the
    // trigger of both, so neither is left sharing the key.
    EXPECT_TRUE(manager.isTriggerAvailable(comboOf(u"F5"_s), findShortcut(u"Play"_s)));
    EXPECT_EQ(questions, QStringList{u"SkipB / F5"_s});
    EXPECT_FALSE(findShortcut(u"SkipA"_s)->hasTrigger());
    EXPECT_FALSE(findShortcut(u"SkipB"_s)->hasTrigger());
    EXPECT_TRUE(findShortcut(u"Play"_s)->hasTrigger());
}

// With reassign still false, the taken Tab is refused and the free F12 is granted without a
// question; both leave the counter at 0. The same request for Tab, now accepted, raises it to 1.
TEST_F(Conflicts, reassignments_are_counted_a_refusal_and_a_free_trigger_are_not)
{
    EXPECT_FALSE(manager.isTriggerAvailable(comboOf(u"Tab"_s), nullptr));
    EXPECT_TRUE(manager.isTriggerAvailable(comboOf(u"F12"_s), nullptr));
    EXPECT_EQ(manager.reassignments(), 0);
    reassign = true;
    EXPECT_TRUE(manager.isTriggerAvailable(comboOf(u"Tab"_s), nullptr));
    EXPECT_EQ(manager.reassignments(), 1);
}

TEST_F(Conflicts, a_key_trigger_without_a_key_never_clashes)
{
    // As older files and earlier editors left cleared triggers.
    for (const auto &shortcut : manager.shortcuts()) {
        // Play is the shortcut being edited, so Back is the one a keyless trigger could wrongly
        // clash with. Both get separate KeyCombo objects.
        if (shortcut->name == u"Play"_s || shortcut->name == u"Back"_s)
            shortcut->trigger = std::make_shared<KeyCombo>();
    }
    EXPECT_TRUE(manager.isTriggerAvailable(std::make_shared<KeyCombo>(), findShortcut(u"Play"_s)));
    EXPECT_TRUE(questions.isEmpty());
    // hasTrigger stays true for a trigger object without a key, which here shows that Back's was
    // not taken away.
    EXPECT_TRUE(findShortcut(u"Back"_s)->hasTrigger());
}

TEST_F(Conflicts, without_a_question_the_trigger_stays_where_it_is)
{
    // An empty function removes the question set by the fixture. A clash then counts as refused,
    // so a trigger is not taken without consent.
    manager.setConflictQuestion({});
    EXPECT_FALSE(manager.isTriggerAvailable(comboOf(u"Tab"_s), nullptr));
    EXPECT_TRUE(findShortcut(u"Play"_s)->hasTrigger());
}

// --- the rest -------------------------------------------------------------------------------

namespace {

// Copies the sender and the parameter count out of each message, so nothing refers to the message
// after the call returns.
class ChangeRecorder : public ZYL_Listener
{
public:
    void handleMessage(const ZYL_Message &message) override
    {
        senders << message.getSender();
        counts << message.countParams();
    }
    QList<QObject *> senders;
    QList<qint64> counts;
};

} // namespace

TEST_F(Dispatch, broadcasts_the_change_from_itself)
{
    ZYL_Broadcaster broadcaster;
    ChangeRecorder recorder;
    // The recorder listens before the first broadcast, so a single recorded sender also shows that
    // the first call delivered nothing.
    broadcaster.addTypeListener(&recorder, &manager, u"shortcut.change"_s);
    manager.broadcastChange(); // no broadcaster yet: logged, nothing sent
    manager.setBroadcaster(&broadcaster);
    manager.broadcastChange();
    EXPECT_EQ(recorder.senders, QList<QObject *>{&manager});
    EXPECT_EQ(recorder.counts, QList<qint64>{0});
}

TEST_F(Dispatch, modifier_state_in_the_older_layout_and_lookups_that_find_nothing)
{
    FixedKeyboardState keyboard(Qt::ControlModifier | Qt::ShiftModifier);
    // Without a keyboard state there are no modifiers to report, and the answer is 0.
    EXPECT_EQ(manager.getAsyncModifiers(), 0);
    manager.setKeyboardState(&keyboard);
    // Control and Shift together give 5 and Alt alone gives 2, so Alt has a bit of its own in this
    // layout. The keyboard object is changed in place; it need not be set again.
    EXPECT_EQ(manager.getAsyncModifiers(), 5);
    keyboard.setModifiers(Qt::AltModifier);
    EXPECT_EQ(manager.getEventModifiers(), 2);
    // Play is on Tab but was added with 10, so asking with 9 must find nothing.
    EXPECT_FALSE(manager.getShortcut(u"Tab"_s, 9));
    EXPECT_FALSE(manager.activeShortcut(u"Tab"_s, 9));
    manager.setTarget(&windowA);
    manager.filterCombo(comboOf(u"Tab"_s), true);
    EXPECT_FALSE(manager.isPressed(findShortcut(u"Play"_s)));
    // A plain ShortcutService, with no manager behind it, answers no to everything asked here.
    const ShortcutService none;
    EXPECT_FALSE(none.enabled());
    EXPECT_FALSE(none.getShortcut(u"Tab"_s, 9));
    EXPECT_FALSE(none.withinKeyFilterEvent());
}
