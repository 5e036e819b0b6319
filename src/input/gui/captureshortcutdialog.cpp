/*
 * Lets the user pick a new trigger for a shortcut in a modal run. Key combinations, device holds
 * found by the scanner timer and choices from the two pop-ups all go through setTrigger, which
 * keeps a candidate once the shortcut manager accepts it. Window activation makes the dialog the
 * manager's target and starts the scanner; deactivation, hiding and destruction undo this through
 * one guarded routine. The caller sets the shortcut, then the current trigger, calls runModal and
 * reads getNewTrigger. While the pop-ups are refilled, fBlockEvents keeps the new rows from being
 * taken as choices.
 */
#include "input/gui/captureshortcutdialog.h"

#include "controls/gui/dialogcontrols.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/zyl_controls.h"
#include "input/gamecombo.h"
#include "input/gamedevicerecord.h"
#include "input/gui/countdownspinner.h"
#include "input/inputdevicemanager.h"
#include "input/keyboardstate.h"
#include "input/keycombo.h"
#include "input/shortcutmanager.h"
#include "input/ticksource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Sets how often a hold is sampled, not how long it must last: scanForInput times the hold with
// the tick source.
constexpr int ScanIntervalMs = 100;

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &at,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    ZYL_Controls::setText(label, text);
    label->setAlignment(alignment);
    label->setGeometry(at);
    return label;
}

void setPointSize(QWidget *control, int points, bool bold = false)
{
    QFont font = control->font();
    font.setPointSize(points);
    font.setBold(bold);
    control->setFont(font);
}

} // namespace

QString CaptureShortcutDialog::prompt()
{
    return u"Press a key or press a button on a foot pedal, gamepad, or whatever USB input device "
           u"you want to use. For devices other than your keyboard, hold the button for 1-2 "
           u"seconds until it registers.\n\n"
           u"You may use modifier keys (shift, control, etc.) with any kind of keyboard "
           u"shortcut."_s;
}

