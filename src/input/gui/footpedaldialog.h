#pragma once

#include "base/gui/dialogfactory.h"
#include "input/devicehold.h"

#include <QDialog>
#include <QList>
#include <QMap>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QTimer;
class QTreeWidget;
QT_END_NAMESPACE

namespace Qix {

class CommandParameterGroup;
class CountdownSpinner;
class DialogUtilities;
class FootPedalIcon;
class GameCombo;
class GameDeviceRecord;
class InputCombo;
class InputDeviceManager;
class KV_PushButton;
class KV_Slider;
class QixTextField;
class ShortcutManager;
class TickSource;

/// What the foot-pedal assistant works through; everything must outlive the dialog.
struct FootPedalServices
{
    ShortcutManager &shortcuts;
    InputDeviceManager &devices;
    /// The reassign question, and the message when saving fails.
    DialogUtilities &dialogs;
    /// Times the holds of the pedals.
    const TickSource &ticks;
    /// The system beep. Unset: QApplication::beep.
    std::function<void()> beep = {};
};

/// "Set Up Foot Pedal": leads the user step by step through choosing a pedal device, keeping
/// or replacing the shortcuts it has, holding the centre, left and right pedals in turn (each
/// taken after more than 40 ticks and given a command), and a summary on which a pressed pedal
/// lights up. Save turns the pedals that have a trigger into shortcuts of the set, writes and
/// announces the set and marks the device active; Cancel or Escape on any step changes
/// nothing. No title-bar buttons and no default button; Left, Right and Escape work whatever
/// control has the focus, and Right never saves. Made by the program's dialog factory.
class FootPedalDialog : public QDialog, public FootPedalSetupDialog
{
    Q_OBJECT

public:
    /// The pedal keys, which are also the steps that ask for them.
    static constexpr int CenterPedal = 4;
    static constexpr int LeftPedal = 5;
    static constexpr int RightPedal = 6;
    static constexpr int SummaryStep = 7;
    /// The pages of StepPanel.
    enum Page { IntroPage = 0, PedalPage = 1, SummaryPage = 2, DevicePage = 3, ExistingPage = 4 };

    explicit FootPedalDialog(FootPedalServices services, QWidget *parent = nullptr);
    ~FootPedalDialog() override;

    // FootPedalSetupDialog
    void runModal() override;

    // --- steps ---------------------------------------------------------------------------
    int step() const { return mStep; }
    /// Shows that step (1 to 7); step 3 is passed over in the direction of travel when the
    /// device has no shortcuts.
    void goStep(int step);
    /// One step forward; on the summary it ends the assistant with saving.
    void nextStep();
    /// One step back; nothing on step 1.
    void prevStep();
    /// Shows the pedal's trigger and command on the pedal page.
    void updatePedalStep(int pedal);
    /// Hides the window (which ends its modal run), then saves when asked to.
    void dismiss(bool save);
    /// The window's keys: Left goes back, Right forward (never saving), Escape cancels; a key
    /// that cannot act beeps. True when the key was taken.
    bool Event_KeyDown(int key);

    // --- the device and the pedals -------------------------------------------------------
    /// The record of the selected device row; none when no row is selected.
    std::shared_ptr<GameDeviceRecord> getSelectedDeviceRecord() const;
    /// One scan of the chosen device: a hold on a pedal step, the lit pedal on the summary.
    void scanSelectedDevice();
    /// The pedal's trigger; none while it is undefined.
    std::shared_ptr<InputCombo> getPedalTrigger(int pedal) const;
    /// The pedal's shortcut (pedal keys 4 to 6).
    std::shared_ptr<QZ_Shortcut> pedalShortcut(int pedal) const { return mShortcuts.value(pedal); }
    /// Shows the trigger's elements in black, or "undefined" in red.
    static void displayTrigger(QLabel *label, const InputCombo *trigger);

    // --- existing shortcuts, summary, saving ---------------------------------------------
    /// The chosen device's shortcuts in the set, in the set's order; none without a device.
    QList<std::shared_ptr<QZ_Shortcut>> getExistingShortcuts() const;
    /// The elements of a device trigger; empty for any other shortcut.
    static QString getShortcutButton(const QZ_Shortcut *shortcut);
    bool hasExistingShortcuts() const;
    bool replacingExistingShortcuts() const;
    void updateSummary();

