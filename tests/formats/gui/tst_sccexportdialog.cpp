// The SCC options dialog over a window's job context, and the export it leads to.
#include "formats/gui/sccexportdialog.h"

#include "plugindialogtesting.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextarea.h"
#include "formats/foreigndataplugin.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Both events are sent directly and handled before sendEvent() returns, so the window need not be
// active. A key the widget ignores travels on to its parents, so a dialog can get a Return or
// Escape pressed in one of its fields. The widget must still exist after the press, even if that
// closed the dialog, because the release goes to it too.
void press(QWidget *widget, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

// Tests either build the dialog themselves to look at it or run it through display(), which blocks
// until it closes. For the second way the user's actions are registered with whenShown() and the
// runner's answers queued beforehand; afterwards the settings and the runner's record are read.
class SCCDialog : public testing::Test, public DialogContext
{
};

TEST_F(SCCDialog, window_and_controls)
{
    SCCExportDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), u"Export to SCC"_s);
    EXPECT_EQ(dialog.size(), QSize(432, 166));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);

    const auto *channelLabel = dialog.findChild<QLabel *>(u"StaticText1"_s);
    const auto *prefixLabel = dialog.findChild<QLabel *>(u"StaticText2"_s);
    ASSERT_TRUE(channelLabel && prefixLabel);
    EXPECT_EQ(channelLabel->text(), u"Channel:"_s);
    EXPECT_EQ(prefixLabel->text(), u"Prefix:"_s);
    EXPECT_TRUE(channelLabel->alignment() & Qt::AlignRight);
    // Labels end at x 120 and the controls beside them start at 132, a gap of 12.
    EXPECT_EQ(channelLabel->geometry(), QRect(20, 14, 100, 20));
    EXPECT_EQ(prefixLabel->geometry(), QRect(20, 45, 100, 20));

    QComboBox *popup = dialog.channelPopup();
    EXPECT_EQ(popup->count(), 4);
    // The rows are CC1 to CC4, so a row index is one less than its channel.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(popup->itemText(i), u"CC%1"_s.arg(i + 1));
    EXPECT_EQ(popup->geometry(), QRect(132, 12, 100, 20)); // lined up with its label
    EXPECT_EQ(popup->toolTip(),
              u"QixNoterra will convert codes to match this closed caption channel"_s);

    QixTextArea *prefix = dialog.prefixField();
    EXPECT_EQ(prefix->geometry(), QRect(132, 44, 280, 53));
    EXPECT_TRUE(prefix->tabChangesFocus());
    EXPECT_EQ(prefix->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(prefix->toolTip(),
              u"Codes (or text) that will be placed at the start of every SCC line. You can "
              u"suppress the prefix for a given caption by including \"{NOP}\" on that line."_s);

    // Under the prefix, the codes players need.
    const QLabel *hint = dialog.prefixHint();
    EXPECT_EQ(hint->text(), u"e.g. {RCL}{ENM}{1500}; captions end with {EOC}"_s);
    EXPECT_EQ(hint->geometry(), QRect(132, 100, 280, 16));
    // QRect::bottom() is y + height - 1, so the prefix ends at 96 and the hint, starting at 100,
    // is clear of it. The hint ends at 115, above the buttons at 126.
    EXPECT_GE(hint->y(), prefix->geometry().bottom());
    EXPECT_LT(hint->geometry().bottom(), dialog.exportButton()->y());

    // "Export..." stands left of "Cancel".
    EXPECT_EQ(dialog.exportButton()->text(), u"Export..."_s);
    EXPECT_EQ(dialog.cancelButton()->text(), u"Cancel"_s);
    // The buttons are 12 apart, and Cancel ends at 412, the right edge of the prefix field (132 +
    // 280).
    EXPECT_EQ(dialog.exportButton()->geometry(), QRect(240, 126, 80, 20));
    EXPECT_EQ(dialog.cancelButton()->geometry(), QRect(332, 126, 80, 20));
    EXPECT_TRUE(dialog.exportButton()->isDefault());
    EXPECT_TRUE(dialog.cancelButton()->isCancelRole());

    // Tab moves on from the prefix instead of being typed into it.
    EXPECT_EQ(tabOrder(dialog, popup, 5),
              (QStringList{u"ChannelPopup"_s, u"PrefixField"_s, u"CancelButton"_s,
                           u"ExportButton"_s, u"ChannelPopup"_s}));
    EXPECT_EQ(prefix->toPlainText(), QString());
}

