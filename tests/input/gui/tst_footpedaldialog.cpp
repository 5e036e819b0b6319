// "Set Up Foot Pedal" run through its opener, on a virtual SDL pedal beside a second device,
// saving into a real shortcut set in a temporary folder.
#include "input/gui/footpedaldialog.h"

#include "base/gui/bugreportsources.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_listener.h"
#include "base/zyl_message.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/kv_slider.h"
#include "controls/gui/qixtextfield.h"
#include "input/gui/countdownspinner.h"
#include "input/gui/footpedalicon.h"
#include "input/qz_shortcut.h"

#include "input/evdevtesting.h"
#include "input/gui/capturetesting.h"
#include "support/modaldialogs.h"
#include "support/printers.h"
#include "support/shots.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

using Dialog = FootPedalDialog;

/// Whether the shortcuts file exists at each "shortcut.change".
class ChangeProbe : public ZYL_Listener
{
public:
    explicit ChangeProbe(QString file)
        : m_file(std::move(file))
    {}
    void handleMessage(const ZYL_Message &message) override
    {
        // One entry for each change message, so the list tells both how often a change was
        // announced and whether the set was on disk by then; a message sent before the write gives
        // false.
        if (message.getType() == QLatin1String(ShortcutManager::ChangeMessage))
            fileAtChange << QFile::exists(m_file);
    }
    QList<bool> fileAtChange;

private:
    QString m_file;
};

// Runs the whole assistant against a real shortcut set, preferences and files. Tests act on the
// dialog inside setUp(), which returns only when the dialog has ended, and check the set, the
// files and the device record afterwards. Not to be confused with SetUp(), GoogleTest's own hook,
// which differs only in the case of one letter.
class FootPedalSetup : public PedalFixture
{
protected:
    void SetUp() override
    {
        pedalKnown = false; // set up here for the first time
        PedalFixture::SetUp();
        shortcuts.setFile(dir.filePath(u"shortcuts.json"_s));
        preferences.setFile(dir.filePath(u"settings.json"_s));
        shortcuts.setBroadcaster(&broadcaster);
        broadcaster.addTypeListener(&changes, nullptr,
                                    QLatin1String(ShortcutManager::ChangeMessage));
        factory.pedalSetup = [this] { return std::make_unique<Dialog>(services()); };
        // The set already holds shortcuts here, keyboard ones among them, so tests compare with
        // this count and not with 0. It is taken before addExistingShortcuts() can run, whose two
        // are therefore not in it.
        countBefore = shortcuts.countShortcuts();
    }
    void TearDown() override
    {
        broadcaster.removeListener(&changes);
        PedalFixture::TearDown();
    }

    FootPedalServices services()
    {
        return {shortcuts, *devices, utilities, ticks, [this] { ++beeps; }};
    }

    /// Runs the assistant through its opener; act works it once it is the active window and
    /// must end it.
    void setUp(std::function<void(Dialog &)> act)
    {
        // The action has to be queued first: the opener blocks until the dialog ends, so anything
        // placed after it would find no dialog to work.
        whenActive(shown, act);
        utilities.dlgSetupFootPedal();
    }