    // --- controls ------------------------------------------------------------------------
    QStackedWidget *StepPanel() const { return mStepPanel; }
    /// The page title of a page (members 0, 1, 2, 3 and 6).
    QLabel *PageTitle(int index) const { return mPageTitles.value(index); }
    QLabel *HelpText(int index) const { return mHelpTexts.value(index); }
    QLabel *BasicLabel(int index) const { return mBasicLabels.value(index); }
    QLabel *TriggerName() const { return mTriggerName; }
    CountdownSpinner *Countdown() const { return mCountdown; }
    /// The pedal's command and parameter controls.
    CommandParameterGroup *commandGroup() const { return mCommandGroup; }
    QComboBox *CommandPopup() const;
    QLabel *CommandHelp() const;
    QLabel *ParamTitle() const;
    QixTextField *ParamField() const;
    KV_Slider *ParamSlider() const;
    QLabel *ParamLabel() const;
    QLabel *CenterTrigger() const { return mCenterTrigger; }
    QLabel *CenterCommand() const { return mCenterCommand; }
    QLabel *LeftTrigger() const { return mLeftTrigger; }
    QLabel *LeftCommand() const { return mLeftCommand; }
    QLabel *RightTrigger() const { return mRightTrigger; }
    QLabel *RightCommand() const { return mRightCommand; }
    QLabel *ReplaceOrKeepSummary() const { return mReplaceOrKeepSummary; }
    QLabel *SelectDevicePrompt() const { return mSelectDevicePrompt; }
    QListWidget *PedalLIst() const { return mPedalList; }
    QLabel *SelectDeviceNote() const { return mSelectDeviceNote; }
    QLabel *ExistingShortcutIntro() const { return mExistingShortcutIntro; }
    QTreeWidget *ExistingShortcutList() const { return mExistingShortcutList; }
    QLabel *ExistingShortcutPrompt() const { return mExistingShortcutPrompt; }
    QRadioButton *ReplaceChoice() const { return mReplaceChoice; }
    QRadioButton *KeepChoice() const { return mKeepChoice; }
    QTimer *PedalScanner() const { return mPedalScanner; }
    FootPedalIcon *PedalGraphic() const { return mPedalGraphic; }
    KV_PushButton *CancelButton() const { return mCancelButton; }
    KV_PushButton *BackButton() const { return mBackButton; }
    KV_PushButton *NextButton() const { return mNextButton; }

    static QString introduction();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildIntroPage(QWidget *page);
    void buildPedalPage(QWidget *page);
    void buildSummaryPage(QWidget *page);
    void buildDevicePage(QWidget *page);
    void buildExistingPage(QWidget *page);
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    void PedalLIst_Open();
    void PedalLIst_Change();
    void scanTriggerForPedal(const std::shared_ptr<GameCombo> &combo, int pedal);
    void assignTrigger(const std::shared_ptr<GameCombo> &combo, int pedal);
    /// True when the combination must not be assigned: another pedal, or a shortcut that
    /// stays in the set, has it and the user declined to move it.
    bool alreadyAssigned(const std::shared_ptr<GameCombo> &combo);
    /// The reassign question about that shortcut, with the scanner stopped meanwhile.
    bool askToReassign(const QZ_Shortcut &shortcut);
    void displayPressedPedal(const std::shared_ptr<GameCombo> &combo);
    /// The set's shortcuts that stay when saving with the present choice.
    QList<std::shared_ptr<QZ_Shortcut>> remainingShortcuts() const;
    bool addIfValid(const std::shared_ptr<QZ_Shortcut> &shortcut);
    void save();
    void beep();
    /// The parameter's label right of whichever of the field and the slider shows.
    void placeParamLabel();

    FootPedalServices m_services;
    int mStep = 0;
    QMap<int, std::shared_ptr<QZ_Shortcut>> mShortcuts;
    DeviceHold m_hold;
    /// Between activation and deactivation.
    bool m_active = false;
    /// A reassign question may be open.
    bool m_asking = false;
    QList<std::shared_ptr<GameDeviceRecord>> m_deviceRows;

    QStackedWidget *mStepPanel = nullptr;
    QMap<int, QLabel *> mPageTitles;
    QMap<int, QLabel *> mHelpTexts;
    QMap<int, QLabel *> mBasicLabels;
    QLabel *mTriggerName = nullptr;
    CountdownSpinner *mCountdown = nullptr;
    CommandParameterGroup *mCommandGroup = nullptr;
    QLabel *mCenterTrigger = nullptr;
    QLabel *mCenterCommand = nullptr;
    QLabel *mLeftTrigger = nullptr;
    QLabel *mLeftCommand = nullptr;
    QLabel *mRightTrigger = nullptr;
    QLabel *mRightCommand = nullptr;
    QLabel *mReplaceOrKeepSummary = nullptr;
    QLabel *mSelectDevicePrompt = nullptr;
    QListWidget *mPedalList = nullptr;
    QLabel *mSelectDeviceNote = nullptr;
    QLabel *mExistingShortcutIntro = nullptr;
    QTreeWidget *mExistingShortcutList = nullptr;
    QLabel *mExistingShortcutPrompt = nullptr;
    QRadioButton *mReplaceChoice = nullptr;
    QRadioButton *mKeepChoice = nullptr;
    QTimer *mPedalScanner = nullptr;
    FootPedalIcon *mPedalGraphic = nullptr;
    QFrame *mSeparator1 = nullptr;
    KV_PushButton *mCancelButton = nullptr;
    KV_PushButton *mBackButton = nullptr;
    KV_PushButton *mNextButton = nullptr;
};

} // namespace Qix
