// "Manage USB Devices" over the fake device back end.
#include "input/gui/managedevicesdialog.h"

#include "base/gui/menuitemlookup.h"
#include "base/gui/scripteddialogrunner.h"
#include "controls/gui/customcopylistbox.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/textclipboard.h"
#include "input/gamecombo.h"
#include "input/gamedevicerecord.h"
#include "input/inputdevicemanager.h"
#include "input/qz_shortcut.h"
#include "input/shortcutmanager.h"
#include "storage/apppreferences.h"

#include "input/inputtesting.h"
#include "support/modaldialogs.h"
#include "support/printers.h"
#include "support/shots.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Keeps the copied text in a public member, so a test can preset it and read back what the dialog
// wrote without touching the desktop's clipboard.
class MemoryClipboard : public TextClipboard
{
public:
    QString text() const override { return content; }
    bool hasText() const override { return !content.isEmpty(); }
    void setText(const QString &text) override { content = text; }
    QString content;
};

// Takes the entry that knownActive() builds and overwrites its "active" key; whatever else that
// helper puts in the entry stays.
TypedDictionary known(const QString &name, bool active)
{
    TypedDictionary entry = knownActive(name);
    entry.setBoolean(u"active"_s, active);
    return entry;
}

/// Connected: "USB Pedal" (known and active), "Spare Pad", "Apple Keyboard" (blocked).
/// Known only: "Old Pedal" (active but absent). Two shortcuts on "USB Pedal", one on "Old Pedal".
class ManageDevices : public testing::Test
{
protected:
    // Builds the state from the bottom up: preferences first, then the device manager that is
    // given a pointer to them, then shortcuts whose triggers share that manager. No dialog is made
    // here, so a test can still change a device or record before the list is filled.
    void SetUp() override
    {
        // Points saving into the temporary folder. savedPreferences() reads this same file, so a
        // test can tell whether a click wrote anything.
        preferences.setFile(dir.filePath(u"settings.json"_s));
        preferences.setKnownDevices({known(u"USB Pedal"_s, true), known(u"Old Pedal"_s, true)});
        const QList<std::shared_ptr<FakeDevice>> connected{
            std::make_shared<FakeDevice>(u"USB Pedal"_s, QStringList{u"Button 1"_s}),
            std::make_shared<FakeDevice>(u"Spare Pad"_s, QStringList{u"a"_s}),
            std::make_shared<FakeDevice>(u"Apple Keyboard"_s, QStringList{u"Button 1"_s})};
        // Shares the very objects the back end will see. Changing fakes.first()->attached in a
        // test therefore unplugs the device for the manager too.
        fakes = connected;
        // The list is captured by value because the factory may run after SetUp() has returned,
        // when the local variable is gone. The copy still refers to the same shared devices.
        devices = std::make_shared<InputDeviceManager>(
            &preferences, [connected] { return std::make_unique<FakeGameInput>(connected); });
        shortcuts.setDeviceManager(devices);
        for (const QString &device : {u"USB Pedal"_s, u"USB Pedal"_s, u"Old Pedal"_s}) {
            auto shortcut = std::make_shared<QZ_Shortcut>();
            auto trigger = std::make_shared<GameCombo>(devices);
            trigger->setDeviceName(device);
            shortcut->trigger = trigger;
            shortcuts.add(shortcut);
        }
    }

