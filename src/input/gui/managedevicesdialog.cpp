/*
 * Shows game device records in a two-column list and switches their active flag. updateDeviceList
 * gathers records from the device manager and the shortcuts, addToList turns each accepted one
 * into a DeviceRow, and updateDeviceRow writes its texts and colors. A row shares its record with
 * the rest of the program, so a change made through the buttons reaches the record itself, then
 * the manager, then the row. After a change to rows or records the list is sorted first and the
 * buttons are brought up to date last, since their state is derived from the selected record.
 */
#include "input/gui/managedevicesdialog.h"

#include "base/gui/dialogrunner.h"
#include "controls/gui/customcopylistbox.h"
#include "controls/gui/dialogcontrols.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/textclipboard.h"
#include "controls/gui/zyl_controls.h"
#include "input/gamedevicerecord.h"
#include "input/inputdevicemanager.h"
#include "input/shortcutmanager.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QSet>
#include <QTreeWidgetItem>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// The values are the tree's column indexes and must match the order of the header labels set in
// the constructor.
enum Column { DeviceColumn = 0, StatusColumn = 1 };

// This QColor constructor ignores the alpha byte, so 0x107F01 gives an opaque green (16, 127, 1)
// although its top byte is zero.
const QColor s_activeColor(QRgb(0x107F01));
const QColor s_disconnectedColor(QRgb(0x888888));

/// A row of the list: the shared record itself, and the order of the sorted column.
class DeviceRow : public QTreeWidgetItem
{
public:
    // The row becomes a co-owner of the record, which therefore lives at least as long as the row,
    // whatever happens to the lists it came from.
    explicit DeviceRow(std::shared_ptr<GameDeviceRecord> record)
        : record(std::move(record))
    {}

    // Device: by name, then status; Status: by status, then name. The parts are joined by
    // "," and the keys compared whole, in the user's collation.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // A row outside a tree has no sort column to ask for and falls back to the order by
        // status.
        const int column = treeWidget() ? treeWidget()->sortColumn() : StatusColumn;
        return QString::localeAwareCompare(key(*this, column), key(other, column)) < 0;
    }

    // Not null for rows made by addToList, because updateDeviceList skips null records before
    // calling it.
    std::shared_ptr<GameDeviceRecord> record;

private:
    // Works on the displayed texts, so the other row needs no cast. A device "Pedal" with status
    // "Active" gives "Pedal,Active" for the Device column and "Active,Pedal" for the Status
    // column; the second part decides between rows whose first part is equal.
    static QString key(const QTreeWidgetItem &row, int column)
    {
        const QString device = row.text(DeviceColumn);
        const QString status = ManageDevicesDialog::statusKey(row.text(StatusColumn));
        return column == DeviceColumn ? device + u","_s + status : status + u","_s + device;
    }
};

// Builds a wrapped text label at a fixed place. The parent owns it through Qt's object tree, so
// the caller keeps a plain pointer and never deletes it.
QLabel *makeNote(QWidget *parent, const QString &name, const QString &text, const QRect &at)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    ZYL_Controls::setText(label, text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(at);
    return label;
}

} // namespace

void ManageDevicesDialog::manageDevices(const ManageDevicesServices &services, QWidget *parent)
{
    // The dialog lives on the stack: exec() blocks until dismiss() hides it, so the objects behind
    // the services need to last only until this call returns.
    ManageDevicesDialog dialog(services, parent);
    dialog.exec();
}