// stored fills the settings before the dialog sees them; index and prefix are what the controls
// must then show.
struct ShownCase
{
    const char *name;
    std::function<void(PluginSettings &)> stored;
    int index;
    QString prefix;
};

class SCCDialogShows : public testing::TestWithParam<ShownCase>, public DialogContext
{
};

TEST_P(SCCDialogShows, the_stored_channel_and_prefix)
{
    GetParam().stored(settings());
    SCCExportDialog dialog;
    dialog.setContext(context);
    EXPECT_EQ(dialog.channelPopup()->currentIndex(), GetParam().index);
    EXPECT_EQ(dialog.prefixField()->toPlainText(), GetParam().prefix);
}

// A stored channel from 1 to 4 shows row channel - 1, so 3 gives row 2. Numbers outside that range
// show row 0, and so does the text "2", which is not converted to a number. The prefix keeps its
// leading space and trailing tab.
INSTANTIATE_TEST_SUITE_P(
    Formats, SCCDialogShows,
    testing::Values(
        ShownCase{"nothing_stored", [](PluginSettings &) {}, 0, u""_s},
        ShownCase{"channel_3",
                  [](PluginSettings &s) {
                      s.put(u"scc.channel"_s, qint64(3));
                      s.put(u"scc.prefix"_s, u" {RCL}\t"_s);
                  },
                  2, u" {RCL}\t"_s},
        ShownCase{"channel_above_4", [](PluginSettings &s) { s.put(u"scc.channel"_s, qint64(7)); },
                  0, u""_s},
        ShownCase{"channel_0", [](PluginSettings &s) { s.put(u"scc.channel"_s, qint64(0)); }, 0,
                  u""_s},
        ShownCase{"channel_as_text", [](PluginSettings &s) { s.put(u"scc.channel"_s, u"2"_s); }, 0,
                  u""_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SCCDialog, cancel_stores_nothing)
{
    // The stored values are different from both the edits and the fallbacks used when reading, so
    // a changed or a lost setting would fail the checks.
    settings().put(u"scc.channel"_s, qint64(2));
    settings().put(u"scc.prefix"_s, u"{RCL}"_s);
    whenShown<SCCExportDialog>([](SCCExportDialog *dialog) {
        dialog->channelPopup()->setCurrentIndex(3);
        dialog->prefixField()->setPlainText(u"changed"_s);
        dialog->cancelButton()->click();
    });
    EXPECT_FALSE(SCCExportDialog::display(context));
    EXPECT_EQ(settings().getInteger(u"scc.channel"_s, 1), 2);
    EXPECT_EQ(settings().getString(u"scc.prefix"_s, {}), u"{RCL}"_s);
    EXPECT_FALSE(settings().hasKey(u"scc.export_file"_s));
    EXPECT_TRUE(runner.fileDialogs().isEmpty());
}

TEST_F(SCCDialog, cancelled_file_chooser_keeps_the_dialog_open_until_a_file_is_chosen)
{
    // The answers are used in order: the first click on Export meets the cancelled chooser, the
    // second gets the file.
    runner.addAnswer(DialogAnswer::Cancel);
    runner.addAnswer(ChosenFile{path(u"talk.scc"_s)});
    bool stayedOpen = false;
    whenShown<SCCExportDialog>([&](SCCExportDialog *dialog) {
        dialog->channelPopup()->setCurrentIndex(1);
        dialog->prefixField()->setPlainText(u"  {RCL}{ENM}{1500} "_s);
        dialog->exportButton()->click();
        stayedOpen = dialog->isVisible();
        EXPECT_EQ(dialog->prefixField()->toPlainText(), u"  {RCL}{ENM}{1500} "_s);
        // The settings are written after a file is chosen, so a cancelled chooser leaves them as
        // they were while the dialog keeps the edits.
        EXPECT_FALSE(settings().hasKey(u"scc.prefix"_s));
        dialog->exportButton()->click();
    });
    EXPECT_TRUE(SCCExportDialog::display(context));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(runner.fileDialogs().size(), 2);
    EXPECT_EQ(runner.fileDialogs().first().actionCaption, u"Export"_s);
    EXPECT_EQ(runner.fileDialogs().first().filter, u"SCC Files (*.scc)"_s);
    // Row 1 is stored as channel 2.
    EXPECT_EQ(settings().getInteger(u"scc.channel"_s, 0), 2);
    EXPECT_EQ(settings().getString(u"scc.prefix"_s, {}), u"  {RCL}{ENM}{1500} "_s); // untrimmed
    EXPECT_EQ(settings().getString(u"scc.export_file"_s, {}), path(u"talk.scc"_s));
}

TEST_F(SCCDialog, confirming_empty_settings_writes_channel_1_and_an_empty_prefix)
{
    runner.addAnswer(ChosenFile{path(u"talk.scc"_s)});
    // Text in place of a number shows row 0, so confirming overwrites it with channel 1. The
    // fallbacks 0 and "x" differ from the expected values, so a missing entry cannot pass for a
    // written one.
    settings().put(u"scc.channel"_s, u"broken"_s);
    whenShown<SCCExportDialog>([](SCCExportDialog *dialog) { dialog->exportButton()->click(); });
    EXPECT_TRUE(SCCExportDialog::display(context));
    EXPECT_EQ(settings().getInteger(u"scc.channel"_s, 0), 1);
    EXPECT_EQ(settings().getString(u"scc.prefix"_s, u"x"_s), QString());
}

TEST_F(SCCDialog, return_runs_export_and_escape_cancel)
{
    // One answer serves both runs, because Escape ends the first without opening a file chooser.
    runner.addAnswer(ChosenFile{path(u"talk.scc"_s)});
    whenShown<SCCExportDialog>([](SCCExportDialog *dialog) {
        dialog->prefixField()->setFocus();
        press(dialog->prefixField(), Qt::Key_Escape);
    });
    EXPECT_FALSE(SCCExportDialog::display(context));
    EXPECT_TRUE(runner.fileDialogs().isEmpty());

    whenShown<SCCExportDialog>([](SCCExportDialog *dialog) {
        dialog->prefixField()->setFocus();
        dialog->prefixField()->setPlainText(u"{RCL}"_s);
        press(dialog->prefixField(), Qt::Key_Return); // no line break in the prefix
    });
    EXPECT_TRUE(SCCExportDialog::display(context));
    EXPECT_EQ(settings().getString(u"scc.prefix"_s, {}), u"{RCL}"_s);
}

// The whole export as the window runs it: options dialog, file chooser, file, warning.
TEST_F(SCCDialog, plugin_export_through_the_dialogs)
{
    runner.addAnswer(ChosenFile{path(u"talk.scc"_s)});
    runner.addAnswer(DialogAnswer::Action); // the warnings
    runner.addAnswer(DialogAnswer::Action);
    whenShown<SCCExportDialog>([](SCCExportDialog *dialog) {
        dialog->channelPopup()->setCurrentIndex(1);
        dialog->exportButton()->click();
    });
    // The context is prepared once, before the first export; the second export below runs on the
    // same context.
    context.prepareForExport();
    ForeignDataPlugin::getPlugin(u"scc"_s)->exportTranscript(context);
    EXPECT_FALSE(context.hasErrors()) << context.errors().toStdString();
    EXPECT_EQ(readFile(path(u"talk.scc"_s)), "Scenarist_SCC V1.0\n\n00:00:00:00\tc8e9 19b6\n\n");
    // The count is asserted because first() and last() need entries to read, and two messages make
    // them distinct.
    ASSERT_EQ(runner.messages().size(), 2);
    EXPECT_EQ(runner.messages().first().title, u"SCC Export Warning"_s);
    EXPECT_EQ(runner.messages().first().message,
              u"The following values have no SCC equivalent and were converted to '£'"_s);
    EXPECT_EQ(runner.messages().first().explanation, u"÷"_s);
    // Without a prefix nor a code in the caption, nothing would show.
    EXPECT_EQ(runner.messages().last().title, u"SCC Export Warning"_s);
    EXPECT_EQ(runner.messages().last().message,
              u"These captions contain no display codes, so players will show nothing."_s);

    // The next export from the window offers the last choices again.
    whenShown<SCCExportDialog>([](SCCExportDialog *dialog) {
        // Channel 2 was stored by the first export, so row 1 is selected again.
        EXPECT_EQ(dialog->channelPopup()->currentIndex(), 1);
        dialog->cancelButton()->click();
    });
    ForeignDataPlugin::getPlugin(u"scc"_s)->exportTranscript(context);
    // Still the one chooser from the first export, since the second was cancelled in the options
    // dialog.
    EXPECT_EQ(runner.fileDialogs().size(), 1);
}

} // namespace
