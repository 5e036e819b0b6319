// "Define Shortcut Trigger" run as the shortcut editor runs it, with the real shortcut manager
// and key filter, and a virtual SDL pedal.
#include "input/gui/captureshortcutdialog.h"

#include "base/gui/bugreportsources.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "controls/gui/kv_pushbutton.h"
#include "input/gui/countdownspinner.h"
#include "input/keycombo.h"
#include "input/qz_shortcut.h"

#include "input/gui/capturetesting.h"
#include "support/modaldialogs.h"
#include "support/printers.h"
#include "support/shots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// The label's text while nothing has been captured. Tests compare with it to show that a refused,
// broken off or ignored input left the dialog empty.
const QString s_placeholder = u"(press a key or button)"_s;

// Runs the dialog through the opener while a test plays the user from inside the modal call. A
// test hands define() a function, which presses keys or pedal buttons, moves the tick counter and
// ends the dialog, and then checks the trigger the opener returned. Time counts only in ticks that
// the test adds, so a hold of forty ticks takes no waiting. The edited shortcut is not in the
// shortcut set, so a conflict question is about some other shortcut.
class CaptureDialog : public PedalFixture
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base returns only from the base's SetUp, so the lines below still
        // run. They must not touch devices, which may then be null; services() reads it later,
        // when a dialog is made.
        PedalFixture::SetUp();
        factory.capture = [this] { return std::make_unique<CaptureShortcutDialog>(services()); };
        edited->action = 7;
    }

    CaptureShortcutServices services()
    {
        // The dialog gets the fixture's own counter and keyboard, so ticks.advance() and
        // keyboard.setModifiers() act on it while it is open. The last entry stands in for the
        // device manager window: it counts the call, then runs the test's hook if one is set.
        return {shortcuts, *devices, ticks, &keyboard, [this] {
                    ++managed;
                    if (onManage)
                        onManage();
                }};
    }

    /// Opens the dialog for the shortcut through the opener, lets act work it once it is the
    /// active window, and returns what the opener returned. act must end the dialog.
    std::shared_ptr<InputCombo> define(const std::shared_ptr<QZ_Shortcut> &shortcut,
                                       std::function<void(CaptureShortcutDialog &)> act)
    {
        // Set up before the opener is called, because the opener returns only after the dialog has
        // ended. The function is copied into the handler, while shown is passed by reference so
        // that it can be set and cleared around act.
        whenActive<CaptureShortcutDialog>(shown, [act](CaptureShortcutDialog &dialog) {
            // The first reading of a device learns its elements' rest values.
            dialog.scanForInput();
            // Runs after that first scan, so a button that act presses differs from the learned
            // rest value and counts as held.
            act(dialog);
        });
        // Null when the dialog was cancelled or confirmed with nothing captured.
        return utilities.dlgGetShortcutDefinition(shortcut->trigger, shortcut.get());
    }
    static QString description(const std::shared_ptr<InputCombo> &trigger)
    {
        // Turns a null trigger into "none", so a cancelled dialog can be compared as text like the
        // other results.
        return trigger ? trigger->description() : u"none"_s;
    }
    static QString shownText(const CaptureShortcutDialog &dialog)
    {
        return dialog.ShortcutName()->text();
    }
    /// One scan, then the countdown as "value" or "hidden".
    QString scanAfter(CaptureShortcutDialog &dialog, qint64 ticksLater)
    {
        // The ticks are added before the scan, so ticksLater is the time this scan sees as passed
        // since the last one. Zero scans again at the same moment, which is how a hold is started
        // at its tick 0.
        return countdownAfter(
            ticksLater, [&] { dialog.scanForInput(); }, *dialog.Countdown());
    }
    /// The countdown over a hold scanned every 100 ms, until it is taken or 60 ticks passed.
    QStringList holdUntilTaken(CaptureShortcutDialog &dialog)
    {
        // The first scan adds no ticks and starts the hold. If it already finds the countdown
        // hidden, the loop does not run and the list has one entry. Otherwise at most ten scans
        // follow, at ticks 6 to 60, so a hold that is never taken ends the loop with a number as
        // its last entry.
        QStringList seen{scanAfter(dialog, 0)};
        for (qint64 elapsed = ScanTicks; elapsed <= 60 && seen.last() != u"hidden"_s;
             elapsed += ScanTicks)
            seen << scanAfter(dialog, ScanTicks);
        return seen;
    }

    ScriptedDialogRunner runner;
    DeviceDialogFactory factory;
    BugReportSources sources;
    // Declared after the three objects it is built from: members are constructed in order of
    // declaration and destroyed in reverse.
    DialogUtilities utilities{runner, factory, sources};
    std::shared_ptr<QZ_Shortcut> edited = std::make_shared<QZ_Shortcut>();
    // Set only while act runs and null otherwise, so a hook that can also run before the dialog is
    // active must test it first.
    CaptureShortcutDialog *shown = nullptr;
    int managed = 0;
    // Run on each request for the device manager, to change devices as a user would there. Empty
    // means that nothing was changed.
    std::function<void()> onManage;
};

} // namespace