// The services struct is copied, but its members are references and pointers, so the copy still
// works on the caller's objects. CustomizeWindowHint drops the default title bar buttons and
// WindowTitleHint brings back the title alone.
ManageDevicesDialog::ManageDevicesDialog(const ManageDevicesServices &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_services(services)
{
    setWindowTitle(u"Manage USB Devices"_s);
    setModal(true);
    // The minimum equals the opening size, so the fixed positions below are for the smallest
    // window: the button column ends at 484 + 96 = 580, which leaves the same 20 pixel margin as
    // on the left.
    setMinimumSize(600, 470);
    resize(600, 470);

    mLabel1 = makeNote(this, u"Label1"_s,
                       u"Use this window to control which USB devices can trigger shortcuts.\n\n"
                       u"A USB input device must be connected and active to be used with "
                       u"QixNoterra. Once activated, you may assign triggers to buttons on the "
                       u"device when editing shortcuts and snippets."_s,
                       QRect(20, 14, 560, 78));
    EdgeAnchors::setLocks(mLabel1, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right);

    mDeviceListBox = new CustomCopyListbox(services.menuItems, this);
    mDeviceListBox->setObjectName(u"DeviceListBox"_s);
    mDeviceListBox->setColumnCount(2);
    mDeviceListBox->setHeaderLabels({u"Device"_s, u"Status"_s});
    mDeviceListBox->setRootIsDecorated(false);
    mDeviceListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    mDeviceListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mDeviceListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mDeviceListBox->header()->setStretchLastSection(true);
    mDeviceListBox->header()->setSectionsMovable(false);
    mDeviceListBox->setGeometry(20, 100, 448, 280);
    // Resize events go to the viewport, not to the dialog, so eventFilter has to watch it to keep
    // the column widths in proportion.
    mDeviceListBox->viewport()->installEventFilter(this);
    EdgeAnchors::setLocks(mDeviceListBox, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                              | AnchorEdge::Bottom);
    // Both columns sort ascending; the list opens sorted by status.
    mDeviceListBox->setSortingEnabled(true);
    mDeviceListBox->sortByColumn(StatusColumn, Qt::AscendingOrder);
    // The slot uses both activation buttons, which are created further down; this works because no
    // row exists, and so no selection can change, until updateDeviceList runs at the end.
    connect(mDeviceListBox, &QTreeWidget::itemSelectionChanged, this,
            &ManageDevicesDialog::updateButtons);
    connect(mDeviceListBox, &CustomCopyListbox::customCopy, this,
            &ManageDevicesDialog::DeviceListBox_customCopy);

    mActivateButton
        = DialogControls::button(this, u"ActivateButton"_s, u"Activate"_s, QRect(484, 100, 96, 20));
    mActivateButton->setToolTip(u"Activate a USB device and you can assign shortcuts to it"_s);
    EdgeAnchors::setLocks(mActivateButton, AnchorEdge::Right | AnchorEdge::Top);
    connect(mActivateButton, &QPushButton::clicked, this,
            [this] { activateSelectedDeviceRecord(true); });
    mDeactivateButton = DialogControls::button(this, u"DeactivateButton"_s, u"Deactivate"_s,
                                               QRect(484, 128, 96, 20));
    mDeactivateButton->setToolTip(u"QixNoterra will ignore deactivated devices"_s);
    EdgeAnchors::setLocks(mDeactivateButton, AnchorEdge::Right | AnchorEdge::Top);
    connect(mDeactivateButton, &QPushButton::clicked, this,
            [this] { activateSelectedDeviceRecord(false); });
    mDoneButton = DialogControls::button(this, u"DoneButton"_s, u"Done"_s, QRect(484, 360, 96, 20));
    mDoneButton->setDefaultRole(true);
    mDoneButton->setVerticalAlign(2); // level with the list's lower edge at its native height
    EdgeAnchors::setLocks(mDoneButton, AnchorEdge::Right | AnchorEdge::Bottom);
    connect(mDoneButton, &QPushButton::clicked, this, &ManageDevicesDialog::dismiss);

    mShowAllDevices = DialogControls::check(
        this, u"ShowAllDevices"_s, u"Show All Devices"_s, QRect(20, 392, 200, 20),
        u"QixNoterra normally hides some USB devices that it thinks aren't input devices. "
        u"Check this to show all devices."_s);
    EdgeAnchors::setLocks(mShowAllDevices, AnchorEdge::Left | AnchorEdge::Bottom);
    // clicked comes from the user's action and not from setChecked(), so code that sets the box
    // must call updateDeviceList itself. The signal's checked argument is dropped, and addToList
    // reads the box instead.
    connect(mShowAllDevices, &QCheckBox::clicked, this, &ManageDevicesDialog::updateDeviceList);

    mLabel2 = makeNote(this, u"Label2"_s,
                       u"Connected devices are based on devices that were connected when "
                       u"QixNoterra was opened. If you have plugged or unplugged USB devices since "
                       u"launching QixNoterra, you will need to quit and relaunch the app for "
                       u"them to be recognized."_s,
                       QRect(20, 418, 560, 44));
    // Changes a copy of the label's own palette, so the grey text stays limited to this note.
    QPalette grey = mLabel2->palette();
    grey.setColor(QPalette::WindowText, QColor(QRgb(0x7F7F7F)));
    mLabel2->setPalette(grey);
    EdgeAnchors::setLocks(mLabel2, AnchorEdge::Left | AnchorEdge::Right | AnchorEdge::Bottom);

    // The tab order is list, Activate, Deactivate, Show All Devices, Done. It differs from the
    // order of creation, in which Done comes before the check box.
    setTabOrder(mDeviceListBox, mActivateButton);
    setTabOrder(mActivateButton, mDeactivateButton);
    setTabOrder(mDeactivateButton, mShowAllDevices);
    setTabOrder(mShowAllDevices, mDoneButton);

    // Has to come last: addToList reads mShowAllDevices and updateButtons uses both activation
    // buttons, and these pointers are null until the controls above have been made.
    updateDeviceList();
}

ManageDevicesDialog::~ManageDevicesDialog() = default;

// --- the rows ---------------------------------------------------------------------------------

QString ManageDevicesDialog::statusKey(const QString &status)
{
    // The plain text already gives the wanted order: ascending, "Active" comes before "Connected"
    // and "Connected" before "Disconnected", so active devices head the list.
    return status;
}

QString ManageDevicesDialog::statusOf(const GameDeviceRecord &record)
{
    // Connection is tested before activation, so a record that is still marked active but is
    // unplugged shows "Disconnected", not "Active".
    if (!record.connected())
        return u"Disconnected"_s;
    return record.active ? u"Active"_s : u"Connected"_s;
}

void ManageDevicesDialog::updateDeviceList()
{
    // Deletes the rows and with them the selection; the records live on with their other owners.
    // After a rebuild no row is selected.
    mDeviceListBox->clear();
    QSet<QString> seen; // raw names, letter case ignored
    // The order of the sources decides which record wins. If the connected records hold "Pedal"
    // and the preferred ones "PEDAL", both become "pedal" and only the connected record gets a
    // row.
    QList<std::shared_ptr<GameDeviceRecord>> records = m_services.devices.connectedDeviceRecords();
    records << m_services.devices.preferredDeviceRecords();
    if (m_services.shortcuts)
        records << m_services.shortcuts->referencedDeviceRecords();
    for (const auto &record : records) {
        if (!record)
            continue;
        const QString name = record->rawName.toLower();
        if (seen.contains(name))
            continue;
        addToList(record);
        seen.insert(name);
    }
    sortList();
    updateButtons();
}

void ManageDevicesDialog::addToList(const std::shared_ptr<GameDeviceRecord> &record)
{
    // A second check, on the displayed name this time: two records with different raw names but
    // the same display name, letter case ignored, would look identical in the list, so the first
    // one keeps the row.
    for (int i = 0; i < mDeviceListBox->topLevelItemCount(); ++i) {
        if (mDeviceListBox->topLevelItem(i)
                ->text(DeviceColumn)
                .compare(record->displayName, Qt::CaseInsensitive)
            == 0)
            return;
    }
    // The box is read at each rebuild, so toggling it shows or hides these devices without
    // touching their records.
    if (!mShowAllDevices->isChecked() && m_services.devices.isInvalidDevice(record.get()))
        return;
    auto *row = new DeviceRow(record);
    row->setText(DeviceColumn, record->displayName);
    // From here on the tree owns the row and deletes it on clear(). The row is added before its
    // status is set, and the caller sorts once all rows are complete.
    mDeviceListBox->addTopLevelItem(row);
    updateDeviceRow(row);
}

void ManageDevicesDialog::updateDeviceRow(QTreeWidgetItem *row)
{
    // The cast relies on the list's rows being DeviceRow objects, as addToList makes them; a row
    // of another type would break it. A null pointer stays null and is caught below.
    const auto *device = static_cast<DeviceRow *>(row);
    if (!device || !device->record)
        return;
    const QString status = statusOf(*device->record);
    row->setText(DeviceColumn, device->record->displayName);
    row->setText(StatusColumn, status);
    if (status == u"Active"_s)
        row->setForeground(StatusColumn, s_activeColor);
    else if (status == u"Disconnected"_s)
        row->setForeground(StatusColumn, s_disconnectedColor);
    else
        row->setData(StatusColumn, Qt::ForegroundRole, QVariant());
}

void ManageDevicesDialog::sortList()
{
    // Uses the column and direction the header shows now, so a sort order chosen by the user
    // survives rebuilds and activation changes.
    mDeviceListBox->sortItems(mDeviceListBox->sortColumn(),
                              mDeviceListBox->header()->sortIndicatorOrder());
}

std::shared_ptr<GameDeviceRecord> ManageDevicesDialog::getSelectedDeviceRecord() const
{
    const QList<QTreeWidgetItem *> selected = mDeviceListBox->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    // Single selection is set on the list, so the first selected row is the only one.
    return static_cast<DeviceRow *>(selected.first())->record;
}

void ManageDevicesDialog::updateButtons()
{
    const std::shared_ptr<GameDeviceRecord> record = getSelectedDeviceRecord();
    // False without a record, which keeps the two conditions below from reading a null pointer.
    // With a disconnected device both buttons are off; with a connected one exactly one is on.
    const bool connected = record && record->connected();
    mActivateButton->setEnabled(connected && !record->active);
    mDeactivateButton->setEnabled(connected && record->active);
}

// --- activation -------------------------------------------------------------------------------

void ManageDevicesDialog::activateSelectedDeviceRecord(bool activate)
{
    // Does not test the connection itself; updateButtons keeps the buttons disabled for a
    // disconnected device, and other callers must decide that for themselves.
    const QList<QTreeWidgetItem *> selected = mDeviceListBox->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *row = selected.first();
    const std::shared_ptr<GameDeviceRecord> record = static_cast<DeviceRow *>(row)->record;
    if (!record)
        return;
    // Only activation asks, deactivation never does. A refusal returns before the record is
    // changed, so nothing has to be restored.
    if (activate && m_services.devices.isInvalidDevice(record.get())
        && !confirmInvalidDeviceActivation())
        return;
    // The flag is set first because both the manager and the row take their data from the record.
    record->active = activate;
    m_services.devices.updateDeviceRecord(*record);
    updateDeviceRow(row);
    // The new status can move the row, for example up from the "Connected" group to the "Active"
    // group. The row object stays the same, so it remains selected.
    sortList();
    // The buttons follow the record at once, also though the selection did not change.
    updateButtons();
}

bool ManageDevicesDialog::confirmInvalidDeviceActivation()
{
    MessageRequest request;
    request.parent = this;
    request.icon = MessageIcon::Caution;
    request.title = u"Confirm Device Activation"_s;
    request.message
        = u"We don't recommend activating this device. But if you insist, click \u201CActivate\u201D."_s;
    request.explanation
        = u"Devices that appear to be keyboards or mice, or devices we've found troublesome in "
          u"the past, should not be activated. (You don't need to activate keyboards to use "
          u"keyboard-based shortcuts.)"_s;
    request.actionCaption = u"Activate"_s;
    request.cancelVisible = true;
    request.cancelCaption = u"Cancel"_s;
    // Any answer other than the action button, such as Cancel, counts as a refusal.
    return m_services.dialogs.runMessage(request) == DialogAnswer::Action;
}

// --- copy, menus, ending ----------------------------------------------------------------------

void ManageDevicesDialog::DeviceListBox_customCopy()
{
    // With no selection the clipboard keeps its content. Otherwise only the name is copied,
    // without the status.
    const QList<QTreeWidgetItem *> selected = mDeviceListBox->selectedItems();
    if (selected.isEmpty())
        return;
    m_services.clipboard.setText(selected.first()->text(DeviceColumn));
}

void ManageDevicesDialog::Event_EnableMenuItems()
{
    mDeviceListBox->Event_EnableMenuItems();
}

void ManageDevicesDialog::dismiss()
{
    // Hiding a modal QDialog ends its exec() loop. No result code is set, as manageDevices does
    // not read one.
    hide();
}

// QDialog calls this for Escape and for close events, so those endings take the same path as the
// Done button.
void ManageDevicesDialog::reject()
{
    dismiss();
}

bool ManageDevicesDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The Device column takes three quarters of the list, the Status column the rest.
    if (watched == mDeviceListBox->viewport() && event->type() == QEvent::Resize)
        mDeviceListBox->setColumnWidth(DeviceColumn, mDeviceListBox->viewport()->width() * 3 / 4);
    // The resize is only observed here and handed on, so the list can still lay itself out.
    return QDialog::eventFilter(watched, event);
}

} // namespace Qix