    static bool chooseDevice(Dialog &dialog, const QString &name)
    {
        const QList<QListWidgetItem *> rows = dialog.PedalLIst()->findItems(name, Qt::MatchExactly);
        if (rows.isEmpty())
            return false;
        dialog.PedalLIst()->setCurrentItem(rows.first());
        return true;
    }
    /// Chooses the pedal and learns its rest values, as the scanner would before any press.
    void choosePedal(Dialog &dialog)
    {
        ASSERT_TRUE(chooseDevice(dialog, pedalRecord()->displayName));
        dialog.scanSelectedDevice();
    }
    /// One scan, then the countdown as its value or "hidden".
    QString scanAfter(Dialog &dialog, qint64 ticksLater)
    {
        return countdownAfter(
            ticksLater, [&] { dialog.scanSelectedDevice(); }, *dialog.Countdown());
    }
    /// Holds the buttons on the current pedal step until taken, then lets go.
    void hold(Dialog &dialog, QList<int> buttons)
    {
        // All buttons go down before the first scan, so that a combination is seen at once and not
        // built up one by one. The scan at 0 ticks starts the hold; the one 42 ticks later is past
        // the limit of 40 and takes the trigger. The last scan sees the buttons up, so that the
        // next press counts as a new hold.
        for (int button : buttons)
            pedal->press(button, true);
        scanAfter(dialog, 0);
        scanAfter(dialog, 42);
        for (int button : buttons)
            pedal->press(button, false);
        scanAfter(dialog, ScanTicks);
    }
    // Here pedal is a step number, 4 for the centre, 5 for the left and 6 for the right, and not
    // the fixture's device of the same name. The description names the device too, unlike the
    // labels in the dialog, which show just the buttons.
    static QString triggerText(const Dialog &dialog, int pedal)
    {
        const auto trigger = dialog.getPedalTrigger(pedal);
        return trigger ? trigger->description() : u"undefined"_s;
    }
    /// Existing shortcuts on the pedal: a Review on Button 1, a Cue on Buttons 2 and 3.
    void addExistingShortcuts()
    {
        // Call this before setUp(), so that the dialog finds the two in the set. The pointers are
        // kept so that a test can ask afterwards whether these very shortcuts are still in the set
        // and still have their triggers.
        const auto add = [this](const QString &name, qint64 action, QStringList elements) {
            auto shortcut = std::make_shared<QZ_Shortcut>();
            shortcut->name = name;
            shortcut->action = action;
            shortcut->trigger = pedalTrigger(elements);
            shortcuts.add(shortcut);
            return shortcut;
        };
        oldReview = add(u"Old Review"_s, 25, {u"Button 1"_s});
        oldCue = add(u"Old Cue"_s, 15, {u"Button 2"_s, u"Button 3"_s});
    }
    QStringList titles() const
    {
        QStringList titles;
        for (const auto &shortcut : shortcuts.shortcuts())
            titles << shortcut->getTitle();
        return titles;
    }
    QByteArray saved(const QString &file) const
    {
        // A file that cannot be opened reads as empty, so an empty result also stands for a file
        // never written.
        QFile in(dir.filePath(file));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // The order of these members matters: dir has to exist before the probe is given its path, and
    // runner, factory and sources before utilities, which is built from them.
    QTemporaryDir dir;
    ZYL_Broadcaster broadcaster;
    ChangeProbe changes{dir.filePath(u"shortcuts.json"_s)};
    /// Answers from a script; setWhileShown looks at the dialog while a message is open.
    ScriptedDialogRunner runner;
    DeviceDialogFactory factory;
    BugReportSources sources;
    DialogUtilities utilities{runner, factory, sources};
    Dialog *shown = nullptr;
    int beeps = 0;
    qint64 countBefore = 0;
    std::shared_ptr<QZ_Shortcut> oldReview;
    std::shared_ptr<QZ_Shortcut> oldCue;
};

// Sums up the state of the window in one line for comparing. The page is the index in the panel,
// not the step: step 1 shows page 0, step 2 page 3, steps 4 to 6 share page 1 and step 7 shows
// page 2. The lit pedal is 1 for left, 2 for centre, 3 for right and 0 for none. Hidden is asked
// before enabled, as a hidden button would otherwise be reported as on or off.
QString pageAndButtons(const Dialog &dialog)
{
    return u"page %1, back %2, next %3 %4, lit %5"_s.arg(dialog.StepPanel()->currentIndex())
        .arg(dialog.BackButton()->isHidden()    ? u"hidden"_s
             : dialog.BackButton()->isEnabled() ? u"on"_s
                                                : u"off"_s)
        .arg(dialog.NextButton()->text(), dialog.NextButton()->isEnabled() ? u"on"_s : u"off"_s)
        .arg(dialog.PedalGraphic()->highlight());
}

} // namespace

// --- the steps --------------------------------------------------------------------------------