// --- keys -------------------------------------------------------------------------------------

struct KeyCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    Qt::Key key;
    // Held on the fake keyboard and also sent with the key event.
    Qt::KeyboardModifiers modifiers;
    const char *result; ///< what the opener returns after the key (and OK, if still open)
};

// Each KeyCase gets its own fixture, so questions and reassigned shortcuts do not carry over from
// one case to the next.
class CaptureKeys : public CaptureDialog, public testing::WithParamInterface<KeyCase>
{
};

// F9 is pressed first, so a key that confirms returns it.
TEST_P(CaptureKeys, esc_return_and_enter_alone_end_it_and_with_a_modifier_become_the_trigger)
{
    const KeyCase &c = GetParam();
    const auto result = define(edited, [&](CaptureShortcutDialog &dialog) {
        press(dialog, Qt::Key_F9);
        EXPECT_EQ(shownText(dialog), u"F9"_s);
        press(dialog, c.key, c.modifiers);
        // Plain Esc, Return and Enter have already ended the dialog here. In the other cases it is
        // still open and needs OK, as act must not leave it open.
        if (dialog.isVisible())
            dialog.OKButton()->click();
    });
    // With F9 captured beforehand, "none" shows that Esc discards a trigger, and "F9" shows that
    // the last key confirmed it or, for Shift alone, did not replace it.
    EXPECT_EQ(description(result), QString::fromLatin1(c.result));
    EXPECT_TRUE(questions.isEmpty());
}

