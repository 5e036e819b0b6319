#pragma once

// A virtual SDL pedal seen by a real input-device manager, the default shortcut set behind the
// real key filter, and a stepped tick counter: what the device dialogs are tested on.
#include "base/gui/dialogfactory.h"
#include "input/gamecombo.h"
#include "input/gamedevicerecord.h"
#include "input/gui/countdownspinner.h"
#include "input/gui/keyfilter.h"
#include "input/gui/sdlgameinput.h"
#include "input/gui/virtualjoystick.h"
#include "input/inputdevicemanager.h"
#include "input/inputtesting.h"
#include "input/keyboardstate.h"
#include "input/remoteutils.h"
#include "input/shortcutmanager.h"
#include "input/ticksource.h"
#include "storage/apppreferences.h"
#include "support/modaldialogs.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace QixTest {

/// Makes the device dialogs by the functions the test sets.
class DeviceDialogFactory : public Qix::DialogFactory
{
public:
    std::unique_ptr<Qix::TriggerCaptureDialog> createTriggerCapture() override
    {
        return capture ? capture() : nullptr;
    }
    std::unique_ptr<Qix::FootPedalSetupDialog> createFootPedalSetup() override
    {
        return pedalSetup ? pedalSetup() : nullptr;
    }
    std::function<std::unique_ptr<Qix::TriggerCaptureDialog>()> capture;
    std::function<std::unique_ptr<Qix::FootPedalSetupDialog>()> pedalSetup;
};

/// Works a modal dialog of that class once it is the active window, noting it in shown while
/// act runs; act must end it (a dialog left open fails the test and is closed).
template<typename Dialog> void whenActive(Dialog *&shown, std::function<void(Dialog &)> act)
{
    whenShown<Dialog>([&shown, act](Dialog *dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        shown = dialog;
        act(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
        shown = nullptr;
    });
}

class PedalFixture : public testing::Test
{
protected:
    static constexpr const char *PedalName = "QixTest Virtual Pedal";
    /// A second device, connected but not activated; and a device of the block list.
    static constexpr const char *SecondName = "QixTest Second Pedal";
    /// The ticks between two scans 100 ms apart.
    static constexpr qint64 ScanTicks = 6;

    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // Attached before the device table is built: later devices are not seen.
        pedal = std::make_unique<VirtualJoystick>(PedalName, SDL_JOYSTICK_TYPE_UNKNOWN, 3);
        second = std::make_unique<VirtualJoystick>(SecondName, SDL_JOYSTICK_TYPE_UNKNOWN, 2);
        mouse = std::make_unique<VirtualJoystick>("QixTest Mouse", SDL_JOYSTICK_TYPE_UNKNOWN, 2);
        ASSERT_TRUE(pedal->isValid() && second->isValid() && mouse->isValid()) << SDL_GetError();
        Qix::RemoteUtils::InitRemote();
        if (pedalKnown)
            preferences.setKnownDevices({knownActive(QString::fromLatin1(PedalName))});
        devices = std::make_shared<Qix::InputDeviceManager>(
            &preferences, [] { return std::make_unique<Qix::SdlGameInput>(); }, &keyboard);
        shortcuts.setDeviceManager(devices);
        shortcuts.reset();
        filter.addListener(&shortcuts);
        shortcuts.setConflictQuestion([this](const QString &name, const QString &trigger) {
            questions << name + QStringLiteral(" / ") + trigger;
            if (onQuestion)
                onQuestion();
            return !answers.isEmpty() && answers.takeFirst();
        });
    }

    void TearDown() override
    {
        filter.removeListener(&shortcuts);
        shortcuts.setDeviceManager(nullptr);
        devices.reset();
        pedal.reset();
        second.reset();
        mouse.reset();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    std::shared_ptr<Qix::GameDeviceRecord> pedalRecord() const
    {
        return devices->getDeviceRecord(QString::fromLatin1(PedalName));
    }
    /// What a trigger of those pedal buttons reads, as "Button 1 + Button 2 on <pedal>".
    QString onPedal(const QString &elements) const
    {
        return elements + QStringLiteral(" on ") + pedalRecord()->displayName;
    }
    /// A key press as the window system delivers it, with the modifiers held meanwhile.
    void press(QWidget &window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        keyboard.setModifiers(modifiers);
        QTest::keyClick(window.windowHandle(), key, modifiers);
        keyboard.setModifiers(Qt::NoModifier);
    }
    /// The countdown after one scan ticksLater: its value, or "hidden".
    QString countdownAfter(qint64 ticksLater, const std::function<void()> &scan,
                           const Qix::CountdownSpinner &countdown)
    {
        ticks.advance(ticksLater);
        scan();
        return countdown.isVisible() ? QString::number(countdown.value())
                                     : QStringLiteral("hidden");
    }
    /// A device trigger of the pedal's buttons that ignores the modifiers.
    std::shared_ptr<Qix::GameCombo> pedalTrigger(const QStringList &elements) const
    {
        auto combo = std::make_shared<Qix::GameCombo>(devices);
        combo->setDeviceName(QString::fromLatin1(PedalName));
        for (const QString &name : elements) {
            Qix::GameElementTrigger element;
            element.setElementName(name);
            element.useDefaultTriggerValue();
            combo->elements << element;
        }
        combo->setModifiers(Qix::InputCombo::IgnoreModifiersBit);
        return combo;
    }

    /// Whether the pedal is known from before, activated.
    bool pedalKnown = true;
    std::unique_ptr<VirtualJoystick> pedal;
    std::unique_ptr<VirtualJoystick> second;
    std::unique_ptr<VirtualJoystick> mouse;
    Qix::AppPreferences preferences;
    Qix::FixedKeyboardState keyboard;
    std::shared_ptr<Qix::InputDeviceManager> devices;
    Qix::ShortcutManager shortcuts;
    Qix::KeyFilter filter{keyboard};
    Qix::SteppedTickSource ticks;
    /// The conflict questions asked, "shortcut / trigger", and the answers to give (true:
    /// "Reassign"); none left answers "Cancel".
    QStringList questions;
    QList<bool> answers;
    std::function<void()> onQuestion;
};

} // namespace QixTest