TEST_F(FootPedalSetup, the_arrows_walk_the_steps_and_pass_over_the_empty_existing_page)
{
    setUp([this](Dialog &dialog) {
        EXPECT_EQ(dialog.step(), 1);
        EXPECT_EQ(pageAndButtons(dialog), u"page 0, back hidden, next Next > on, lit 0"_s);
        EXPECT_EQ(dialog.CenterCommand()->text(), u"Play until Released (0 sec)"_s)
            << "the summary is filled from the start";
        EXPECT_EQ(dialog.LeftCommand()->text(), u"Review (2.0x)"_s);
        EXPECT_EQ(dialog.RightCommand()->text(), u"Cue (2.0x)"_s);
        EXPECT_EQ(dialog.CenterTrigger()->text(), u"undefined"_s);
        EXPECT_EQ(dialog.CenterTrigger()->palette().color(QPalette::WindowText), QColor(Qt::red));

        press(dialog, Qt::Key_Left);
        EXPECT_EQ(beeps, 1) << "nothing before the first step";
        EXPECT_EQ(dialog.step(), 1);
        press(dialog, Qt::Key_Right);
        EXPECT_EQ(pageAndButtons(dialog), u"page 3, back on, next Next > off, lit 0"_s);
        press(dialog, Qt::Key_Right);
        EXPECT_EQ(beeps, 2) << "no device chosen";
        EXPECT_EQ(dialog.PedalLIst()->count(), 2) << "the pedal and the second device, no mouse";
        // A list uses arrow keys itself, so with the focus there the key would be swallowed unless
        // the dialog takes it first.
        dialog.PedalLIst()->setFocus();
        ASSERT_TRUE(chooseDevice(dialog, pedalRecord()->displayName));
        EXPECT_EQ(dialog.windowTitle(), u"Set Up "_s + pedalRecord()->displayName);
        EXPECT_TRUE(dialog.NextButton()->isEnabled());
        press(dialog, Qt::Key_Right); // with the focus on the list
        EXPECT_EQ(dialog.step(), 4) << "no existing shortcuts: step 3 is passed over";
        EXPECT_EQ(pageAndButtons(dialog), u"page 1, back on, next Next > on, lit 2"_s);
        EXPECT_EQ(dialog.PageTitle(1)->text(), u"Configure Your Center Pedal"_s);
        EXPECT_EQ(dialog.TriggerName()->text(), u"undefined"_s);
        press(dialog, Qt::Key_Left);
        EXPECT_EQ(dialog.step(), 2) << "and passed over going back";
        EXPECT_EQ(dialog.PedalGraphic()->highlight(), 2) << "the device page leaves the picture";
        // Next goes from step 2 to 4 again, and the arrow goes on to 5. The light follows the
        // pedals, not the steps: centre, left and right are steps 4, 5 and 6 but lights 2, 1 and
        // 3.
        dialog.NextButton()->click();
        press(dialog, Qt::Key_Right);
        EXPECT_EQ(pageAndButtons(dialog), u"page 1, back on, next Next > on, lit 1"_s);
        EXPECT_EQ(dialog.PageTitle(1)->text(), u"Configure Your Left Pedal"_s);
        press(dialog, Qt::Key_Right);
        EXPECT_EQ(pageAndButtons(dialog), u"page 1, back on, next Next > on, lit 3"_s);
        EXPECT_EQ(dialog.PageTitle(1)->text(), u"Configure Your Right Pedal"_s);
        press(dialog, Qt::Key_Right);
        EXPECT_EQ(pageAndButtons(dialog), u"page 2, back on, next Save on, lit 0"_s);
        EXPECT_FALSE(dialog.ReplaceOrKeepSummary()->isVisibleTo(&dialog));
        // On the last step Next reads Save. The arrow only beeps there, so a key pressed once too
        // often cannot write anything.
        press(dialog, Qt::Key_Right);
        EXPECT_EQ(beeps, 3) << "Right never saves";
        EXPECT_TRUE(dialog.isVisible());
        press(dialog, Qt::Key_Left);
        EXPECT_EQ(pageAndButtons(dialog), u"page 1, back on, next Next > on, lit 3"_s);
        press(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(shortcuts.countShortcuts(), countBefore);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"shortcuts.json"_s)));
}

struct EndCase
{
    int step;
    bool byEscape;
};

// FootPedalSetup is already a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second testing::Test base.
class FootPedalEnd : public FootPedalSetup, public testing::WithParamInterface<EndCase>
{
};

TEST_P(FootPedalEnd, escape_and_cancel_on_any_step_write_nothing)
{
    setUp([this](Dialog &dialog) {
        choosePedal(dialog);
        dialog.goStep(4);
        // A trigger is taken first, so that there is something to lose; the checks would prove
        // little on a dialog with nothing to save.
        hold(dialog, {0});
        ASSERT_EQ(triggerText(dialog, 4), onPedal(u"Button 1"_s));
        dialog.goStep(GetParam().step);
        if (GetParam().byEscape)
            press(dialog, Qt::Key_Escape);
        else
            dialog.CancelButton()->click();
    });
    EXPECT_EQ(shortcuts.countShortcuts(), countBefore);
    EXPECT_TRUE(changes.fileAtChange.isEmpty()) << "nothing announced";
    EXPECT_FALSE(QFile::exists(dir.filePath(u"shortcuts.json"_s)));
    EXPECT_FALSE(pedalRecord()->preferred);
    EXPECT_FALSE(pedalRecord()->active);
    EXPECT_TRUE(saved(u"settings.json"_s).isEmpty());
}

// Step 3 is not in the table: the pedal has no shortcuts of its own in this test, and the walk
// passes over that page then.
INSTANTIATE_TEST_SUITE_P(Steps, FootPedalEnd,
                         testing::Values(EndCase{1, true}, EndCase{2, false}, EndCase{4, true},
                                         EndCase{5, false}, EndCase{6, true}, EndCase{7, true},
                                         EndCase{7, false}),
                         [](const auto &info) {
                             // Test names must be unique and use only letters, digits and
                             // underscores; step 7 comes twice and differs by its ending,
                             // step_7_escape and step_7_cancel.
                             return "step_" + std::to_string(info.param.step)
                                    + (info.param.byEscape ? "_escape" : "_cancel");
                         });

