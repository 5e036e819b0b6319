#pragma once

#include "base/gui/dialogfactory.h"
#include "input/devicehold.h"
#include "input/shortcutreceiver.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;
QT_END_NAMESPACE

namespace Qix {

class CountdownSpinner;
class GameDeviceRecord;
class InputDeviceManager;
class KV_PushButton;
class KeyboardState;
class ShortcutManager;
class TickSource;

/// What the trigger-capture dialog works through; everything must outlive the dialog.
struct CaptureShortcutServices
{
    ShortcutManager &shortcuts;
    InputDeviceManager &devices;
    /// Times the holds of device inputs.
    const TickSource &ticks;
    /// The modifier keys held while a trigger is chosen by name; none: no key is held.
    const KeyboardState *keyboard = nullptr;
    /// Runs the USB-device manager modally. Unset: the button does nothing but refresh.
    std::function<void()> manageDevices = {};
};

/// "Define Shortcut Trigger": gives one shortcut a new trigger, taken from a key combination,
/// from device buttons held until the countdown fills (more than 40 ticks), or from a device
/// element chosen by name. While it is the active window it is the shortcut manager's target
/// with shortcuts forced on, so every key press comes to it and no shortcut runs anywhere; Esc
/// alone cancels, Return or Enter alone confirms, and neither button is the default or cancel
/// button. Every candidate passes the manager's availability check, which may take the trigger
/// from another shortcut at once. It saves nothing. Made by the program's dialog factory.
class CaptureShortcutDialog : public QDialog, public TriggerCaptureDialog, public TriggerReceiver
{
    Q_OBJECT

public:
    explicit CaptureShortcutDialog(CaptureShortcutServices services, QWidget *parent = nullptr);
    ~CaptureShortcutDialog() override;

    // TriggerCaptureDialog
    void runModal() override;
    /// Used only for the availability check; set before the trigger.
    void setShortcut(QZ_Shortcut *shortcut) override { m_shortcut = shortcut; }
    /// The trigger setter of every road: the caller's current trigger, each key press, a
    /// taken hold, a choice by name. While the modal run is on, Esc alone dismisses and Return
    /// or Enter alone confirms; before it (the caller's trigger) they are shown like any key.
    void setTrigger(std::shared_ptr<InputCombo> trigger) override;
    /// The trigger shown when the dialog ended by OK, Return or Enter; none otherwise.
    std::shared_ptr<InputCombo> getNewTrigger() const override;

    std::shared_ptr<InputCombo> trigger() const { return mTrigger; }
    /// Records the result and hides the dialog, which ends its modal run.
    void dismiss(bool result);
    /// One scan of the active devices for a held combination (the scanner's 100 ms tick).
    void scanForInput();
    void updateDeviceList();
    void updateElementsPopup();
    /// Fills the element pop-up with the record's elements; "—" alone for none.
    void displayElementsFor(const std::shared_ptr<GameDeviceRecord> &record);
    void triggerChanged();

    QLabel *StaticText2() const { return mStaticText2; }
    QLabel *ShortcutName() const { return mShortcutName; }
    QLabel *PromptLabel() const { return mPromptLabel; }
    CountdownSpinner *Countdown() const { return mCountdown; }
    QCheckBox *ManualSelect() const { return mManualSelect; }
    QLabel *DeviceLabel() const { return mDeviceLabel; }
    QComboBox *DevicePopupMenu() const { return mDevicePopupMenu; }
    QLabel *TriggerLabel() const { return mTriggerLabel; }
    QComboBox *ElementPopupMenu() const { return mElementPopupMenu; }
    QCheckBox *IncludeModifiersCheck() const { return mIncludeModifiersCheck; }
    KV_PushButton *ManageDevicesButton() const { return mManageDevicesButton; }
    KV_PushButton *OKButton() const { return mOKButton; }
    KV_PushButton *CancelButton() const { return mCancelButton; }
    QTimer *MyInputScanner() const { return mMyInputScanner; }

    static QString prompt();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    void ElementPopupMenu_Change();
    void ManageDevicesButton_Action();
    void xableManualTriggerSelection();
    /// The availability check, with the scanner stopped while a question may be open.
    bool isAvailable(const std::shared_ptr<InputCombo> &trigger);
    /// The record of the device pop-up's selected row; none for row 0 or no row.
    std::shared_ptr<GameDeviceRecord> selectedDevice() const;

    CaptureShortcutServices m_services;
    std::shared_ptr<InputCombo> mTrigger;
    QZ_Shortcut *m_shortcut = nullptr;
    bool mResult = false;
    bool priorManagerEnable = false;
    /// Between activation and deactivation: the manager's target, the scanner running.
    bool m_isTarget = false;
    /// Inside runModal.
    bool m_running = false;
    /// The availability question may be open.
    bool m_asking = false;
    bool fBlockEvents = false;
    DeviceHold m_hold;
    /// The records of the device pop-up's rows (none for row 0), and the record whose
    /// elements the element pop-up lists (its rows 1 on are the elements in order).
    QList<std::shared_ptr<GameDeviceRecord>> m_deviceRows;
    std::shared_ptr<GameDeviceRecord> m_elementsOf;

    QLabel *mStaticText2 = nullptr;
    QLabel *mShortcutName = nullptr;
    QLabel *mPromptLabel = nullptr;
    CountdownSpinner *mCountdown = nullptr;
    QCheckBox *mManualSelect = nullptr;
    QLabel *mDeviceLabel = nullptr;
    QComboBox *mDevicePopupMenu = nullptr;
    QLabel *mTriggerLabel = nullptr;
    QComboBox *mElementPopupMenu = nullptr;
    QCheckBox *mIncludeModifiersCheck = nullptr;
    KV_PushButton *mManageDevicesButton = nullptr;
    KV_PushButton *mOKButton = nullptr;
    KV_PushButton *mCancelButton = nullptr;
    QTimer *mMyInputScanner = nullptr;
};

} // namespace Qix