// Return and keypad Enter are both named "Enter" in a trigger, and the keypad modifier does not
// appear in its text.
INSTANTIATE_TEST_SUITE_P(
    Keys, CaptureKeys,
    testing::Values(KeyCase{"esc", Qt::Key_Escape, Qt::NoModifier, "none"},
                    KeyCase{"return", Qt::Key_Return, Qt::NoModifier, "F9"},
                    KeyCase{"enter", Qt::Key_Enter, Qt::KeypadModifier, "F9"},
                    KeyCase{"shift_esc", Qt::Key_Escape, Qt::ShiftModifier, "Shift+Esc"},
                    KeyCase{"ctrl_esc", Qt::Key_Escape, Qt::ControlModifier, "Ctrl+Esc"},
                    KeyCase{"shift_return", Qt::Key_Return, Qt::ShiftModifier, "Shift+Enter"},
                    KeyCase{"ctrl_enter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier,
                            "Ctrl+Enter"},
                    KeyCase{"a_modifier_alone", Qt::Key_Shift, Qt::ShiftModifier, "F9"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CaptureDialog, tab_stays_a_key_and_taking_it_from_its_shortcut_asks_first)
{
    const auto tabShortcut = shortcuts.getNthShortcut(1);
    ASSERT_EQ(tabShortcut->getTriggerLabel(), u"Tab"_s) << "the default set binds Tab";
    // Used up in order: the first Tab is answered with Cancel, the second with Reassign.
    answers = {false, true};
    const auto result = define(edited, [&](CaptureShortcutDialog &dialog) {
        // Remembered because Qt normally moves the focus on Tab, which would also keep the key
        // from being captured.
        QWidget *focus = dialog.focusWidget();
        press(dialog, Qt::Key_Tab);
        EXPECT_EQ(shownText(dialog), s_placeholder) << "Cancel keeps what was shown";
        EXPECT_TRUE(tabShortcut->hasTrigger());
        press(dialog, Qt::Key_Tab);
        EXPECT_EQ(shownText(dialog), u"Tab"_s);
        EXPECT_FALSE(tabShortcut->hasTrigger()) << "Reassign takes it at once";
        EXPECT_EQ(dialog.focusWidget(), focus) << "Tab moves no focus";
        dialog.CancelButton()->click();
    });
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(questions.size(), 2);
    // value(0) gives an empty string when no question was asked, so the check fails without an
    // invalid index.
    EXPECT_EQ(questions.value(0), shortcuts.getShortcutName(tabShortcut.get()) + u" / Tab"_s);
    EXPECT_FALSE(tabShortcut->hasTrigger()) << "the dialog's Cancel does not give it back";
}

TEST_F(CaptureDialog, ok_unchanged_returns_the_current_trigger_and_the_close_box_cancels)
{
    edited->trigger = keyNamed(u"F9"_s, InputCombo::ShiftBit);
    const auto unchanged = define(edited, [](CaptureShortcutDialog &dialog) {
        EXPECT_EQ(shownText(dialog), u"Shift+F9"_s);
        dialog.OKButton()->click();
    });
    EXPECT_EQ(description(unchanged), u"Shift+F9"_s);

    // F10 was captured before the close, so null shows that the close box drops a new trigger as
    // Cancel does.
    const auto closed = define(edited, [this](CaptureShortcutDialog &dialog) {
        press(dialog, Qt::Key_F10);
        dialog.close();
    });
    EXPECT_EQ(closed, nullptr);

    // Without a current trigger, OK has nothing to hand back and must not return the F10 of the
    // dialog before.
    edited->trigger.reset();
    EXPECT_EQ(define(edited, [](CaptureShortcutDialog &dialog) { dialog.OKButton()->click(); }),
              nullptr)
        << "OK with nothing captured";
}

TEST_F(CaptureDialog, a_current_trigger_of_esc_or_return_is_shown_not_taken_as_an_answer)
{
    // Pressed as keys, these two would end the dialog. Set as the current trigger they must only
    // be displayed, and the dialog stays open until OK.
    for (const QString &key : {u"Esc"_s, u"Enter"_s}) {
        edited->trigger = keyNamed(key);
        const auto result = define(edited, [&](CaptureShortcutDialog &dialog) {
            EXPECT_EQ(shownText(dialog), key);
            dialog.OKButton()->click();
        });
        EXPECT_EQ(description(result), key);
    }
    // A current trigger that another shortcut has is asked about before the dialog shows.
    edited->trigger = keyNamed(u"Tab"_s);
    // No answers are queued, so the question is answered with Cancel and the dialog opens empty.
    // OK then returns null although edited still holds Tab. The count of one also shows that Esc
    // and Enter raised no question.
    const auto result = define(edited, [this](CaptureShortcutDialog &dialog) {
        EXPECT_EQ(questions.size(), 1);
        EXPECT_EQ(shownText(dialog), s_placeholder);
        dialog.OKButton()->click();
    });
    EXPECT_EQ(result, nullptr);
}

TEST_F(CaptureDialog, while_active_it_takes_the_keys_and_forces_shortcuts_on_and_gives_both_back)
{
    // F9 belongs to no shortcut of the default set, so the manager wants it only while the dialog
    // is taking the keys.
    const auto unbound = keyNamed(u"F9"_s);
    for (const bool enabledBefore : {false, true}) {
        shortcuts.setEnabled(enabledBefore);
        define(edited, [&](CaptureShortcutDialog &dialog) {
            EXPECT_TRUE(shortcuts.enabled());
            EXPECT_TRUE(shortcuts.wouldFilterCombo(*unbound)) << "every key goes to the dialog";
            dialog.CancelButton()->click();
            // Checked inside act, before the opener returns: hiding the dialog must be enough to
            // restore the earlier state.
            EXPECT_EQ(shortcuts.enabled(), enabledBefore) << "given back when hidden";
        });
        // Switched on first, so that the false below comes from the dialog no longer being the
        // target and not from shortcuts being off.
        shortcuts.setEnabled(true);
        EXPECT_FALSE(shortcuts.wouldFilterCombo(*unbound)) << "no longer the target";
    }

    // Destroyed while it is the active window.
    shortcuts.setEnabled(false);
    // Made without the opener and shown non-modally, so that it can be deleted while still active,
    // with no click or close before it.
    auto dialog = std::make_unique<CaptureShortcutDialog>(services());
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    EXPECT_TRUE(shortcuts.enabled());
    EXPECT_TRUE(dialog->MyInputScanner()->isActive());
    // The destructor alone has to give back the enabled state and the key target, or the manager
    // would go on sending keys to a deleted dialog.
    dialog.reset();
    EXPECT_FALSE(shortcuts.enabled());
    shortcuts.setEnabled(true);
    EXPECT_FALSE(shortcuts.wouldFilterCombo(*unbound));
}

// --- holding a pedal --------------------------------------------------------------------------

TEST_F(CaptureDialog, a_held_pedal_fills_the_countdown_and_is_taken_after_forty_ticks)
{
    const auto result = define(edited, [this](CaptureShortcutDialog &dialog) {
        EXPECT_EQ(scanAfter(dialog, 0), u"hidden"_s);
        pedal->press(0, true);
        // The values fit 16 steps over 40 ticks, rounded to the nearest: tick 6 gives 2.4, shown
        // as 2, tick 12 gives 4.8, shown as 5, and tick 36 gives 14.4, shown as 14. The next scan
        // is at tick 42, the first past forty, and takes the button.
        EXPECT_EQ(holdUntilTaken(dialog), (QStringList{u"0"_s, u"2"_s, u"5"_s, u"7"_s, u"10"_s,
                                                       u"12"_s, u"14"_s, u"hidden"_s}));
        EXPECT_EQ(shownText(dialog), onPedal(u"Button 1"_s));
        // Held on, and pressed again later: no countdown, nothing changes.
        EXPECT_EQ(scanAfter(dialog, ScanTicks), u"hidden"_s);
        pedal->press(0, false);
        EXPECT_EQ(scanAfter(dialog, ScanTicks), u"hidden"_s);
        pedal->press(0, true);
        EXPECT_EQ(scanAfter(dialog, ScanTicks), u"hidden"_s);
        // More than forty ticks in one step: a button that is already the trigger starts no hold,
        // however long it is down.
        EXPECT_EQ(scanAfter(dialog, 50), u"hidden"_s);
        dialog.OKButton()->click();
    });
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->description(), onPedal(u"Button 1"_s));
    // A held pedal gives a trigger that works whatever modifiers are down.
    EXPECT_EQ(result->modifiers(), InputCombo::IgnoreModifiersBit);
}

TEST_F(CaptureDialog, letting_go_early_takes_nothing_and_a_second_button_starts_again)
{
    const auto result = define(edited, [this](CaptureShortcutDialog &dialog) {
        pedal->press(0, true);
        scanAfter(dialog, 0);
        EXPECT_EQ(scanAfter(dialog, 36), u"14"_s);
        pedal->press(0, false);
        // This scan is at tick 42, past the forty needed, but the button is already up, so being
        // late alone does not take it.
        EXPECT_EQ(scanAfter(dialog, ScanTicks), u"hidden"_s);
        EXPECT_EQ(dialog.Countdown()->value(), 0);
        EXPECT_EQ(shownText(dialog), s_placeholder);

        pedal->press(0, true);
        scanAfter(dialog, 0);
        EXPECT_EQ(scanAfter(dialog, 30), u"12"_s);
        pedal->press(1, true);
        // Tick 36 of the first button's hold would show 14. The 0 shows that the count starts over
        // when the set of held buttons changes.
        EXPECT_EQ(scanAfter(dialog, ScanTicks), u"0"_s) << "two buttons are a new hold";
        EXPECT_EQ(scanAfter(dialog, 42), u"hidden"_s);
        EXPECT_EQ(shownText(dialog), onPedal(u"Button 1 + Button 2"_s));
        // Letting go of one: a new hold of the other.
        pedal->press(1, false);
        EXPECT_EQ(scanAfter(dialog, ScanTicks), u"0"_s);
        // Button 1 alone is being counted at this moment. OK returns the trigger already taken,
        // not the unfinished hold.
        dialog.OKButton()->click();
    });
    EXPECT_EQ(description(result), onPedal(u"Button 1 + Button 2"_s));
}

TEST_F(CaptureDialog, shift_during_a_hold_neither_restarts_it_nor_enters_the_trigger)
{
    const auto result = define(edited, [this](CaptureShortcutDialog &dialog) {
        pedal->press(2, true);
        scanAfter(dialog, 0);
        EXPECT_EQ(scanAfter(dialog, 18), u"7"_s);
        keyboard.setModifiers(Qt::ShiftModifier);
        // Tick 24 of the same hold. Had Shift started a new one, this would read 0, and the 18
        // ticks below would be too few to take the button.
        EXPECT_EQ(scanAfter(dialog, ScanTicks), u"10"_s);
        keyboard.setModifiers(Qt::NoModifier);
        EXPECT_EQ(scanAfter(dialog, 18), u"hidden"_s);
        dialog.OKButton()->click();
    });
    EXPECT_EQ(description(result), onPedal(u"Button 3"_s));
}

TEST_F(CaptureDialog, a_key_during_a_hold_is_taken_at_once_and_the_pedal_replaces_it_later)
{
    const auto result = define(edited, [this](CaptureShortcutDialog &dialog) {
        pedal->press(0, true);
        scanAfter(dialog, 0);
        press(dialog, Qt::Key_F9);
        EXPECT_EQ(shownText(dialog), u"F9"_s);
        // 24 ticks after the pedal went down, so the key press did not reset the hold. At tick 48
        // the button is taken and replaces F9: the last input captured wins.
        EXPECT_EQ(scanAfter(dialog, 24), u"10"_s);
        EXPECT_EQ(scanAfter(dialog, 24), u"hidden"_s);
        dialog.OKButton()->click();
    });
    EXPECT_EQ(description(result), onPedal(u"Button 1"_s));
}

TEST_F(CaptureDialog, a_pedal_unplugged_during_a_hold_ends_it_with_nothing_taken)
{
    const auto result = define(edited, [this](CaptureShortcutDialog &dialog) {
        pedal->press(0, true);
        scanAfter(dialog, 0);
        EXPECT_EQ(scanAfter(dialog, 18), u"7"_s);
        pedal->unplug();
        EXPECT_EQ(scanAfter(dialog, ScanTicks), u"hidden"_s);
        // 42 more ticks, enough for a full hold, show that the lost device's last state is not
        // counted on.
        EXPECT_EQ(scanAfter(dialog, 42), u"hidden"_s);
        EXPECT_EQ(shownText(dialog), s_placeholder);
        // The record outlives the connection, so the device can still be looked up by name after
        // it is unplugged.
        EXPECT_FALSE(pedalRecord()->connected());
        dialog.OKButton()->click();
    });
    EXPECT_EQ(result, nullptr);
}

TEST_F(CaptureDialog, a_pedal_in_use_asks_with_the_scanner_stopped_and_asks_again_after_cancel)
{
    auto other = std::make_shared<QZ_Shortcut>();
    other->action = 15;
    other->name = u"Cue"_s;
    other->trigger = pedalTrigger({u"Button 1"_s});
    // Being in the set is what makes Button 1 a conflict; the edited shortcut has no trigger yet.
    shortcuts.add(other);
    QList<bool> scanning;
    // Notes, at the moment of each question, whether the scan timer is running. A running timer
    // could take the still held pedal again behind the open question.
    onQuestion = [&] { scanning << (shown && shown->MyInputScanner()->isActive()); };
    answers = {false, true};
    const auto result = define(edited, [&](CaptureShortcutDialog &dialog) {
        EXPECT_TRUE(dialog.MyInputScanner()->isActive());
        pedal->press(0, true);
        holdUntilTaken(dialog);
        // The trigger in the question ends in "!", which the text shown in the dialog does not.
        EXPECT_EQ(questions, QStringList{u"Cue / "_s + onPedal(u"Button 1"_s) + u"!"_s});
        EXPECT_EQ(shownText(dialog), s_placeholder) << "Cancel takes nothing";
        EXPECT_TRUE(other->hasTrigger());
        EXPECT_TRUE(dialog.MyInputScanner()->isActive()) << "scanning again after the question";
        // Still held: a new countdown, and the question again.
        EXPECT_EQ(scanAfter(dialog, ScanTicks), u"0"_s);
        // Its first scan adds no ticks, so the hold that began on the line above is still at 0
        // there and is taken at tick 42 as before.
        holdUntilTaken(dialog);
        EXPECT_EQ(questions.size(), 2);
        EXPECT_EQ(shownText(dialog), onPedal(u"Button 1"_s));
        EXPECT_FALSE(other->hasTrigger());
        dialog.OKButton()->click();
    });
    EXPECT_EQ(description(result), onPedal(u"Button 1"_s));
    // One entry for each question, both with the timer stopped.
    EXPECT_EQ(scanning, (QList<bool>{false, false}));
}

// --- choosing by name -------------------------------------------------------------------------

TEST_F(CaptureDialog, by_name_the_scan_stops_and_the_chosen_element_becomes_the_trigger)
{
    const auto result = define(edited, [this](CaptureShortcutDialog &dialog) {
        QComboBox *devicesMenu = dialog.DevicePopupMenu();
        QComboBox *elements = dialog.ElementPopupMenu();
        EXPECT_FALSE(devicesMenu->isEnabled());
        EXPECT_FALSE(dialog.IncludeModifiersCheck()->isEnabled());
        EXPECT_EQ(elements->itemText(0), u"\u2014"_s);
        dialog.ManualSelect()->click();
        EXPECT_TRUE(devicesMenu->isEnabled());
        EXPECT_TRUE(elements->isEnabled());
        EXPECT_TRUE(dialog.IncludeModifiersCheck()->isEnabled());

        pedal->press(0, true);
        EXPECT_EQ(scanAfter(dialog, 0), u"hidden"_s);
        // 60 ticks would take the button if holds were still counted.
        EXPECT_EQ(scanAfter(dialog, 60), u"hidden"_s);
        EXPECT_EQ(shownText(dialog), s_placeholder) << "holding does nothing by name";

        // The prompt and the active pedal. The second pedal is connected but not activated, so it
        // is not offered.
        ASSERT_EQ(devicesMenu->count(), 2);
        EXPECT_EQ(devicesMenu->itemText(0), u"Select an Active USB Device..."_s);
        EXPECT_EQ(devicesMenu->itemText(1), pedalRecord()->displayName);
        devicesMenu->setCurrentIndex(1);
        // The prompt and the pedal's three buttons, so row 2 is Button 2.
        ASSERT_EQ(elements->count(), 4);
        EXPECT_EQ(elements->itemText(0), u"Select an Input Trigger..."_s);
        elements->setCurrentIndex(2);
        // Needed because a combo box reports no change when its current row is set again. Without
        // the reset, choosing row 2 a second time below would do nothing.
        EXPECT_EQ(elements->currentIndex(), 0) << "back to the first row for the next choice";
        EXPECT_EQ(shownText(dialog), onPedal(u"Button 2"_s));
        EXPECT_EQ(dialog.trigger()->modifiers(), InputCombo::IgnoreModifiersBit);

        dialog.IncludeModifiersCheck()->click();
        // The modifiers are read when the element is chosen: Shift is let go straight afterwards
        // and still ends up in the trigger.
        keyboard.setModifiers(Qt::ShiftModifier);
        elements->setCurrentIndex(2);
        keyboard.setModifiers(Qt::NoModifier);
        EXPECT_EQ(shownText(dialog), u"Shift+"_s + onPedal(u"Button 2"_s));

        // Going back to the prompt empties the element list but leaves the captured trigger, which
        // OK returns below.
        devicesMenu->setCurrentIndex(0);
        EXPECT_EQ(elements->count(), 1);
        EXPECT_EQ(elements->itemText(0), u"\u2014"_s);
        dialog.OKButton()->click();
    });
    ASSERT_NE(result, nullptr);
    const auto *game = dynamic_cast<const GameCombo *>(result.get());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->elements.value(0).triggerValue, 128);
    // Exactly Shift: with the box ticked, the bit for ignoring modifiers is no longer set.
    EXPECT_EQ(result->modifiers(), InputCombo::ShiftBit);
}