TEST_F(FootPedalSetup, each_pedal_step_shows_its_commands_and_keeps_the_one_chosen)
{
    setUp([this](Dialog &dialog) {
        choosePedal(dialog);
        dialog.goStep(4);
        QComboBox *commands = dialog.CommandPopup();
        QStringList offered;
        for (int i = 0; i < commands->count(); ++i)
            offered << commands->itemText(i);
        EXPECT_EQ(offered, (QStringList{u"Play"_s, u"Play at Custom Rate"_s,
                                        u"Play until Released"_s, u"Toggle Pause and Play"_s}));
        EXPECT_EQ(commands->currentText(), u"Play until Released"_s);
        EXPECT_TRUE(dialog.ParamField()->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.ParamField()->text(), u"0"_s);
        EXPECT_EQ(dialog.ParamLabel()->text(), u"seconds"_s);
        EXPECT_GT(dialog.ParamLabel()->x(), dialog.ParamField()->geometry().right());

        // The arrows work also from the text field.
        dialog.ParamField()->setFocus();
        press(dialog, Qt::Key_Right);
        ASSERT_EQ(dialog.step(), 5);
        EXPECT_EQ(dialog.CommandPopup()->currentText(), u"Review"_s);
        EXPECT_TRUE(dialog.ParamSlider()->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.ParamSlider()->value(), 20);
        EXPECT_EQ(dialog.ParamLabel()->text(), u"2.0x"_s);
        EXPECT_GT(dialog.ParamLabel()->x(), dialog.ParamSlider()->geometry().right());

        dialog.CommandPopup()->setCurrentIndex(1); // Rewind
        EXPECT_EQ(dialog.LeftCommand()->text(),
                  shortcuts.getShortcutName(dialog.pedalShortcut(5).get()))
            << "the summary follows the command";
        EXPECT_TRUE(dialog.LeftCommand()->text().startsWith(u"Rewind"_s));
        // Steps 4 to 6 share one pop-up, so leaving for the right pedal and coming back shows that
        // Rewind was kept for the left pedal and not just in the control.
        dialog.goStep(6);
        EXPECT_EQ(dialog.CommandPopup()->currentText(), u"Cue"_s);
        dialog.goStep(5);
        EXPECT_EQ(dialog.CommandPopup()->currentText(), u"Rewind"_s);
        hold(dialog, {1});
        dialog.goStep(7);
        dialog.NextButton()->click();
    });
    ASSERT_EQ(shortcuts.countShortcuts(), countBefore + 1);
    EXPECT_EQ(shortcuts.shortcuts().last()->action, 21) << "saved with the command chosen";
}

// --- holding the pedals -----------------------------------------------------------------------

TEST_F(FootPedalSetup, a_pedal_held_past_forty_ticks_becomes_the_step_s_trigger)
{
    setUp([this](Dialog &dialog) {
        choosePedal(dialog);
        dialog.goStep(4);
        pedal->press(0, true);
        QStringList seen{scanAfter(dialog, 0)};
        for (int i = 0; i < 6; ++i)
            seen << scanAfter(dialog, ScanTicks);
        // The countdown is the ticks held as a share of 40, scaled to 16 and rounded. The scans
        // are 6 ticks apart: 6 gives 2.4, shown as 2, 12 gives 4.8, shown as 5, and 36 gives 14.4,
        // shown as 14.
        EXPECT_EQ(seen, (QStringList{u"0"_s, u"2"_s, u"5"_s, u"7"_s, u"10"_s, u"12"_s, u"14"_s}));
        EXPECT_EQ(scanAfter(dialog, 4), u"16"_s) << "40 ticks are not yet more than 40";
        EXPECT_EQ(dialog.TriggerName()->text(), u"undefined"_s);
        EXPECT_EQ(scanAfter(dialog, 2), u"hidden"_s) << "taken at 42";
        EXPECT_EQ(dialog.TriggerName()->text(), u"Button 1"_s);
        EXPECT_EQ(dialog.TriggerName()->palette().color(QPalette::WindowText), QColor(Qt::black));
        // The trigger is made as one that ignores modifier keys, which is why Shift held during
        // the double press further down leaves no trace in it.
        EXPECT_EQ(dialog.getPedalTrigger(4)->modifiers(), InputCombo::IgnoreModifiersBit);
        // The button has not been let go since the trigger was taken; without this rule the
        // countdown would start over and over while the foot rests on the pedal.
        EXPECT_EQ(scanAfter(dialog, 60), u"hidden"_s) << "its own trigger held starts nothing";

        // Let go early on the next pedal: nothing taken.
        pedal->press(0, false);
        dialog.goStep(5);
        pedal->press(1, true);
        scanAfter(dialog, 0);
        EXPECT_EQ(scanAfter(dialog, 30), u"12"_s);
        pedal->press(1, false);
        EXPECT_EQ(scanAfter(dialog, ScanTicks), u"hidden"_s);
        // The 30 ticks showed 30 x 16 / 40 = 12, short of the limit; letting go sets the value
        // back to 0, so that the next hold starts empty.
        EXPECT_EQ(dialog.Countdown()->value(), 0);
        EXPECT_EQ(triggerText(dialog, 5), u"undefined"_s);

        // Two together, with Shift held meanwhile.
        keyboard.setModifiers(Qt::ShiftModifier);
        hold(dialog, {1, 2});
        keyboard.setModifiers(Qt::NoModifier);
        EXPECT_EQ(dialog.TriggerName()->text(), u"Button 2 + Button 3"_s);
        EXPECT_EQ(triggerText(dialog, 5), onPedal(u"Button 2 + Button 3"_s)) << "no Shift";
        dialog.CancelButton()->click();
    });
}