// Creates the controls, fills the pop-ups, connects their signals and runs Event_Open last,
// because that moves, swaps and reads controls which must exist by then.
CaptureShortcutDialog::CaptureShortcutDialog(CaptureShortcutServices services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_services(std::move(services))
{
    setWindowTitle(u"Define Shortcut Trigger"_s);
    setModal(true);
    setFixedSize(540, 360);
    setSizeGripEnabled(false);

    mStaticText2 = makeLabel(this, u"StaticText2"_s, u"Trigger:"_s, QRect(20, 16, 80, 42),
                             Qt::AlignRight | Qt::AlignTop);
    setPointSize(mStaticText2, 12);
    mShortcutName
        = makeLabel(this, u"ShortcutName"_s, u"(press a key or button)"_s, QRect(112, 16, 408, 40));
    mShortcutName->setWordWrap(true);
    setPointSize(mShortcutName, 12, true);
    mPromptLabel = makeLabel(this, u"PromptLabel"_s, prompt(), QRect(112, 69, 408, 104));
    // In the dialog's own type size: at 11 points the Linux fonts overflow the label.
    mPromptLabel->setWordWrap(true);

    mCountdown = new CountdownSpinner(this);
    mCountdown->setObjectName(u"Countdown"_s);
    mCountdown->setGeometry(70, 68, 30, 30);
    mCountdown->hide();

    mManualSelect = DialogControls::check(
        this, u"ManualSelect"_s, u"Select Trigger By Name"_s, QRect(112, 185, 236, 20),
        u"Turns off automatic sensing of non-keyboard devices and lets you select an input "
        u"trigger by name."_s);
    // The clicked signal follows a user's click, not setChecked, so Event_Open calls the slot
    // itself to match the controls to the box's first state.
    connect(mManualSelect, &QCheckBox::clicked, this,
            &CaptureShortcutDialog::xableManualTriggerSelection);

    mDeviceLabel = makeLabel(this, u"DeviceLabel"_s, u"Input Device:"_s, QRect(139, 217, 106, 20),
                             Qt::AlignRight | Qt::AlignVCenter);
    mDevicePopupMenu = new QComboBox(this);
    mDevicePopupMenu->setObjectName(u"DevicePopupMenu"_s);
    mDevicePopupMenu->setToolTip(u"All currently active USB devices other than the keyboard. "
                                 u"Manage this list via \"Manage USB Devices...\""_s);
    mDevicePopupMenu->setGeometry(257, 219, 263, 20);
    mTriggerLabel = makeLabel(this, u"TriggerLabel"_s, u"Device Trigger:"_s,
                              QRect(139, 249, 106, 20), Qt::AlignRight | Qt::AlignVCenter);
    mElementPopupMenu = new QComboBox(this);
    mElementPopupMenu->setObjectName(u"ElementPopupMenu"_s);
    mElementPopupMenu->setToolTip(
        u"Select a trigger by name. If \"Include Modifier Keys\" is checked, you can hold down "
        u"any desired modifier keys while you select the trigger."_s);
    mElementPopupMenu->setGeometry(257, 251, 263, 20);
    mIncludeModifiersCheck = DialogControls::check(
        this, u"IncludeModifiersCheck"_s, u"Include Modifier Keys"_s, QRect(257, 281, 203, 20),
        u"If checked, the modifiers you hold down while selecting a device trigger will be "
        u"included in the trigger. (Normally, modifier keys are ignored.)"_s);

    // Return, Enter and Esc act only through the key road: no button is the default.
    mManageDevicesButton = DialogControls::button(
        this, u"ManageDevicesButton"_s, u"Manage USB Devices..."_s, QRect(112, 320, 170, 20));
    mManageDevicesButton->setToolTip(
        u"Manage which USB devices are active and can be used for shortcuts"_s);
    connect(mManageDevicesButton, &QPushButton::clicked, this,
            &CaptureShortcutDialog::ManageDevicesButton_Action);
    // The layout has Cancel left of OK; the opening swaps them.
    mCancelButton
        = DialogControls::button(this, u"CancelButton"_s, u"Cancel"_s, QRect(372, 320, 68, 20));
    connect(mCancelButton, &QPushButton::clicked, this, [this] { dismiss(false); });
    mOKButton = DialogControls::button(this, u"OKButton"_s, u"OK"_s, QRect(452, 320, 68, 20));
    connect(mOKButton, &QPushButton::clicked, this, [this] { dismiss(true); });

    mMyInputScanner = new QTimer(this);
    mMyInputScanner->setObjectName(u"MyInputScanner"_s);
    mMyInputScanner->setInterval(ScanIntervalMs);
    connect(mMyInputScanner, &QTimer::timeout, this, &CaptureShortcutDialog::scanForInput);

    // The controls' own openings, then the window's.
    updateDeviceList();
    mElementPopupMenu->clear();
    mCountdown->Countdown_Open();
    // Connected after the first fill, so neither handler runs on a half-built list; Event_Open
    // then fills the element pop-up directly.
    connect(mDevicePopupMenu, &QComboBox::currentIndexChanged, this,
            &CaptureShortcutDialog::updateElementsPopup);
    connect(mElementPopupMenu, &QComboBox::currentIndexChanged, this,
            &CaptureShortcutDialog::ElementPopupMenu_Change);
    Event_Open();
}

CaptureShortcutDialog::~CaptureShortcutDialog()
{
    // The manager must never keep a finished dialog as its target, or shortcuts forced on.
    Event_Deactivate();
}

// Must run once per dialog. The moves and the swap start from the current positions, so a second
// run would shift the pop-ups again and swap the buttons back. The device pop-up goes from y 219
// to 215, the element pop-up from 251 to 247.
void CaptureShortcutDialog::Event_Open()
{
    mDevicePopupMenu->move(mDevicePopupMenu->x(), mDevicePopupMenu->y() - 4);
    mElementPopupMenu->move(mElementPopupMenu->x(), mElementPopupMenu->y() - 4);
    mManualSelect->setEnabled(true);
    ZYL_Controls::swap(mCancelButton, mOKButton);
    updateElementsPopup();
    xableManualTriggerSelection();
    setTrigger(nullptr);
}

// exec blocks until the dialog is hidden, by dismiss or by the window's close button. The close
// button leaves mResult alone, which is false in a new dialog, so closing counts as cancelling.
void CaptureShortcutDialog::runModal()
{
    m_running = true;
    exec();
    m_running = false;
}

// --- the trigger ------------------------------------------------------------------------------

void CaptureShortcutDialog::setTrigger(std::shared_ptr<InputCombo> trigger)
{
    // Shift+Esc has modifiers, fails this test and goes on as a candidate trigger, while bare Esc
    // ends the run before mTrigger is touched. The cast gives null for a null trigger, which
    // therefore goes straight on to the check below.
    if (m_running) {
        if (const auto *key = dynamic_cast<const KeyCombo *>(trigger.get());
            key && key->modifiers() == 0) {
            const QString name = key->keyName();
            if (name.compare(u"Esc"_s, Qt::CaseInsensitive) == 0) {
                dismiss(false);
                return;
            }
            if (name.compare(u"Return"_s, Qt::CaseInsensitive) == 0
                || name.compare(u"Enter"_s, Qt::CaseInsensitive) == 0) {
                dismiss(true);
                return;
            }
        }
    }
    // A refused candidate leaves the earlier trigger and its label in place.
    if (!isAvailable(trigger))
        return;
    mTrigger = std::move(trigger);
    triggerChanged();
}

// Null clears the trigger and needs no question. For other triggers, stopping the timer is not
// enough: if the dialog is activated again while the question is open, Event_Activate restarts the
// scanner, and m_asking then makes scanForInput return early.
bool CaptureShortcutDialog::isAvailable(const std::shared_ptr<InputCombo> &trigger)
{
    if (!trigger)
        return true;
    // The question runs a nested event loop: a scan in it would see the same hold and ask
    // again.
    const bool scanning = mMyInputScanner->isActive();
    mMyInputScanner->stop();
    m_asking = true;
    const bool available = m_services.shortcuts.isTriggerAvailable(trigger, m_shortcut);
    m_asking = false;
    // If the question's window deactivated the dialog, the scanner stays off here and the next
    // activation starts it.
    if (scanning && m_isTarget)
        mMyInputScanner->start();
    return available;
}

// None stands for a cancelled dialog and also for a confirmed one in which no trigger was chosen.
std::shared_ptr<InputCombo> CaptureShortcutDialog::getNewTrigger() const
{
    return mResult ? mTrigger : nullptr;
}

void CaptureShortcutDialog::triggerChanged()
{
    ZYL_Controls::setText(mShortcutName,
                          mTrigger ? mTrigger->description() : u"(press a key or button)"_s);
}

// The result is stored before hiding, since hiding ends exec and the caller may then read it.
// Hiding also reaches hideEvent, which gives the shortcut manager back.
void CaptureShortcutDialog::dismiss(bool result)
{
    mResult = result;
    hide();
}

// --- holding a device input -------------------------------------------------------------------

void CaptureShortcutDialog::scanForInput()
{
    // While the user chooses by name, a pedal that happens to be down must not replace the choice.
    if (mManualSelect->isChecked() || m_asking)
        return;
    std::shared_ptr<GameCombo> held = m_services.devices.currentGameCombo();
    // A held combination never takes the modifier keys, and Shift pressed or let go during
    // the hold does not change it.
    if (held)
        held->setModifiers(InputCombo::IgnoreModifiersBit);
    // A null combination is passed on as well, so the hold tracker also learns that nothing is
    // pressed.
    const DeviceHold::Scan scan
        = m_hold.scan(held, mTrigger.get(), m_services.ticks.ticks(), mCountdown->maximum());
    if (scan.outcome == DeviceHold::Outcome::Complete)
        setTrigger(held);
    showHold(*mCountdown, scan);
}

// --- choosing by name -------------------------------------------------------------------------

std::shared_ptr<GameDeviceRecord> CaptureShortcutDialog::selectedDevice() const
{
    // The value call returns a null record for an index outside the list, which covers -1 for an
    // empty pop-up.
    return m_deviceRows.value(mDevicePopupMenu->currentIndex());
}

// Rebuilds the rows and finds the earlier selection again by raw name, since row numbers may have
// changed; a device no longer listed falls back to row 0. Pop-up rows index m_deviceRows, so both
// must be filled in step: with two devices, row 0 holds null and rows 1 and 2 hold the records.
void CaptureShortcutDialog::updateDeviceList()
{
    const std::shared_ptr<GameDeviceRecord> selected = selectedDevice();
    const QString remembered = selected ? selected->rawName : QString();
    // This does not hold back the device pop-up's own signal: the refill still runs
    // updateElementsPopup, so the element rows follow the device.
    fBlockEvents = true;
    m_deviceRows.clear();
    mDevicePopupMenu->clear();
    m_deviceRows << nullptr;
    mDevicePopupMenu->addItem(u"Select an Active USB Device..."_s);
    for (const auto &record : m_services.devices.activeDeviceRecords()) {
        m_deviceRows << record;
        mDevicePopupMenu->addItem(record->displayName);
    }
    int row = 0;
    if (!remembered.isEmpty()) {
        for (int i = 1; i < m_deviceRows.size(); ++i) {
            if (m_deviceRows.at(i)->rawName.compare(remembered, Qt::CaseInsensitive) == 0) {
                row = i;
                break;
            }
        }
    }
    mDevicePopupMenu->setCurrentIndex(row);
    fBlockEvents = false;
}

void CaptureShortcutDialog::updateElementsPopup()
{
    // Clearing the device pop-up reports index -1; the element rows then wait for the signal sent
    // when row 0 is added.
    if (mDevicePopupMenu->currentIndex() < 0)
        return;
    displayElementsFor(selectedDevice());
}

void CaptureShortcutDialog::displayElementsFor(const std::shared_ptr<GameDeviceRecord> &record)
{
    // The rows stand for m_elementsOf's elements; the change handler must not read them
    // while they are being replaced.
    const bool blocked = std::exchange(fBlockEvents, true);
    m_elementsOf = record;
    mElementPopupMenu->clear();
    if (record) {
        mElementPopupMenu->addItem(u"Select an Input Trigger..."_s);
        for (const GameElementRecord &element : record->elements)
            mElementPopupMenu->addItem(element.displayName);
    } else {
        mElementPopupMenu->addItem(u"\u2014"_s);
    }
    mElementPopupMenu->setCurrentIndex(0);
    // Restoring the old value, not false, keeps events blocked when this runs inside
    // updateDeviceList.
    fBlockEvents = blocked;
}

// Builds a one-element trigger from the chosen row. Row 0 is the prompt, so row 3 stands for
// elements.at(2). The reset to row 0 at the end calls this handler again, which then returns at
// once.
void CaptureShortcutDialog::ElementPopupMenu_Change()
{
    const int row = mElementPopupMenu->currentIndex();
    if (fBlockEvents || row <= 0)
        return;
    const std::shared_ptr<GameDeviceRecord> device = selectedDevice();
    const qsizetype element = row - 1;
    // An element row has meaning just for the record it was filled from, so the selected device
    // must be that same object and the index must still lie within its elements.
    if (device && device == m_elementsOf && element < device->elements.size()) {
        auto combo = std::make_shared<GameCombo>(m_services.devices.weak_from_this());
        combo->setDeviceName(device->rawName);
        if (mIncludeModifiersCheck->isChecked()) {
            const FixedKeyboardState none;
            combo->setModifiers(
                InputCombo::getAsyncModifiers(m_services.keyboard ? *m_services.keyboard : none));
        } else {
            combo->setModifiers(InputCombo::IgnoreModifiersBit);
        }
        GameElementTrigger trigger;
        trigger.setElementName(device->elements.at(element).rawName);
        trigger.useDefaultTriggerValue();
        combo->elements << trigger;
        setTrigger(combo);
    }
    // Row 0 again, so the same element can be chosen once more.
    mElementPopupMenu->setCurrentIndex(0);
}

void CaptureShortcutDialog::xableManualTriggerSelection()
{
    const bool on = mManualSelect->isChecked();
    for (QWidget *control :
         std::initializer_list<QWidget *>{mDeviceLabel, mTriggerLabel, mDevicePopupMenu,
                                          mElementPopupMenu, mIncludeModifiersCheck})
        control->setEnabled(on);
}

void CaptureShortcutDialog::ManageDevicesButton_Action()
{
    if (m_services.manageDevices)
        m_services.manageDevices();
    // The modal device manager may have changed which devices are active, so the rows are rebuilt
    // once it returns.
    updateDeviceList();
}

// --- window events ----------------------------------------------------------------------------

void CaptureShortcutDialog::Event_Activate()
{
    // A repeated activation must stop here, or it would read the enabled state this dialog forced
    // on and save that as the state to restore.
    if (m_isTarget)
        return;
    m_isTarget = true;
    mMyInputScanner->start();
    priorManagerEnable = m_services.shortcuts.enabled();
    m_services.shortcuts.setTarget(static_cast<TriggerReceiver *>(this));
    // Keys are captured even while the user has switched shortcuts off.
    m_services.shortcuts.setEnabled(true);
}

// Does nothing unless the dialog is the target, so window deactivation, hiding and the destructor
// can each call it, in any order, and the saved state is restored once per activation.
void CaptureShortcutDialog::Event_Deactivate()
{
    if (!m_isTarget)
        return;
    m_isTarget = false;
    mMyInputScanner->stop();
    m_services.shortcuts.setEnabled(priorManagerEnable);
    m_services.shortcuts.removeTarget(static_cast<TriggerReceiver *>(this));
}

bool CaptureShortcutDialog::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        Event_Activate();
        break;
    case QEvent::WindowDeactivate:
        Event_Deactivate();
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void CaptureShortcutDialog::keyPressEvent(QKeyEvent *event)
{
    // Every key is handled here, so QDialog's Escape and default button never act.
    event->accept();
}

void CaptureShortcutDialog::hideEvent(QHideEvent *event)
{
    Event_Deactivate();
    QDialog::hideEvent(event);
}

} // namespace Qix
