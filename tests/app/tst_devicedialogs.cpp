// The device dialogs and the foot-pedal assistant as the program makes them: offered once start-up
// made the input devices.
#include "hooksfixture.h"

#include "controls/gui/kv_pushbutton.h"
#include "input/gui/captureshortcutdialog.h"
#include "input/gui/footpedaldialog.h"
#include "input/gui/managedevicesdialog.h"

#include "support/modaldialogs.h"
#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;

TEST(ProgramDeviceDialogs, come_with_the_input_devices_and_the_capture_reaches_the_manager)
{
    QixTest::HooksFixture f;
    ProgramStartupHooks &hooks = f.hooks;
    hooks.setDialogUtilities(&f.dialogs);
    EXPECT_FALSE(hooks.hasMenuCommandTarget(MenuCommandTarget::DeviceManager));
    EXPECT_FALSE(hooks.hasMenuCommandTarget(MenuCommandTarget::FootPedalSetup));
    EXPECT_EQ(hooks.createTriggerCapture(), nullptr);
    EXPECT_EQ(hooks.createFootPedalSetup(), nullptr);
    hooks.manageDevices(); // nothing to manage yet: returns at once

    // After these two steps the questions asked above get the opposite answers, which ties the
    // dialogs to the start-up.
    hooks.initRemote();
    hooks.startupShortcuts(true);
    EXPECT_TRUE(hooks.hasMenuCommandTarget(MenuCommandTarget::DeviceManager));
    EXPECT_TRUE(hooks.hasMenuCommandTarget(MenuCommandTarget::FootPedalSetup));
    // Only the type matters here; the dialog is destroyed at the end of the statement.
    EXPECT_TRUE(dynamic_cast<FootPedalDialog *>(hooks.createFootPedalSetup().get()));
    // `made` keeps ownership, because `capture` is just a typed view that would dangle without it.
    std::unique_ptr<TriggerCaptureDialog> made = hooks.createTriggerCapture();
    auto *capture = dynamic_cast<CaptureShortcutDialog *>(made.get());
    ASSERT_NE(capture, nullptr);
    bool managed = false;
    // Registered before the click, since the manager is expected to appear and be closed while the
    // click is still being handled.
    whenShown<ManageDevicesDialog>([&managed](ManageDevicesDialog *manager) {
        managed = true;
        manager->DoneButton()->click();
    });
    capture->ManageDevicesButton()->click();
    // Without this flag, a button that opened nothing would pass the test.
    EXPECT_TRUE(managed);
}