TEST_F(FootPedalSetup, a_trigger_of_another_pedal_moves_only_when_the_user_agrees)
{
    QList<bool> scanning;
    // Notes for each question whether the scanner was running. It must be off while the message is
    // open, or the pedal, still held at that moment, would go on being scanned behind it.
    runner.setWhileShown(
        [&](const MessageRequest &) { scanning << (shown && shown->PedalScanner()->isActive()); });
    // Answers are used up in this order: the first clash is cancelled, the second agreed to.
    runner.addAnswer(DialogAnswer::Cancel);
    runner.addAnswer(DialogAnswer::Action);
    setUp([&](Dialog &dialog) {
        choosePedal(dialog);
        dialog.goStep(4);
        hold(dialog, {0});
        dialog.goStep(5);
        hold(dialog, {0});
        ASSERT_EQ(runner.messages().size(), 1);
        EXPECT_EQ(runner.messages().first().message,
                  u"This trigger ("_s + onPedal(u"Button 1"_s)
                      + u"!) is already used by the shortcut 'Play until Released (0 sec)'. Do "
                        u"you want to reassign it to the current shortcut?"_s);
        EXPECT_EQ(triggerText(dialog, 5), u"undefined"_s) << "Cancel leaves both";
        EXPECT_EQ(triggerText(dialog, 4), onPedal(u"Button 1"_s));
        EXPECT_TRUE(dialog.PedalScanner()->isActive()) << "scanning again after the question";
        hold(dialog, {0});
        EXPECT_EQ(triggerText(dialog, 5), onPedal(u"Button 1"_s));
        EXPECT_EQ(triggerText(dialog, 4), u"undefined"_s) << "Reassign moves it";
        dialog.goStep(7);
        EXPECT_EQ(dialog.CenterTrigger()->text(), u"undefined"_s);
        EXPECT_EQ(dialog.LeftTrigger()->text(), u"Button 1"_s);
        dialog.CancelButton()->click();
    });
    EXPECT_EQ(scanning, (QList<bool>{false, false}));
}

TEST_F(FootPedalSetup, another_device_clears_the_triggers_and_keeps_the_commands)
{
    setUp([this](Dialog &dialog) {
        choosePedal(dialog);
        dialog.goStep(4);
        hold(dialog, {0});
        // Set by hand to Rewind's 21, so that a reset of the commands to their defaults would show
        // up as 25.
        dialog.pedalShortcut(5)->action = 21;
        dialog.goStep(2);
        ASSERT_TRUE(chooseDevice(
            dialog, devices->getDeviceRecord(QString::fromLatin1(SecondName))->displayName));
        EXPECT_EQ(triggerText(dialog, 4), u"undefined"_s);
        EXPECT_EQ(dialog.pedalShortcut(5)->action, 21);
        dialog.PedalLIst()->clearSelection();
        EXPECT_EQ(dialog.windowTitle(), u"Set Up Foot Pedal"_s);
        EXPECT_FALSE(dialog.NextButton()->isEnabled());
        dialog.CancelButton()->click();
    });
}

TEST_F(FootPedalSetup, the_summary_lights_the_pressed_pedal)
{
    setUp([this](Dialog &dialog) {
        choosePedal(dialog);
        dialog.goStep(4);
        hold(dialog, {0});
        dialog.goStep(5);
        hold(dialog, {1});
        dialog.goStep(7);
        QList<qint64> lit;
        // Sets all three buttons each time, so those of the call before are let go. No ticks pass:
        // the light follows a single scan, unlike a trigger, which needs a hold.
        const auto light = [&](QList<int> down) {
            for (int button = 0; button < 3; ++button)
                pedal->press(button, down.contains(button));
            dialog.scanSelectedDevice();
            lit << dialog.PedalGraphic()->highlight();
        };
        light({1});    // left
        light({0});    // centre
        light({2});    // no pedal's: stays
        light({0, 1}); // no pedal's either
        light({});
        // The match is with the whole combination: buttons 0 and 1 together are neither the
        // centre's trigger nor the left's, so the light stays where it was, on 2. With all buttons
        // up it goes out.
        EXPECT_EQ(lit, (QList<qint64>{1, 2, 2, 2, 0}));
        dialog.CancelButton()->click();
    });
}