    // Hands out references and pointers to fixture members, so a dialog built from it must end
    // before the fixture does. The last value is the menu lookup; it is null here, and the test of
    // the menu items passes its own.
    ManageDevicesServices services() { return {*devices, runner, clipboard, &shortcuts, nullptr}; }
    // Gives each row as "name: status" in the order shown, so comparing the whole list checks the
    // sorting as well as the texts.
    static QStringList rows(const ManageDevicesDialog &dialog)
    {
        QStringList rows;
        const QTreeWidget *list = dialog.DeviceListBox();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + u": "_s + list->topLevelItem(i)->text(1);
        return rows;
    }
    // Makes the first row with exactly this name current. It returns false if there is none, and
    // the tests assert on that, because a click after a failed selection would prove nothing.
    static bool select(ManageDevicesDialog &dialog, const QString &device)
    {
        QTreeWidget *list = dialog.DeviceListBox();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(0) == device) {
                list->setCurrentItem(list->topLevelItem(i));
                return true;
            }
        }
        return false;
    }
    /// "Activate" and "Deactivate" as offered now, e.g. "on off".
    static QString buttons(const ManageDevicesDialog &dialog)
    {
        return QString(dialog.ActivateButton()->isEnabled() ? u"on"_s : u"off"_s) + u" "_s
               + (dialog.DeactivateButton()->isEnabled() ? u"on"_s : u"off"_s);
    }
    // A file that was never written or can't be opened gives an empty array, so a contains() check
    // on it is simply false.
    QByteArray savedPreferences() const
    {
        QFile file(dir.filePath(u"settings.json"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The order of these members matters: they are destroyed from the bottom up. The device
    // manager goes before the preferences it points to, and the folder goes last.
    QTemporaryDir dir;
    AppPreferences preferences;
    QList<std::shared_ptr<FakeDevice>> fakes;
    std::shared_ptr<InputDeviceManager> devices;
    ShortcutManager shortcuts;
    ScriptedDialogRunner runner;
    MemoryClipboard clipboard;
};

} // namespace

TEST_F(ManageDevices, lists_each_device_once_by_status_then_name_and_hides_keyboards)
{
    ManageDevicesDialog dialog(services());
    // Active comes before connected, and connected before disconnected. "Old Pedal" is marked
    // active in the preferences but isn't plugged in, so it reads "Disconnected" and comes last.
    EXPECT_EQ(rows(dialog), (QStringList{u"USB Pedal: Active"_s, u"Spare Pad: Connected"_s,
                                         u"Old Pedal: Disconnected"_s}));
    const QTreeWidget *list = dialog.DeviceListBox();
    EXPECT_EQ(list->topLevelItem(0)->foreground(1).color(), QColor(QRgb(0x107F01)));
    EXPECT_EQ(list->topLevelItem(2)->foreground(1).color(), QColor(QRgb(0x888888)));
    // An invalid value means that no colour was set on the item at all, which is stricter than
    // comparing it with the default text colour.
    EXPECT_FALSE(list->topLevelItem(1)->data(1, Qt::ForegroundRole).isValid())
        << "Connected in the list's own colour";
    EXPECT_EQ(buttons(dialog), u"off off"_s) << "nothing selected";

    // By name, the status second.
    dialog.DeviceListBox()->sortByColumn(0, Qt::AscendingOrder);
    // The names now decide: O, S, U. This is the exact reverse of the status order, so a sort that
    // did nothing would be noticed.
    EXPECT_EQ(rows(dialog), (QStringList{u"Old Pedal: Disconnected"_s, u"Spare Pad: Connected"_s,
                                         u"USB Pedal: Active"_s}));

    // Selecting "Spare Pad" would turn "Activate" on, so "off off" after the next click shows that
    // the selection really was lost.
    ASSERT_TRUE(select(dialog, u"Spare Pad"_s));
    dialog.ShowAllDevices()->click();
    EXPECT_TRUE(rows(dialog).contains(u"Apple Keyboard: Connected"_s));
    EXPECT_EQ(rows(dialog).size(), 4);
    EXPECT_EQ(buttons(dialog), u"off off"_s) << "the rebuild clears the selection";
    // The second click unticks the box again, which hides the keyboard and brings the four rows
    // back to three.
    dialog.ShowAllDevices()->click();
    EXPECT_EQ(rows(dialog).size(), 3);
}

TEST_F(ManageDevices, two_records_of_one_display_name_get_the_first_row)
{
    // The lower-case spelling shows that names are compared without regard to case. The record is
    // changed before the dialog is built, so the first filling of the list already meets two
    // records of one name; the active one keeps the row.
    devices->getDeviceRecord(u"Spare Pad"_s)->displayName = u"usb pedal"_s;
    ManageDevicesDialog dialog(services());
    EXPECT_EQ(rows(dialog), (QStringList{u"USB Pedal: Active"_s, u"Old Pedal: Disconnected"_s}));
}

TEST_F(ManageDevices, the_buttons_follow_the_selected_record_at_once)
{
    ManageDevicesDialog dialog(services());
    ASSERT_TRUE(select(dialog, u"Spare Pad"_s));
    EXPECT_EQ(buttons(dialog), u"on off"_s);
    dialog.ActivateButton()->click();
    EXPECT_EQ(buttons(dialog), u"off on"_s);
    EXPECT_TRUE(devices->getDeviceRecord(u"Spare Pad"_s)->active);
    // With both devices active the name decides, so "Spare Pad" moves from the second row to the
    // first. mid(0, 2) leaves out "Old Pedal", which isn't affected.
    EXPECT_EQ(rows(dialog).mid(0, 2), (QStringList{u"Spare Pad: Active"_s, u"USB Pedal: Active"_s}))
        << "the row moved to the active group";
    EXPECT_TRUE(savedPreferences().contains("Spare Pad")) << "saved at once";

    // Nothing is selected anew before this click: the selection has to follow the record when its
    // row moves, or the button would act on another device or none.
    dialog.DeactivateButton()->click();
    EXPECT_EQ(buttons(dialog), u"on off"_s);
    EXPECT_FALSE(devices->getDeviceRecord(u"Spare Pad"_s)->active);
    // Deactivating clears the active flag but leaves the record preferred.
    EXPECT_TRUE(devices->getDeviceRecord(u"Spare Pad"_s)->preferred);
    EXPECT_TRUE(runner.messages().isEmpty());

    ASSERT_TRUE(select(dialog, u"Old Pedal"_s));
    EXPECT_EQ(buttons(dialog), u"off off"_s) << "a disconnected device, even an active one";
}

TEST_F(ManageDevices, activating_a_blocked_device_asks_and_deactivating_never_does)
{
    // The answers are used up in order, one for each question: the first click on "Activate" is
    // cancelled, the second confirmed. None is queued for "Deactivate", which must not ask.
    runner.addAnswer(DialogAnswer::Cancel);
    runner.addAnswer(DialogAnswer::Action);
    ManageDevicesDialog dialog(services());
    // A blocked device has no row until all devices are shown, so select() would fail without this
    // click.
    dialog.ShowAllDevices()->click();
    ASSERT_TRUE(select(dialog, u"Apple Keyboard"_s));
    dialog.ActivateButton()->click();
    ASSERT_EQ(runner.messages().size(), 1);
    const MessageRequest &question = runner.messages().first();
    EXPECT_EQ(question.title, u"Confirm Device Activation"_s);
    EXPECT_EQ(question.message, u"We don't recommend activating this device. But if you insist, "
                                u"click \u201CActivate\u201D."_s);
    EXPECT_EQ(question.actionCaption, u"Activate"_s);
    EXPECT_TRUE(question.cancelVisible);
    EXPECT_FALSE(devices->getDeviceRecord(u"Apple Keyboard"_s)->active);
    EXPECT_FALSE(savedPreferences().contains("Apple Keyboard")) << "Cancel writes nothing";

    dialog.ActivateButton()->click();
    EXPECT_TRUE(devices->getDeviceRecord(u"Apple Keyboard"_s)->active);
    EXPECT_TRUE(rows(dialog).contains(u"Apple Keyboard: Active"_s));
    EXPECT_TRUE(savedPreferences().contains("Apple Keyboard"));

    dialog.DeactivateButton()->click();
    // The two messages are those of the two clicks on "Activate"; a question on deactivating would
    // make it three.
    EXPECT_EQ(runner.messages().size(), 2) << "deactivating never asks";
    EXPECT_FALSE(devices->getDeviceRecord(u"Apple Keyboard"_s)->active);

    // Known now, but hidden again on the next opening.
    ManageDevicesDialog again(services());
    // The rows are joined so that the name is found whatever status follows it.
    EXPECT_FALSE(rows(again).join(u' ').contains(u"Apple Keyboard"_s));
}

TEST_F(ManageDevices, an_unplugged_device_reads_disconnected_with_both_buttons_off)
{
    // Unplugs "USB Pedal" before the dialog reads the devices. Its record stays active, so the
    // status must come from the connection and not from the saved flag.
    fakes.first()->attached = false;
    ManageDevicesDialog dialog(services());
    EXPECT_TRUE(rows(dialog).contains(u"USB Pedal: Disconnected"_s));
    ASSERT_TRUE(select(dialog, u"USB Pedal"_s));
    EXPECT_EQ(buttons(dialog), u"off off"_s);
    // QAbstractButton::click() does nothing on a disabled button, so neither click may reach the
    // record.
    dialog.ActivateButton()->click();
    dialog.DeactivateButton()->click();
    EXPECT_TRUE(devices->getDeviceRecord(u"USB Pedal"_s)->active) << "nothing changed";
}

TEST_F(ManageDevices, copy_takes_the_device_name_only_and_nothing_without_a_row)
{
    ManageDevicesDialog dialog(services());
    // A known text beforehand separates "left alone" from "overwritten with nothing": copying
    // without a current row must not empty the clipboard.
    clipboard.content = u"before"_s;
    dialog.DeviceListBox()->_EditCopy_Action();
    EXPECT_EQ(clipboard.content, u"before"_s);
    ASSERT_TRUE(select(dialog, u"Old Pedal"_s));
    dialog.DeviceListBox()->_EditCopy_Action();
    EXPECT_EQ(clipboard.content, u"Old Pedal"_s);
}

TEST_F(ManageDevices, without_devices_the_list_is_empty_and_nothing_is_offered)
{
    // Separate preferences and a manager without a back end factory leave nothing to list. The
    // dialog also gets no shortcut set, so it has to work with a null pointer there.
    AppPreferences none;
    auto empty = std::make_shared<InputDeviceManager>(&none, nullptr);
    MapMenuItemLookup menus;
    QAction copy;
    // The menu item starts disabled; with no row selected, the dialog's menu update must not
    // enable it.
    copy.setEnabled(false);
    menus.add(u"EditCopy"_s, &copy);
    ManageDevicesDialog dialog(ManageDevicesServices{*empty, runner, clipboard, nullptr, &menus});
    EXPECT_TRUE(rows(dialog).isEmpty());
    EXPECT_EQ(buttons(dialog), u"off off"_s);
    dialog.Event_EnableMenuItems();
    EXPECT_FALSE(copy.isEnabled());
}

TEST_F(ManageDevices, done_and_a_close_request_end_it_and_the_window_has_its_layout)
{
    for (const bool byDone : {true, false}) {
        // Has to be set up before manageDevices(), which comes back when the dialog has ended.
        // Reaching the next round is itself the proof that this way of closing works.
        whenShown<ManageDevicesDialog>([byDone](ManageDevicesDialog *dialog) {
            if (byDone)
                dialog->DoneButton()->click();
            else
                dialog->close(); // the window manager's close: there is no close box
        });
        ManageDevicesDialog::manageDevices(services());
    }

    ManageDevicesDialog dialog(services());
    EXPECT_EQ(dialog.windowTitle(), u"Manage USB Devices"_s);
    EXPECT_EQ(dialog.size(), QSize(600, 470));
    EXPECT_EQ(dialog.minimumSize(), QSize(600, 470));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(dialog.DoneButton()->isDefault());
    EXPECT_EQ(dialog.Label2()->palette().color(QPalette::WindowText), QColor(QRgb(0x7F7F7F)));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.resize(800, 600);
    // Lets the pending resize and layout events run; the geometry read below could otherwise still
    // be that of the smaller window.
    QCoreApplication::processEvents();
    const QWidget *list = dialog.DeviceListBox();
    // QRect::right() is x + width - 1, so adding 1 gives the first pixel beside the list. The
    // button starts 16 pixels further on.
    EXPECT_EQ(list->geometry().right() + 1 + 16, dialog.DoneButton()->x()) << "buttons stay right";
    EXPECT_EQ(list->geometry().bottom(), dialog.DoneButton()->geometry().bottom());
    EXPECT_GT(list->height(), 280 + 100);
    const int device = dialog.DeviceListBox()->columnWidth(0);
    // The name column takes three quarters of the visible width. The integer division drops a
    // fraction, e.g. 601 * 3 / 4 = 450, hence the tolerance of one pixel.
    EXPECT_NEAR(device, dialog.DeviceListBox()->viewport()->width() * 3 / 4, 1);
    // The tab order: list, Activate, Deactivate, Show All Devices, Done.
    QStringList order;
    QWidget *at = dialog.DeviceListBox();
    for (int i = 0; i < 5; ++i, at = at->nextInFocusChain()) {
        // The focus chain also runs through labels and through inner parts of the list, such as
        // its viewport. Skipping what takes no focus or isn't a direct child of the dialog leaves
        // the stops of the Tab key. The step in the for statement moves on first, so a stop isn't
        // recorded twice.
        while (at->focusPolicy() == Qt::NoFocus || !at->isWidgetType() || at->parent() != &dialog)
            at = at->nextInFocusChain();
        order << at->objectName();
    }
    EXPECT_EQ(order, (QStringList{u"DeviceListBox"_s, u"ActivateButton"_s, u"DeactivateButton"_s,
                                  u"ShowAllDevices"_s, u"DoneButton"_s}));
}

// With QIX_SHOT_DIR set the picture is kept there.
TEST_F(ManageDevices, picture_with_a_selected_device)
{
    ManageDevicesDialog dialog(services());
    ASSERT_TRUE(select(dialog, u"Spare Pad"_s));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage picture = dialog.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    keepShot(picture, u"managedevicesdialog.png"_s);
}
