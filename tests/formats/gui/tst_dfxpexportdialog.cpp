// The DFXP options dialog: its fixed rows, its two ways out, and the plug-in behind it.
#include "formats/gui/dfxpexportdialog.h"

#include "plugindialogtesting.h"

#include "controls/gui/kv_pushbutton.h"
#include "formats/foreigndataplugin.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// The body is empty, so what the tests use by name, such as context, doc, runner and preferences,
// is set up outside it. GoogleTest builds a new fixture object for each test, so nothing a test
// changes in the fixture carries over to the next.
class DFXPDialog : public testing::Test, public DialogContext
{
};

// One row of the form: a label and the control beside it, both looked up by object name. A null
// control skips the control checks, and controlGeometry is then left empty and unread.
struct RowCase
{
    const char *label;
    QString text;
    QRect labelGeometry;
    const char *control; // none for the two colours
    QRect controlGeometry;
};

TEST_F(DFXPDialog, window_and_rows)
{
    DFXPExportDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), u"Export to DFXP"_s);
    EXPECT_EQ(dialog.size(), QSize(600, 400));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);

    // Rectangles are x, y, width, height. Labels end at 20 + 140 = 160 and controls start at 172,
    // a gap of 12 pixels. Rows are listed from top to bottom, which is why StaticText7 stands
    // third.
    const RowCase rows[] = {
        {"StaticText1", u"Language"_s, {20, 14, 140, 20}, "PopupMenu1", {172, 13, 120, 20}},
        {"StaticText2", u"Timecode Format"_s, {20, 45, 140, 20}, "PopupMenu2", {172, 44, 160, 20}},
        {"StaticText7", u"Style Name"_s, {20, 76, 140, 20}, "EditField1", {172, 74, 160, 22}},
        {"StaticText3", u"Font"_s, {20, 109, 140, 20}, "PopupMenu3", {172, 108, 160, 20}},
        {"StaticText4", u"Size"_s, {20, 141, 140, 20}, "ComboBox1", {172, 140, 80, 20}},
        {"StaticText5", u"Text Color"_s, {20, 172, 140, 20}, nullptr, {}},
        {"StaticText6", u"Background Color"_s, {20, 204, 140, 20}, nullptr, {}},
    };
    for (const RowCase &row : rows) {
        const auto *label = dialog.findChild<QLabel *>(QString::fromLatin1(row.label));
        // ASSERT ends the test here because the lines below dereference the pointer. The lookup
        // goes by objectName, so renaming a child of the dialog breaks this test even if the
        // window looks the same.
        ASSERT_TRUE(label) << row.label;
        EXPECT_EQ(label->text(), row.text);
        EXPECT_EQ(label->geometry(), row.labelGeometry) << row.label;
        EXPECT_TRUE(label->alignment() & Qt::AlignRight) << row.label;
        if (!row.control)
            continue;
        const auto *control = dialog.findChild<QWidget *>(QString::fromLatin1(row.control));
        ASSERT_TRUE(control) << row.control;
        EXPECT_EQ(control->geometry(), row.controlGeometry) << row.control;
        // EditField1 is a line edit, so the cast gives null and the count is skipped; the menus
        // and ComboBox1 must start without items.
        if (const auto *menu = qobject_cast<const QComboBox *>(control)) {
            EXPECT_EQ(menu->count(), 0) << row.control;
        }
    }
    const auto *size = dialog.findChild<QComboBox *>(u"ComboBox1"_s);
    EXPECT_TRUE(size->isEditable());
    // Qt gives an editable combo box a completer of its own, so a null one means the dialog has to
    // take it away.
    EXPECT_EQ(size->completer(), nullptr);
    EXPECT_EQ(dialog.findChild<QLineEdit *>(u"EditField1"_s)->text(), QString());

    EXPECT_EQ(dialog.cancelButton()->geometry(), QRect(408, 360, 80, 20));
    EXPECT_EQ(dialog.exportButton()->geometry(), QRect(500, 360, 80, 20));
    EXPECT_TRUE(dialog.cancelButton()->isCancelRole());
    EXPECT_TRUE(dialog.exportButton()->isDefault());

    // Eight entries cover seven stops: the list starts and ends with CancelButton, which shows
    // that the chain closes. EditField1 comes last although its row is the third.
    EXPECT_EQ(tabOrder(dialog, dialog.cancelButton(), 8),
              (QStringList{u"CancelButton"_s, u"ExportButton"_s, u"PopupMenu1"_s, u"PopupMenu2"_s,
                           u"PopupMenu3"_s, u"ComboBox1"_s, u"EditField1"_s, u"CancelButton"_s}));
}

TEST_F(DFXPDialog, export_or_return_confirms_and_cancel_or_escape_does_not)
{
    // Each pair holds an action and the result display must return for it. Return is sent to the
    // text field, where a typing user would press it, and must still confirm the dialog.
    const std::pair<std::function<void(DFXPExportDialog *)>, bool> ways[] = {
        {[](DFXPExportDialog *d) { d->exportButton()->click(); }, true},
        {[](DFXPExportDialog *d) { d->cancelButton()->click(); }, false},
        {[](DFXPExportDialog *d) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(d->findChild<QLineEdit *>(u"EditField1"_s), &key);
         },
         true},
        {[](DFXPExportDialog *d) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d, &key);
         },
         false},
    };
    for (const auto &[act, confirmed] : ways) {
        // The action is registered before display is called, because display gives its result once
        // the action has closed the dialog.
        whenShown<DFXPExportDialog>([&act](DFXPExportDialog *d) {
            // Every export opens a fresh dialog.
            auto *style = d->findChild<QLineEdit *>(u"EditField1"_s);
            EXPECT_EQ(style->text(), QString());
            style->setFocus();
            style->setText(u"typed"_s);
            act(d);
        });
        EXPECT_EQ(DFXPExportDialog::display(context), confirmed);
    }
}

TEST_F(DFXPDialog, plugin_writes_after_export_and_shows_nothing)
{
    // The duration of 10 seconds is what the last check of the file expects as the end of the
    // paragraph, 10 * 1000 = 10000 ms.
    MediaReference media(QString(), preferences);
    media.duration = 10;
    doc->setMedia(media);
    runner.addAnswer(ChosenFile{path(u"timed.xml"_s)});
    whenShown<DFXPExportDialog>([](DFXPExportDialog *d) { d->exportButton()->click(); });
    context.prepareForExport();
    ForeignDataPlugin::getPlugin(u"dfxp"_s)->exportTranscript(context);
    EXPECT_FALSE(context.hasErrors());
    EXPECT_TRUE(runner.messages().isEmpty());
    EXPECT_TRUE(
        readFile(path(u"timed.xml"_s)).contains("<p begin=\"0ms\" end=\"10000ms\">Hi\xC3\xB7</p>"));

    whenShown<DFXPExportDialog>([](DFXPExportDialog *d) { d->cancelButton()->click(); });
    ForeignDataPlugin::getPlugin(u"dfxp"_s)->exportTranscript(context);
    // Still one file dialog after two exports: the options dialog comes first, and cancelling it
    // ends the export before a file is asked for.
    EXPECT_EQ(runner.fileDialogs().size(), 1);
}

} // namespace