TEST_F(CaptureDialog, after_the_device_manager_the_chosen_device_stays_only_while_active)
{
    const auto result = define(edited, [this](CaptureShortcutDialog &dialog) {
        dialog.ManualSelect()->click();
        dialog.DevicePopupMenu()->setCurrentIndex(1);
        // No hook is set yet, so the device is unchanged and the choice must survive the refilling
        // of the menu.
        dialog.ManageDevicesButton()->click();
        EXPECT_EQ(dialog.DevicePopupMenu()->currentIndex(), 1) << "still active";
        // Changes the record that the manager shares, as switching the device off in the manager
        // window would.
        onManage = [this] { pedalRecord()->active = false; };
        dialog.ManageDevicesButton()->click();
        EXPECT_EQ(dialog.DevicePopupMenu()->count(), 1);
        EXPECT_EQ(dialog.DevicePopupMenu()->currentIndex(), 0);
        EXPECT_EQ(dialog.ElementPopupMenu()->itemText(0), u"\u2014"_s);
        dialog.CancelButton()->click();
    });
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(managed, 2);
}

// --- the window -------------------------------------------------------------------------------

TEST_F(CaptureDialog, has_its_size_texts_and_ok_left_of_cancel)
{
    CaptureShortcutDialog dialog(services());
    EXPECT_EQ(dialog.windowTitle(), u"Define Shortcut Trigger"_s);
    EXPECT_EQ(dialog.size(), QSize(540, 360));
    // Equal limits mean that the user cannot resize it, so the fixed positions below hold.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(dialog.OKButton()->pos(), QPoint(372, 320));
    EXPECT_EQ(dialog.CancelButton()->pos(), QPoint(452, 320));
    EXPECT_EQ(dialog.DevicePopupMenu()->geometry(), QRect(257, 215, 263, 20));
    EXPECT_EQ(dialog.ElementPopupMenu()->geometry(), QRect(257, 247, 263, 20));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return would then
    // click one of them instead of reaching the capture. The casts give the list one element type.
    for (const QPushButton *button : {static_cast<QPushButton *>(dialog.OKButton()),
                                      static_cast<QPushButton *>(dialog.CancelButton()),
                                      static_cast<QPushButton *>(dialog.ManageDevicesButton())})
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->text().toStdString();
    EXPECT_EQ(dialog.ShortcutName()->text(), s_placeholder);
    // Device and shortcut names come from outside, and plain text keeps any markup in them from
    // being interpreted.
    EXPECT_EQ(dialog.ShortcutName()->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.Countdown()->maximum(), 16);
    // The dialog was never shown, so isVisible() would be false in any case. isVisibleTo() tells
    // whether the countdown would appear along with the dialog.
    EXPECT_FALSE(dialog.Countdown()->isVisibleTo(&dialog));
    // In milliseconds; ScanTicks, the step of the hold tests, stands for this interval.
    EXPECT_EQ(dialog.MyInputScanner()->interval(), 100);
    EXPECT_FALSE(dialog.MyInputScanner()->isActive()) << "only while it is the active window";
}

// Renders the dialog during a hold, with a trigger shown; with QIX_SHOT_DIR set the picture is
// kept there.
TEST_F(CaptureDialog, picture_during_a_hold)
{
    CaptureShortcutDialog dialog(services());
    dialog.setShortcut(edited.get());
    dialog.setTrigger(keyNamed(u"F9"_s, InputCombo::ControlBit));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // define() is not used here, so the scan that learns the rest values has to be made by hand
    // before the button goes down.
    dialog.scanForInput();
    pedal->press(0, true);
    scanAfter(dialog, 0);
    EXPECT_EQ(scanAfter(dialog, 18), u"7"_s);
    const QImage picture = dialog.grab().toImage();
    // A grab is in device pixels, so at a ratio of 2 the picture is 1080 by 720.
    EXPECT_EQ(picture.size(), QSize(540, 360) * picture.devicePixelRatio());
    keepShot(picture, u"captureshortcutdialog.png"_s);
}
