#pragma once

#include <QDialog>

#include <memory>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
class QTreeWidgetItem;
QT_END_NAMESPACE

namespace Qix {

class CustomCopyListbox;
class DialogRunner;
class GameDeviceRecord;
class InputDeviceManager;
class KV_PushButton;
class MenuItemLookup;
class ShortcutManager;
class TextClipboard;

/// What the USB-device manager works through; everything must outlive the dialog.
struct ManageDevicesServices
{
    InputDeviceManager &devices;
    /// Asks before a device of the block list is activated.
    DialogRunner &dialogs;
    /// Copy puts the selected device's name here.
    TextClipboard &clipboard;
    /// Lists the devices the shortcuts' triggers name; none: only the connected and known.
    const ShortcutManager *shortcuts = nullptr;
    /// Finds the menu bar's Copy item; none: the list's Ctrl+C only.
    const MenuItemLookup *menuItems = nullptr;
};

/// "Manage USB Devices": lists the devices the input-device manager knows (connected at
/// launch, known from before, named by a shortcut), each once, with its status "Active",
/// "Connected" or "Disconnected", and activates or deactivates the selected one. Each change
/// applies to the shared record and is saved among the known devices at once; there is nothing
/// to save at the end and no undo. Devices that look like keyboards or mice are hidden unless
/// "Show All Devices" is on, and activating one asks first. No close box: Done (Return) ends
/// it, and a close request from the window manager counts as Done.
class ManageDevicesDialog : public QDialog
{
    Q_OBJECT

public:
    /// Runs a new dialog modally and returns once it has closed.
    static void manageDevices(const ManageDevicesServices &services, QWidget *parent = nullptr);

    explicit ManageDevicesDialog(const ManageDevicesServices &services, QWidget *parent = nullptr);
    ~ManageDevicesDialog() override;

    /// Rebuilds every row: the connected, then the known, then the shortcut-referenced
    /// records, once per raw name; then sorts and updates the buttons.
    void updateDeviceList();
    /// Sets the selected device's activation (true activates) and saves it at once.
    void activateSelectedDeviceRecord(bool activate);
    /// The record of the selected row; none when no row is selected.
    std::shared_ptr<GameDeviceRecord> getSelectedDeviceRecord() const;
    /// Activate only for a connected inactive device, Deactivate only for a connected active
    /// one.
    void updateButtons();
    /// The sort key of a status text: the text itself.
    static QString statusKey(const QString &status);
    /// The status shown for a record.
    static QString statusOf(const GameDeviceRecord &record);
    /// Enables the menu bar's Copy item while a row is selected.
    void Event_EnableMenuItems();
    /// Hides the dialog, which ends its modal run.
    void dismiss();

    CustomCopyListbox *DeviceListBox() const { return mDeviceListBox; }
    KV_PushButton *ActivateButton() const { return mActivateButton; }
    KV_PushButton *DeactivateButton() const { return mDeactivateButton; }
    QCheckBox *ShowAllDevices() const { return mShowAllDevices; }
    KV_PushButton *DoneButton() const { return mDoneButton; }
    QLabel *Label1() const { return mLabel1; }
    QLabel *Label2() const { return mLabel2; }

    /// A close request (the window manager, Escape) counts as Done.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addToList(const std::shared_ptr<GameDeviceRecord> &record);
    void updateDeviceRow(QTreeWidgetItem *row);
    bool confirmInvalidDeviceActivation();
    void DeviceListBox_customCopy();
    void sortList();

    ManageDevicesServices m_services;
    CustomCopyListbox *mDeviceListBox = nullptr;
    KV_PushButton *mActivateButton = nullptr;
    KV_PushButton *mDeactivateButton = nullptr;
    QCheckBox *mShowAllDevices = nullptr;
    KV_PushButton *mDoneButton = nullptr;
    QLabel *mLabel1 = nullptr;
    QLabel *mLabel2 = nullptr;
};

} // namespace Qix