TEST_F(FootPedalSetup, a_pedal_unplugged_during_a_hold_takes_nothing_and_save_still_works)
{
    setUp([this](Dialog &dialog) {
        choosePedal(dialog);
        dialog.goStep(5);
        hold(dialog, {1});
        dialog.goStep(4);
        pedal->press(0, true);
        scanAfter(dialog, 0);
        // 18 ticks into the hold, 18 x 16 / 40 = 7.2. The scan after the unplugging drops the
        // hold, and 42 more ticks cannot complete it.
        EXPECT_EQ(scanAfter(dialog, 18), u"7"_s);
        pedal->unplug();
        EXPECT_EQ(scanAfter(dialog, ScanTicks), u"hidden"_s);
        EXPECT_EQ(scanAfter(dialog, 42), u"hidden"_s);
        EXPECT_EQ(triggerText(dialog, 4), u"undefined"_s);
        EXPECT_EQ(triggerText(dialog, 5), onPedal(u"Button 2"_s)) << "the other pedal keeps it";
        dialog.goStep(7);
        dialog.NextButton()->click();
    });
    EXPECT_EQ(shortcuts.countShortcuts(), countBefore + 1);
    EXPECT_EQ(titles().last(), u"Review (2.0x)"_s);
    EXPECT_TRUE(pedalRecord()->active);
}

// --- saving -----------------------------------------------------------------------------------

TEST_F(FootPedalSetup, replacing_removes_the_device_s_shortcuts_and_appends_the_pedals)
{
    addExistingShortcuts();
    auto keyShortcut = shortcuts.getNthShortcut(1);
    setUp([this](Dialog &dialog) {
        choosePedal(dialog);
        dialog.NextButton()->click();
        dialog.goStep(2);
        // With shortcuts on the chosen device, step 3 is part of the walk in both directions:
        // forward from 2 here, and back from 4 below.
        dialog.nextStep();
        EXPECT_EQ(dialog.step(), 3);
        EXPECT_EQ(dialog.StepPanel()->currentIndex(), Dialog::ExistingPage);
        EXPECT_TRUE(dialog.ReplaceChoice()->isChecked());
        EXPECT_EQ(dialog.ExistingShortcutIntro()->text(),
                  u"There are already shortcuts associated with "_s + pedalRecord()->displayName
                      + u"."_s);
        const QTreeWidget *list = dialog.ExistingShortcutList();
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(1)->text(0), u"Old Cue"_s);
        EXPECT_EQ(list->topLevelItem(1)->text(1), u"Button 2 + Button 3"_s);
        dialog.nextStep();
        hold(dialog, {0});
        dialog.prevStep();
        EXPECT_EQ(dialog.step(), 3) << "back to the existing shortcuts";
        dialog.goStep(5);
        hold(dialog, {1});
        dialog.goStep(7);
        EXPECT_EQ(dialog.ReplaceOrKeepSummary()->text(),
                  u"These commands will replace existing shortcuts for this device."_s);
        EXPECT_TRUE(dialog.ReplaceOrKeepSummary()->isVisibleTo(&dialog));
        dialog.NextButton()->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_FALSE(shortcuts.shortcuts().contains(oldReview));
    EXPECT_FALSE(shortcuts.shortcuts().contains(oldCue));
    // Two old shortcuts go and two new ones come, for the centre and the left; the right pedal has
    // no trigger. Since countBefore leaves out the old two, the result is 2 more.
    EXPECT_EQ(shortcuts.countShortcuts(), countBefore + 2);
    EXPECT_EQ(titles().mid(titles().size() - 2),
              (QStringList{u"Play until Released (0 sec)"_s, u"Review (2.0x)"_s}));
    EXPECT_EQ(shortcuts.getNthShortcut(1), keyShortcut) << "keyboard shortcuts stay";
    // The single entry also shows that adding the old shortcuts sent no such message, and that
    // removing and appending are announced together.
    EXPECT_EQ(changes.fileAtChange, QList<bool>{true}) << "announced once, after the write";
    // Old Cue, which held Button 2 as well, is gone from the set, so this must be the left pedal's
    // new trigger.
    EXPECT_TRUE(saved(u"shortcuts.json"_s).contains("Button 2"));
    EXPECT_TRUE(pedalRecord()->active);
    EXPECT_TRUE(pedalRecord()->preferred);
    EXPECT_TRUE(saved(u"settings.json"_s).contains("devices.known"));
}

TEST_F(FootPedalSetup, keeping_appends_and_a_clash_with_a_kept_shortcut_asks_first)
{
    addExistingShortcuts();
    runner.addAnswer(DialogAnswer::Cancel);
    runner.addAnswer(DialogAnswer::Action);
    setUp([this](Dialog &dialog) {
        choosePedal(dialog);
        dialog.goStep(3);
        // Keeping leaves Old Review in the set, so its Button 1 is no longer free for the centre
        // pedal and has to be asked for.
        dialog.KeepChoice()->click();
        dialog.goStep(4);
        hold(dialog, {0}); // Old Review's trigger
        ASSERT_EQ(runner.messages().size(), 1);
        EXPECT_TRUE(runner.messages().first().message.contains(u"'Old Review'"_s));
        EXPECT_EQ(triggerText(dialog, 4), u"undefined"_s) << "Cancel leaves the pedal";
        hold(dialog, {0});
        EXPECT_EQ(triggerText(dialog, 4), onPedal(u"Button 1"_s));
        // Agreeing does not touch the set yet, so ending without saving would leave Old Review as
        // it was; its trigger is removed on saving, as the end of this test shows.
        EXPECT_TRUE(oldReview->hasTrigger()) << "taken only when saving";
        dialog.goStep(6);
        // Button 3 alone is not the same trigger as Old Cue's Buttons 2 and 3 together, so Old Cue
        // still has its own after saving.
        hold(dialog, {2});
        dialog.goStep(7);
        EXPECT_EQ(dialog.ReplaceOrKeepSummary()->text(),
                  u"These commands will supplement existing shortcuts for this device."_s);
        dialog.NextButton()->click();
    });
    EXPECT_EQ(shortcuts.countShortcuts(), countBefore + 4);
    EXPECT_EQ(titles().mid(titles().size() - 4),
              (QStringList{u"Old Review"_s, u"Old Cue"_s, u"Play until Released (0 sec)"_s,
                           u"Cue (2.0x)"_s}));
    EXPECT_FALSE(oldReview->hasTrigger()) << "triggers stay unique";
    EXPECT_TRUE(oldCue->hasTrigger());
}

TEST_F(FootPedalSetup, only_a_pedal_with_a_trigger_is_saved)
{
    setUp([this](Dialog &dialog) {
        choosePedal(dialog);
        dialog.goStep(4);
        hold(dialog, {2});
        dialog.goStep(7);
        EXPECT_EQ(dialog.LeftTrigger()->text(), u"undefined"_s);
        EXPECT_EQ(dialog.LeftCommand()->text(), u"Review (2.0x)"_s) << "its command still shows";
        dialog.NextButton()->click();
    });
    EXPECT_EQ(shortcuts.countShortcuts(), countBefore + 1);
    EXPECT_EQ(shortcuts.shortcuts().last()->getTriggerLabel(), onPedal(u"Button 3"_s) + u"!"_s);
}

TEST_F(FootPedalSetup, a_set_that_cannot_be_written_is_reported_after_the_window_hid)
{
    // A plain file stands where the path needs a folder, so creating shortcuts.json below it fails
    // whatever the user's rights; a folder made read-only would not stop root.
    QFile blocker(dir.filePath(u"blocker"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    shortcuts.setFile(dir.filePath(u"blocker/shortcuts.json"_s));
    // Starts as true, and a missing dialog counts as visible too, so the check can pass only when
    // a message really came with the window hidden.
    bool visibleAtMessage = true;
    runner.setWhileShown(
        [&](const MessageRequest &) { visibleAtMessage = !shown || shown->isVisible(); });
    runner.addAnswer(DialogAnswer::Action);
    setUp([this](Dialog &dialog) {
        choosePedal(dialog);
        dialog.goStep(4);
        hold(dialog, {0});
        dialog.goStep(7);
        dialog.NextButton()->click();
    });
    ASSERT_EQ(runner.messages().size(), 1);
    EXPECT_EQ(runner.messages().first().message, u"The foot pedal settings could not be saved."_s);
    EXPECT_FALSE(runner.messages().first().explanation.isEmpty()) << "with the reason";
    EXPECT_FALSE(visibleAtMessage);
    EXPECT_EQ(shortcuts.countShortcuts(), countBefore + 1) << "the set stays in effect";
    EXPECT_TRUE(pedalRecord()->active);
}

// --- the VEC Infinity through libevdev ----------------------------------------------------------

class VecPedalSetup : public testing::Test
{
protected:
    void SetUp() override
    {
        RemoteUtils::InitRemote();
        EvdevHandle device = vecPedal();
        // Fetched before the handle is moved into the fake device. The move leaves the libevdev
        // object in place, so the pointer stays good as long as that device lives.
        state = device.get();
        QList<std::shared_ptr<Qix::EvdevDevice>> list{std::make_shared<FakeEvdev>(
            std::move(device), u"VEC USB Footpedal"_s, std::make_shared<FakeEvdev::Log>())};
        devices = std::make_shared<InputDeviceManager>(&preferences, [list] {
            return std::make_unique<EvdevGameInput>(std::make_unique<FakeEvdevList>(list));
        });
        shortcuts.setDeviceManager(devices);
        shortcuts.reset();
        shortcuts.setFile(dir.filePath(u"shortcuts.json"_s));
    }
    void pedals(bool left, bool middle, bool right)
    {
        // Writes the button states straight into libevdev's own record of the device, with no
        // kernel event behind them; the next scan reads them from there.
        libevdev_set_event_value(state, EV_KEY, BTN_0, left);
        libevdev_set_event_value(state, EV_KEY, BTN_1, middle);
        libevdev_set_event_value(state, EV_KEY, BTN_2, right);
    }

    QTemporaryDir dir;
    libevdev *state = nullptr; ///< the pedal's state, owned by its device
    AppPreferences preferences;
    std::shared_ptr<InputDeviceManager> devices;
    ShortcutManager shortcuts;
    SteppedTickSource ticks;
    ScriptedDialogRunner runner;
    DialogFactory factory;
    BugReportSources sources;
    DialogUtilities utilities{runner, factory, sources};
};

TEST_F(VecPedalSetup, its_three_pedals_give_three_triggers_and_light_up)
{
    // Built directly and never shown: the scans are called by hand, so neither the opener nor a
    // running event loop is needed. No beep is passed in.
    Dialog dialog({shortcuts, *devices, utilities, ticks});
    ASSERT_EQ(dialog.PedalLIst()->count(), 1);
    dialog.PedalLIst()->setCurrentRow(0);
    dialog.scanSelectedDevice();
    const auto holdOn = [&](int step, bool left, bool middle, bool right) {
        dialog.goStep(step);
        pedals(left, middle, right);
        dialog.scanSelectedDevice();
        ticks.advance(42);
        dialog.scanSelectedDevice();
        pedals(false, false, false);
        dialog.scanSelectedDevice();
        return dialog.TriggerName()->text();
    };
    EXPECT_EQ(holdOn(4, false, true, false), u"Middle Button"_s);
    EXPECT_EQ(holdOn(5, true, false, false), u"Left Button"_s);
    EXPECT_EQ(holdOn(6, true, false, true), u"Left Button + Right Button"_s) << "two at once";
    // A second hold on the same step replaces the first trigger. It matters below, where the right
    // button alone has to light the right pedal.
    EXPECT_EQ(holdOn(6, false, false, true), u"Right Button"_s);

    dialog.goStep(7);
    QList<qint64> lit;
    for (const auto &[left, middle, right] :
         {std::tuple{false, true, false}, std::tuple{true, false, false},
          std::tuple{false, false, true}, std::tuple{false, false, false}}) {
        pedals(left, middle, right);
        dialog.scanSelectedDevice();
        lit << dialog.PedalGraphic()->highlight();
    }
    EXPECT_EQ(lit, (QList<qint64>{2, 1, 3, 0}));
}

// --- pictures ---------------------------------------------------------------------------------

// With QIX_SHOT_DIR set, the pedal page during a hold and the summary are kept there.
TEST_F(FootPedalSetup, pictures_of_the_pedal_page_and_the_summary)
{
    addExistingShortcuts();
    // Made here and not through the opener, so that the test can show it and take pictures without
    // a modal loop around it.
    Dialog dialog(services());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    choosePedal(dialog);
    dialog.goStep(4);
    hold(dialog, {0});
    dialog.goStep(5);
    pedal->press(1, true);
    scanAfter(dialog, 0);
    // 24 of 40 ticks give 24 x 16 / 40 = 9.6, so the picture catches the countdown at 10 of 16.
    scanAfter(dialog, 24);
    const QImage pedalPage = dialog.grab().toImage();
    // Let go before the limit, so the left pedal has no trigger in the summary.
    pedal->press(1, false);
    scanAfter(dialog, ScanTicks);
    dialog.goStep(7);
    pedal->press(0, true);
    dialog.scanSelectedDevice();
    const QImage summary = dialog.grab().toImage();
    EXPECT_EQ(dialog.PedalGraphic()->highlight(), 2);
    EXPECT_NE(pedalPage, summary);
    keepShot(pedalPage, u"footpedal-pedalpage.png"_s);
    keepShot(summary, u"footpedal-summary.png"_s);
}
