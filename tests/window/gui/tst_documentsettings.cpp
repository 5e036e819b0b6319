// "Document Settings" over a real document window, the transcript-settings pane in both of its
// modes, and the settings button that opens the dialog.
#include "window/gui/transcriptsettingsdialog.h"

#include "settingstesting.h"
#include "windowtesting.h"

#include "app/builtinpictures.h"
#include "controls/gui/cfontpopup.h"
#include "controls/gui/fontsizecombobox.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextfield.h"
#include "storage/logcapture.h"
#include "support/defaultlocale.h"
#include "support/focusorder.h"
#include "support/modaldialogs.h"
#include "support/shots.h"
#include "timecode/gui/timecodefield.h"
#include "timecode/gui/timecoderatepopup.h"
#include "timecode/gui/timeformatpopup.h"
#include "window/gui/transcriptsettingsbutton.h"
#include "window/gui/transcriptsettingscontainer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

using DialogAct = std::function<void(TranscriptSettingsDialog *)>;

// Opens a real window over a document and runs the modal dialog on it. The tests set the document
// or the preferences first, act inside run() while the dialog is up, and check the document after
// run() has returned.
class DocumentSettings : public testing::Test
{
protected:
    // rate: the document's own; none follows the preferences.
    TranscriptWindow *window(const QString &text, std::optional<qint64> rate = std::nullopt)
    {
        std::unique_ptr<AppDocument> document = f.documentWithMedia(text);
        if (rate)
            TranscriptDocumentSource::unwrap(*document)->setTimecodeFPS(*rate);
        // Setting the rate is part of the set-up, so the document starts unmodified and a later
        // isDirty() speaks of the dialog's work.
        document->setDirty(false);
        return f.openShown(std::move(document));
    }

    // Runs the dialog over the window as the window does, acting on it once it shows.
    bool run(TranscriptWindow *w, const DialogAct &act)
    {
        // Guards the expectations inside act: if the dialog did not show, they would be skipped in
        // silence and the test would pass.
        bool shown = false;
        // Arranged before displayDialog, which does not return until the dialog is closed. The act
        // therefore has to end by closing it, and may capture locals by reference.
        whenShown<TranscriptSettingsDialog>([&](TranscriptSettingsDialog *dialog) {
            shown = true;
            act(dialog);
        });
        const bool confirmed = TranscriptSettingsDialog::displayDialog(*w);
        EXPECT_TRUE(shown);
        return confirmed;
    }

    WindowFixture f;
};

TranscriptSettingsContainer *pane(TranscriptSettingsDialog *dialog)
{
    return dialog->SettingsPane();
}

// Asks isHidden() and not isVisible(): a child of a dialog that is not on screen is never visible,
// while isHidden() tells whether the check box itself was hidden. That makes it usable on the
// unshown dialog of the layout test too.
bool offered(TranscriptSettingsContainer *pane)
{
    return !pane->ConvertExistingCheck()->isHidden();
}

// A pick of a row as the user makes it.
void pick(QComboBox *popup, int row)
{
    // Setting the index from code does not emit activated, which Qt keeps for the user's own
    // choice, so the signal is raised by hand. It also goes out when the row is the current one,
    // as when a user picks the same row again.
    popup->setCurrentIndex(row);
    emit popup->activated(row);
}

// The row whose item data is the rate, or -1 from findData when no row carries it; picking -1
// would clear the popup, so callers pass rates the popup lists.
int rateRow(TranscriptSettingsContainer *pane, qint64 rate)
{
    return pane->FPSPopup()->findData(QVariant::fromValue(rate));
}

} // namespace

// Builds the dialog without a document and without showing it, so the values seen are those the
// controls have before the pane is filled.
TEST_F(DocumentSettings, the_dialog_and_its_pane_as_laid_out)
{
    TranscriptSettingsDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), u"Document Settings"_s);
    EXPECT_EQ(dialog.size(), QSize(480, 532));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(pane(&dialog)->geometry(), QRect(0, 0, 480, 480));
    EXPECT_EQ(dialog.OKButton()->text(), u"OK"_s);
    EXPECT_EQ(dialog.CancelButton()->text(), u"Cancel"_s);
    EXPECT_EQ(dialog.UseDefaultsButton()->text(), u"Use Defaults"_s);
    EXPECT_TRUE(dialog.OKButton()->isDefault());
    EXPECT_TRUE(dialog.CancelButton()->isCancelRole());
    EXPECT_EQ(dialog.CancelButton()->width(), 68);
    EXPECT_EQ(dialog.OKButton()->width(), 68);
    EXPECT_LT(dialog.CancelButton()->x(), dialog.OKButton()->x()) << "Cancel left of OK";
    // QRect::right() is x + width - 1. A button 68 wide at x 392 ends at 459, which leaves 20
    // pixels to the dialog's edge at 480.
    EXPECT_EQ(dialog.OKButton()->geometry().right(), 459);
    EXPECT_EQ(dialog.UseDefaultsButton()->geometry(), QRect(20, 492, 120, 20));
    EXPECT_EQ(dialog.UseDefaultsButton()->toolTip(),
              u"Use default values defined in the New Document section of the Preferences/Options "
              u"dialog."_s);

    // One control as expected, found by its object name. An empty text stands for a control that
    // shows none: a separator, or a popup with no row chosen.
    struct Placed
    {
        const char *name;
        QRect place; // after the pane's open moves
        QString text;
        QString toolTip;
    };
    const Placed table[] = {
        {"StaticText2", {0, 15, 120, 20}, u"Font:"_s, {}},
        {"MyFontPopup",
         {132, 13, 266, 20},
         {},
         u"The transcript font. This value is used for display and printing."_s},
        {"StaticText11", {0, 46, 120, 20}, u"Size:"_s, {}},
        {"MySizeBox",
         {132, 45, 80, 22},
         u"12"_s,
         u"The transcript font size. This value is used for display and printing."_s},
        {"Separator1", {0, 78, 480, 3}, {}, {}},
        {"StaticText5", {0, 93, 120, 20}, u"Print Margins:"_s, {}},
        {"StaticText12", {132, 93, 112, 20}, u"Units:"_s, {}},
        {"PrintUnitPopup", {266, 91, 134, 20}, {}, {}},
        {"StaticText7", {132, 128, 40, 20}, u"&Top:"_s, {}},
        {"MarginTop", {184, 127, 60, 22}, u"1.0"_s, {}},
        {"StaticText6", {266, 128, 60, 20}, u"Bottom:"_s, {}},
        {"MarginBottom", {338, 127, 60, 22}, u"0"_s, {}},
        {"StaticText8", {132, 160, 40, 20}, u"&Left:"_s, {}},
        {"MarginLeft", {184, 159, 60, 22}, u"0"_s, {}},
        {"StaticText9", {266, 160, 60, 20}, u"Right:"_s, {}},
        {"MarginRight", {338, 159, 60, 22}, u"0"_s, {}},
        {"Separator2", {0, 192, 480, 3}, {}, {}},
        {"StaticText3", {0, 215, 120, 20}, u"Frame Rate:"_s, {}},
        {"FPSPopup",
         {132, 213, 266, 20},
         u"30 fps"_s,
         u"All timecodes within the transcript are assumed to use this frame rate."_s},
        {"ConvertExistingCheck",
         {184, 248, 236, 20},
         u"Convert Existing Timecodes"_s,
         u"When you change the frame rate, you usually want to convert existing timecodes to use "
         u"the new rate. This setting does that."_s},
        {"Separator3", {0, 280, 480, 3}, {}, {}},
        {"StaticText10", {0, 301, 120, 20}, u"Timecodes:"_s, {}},
        {"InsertedTCFormat",
         {132, 299, 266, 20},
         u"[00:01:23.29]"_s,
         u"Timecodes inserted into the transcript will be formatted like this."_s},
        {"IncludeSourceCheck",
         {184, 335, 195, 20},
         u"Include Source Name"_s,
         u"Media with existing timecode data may have source or reel names associated with the "
         u"timecode. Check this to include those names in inserted timecodes."_s},
        {"OmitFramesCheck",
         {184, 360, 195, 20},
         u"Omit Frames"_s,
         u"Omits the frames, resulting in HH:MM:SS style timecodes."_s},
        {"RecognizeUnbracketedCheck",
         {132, 389, 288, 20},
         u"Recognize Unbracketed Timecodes"_s,
         u"Timecodes like 1:15 look a lot like a time of day. Normally QixNoterra requires "
         u"brackets, such as [1:15], to explicitly mark timecodes. Checking this preference "
         u"means that QixNoterra will recognize timecodes without brackets as well."_s},
    };
    // Each failure carries the control's name, since the line number is the same for the whole
    // table.
    for (const Placed &p : table) {
        auto *control = pane(&dialog)->findChild<QWidget *>(QString::fromLatin1(p.name));
        // Has to stop the test, as the next lines use the pointer.
        ASSERT_NE(control, nullptr) << p.name;
        EXPECT_EQ(control->geometry(), p.place) << p.name;
        EXPECT_EQ(control->toolTip(), p.toolTip) << p.name;
        // Stays empty for a control of a kind not listed below, which is what the separator rows
        // expect. The size box is a combo box, so its text comes from the last branch.
        QString text;
        if (auto *label = qobject_cast<QLabel *>(control))
            text = label->text();
        else if (auto *check = qobject_cast<QCheckBox *>(control))
            text = check->text();
        else if (auto *field = qobject_cast<QLineEdit *>(control))
            text = field->text();
        else if (auto *popup = qobject_cast<QComboBox *>(control))
            text = popup->currentText();
        EXPECT_EQ(text, p.text) << p.name;
    }
    EXPECT_FALSE(offered(pane(&dialog)));
    EXPECT_FALSE(pane(&dialog)->ConvertExistingCheck()->isChecked());
    QComboBox *units = pane(&dialog)->PrintUnitPopup();
    ASSERT_EQ(units->count(), 3);
    EXPECT_EQ(units->currentIndex(), -1) << "no unit chosen before the pane is filled";
    // With no row chosen the pane still answers with unit 1, so a reader of the pane gets a usable
    // unit and not 0 or -1.
    EXPECT_EQ(pane(&dialog)->getPrintUnits(), 1);
    // The stored unit is the row plus one: row 1, Centimeters, is stored as 2. The tests below
    // rely on this when they set or expect unit 2.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(units->itemData(row).toLongLong(), row + 1);
    EXPECT_EQ(units->itemText(1), u"Centimeters"_s);

    // Fifteen stops and then the first again, which shows that the order closes into a ring.
    // ConvertExistingCheck is missing from it because it is hidden until a rate is picked.
    EXPECT_EQ(
        tabOrder(dialog, pane(&dialog)->MyFontPopup(), 16),
        (QStringList{u"MyFontPopup"_s, u"FPSPopup"_s, u"InsertedTCFormat"_s,
                     u"IncludeSourceCheck"_s, u"OmitFramesCheck"_s, u"RecognizeUnbracketedCheck"_s,
                     u"MySizeBox"_s, u"MarginTop"_s, u"MarginLeft"_s, u"MarginBottom"_s,
                     u"MarginRight"_s, u"PrintUnitPopup"_s, u"OKButton"_s, u"CancelButton"_s,
                     u"UseDefaultsButton"_s, u"MyFontPopup"_s}));
}

// The values are chosen so that the controls cannot show them exactly: a rate and a format without
// a row, a font that may be absent and a margin of one third. OK must still leave them as they
// were and not write back what the controls display.
TEST_F(DocumentSettings, ok_with_nothing_changed_writes_every_value_as_it_was)
{
    TranscriptWindow *w = window(u"[00:00:01.10] Hi"_s, 23);
    TranscriptDocument &doc = f.doc(w);
    doc.setTranscriptFont(u"Arial"_s); // not installed here
    doc.setTranscriptFontSize(17);
    doc.setPrintUnits(2);
    // The arguments run top, left, bottom, right, so the bottom margin is 2.54 here.
    doc.setPrintMargins(TranscriptDocument::newPrintMargins(1.0 / 3, 0.5, 2.54, 0.75));
    doc.setTimecodeFormat(u"\u00ABx\u00BB"_s);
    doc.setTimecodeIncludeSource(true);
    doc.setTimecodeOmitFrames(true);
    doc.setTimecodeAllowUnbracketed(true);
    doc.setDirty(false, true);
    // Taken before the dialog runs, to show afterwards that OK with an unchanged rate converts no
    // timecode.
    const QString text = w->MyTranscript()->toPlainText();

    EXPECT_TRUE(run(w, [](TranscriptSettingsDialog *dialog) {
        TranscriptSettingsContainer *p = pane(dialog);
        // Skipped on a machine that does have the font, where the popup can select its row and
        // needs no placeholder.
        if (!p->MyFontPopup()->fontAvailable(u"Arial"_s)) {
            EXPECT_EQ(p->MyFontPopup()->currentIndex(), -1);
            EXPECT_EQ(p->MyFontPopup()->placeholderText(), u"Arial"_s);
        }
        EXPECT_EQ(p->MySizeBox()->currentText(), u"17"_s);
        EXPECT_EQ(p->PrintUnitPopup()->currentText(), u"Centimeters"_s);
        // The field is rounded to three decimals, but the document is expected to keep the full
        // 1/3 after OK. Reading the margin back from this text would store 0.333.
        EXPECT_EQ(p->MarginTop()->text(), u"0.333"_s);
        EXPECT_EQ(p->MarginBottom()->text(), u"2.54"_s);
        EXPECT_FALSE(offered(p)) << "loading the rate offers nothing";
        dialog->OKButton()->click();
    }));
    EXPECT_EQ(doc.transcriptFont(), u"Arial"_s);
    EXPECT_EQ(doc.transcriptFontSize(), 17);
    EXPECT_EQ(doc.printUnits(), 2);
    EXPECT_EQ(doc.printMargins(), TranscriptDocument::newPrintMargins(1.0 / 3, 0.5, 2.54, 0.75));
    EXPECT_EQ(doc.timecodeFPS(), 23);
    EXPECT_EQ(doc.timecodeFormat(), u"\u00ABx\u00BB"_s);
    EXPECT_TRUE(doc.timecodeIncludeSource());
    EXPECT_TRUE(doc.timecodeOmitFrames());
    EXPECT_TRUE(doc.timecodeAllowUnbracketed());
    EXPECT_EQ(w->MyTranscript()->toPlainText(), text);
}

// A document without settings of its own follows the preferences. OK writes the values shown into
// the document, which cuts that link even though the user edited nothing.
TEST_F(DocumentSettings, ok_gives_a_document_without_settings_its_own_copy_of_each)
{
    TranscriptWindow *w = window(u"Hi"_s);
    TranscriptDocument &doc = f.doc(w);
    EXPECT_TRUE(run(w, [](TranscriptSettingsDialog *dialog) { dialog->OKButton()->click(); }));
    // Gaining its own copies counts as a change, so the document needs saving.
    EXPECT_TRUE(doc.isDirty());
    // Changed defaults no longer reach it.
    f.preferences.setTranscriptFont(u"DejaVu Sans"_s);
    // Each preference is now set away from what the dialog showed. A setting that OK failed to
    // copy would show the new value below, such as 30 in place of 16.
    f.preferences.setTranscriptFontSize(30);
    f.preferences.setTimecodeFPS(25);
    f.preferences.setTimecodeFormat(u"{x}"_s);
    f.preferences.setPrintMargins(TranscriptDocument::newPrintMargins(2, 2, 2, 2));
    f.preferences.setTimecodeOmitFrames(true);
    EXPECT_EQ(doc.transcriptFont(), u"Arial"_s);
    EXPECT_EQ(doc.transcriptFontSize(), 16);
    EXPECT_EQ(doc.timecodeFPS(), 30);
    EXPECT_EQ(doc.timecodeFormat(), u"[x]"_s);
    EXPECT_EQ(doc.printMargins(), TranscriptDocument::newPrintMargins(1, 1, 1, 1));
    EXPECT_FALSE(doc.timecodeOmitFrames());
}

// Leaves the dialog in four ways after the same edits. The passes share one window and document,
// so a value that leaked out of one would also spoil the checks of the next.
TEST_F(DocumentSettings, cancel_the_close_box_and_use_defaults_then_cancel_write_nothing)
{
    // The document has no rate or size of its own, so these two show through it. They differ from
    // what the dialog's edits enter, 24 and 20, which tells a kept value from a written one.
    f.preferences.setTimecodeFPS(25);
    f.preferences.setTranscriptFontSize(40);
    TranscriptWindow *w = window(u"[00:00:01.10] Hi"_s);
    TranscriptDocument &doc = f.doc(w);
    doc.setDirty(false, true);
    const DialogAct leaves[] = {
        [](TranscriptSettingsDialog *dialog) { dialog->CancelButton()->click(); },
        [](TranscriptSettingsDialog *dialog) { dialog->close(); },
        [](TranscriptSettingsDialog *dialog) {
            // Sent to a field and not to the dialog, since the key has to pass through whichever
            // control has the focus before it can cancel.
            QTest::keyClick(pane(dialog)->MarginTop(), Qt::Key_Escape);
        },
        [](TranscriptSettingsDialog *dialog) {
            dialog->UseDefaultsButton()->click();
            EXPECT_TRUE(dialog->isVisible()) << "Use Defaults leaves the dialog open";
            // The defaults have replaced the 20 typed before with the preferences' 40, though only
            // in the controls.
            EXPECT_EQ(pane(dialog)->MySizeBox()->currentText(), u"40"_s);
            // The offer raised by the pick of 24 stays up when the defaults set the rate back to
            // 25.
            EXPECT_TRUE(offered(pane(dialog)));
            dialog->CancelButton()->click();
        },
    };
    for (const DialogAct &leave : leaves) {
        EXPECT_FALSE(run(w, [&leave](TranscriptSettingsDialog *dialog) {
            TranscriptSettingsContainer *p = pane(dialog);
            // Edits of several kinds, a popup, a size, a margin and a check box, so that each way
            // out has something to discard.
            pick(p->FPSPopup(), rateRow(p, 24));
            p->MySizeBox()->setEditText(u"20"_s);
            p->MarginTop()->setText(u"3"_s);
            p->IncludeSourceCheck()->setChecked(true);
            leave(dialog);
        }));
        EXPECT_FALSE(doc.isDirty());
        EXPECT_EQ(doc.timecodeFPS(), 25) << "still the preference";
        EXPECT_EQ(doc.transcriptFontSize(), 40);
        EXPECT_EQ(doc.printMargins(), TranscriptDocument::newPrintMargins(1, 1, 1, 1));
        EXPECT_FALSE(doc.timecodeIncludeSource());
        EXPECT_EQ(w->MyTranscript()->toPlainText(), u"[00:00:01.10] Hi"_s);
    }
    // The dialog must not save the preferences either, even though Use Defaults reads from them.
    EXPECT_FALSE(QFile::exists(f.preferences.file())) << "the preferences are not written";
}

// The preferences and the document are given different values first, so each one found in the
// document afterwards must have come through the Use Defaults button.
TEST_F(DocumentSettings, use_defaults_then_ok_gives_the_document_the_new_document_settings)
{
    f.preferences.setTranscriptFont(u"DejaVu Sans"_s);
    f.preferences.setTranscriptFontSize(14);
    f.preferences.setPrintUnits(3);
    f.preferences.setTimecodeFormat(u"(x)"_s);
    f.preferences.setTimecodeAllowUnbracketed(true);
    TranscriptWindow *w = window(u"Hi"_s);
    TranscriptDocument &doc = f.doc(w);
    doc.setTranscriptFont(u"DejaVu Serif"_s);
    doc.setTranscriptFontSize(30);
    doc.setPrintUnits(2);
    doc.setTimecodeFormat(u"{x}"_s);
    EXPECT_TRUE(run(w, [](TranscriptSettingsDialog *dialog) {
        // Before the button is pressed the pane shows the document's own font, not the preferred
        // one.
        EXPECT_EQ(pane(dialog)->getFont(), u"DejaVu Serif"_s);
        dialog->UseDefaultsButton()->click();
        EXPECT_EQ(pane(dialog)->MyFontPopup()->currentText(), u"DejaVu Sans"_s);
        dialog->OKButton()->click();
    }));
    EXPECT_EQ(doc.transcriptFont(), u"DejaVu Sans"_s);
    EXPECT_EQ(doc.transcriptFontSize(), 14);
    EXPECT_EQ(doc.printUnits(), 3);
    EXPECT_EQ(doc.timecodeFormat(), u"(x)"_s);
    // The document was given no value of its own for this one; the setting arrives with the
    // others.
    EXPECT_TRUE(doc.timecodeAllowUnbracketed());
    // Storing the settings is not enough: the open transcript has to take on the new font and size
    // without being reopened.
    EXPECT_EQ(w->MyTranscript()->font().family(), u"DejaVu Sans"_s) << "the window applied it";
    EXPECT_EQ(w->MyTranscript()->font().pointSize(), 14);
}

// One edit of the pane and its outcome, both in the dialog right after the edit and in the
// document after OK.
struct OfferCase
{
    const char *name;
    QString text;
    std::function<void(TranscriptSettingsContainer *)> edit;
    // Whether the conversion check box is on view after the edit.
    bool shown;
    // Whether it is ticked then. It may be ticked and OK still convert nothing, when the rate ends
    // where it began.
    bool checked;
    // The document's rate after OK, starting from 30.
    qint64 rate;
    // The transcript after OK; equal to text where no conversion is due.
    QString converted;
};

class ConvertOffer : public DocumentSettings, public testing::WithParamInterface<OfferCase>
{
};

// The offer belongs to picking a rate, while the conversion is decided at OK by comparing the old
// rate with the new one. The cases separate the two.
TEST_P(ConvertOffer, shows_once_and_converts_only_a_changed_rate)
{
    const OfferCase &c = GetParam();
    // Differs from the document's own 30, so that resetting to the defaults is a change of rate as
    // well.
    f.preferences.setTimecodeFPS(25);
    TranscriptWindow *w = window(c.text, 30);
    EXPECT_TRUE(run(w, [&c](TranscriptSettingsDialog *dialog) {
        TranscriptSettingsContainer *p = pane(dialog);
        c.edit(p);
        EXPECT_EQ(offered(p), c.shown);
        EXPECT_EQ(p->ConvertExistingCheck()->isChecked(), c.checked);
        dialog->OKButton()->click();
    }));
    EXPECT_EQ(f.doc(w).timecodeFPS(), c.rate);
    EXPECT_EQ(w->MyTranscript()->toPlainText(), c.converted);
}

INSTANTIATE_TEST_SUITE_P(
    Window, ConvertOffer,
    testing::Values(
        OfferCase{"new_rate", u"[00:00:01.10] Hi"_s,
                  [](TranscriptSettingsContainer *p) { pick(p->FPSPopup(), rateRow(p, 25)); }, true,
                  true, 25, u"[00:00:01.08] Hi"_s},
        OfferCase{"offer_declined", u"[00:00:01.10] Hi"_s,
                  [](TranscriptSettingsContainer *p) {
                      pick(p->FPSPopup(), rateRow(p, 25));
                      // The rate still changes to 25, but the code keeps its digits and now reads
                      // as frame 10 of 25.
                      p->ConvertExistingCheck()->setChecked(false);
                  },
                  true, false, 25, u"[00:00:01.10] Hi"_s},
        OfferCase{"declined_then_another_rate", u"[00:00:01.10] Hi"_s,
                  [](TranscriptSettingsContainer *p) {
                      pick(p->FPSPopup(), rateRow(p, 25));
                      p->ConvertExistingCheck()->setChecked(false);
                      // A second pick must not tick the box again, or the user's refusal would be
                      // lost by trying another rate.
                      pick(p->FPSPopup(), rateRow(p, 24));
                  },
                  true, false, 24, u"[00:00:01.10] Hi"_s},
        OfferCase{"back_to_the_old_rate", u"[00:00:01.10] Hi"_s,
                  [](TranscriptSettingsContainer *p) {
                      pick(p->FPSPopup(), rateRow(p, 25));
                      // Back at 30 the box is still shown and ticked, yet the text must come
                      // through untouched. Converting at each pick would risk rounding the frames
                      // on the way to 25 and back.
                      pick(p->FPSPopup(), rateRow(p, 30));
                  },
                  true, true, 30, u"[00:00:01.10] Hi"_s},
        OfferCase{"no_codes", u"Hi there"_s,
                  [](TranscriptSettingsContainer *p) { pick(p->FPSPopup(), rateRow(p, 25)); },
                  false, false, 25, u"Hi there"_s},
        OfferCase{"format_and_frames_only", u"[00:00:01.10] Hi"_s,
                  [](TranscriptSettingsContainer *p) {
                      // How new timecodes are written is no matter for the existing ones, so none
                      // of these three edits brings up the offer or alters the text.
                      pick(p->InsertedTCFormat(), 2);
                      p->OmitFramesCheck()->setChecked(true);
                      p->IncludeSourceCheck()->setChecked(true);
                  },
                  false, false, 30, u"[00:00:01.10] Hi"_s},
        OfferCase{"use_defaults_at_another_rate", u"[00:00:01.10] Hi"_s,
                  [](TranscriptSettingsContainer *p) { p->resetToDefaults(); }, true, true, 25,
                  u"[00:00:01.08] Hi"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// A value without a row is kept only as long as the user leaves its popup alone. Picking a row
// replaces it, even the row that was already on display.
TEST_F(DocumentSettings, a_loaded_value_no_row_holds_gives_way_to_a_pick)
{
    TranscriptWindow *w = window(u"Hi"_s, 23);
    f.doc(w).setTimecodeFormat(u"\u00ABx\u00BB"_s);
    f.doc(w).setTranscriptFont(u"Arial"_s);
    EXPECT_TRUE(run(w, [](TranscriptSettingsDialog *dialog) {
        TranscriptSettingsContainer *p = pane(dialog);
        // The rows already shown, picked again.
        pick(p->FPSPopup(), p->FPSPopup()->currentIndex());
        // The index does not change here, so only the activated signal tells the pane that the
        // user chose. Listening for index changes alone would miss it and keep the old format.
        pick(p->InsertedTCFormat(), p->InsertedTCFormat()->currentIndex());
        pick(p->MyFontPopup(), int(p->MyFontPopup()->fontIndex(u"DejaVu Sans"_s)));
        // The name of the missing font was shown as a placeholder and has to go once a real font
        // is selected.
        EXPECT_TRUE(p->MyFontPopup()->placeholderText().isEmpty());
        dialog->OKButton()->click();
    }));
    EXPECT_EQ(f.doc(w).timecodeFPS(), 30);
    EXPECT_EQ(f.doc(w).timecodeFormat(), u"[x]"_s);
    EXPECT_EQ(f.doc(w).transcriptFont(), u"DejaVu Sans"_s);
}

// Each control first gets a good value and then a bad one. What OK stores is the last good entry,
// 22 and 0.25, and not the value loaded at the start.
TEST_F(DocumentSettings,
       a_size_or_margin_that_cannot_be_stored_is_tinted_and_ok_keeps_the_last_good)
{
    TranscriptWindow *w = window(u"Hi"_s);
    f.doc(w).setTranscriptFontSize(18);
    EXPECT_TRUE(run(w, [](TranscriptSettingsDialog *dialog) {
        TranscriptSettingsContainer *p = pane(dialog);
        p->MySizeBox()->setEditText(u"22"_s);
        p->MySizeBox()->setEditText(u"0"_s);
        // The size box is an editable combo box, so the tint sits on the line edit inside it; a
        // margin is a line edit itself.
        EXPECT_EQ(p->MySizeBox()->lineEdit()->palette().color(QPalette::Base),
                  TimeCodeField::invalidColor());
        p->MarginLeft()->setText(u"0.25"_s);
        p->MarginLeft()->setText(u"a"_s);
        EXPECT_EQ(p->MarginLeft()->palette().color(QPalette::Base), TimeCodeField::invalidColor());
        // The top margin was not touched, which shows that the tint marks the bad field and not
        // the whole group.
        EXPECT_NE(p->MarginTop()->palette().color(QPalette::Base), TimeCodeField::invalidColor());
        dialog->OKButton()->click();
    }));
    EXPECT_EQ(f.doc(w).transcriptFontSize(), 22);
    EXPECT_EQ(f.doc(w).printMargins().left(), 0.25);
}

// --- preferences mode --------------------------------------------------------------------------

namespace {

// The pane on its own, filled from the preferences. There is no OK button in this mode: an
// accepted change goes straight into the preferences and their file, and the tests watch that
// file.
class NewDocumentPane : public testing::Test
{
protected:
    NewDocumentPane()
    {
        // Gives the preferences a file inside the test's folder, so that a save can be seen there
        // and read back.
        f.preferences.setFile(f.dir.filePath(u"settings.json"_s));
        p.show();
    }

    // Takes the file away as it answers, so each call covers only the changes since the one
    // before. Call stored() first when the saved values matter, because nothing is left to read
    // afterwards.
    bool saved() { return savedSinceLastLook(f.preferences); }
    std::unique_ptr<AppPreferences> stored() const { return storedPreferences(f.preferences); }

    // Keys arrive one at a time, so the pane sees each intermediate text as it would with a user
    // typing.
    void typeInto(QWidget *field, const QString &text)
    {
        field->setFont(QFont(u"DejaVu Sans"_s, 10));
        QTest::keyClicks(field, text);
    }

    // Declared before the pane and so destroyed after it: the preferences that the pane was filled
    // from outlive it.
    WindowFixture f;
    TranscriptSettingsContainer p;
};

} // namespace

// Setting a control from code can raise the same signals as a user's change. Filling must not be
// taken for an edit, or opening the preferences would already write them.
TEST_F(NewDocumentPane, filling_writes_nothing_and_each_change_is_saved_at_once)
{
    f.preferences.setTimecodeFPS(25);
    f.preferences.setTimecodeIncludeSource(true);
    p.initializeForPreferences(f.preferences);
    // The second fill meets controls that already hold values and a pane already in use, which
    // must be as silent as the first.
    p.initializeForPreferences(f.preferences);
    EXPECT_FALSE(saved()) << "filling saves nothing";
    // The example shows the last frame of a second: .24 at 25 fps, where the 30 fps default gives
    // .29. With the source name on, the reel is put in front.
    EXPECT_EQ(p.InsertedTCFormat()->itemText(0), u"[reel_001 00:01:23.24]"_s)
        << "the rate and the source name reach the examples";

    p.OmitFramesCheck()->setChecked(true);
    // Read before saved() is called, since that call removes the file.
    EXPECT_TRUE(stored()->timecodeOmitFrames());
    EXPECT_TRUE(saved());
    // The examples follow the change at once: the frames are gone and the source name stays.
    EXPECT_EQ(p.InsertedTCFormat()->itemText(0), u"[reel_001 00:01:23]"_s);

    pick(p.FPSPopup(), p.FPSPopup()->findData(QVariant::fromValue(qint64(50))));
    ASSERT_TRUE(QFile::exists(f.preferences.file()));
    EXPECT_EQ(stored()->timecodeFPS(), 50);
    EXPECT_TRUE(saved());
    // New documents have no timecodes to convert, so a changed rate brings no offer in this mode.
    EXPECT_TRUE(p.ConvertExistingCheck()->isHidden());

    // One change per remaining control, each with a test of the stored result. They run in turn on
    // the same pane, so a later entry starts from what the earlier ones left.
    const struct
    {
        const char *name;
        std::function<void()> change;
        std::function<bool(const AppPreferences &)> check;
    } changes[] = {
        {"format", [&] { pick(p.InsertedTCFormat(), 3); },
         [](const AppPreferences &s) { return s.timecodeFormat() == u"(x)"_s; }},
        {"unbracketed", [&] { p.RecognizeUnbracketedCheck()->setChecked(true); },
         [](const AppPreferences &s) { return s.timecodeAllowUnbracketed(); }},
        {"include_source", [&] { p.IncludeSourceCheck()->setChecked(false); },
         [](const AppPreferences &s) { return !s.timecodeIncludeSource(); }},
        {"units", [&] { pick(p.PrintUnitPopup(), 1); },
         [](const AppPreferences &s) { return s.printUnits() == 2; }},
        {"font", [&] { pick(p.MyFontPopup(), int(p.MyFontPopup()->fontIndex(u"DejaVu Sans"_s))); },
         [](const AppPreferences &s) { return s.transcriptFont() == u"DejaVu Sans"_s; }},
    };
    for (const auto &change : changes) {
        // The file is absent at this point, removed by the previous saved(), so what is read next
        // was written by this change alone.
        change.change();
        EXPECT_TRUE(change.check(*stored())) << change.name;
        EXPECT_TRUE(saved()) << change.name;
    }
    // Row 1 made the unit centimeters, but the number stays 1.0: the margin is reinterpreted and
    // not recalculated.
    EXPECT_EQ(p.MarginTop()->text(), u"1.0"_s) << "a change of unit converts nothing";
}

// A size or margin is judged after each key and not when the field is left, so a number half typed
// may be refused and then accepted with its next digit.
TEST_F(NewDocumentPane, each_keystroke_of_a_size_or_margin_is_saved)
{
    p.initializeForPreferences(f.preferences);
    // With the old text selected the first key replaces it; otherwise the digits would be added to
    // the size already there.
    p.MySizeBox()->lineEdit()->selectAll();
    typeInto(p.MySizeBox()->lineEdit(), u"1"_s);
    EXPECT_FALSE(saved()) << "1 point is no font size";
    EXPECT_EQ(p.MySizeBox()->lineEdit()->palette().color(QPalette::Base),
              TimeCodeField::invalidColor());
    // The text is now 14, which lies in the range, so it is stored and the tint is lifted.
    typeInto(p.MySizeBox()->lineEdit(), u"4"_s);
    EXPECT_TRUE(saved());
    EXPECT_EQ(f.preferences.transcriptFontSize(), 14);
    EXPECT_NE(p.MySizeBox()->lineEdit()->palette().color(QPalette::Base),
              TimeCodeField::invalidColor());

    p.MarginRight()->selectAll();
    typeInto(p.MarginRight(), u"2"_s);
    EXPECT_TRUE(saved());
    // "2." is only a step on the way; the save is looked for after the 5, when the field holds
    // 2.5.
    typeInto(p.MarginRight(), u"."_s);
    typeInto(p.MarginRight(), u"5"_s);
    EXPECT_TRUE(saved());
    EXPECT_EQ(f.preferences.printMargins(), TranscriptDocument::newPrintMargins(1, 1, 1, 2.5));
    // Replaces 2.5 by a letter. The field then holds no number, and the stored margin must remain
    // 2.5 and not fall to 0.
    p.MarginRight()->selectAll();
    typeInto(p.MarginRight(), u"x"_s);
    EXPECT_FALSE(saved()) << "no number, nothing stored";
    EXPECT_EQ(f.preferences.printMargins(), TranscriptDocument::newPrintMargins(1, 1, 1, 2.5));
}

// A text entered as the size under a given locale, and what becomes of it.
struct SizeCase
{
    const char *name;
    const char *locale;
    QString text;
    // Whether the text is accepted and saved; a refused one is tinted instead.
    bool stored;
    qint64 size; // what the preferences then hold
};

class NewDocumentSize : public NewDocumentPane, public testing::WithParamInterface<SizeCase>
{
};

// Acceptance shows in three places that must agree: the file is written, the preferences hold the
// size and the box is free of the tint. A refused text is left for the user to correct.
TEST_P(NewDocumentSize, stores_only_sizes_from_4_to_500)
{
    const SizeCase &c = GetParam();
    // In force before the pane is filled and the text read, because the decimal sign depends on
    // it.
    const DefaultLocale locale{QLocale(QString::fromLatin1(c.locale))};
    p.initializeForPreferences(f.preferences);
    p.MySizeBox()->setEditText(c.text);
    EXPECT_EQ(saved(), c.stored);
    EXPECT_EQ(f.preferences.transcriptFontSize(), c.size);
    EXPECT_EQ(p.MySizeBox()->lineEdit()->palette().color(QPalette::Base)
                  == TimeCodeField::invalidColor(),
              !c.stored);
    EXPECT_EQ(p.MySizeBox()->currentText(), c.text) << "the box keeps the text";
}

// 3 and 4, and 500 and 501, stand on either side of the limits. Refused texts leave the default of
// 16. The German 12,9 is read as a fraction and cut to 12, where rounding would give 13.
INSTANTIATE_TEST_SUITE_P(Window, NewDocumentSize,
                         testing::Values(SizeCase{"letters", "en_US", u"abc"_s, false, 16},
                                         SizeCase{"zero", "en_US", u"0"_s, false, 16},
                                         SizeCase{"negative", "en_US", u"-5"_s, false, 16},
                                         SizeCase{"three", "en_US", u"3"_s, false, 16},
                                         SizeCase{"four", "en_US", u"4"_s, true, 4},
                                         SizeCase{"five_hundred", "en_US", u"500"_s, true, 500},
                                         SizeCase{"too_large", "en_US", u"501"_s, false, 16},
                                         SizeCase{"german_fraction", "de_DE", u"12,9"_s, true, 12}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NewDocumentPane, margins_show_at_most_three_decimals_and_read_back_in_the_locale)
{
    f.preferences.setPrintMargins(TranscriptDocument::newPrintMargins(1, 0.5, 0.75, 2));
    p.initializeForPreferences(f.preferences);
    EXPECT_EQ(p.MarginTop()->text(), u"1.0"_s);
    EXPECT_EQ(p.MarginLeft()->text(), u"0.5"_s);
    EXPECT_EQ(p.MarginBottom()->text(), u"0.75"_s);
    EXPECT_EQ(p.MarginRight()->text(), u"2.0"_s);
    // A third is cut to three decimals, 2.54 gets no padding zeros, and a whole number keeps one
    // decimal. 1500 also shows that no thousands separator is put in.
    EXPECT_EQ(TranscriptSettingsContainer::formatMargin(1.0 / 3), u"0.333"_s);
    EXPECT_EQ(TranscriptSettingsContainer::formatMargin(2.54), u"2.54"_s);
    EXPECT_EQ(TranscriptSettingsContainer::formatMargin(1500), u"1500.0"_s);

    const DefaultLocale german{QLocale(u"de_DE"_s)};
    // Filled again so that the fields are written in the new locale; those written before still
    // carry a point.
    p.initializeForPreferences(f.preferences);
    EXPECT_EQ(p.MarginTop()->text(), u"1,0"_s);
    EXPECT_EQ(p.MarginBottom()->text(), u"0,75"_s);
    p.MarginTop()->setText(u"1,0"_s);
    // The comma has to be read as the decimal sign: 0,25 must store 0.25. The bottom and right
    // margins, which were not edited, keep their values.
    p.MarginLeft()->setText(u"0,25"_s);
    EXPECT_TRUE(saved());
    EXPECT_EQ(f.preferences.printMargins(), TranscriptDocument::newPrintMargins(1, 0.25, 0.75, 2));
}

// Two ways in which the stored name and the list of fonts can disagree. In neither may merely
// filling the pane rewrite the preference.
TEST_F(NewDocumentPane, a_font_is_found_ignoring_case_and_a_missing_one_is_kept)
{
    f.preferences.setTranscriptFont(u"dejavu sans"_s);
    p.initializeForPreferences(f.preferences);
    EXPECT_EQ(p.MyFontPopup()->currentText(), u"DejaVu Sans"_s);
    // The popup shows the installed spelling, but the difference in case is not saved as a
    // correction.
    EXPECT_FALSE(saved());

    const QString missing = u"No Such Sans QX"_s;
    f.preferences.setTranscriptFont(missing);
    // Listens from before the second fill, so that a selection raised while filling would be
    // caught.
    QSignalSpy reported(p.MyFontPopup(), &cFontPopup::FontSelected);
    p.initializeForPreferences(f.preferences);
    EXPECT_TRUE(reported.isEmpty()) << "a font that is not installed raises nothing";
    EXPECT_EQ(p.MyFontPopup()->currentIndex(), -1);
    EXPECT_EQ(p.MyFontPopup()->placeholderText(), missing);
    // No row is selected, yet the pane still answers with the stored name. This is how a document
    // or preference made on another machine keeps its font.
    EXPECT_EQ(p.getFont(), missing);
    EXPECT_EQ(f.preferences.transcriptFont(), missing);
    EXPECT_FALSE(saved());
}

// --- the settings button -----------------------------------------------------------------------

namespace {

// The button as drawn, without any background of its own.
QImage drawn(TranscriptSettingsButton &button)
{
    QImage image(button.size(), QImage::Format_ARGB32);
    // Starts fully transparent, so a pixel whose alpha is still 0 afterwards was not painted.
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out DrawWindowBackground, which render() would otherwise include
    // and which would cover the clear pixels.
    button.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// A symbol of a filled square in the middle of the cell, clear around it.
QPixmap squareMask()
{
    QImage mask(20, 20, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    // Covers pixels 5 to 14 each way, so (10, 10) lies on the symbol and (1, 1) outside it. look()
    // reads exactly these two.
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            mask.setPixelColor(x, y, Qt::black);
    return QPixmap::fromImage(mask);
}

// An appearance and the symbol's expected colour in each state, as 0xRRGGBB without alpha.
struct ButtonCase
{
    const char *name;
    bool dark;
    QRgb normal;
    QRgb over;
    QRgb pressed;
};

class SettingsButtonLook : public testing::TestWithParam<ButtonCase>
{
protected:
    // The palette belongs to the whole application, so the light one is put back for the tests
    // that follow.
    void TearDown() override { QApplication::setPalette(appearance(false)); }
};

// Reads the button in a state: the symbol's colour, and whether its corner stays clear.
std::pair<QRgb, bool> look(TranscriptSettingsButton &button)
{
    // The mask drops the alpha byte: an opaque grey reads as 0xFF999999 and becomes 0x999999,
    // comparable with the table. The clear corner shows that the tint colours the symbol and not
    // its whole cell.
    const QImage image = drawn(button);
    return {image.pixel(10, 10) & 0xFFFFFF, qAlpha(image.pixel(1, 1)) == 0};
}

} // namespace

// Takes one button through its states and then changes the appearance under it, which must select
// new colours without building another button.
TEST_P(SettingsButtonLook, tints_the_symbol_by_state_and_appearance)
{
    const ButtonCase &c = GetParam();
    QApplication::setPalette(appearance(c.dark));
    TranscriptSettingsButton button;
    // Supplies the symbol directly, so the result does not depend on the program's own picture.
    button.setMaskPicture(squareMask());
    button.resize(20, 20);
    button.show();
    ASSERT_TRUE(button.isOpen());
    EXPECT_EQ(button.currentBackdrop(), c.dark ? u"dark"_s : u"light"_s);
    EXPECT_EQ(look(button), std::pair(c.normal, true));
    button.getButton().handleMouseEnter();
    EXPECT_EQ(look(button), std::pair(c.over, true));
    // The pointer leaves before the press, so the next reading tests the pressed state on its own.
    button.getButton().handleMouseExit();
    button.setState(PictureButton::StateDown);
    EXPECT_EQ(look(button), std::pair(c.pressed, true));
    // Back to the normal state, which is the one whose colour is compared after the change of
    // appearance.
    button.setState(PictureButton::StateUp);

    // A change of appearance selects the other strip.
    QApplication::setPalette(appearance(!c.dark));
    // Called by hand after the palette changes, so the check does not wait for an event to arrive.
    button.updateBackground();
    EXPECT_EQ(button.currentBackdrop(), c.dark ? u"light"_s : u"dark"_s);
    // The normal colour of the other case: the button that began dark now has the light
    // appearance's 0x999999, and the other way round.
    EXPECT_EQ(look(button).first, c.dark ? 0x999999u : 0x646464u);
}

INSTANTIATE_TEST_SUITE_P(Window, SettingsButtonLook,
                         testing::Values(ButtonCase{"light", false, 0x999999, 0xD8D8D8, 0x666666},
                                         ButtonCase{"dark", true, 0x646464, 0xD8D8D8, 0x4A4A4A}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// The program's pictures without the settings button's mask.
class NoMaskLookup : public DefaultPictureLookup
{
public:
    std::optional<QImage> image(const QString &fileName) override
    {
        // Matched by the start of the name, so other endings of the same file name are withheld
        // too. Other pictures come from the usual lookup.
        if (fileName.startsWith(u"transcriptSettingsButtonMask"_s))
            return std::nullopt;
        return DefaultPictureLookup::image(fileName);
    }
};

} // namespace

// A missing picture must cost the button its symbol and not the window. Two windows are opened
// because the message is to appear once for both and not once for each.
TEST_F(DocumentSettings, without_the_mask_the_button_is_blank_and_that_is_logged_once)
{
    NoMaskLookup lookup;
    // In place before the windows are made, since their buttons fetch the picture while being
    // built.
    BuiltinPictures::setLookup(&lookup);
    LogCapture log;
    TranscriptWindow *first = window(u"Hi"_s);
    TranscriptWindow *second = window(u"Ho"_s);
    // The lookup is a local of this test and is registered globally, so it is taken out before it
    // goes out of scope.
    BuiltinPictures::setLookup(nullptr);
    EXPECT_EQ(log.countContaining(u"The settings button's picture is missing"_s), 1);
    for (TranscriptWindow *w : {first, second}) {
        const QImage image = drawn(*w->SettingsButton());
        bool clear = true;
        // Looks at each pixel, since a faint remnant anywhere would mean that something was drawn.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                clear = clear && qAlpha(image.pixel(x, y)) == 0;
        EXPECT_TRUE(clear);
    }
}

// Goes through the window's own two ways in, where the other tests call the dialog directly.
TEST_F(DocumentSettings, the_gear_and_the_menu_item_open_the_dialog_and_ok_applies_it)
{
    // Connects the window's request for document settings to the real dialog.
    f.services.documentSettings
        = [](TranscriptWindow &window) { return TranscriptSettingsDialog::displayDialog(window); };
    TranscriptWindow *w = window(u"Hi"_s);
    ASSERT_TRUE(w->SettingsButton()->isEnabled());
    // Set up before the click, because the click does not return until the dialog it opens has
    // been closed.
    whenShown<TranscriptSettingsDialog>([](TranscriptSettingsDialog *dialog) {
        pane(dialog)->MySizeBox()->setEditText(u"21"_s);
        dialog->OKButton()->click();
    });
    // Aimed inside the gear's symbol. The dialog has come and gone by the next line, so the
    // document can be checked at once.
    QTest::mouseClick(w->SettingsButton(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(f.doc(w).transcriptFontSize(), 21);
    EXPECT_EQ(w->MyTranscript()->font().pointSize(), 21);

    // Cancel changes nothing that could be checked afterwards, so the flag is what proves that the
    // menu item opened the dialog.
    bool shown = false;
    whenShown<TranscriptSettingsDialog>([&shown](TranscriptSettingsDialog *dialog) {
        shown = true;
        // The size stored through the gear is what the dialog loads the second time.
        EXPECT_EQ(pane(dialog)->MySizeBox()->currentText(), u"21"_s);
        dialog->CancelButton()->click();
    });
    w->_TranscriptSettings_Action();
    EXPECT_TRUE(shown);
}

// As the user sees it, the conversion offered; with QIX_SHOT_DIR set the picture is kept there.
TEST_F(DocumentSettings, picture_with_the_conversion_offered)
{
    TranscriptWindow *w = window(u"[00:00:01.10] Hi"_s, 30);
    QImage picture;
    run(w, [&picture](TranscriptSettingsDialog *dialog) {
        // A named font and size, so the picture does not follow the desktop's own settings.
        dialog->setFont(QFont(u"DejaVu Sans"_s, 9));
        TranscriptSettingsContainer *p = pane(dialog);
        // The rate differs from the document's 30 and the text has a timecode, the two things
        // needed for the offer to appear.
        pick(p->FPSPopup(), rateRow(p, 25));
        // Waits up to ten seconds for the OK button to report that it has adjusted, since grab()
        // takes the dialog just as it stands.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->OKButton()->hasAdjusted(), 10000);
        picture = dialog->grab().toImage();
        // The picture is all that is wanted, so the dialog is left without applying the new rate.
        dialog->CancelButton()->click();
    });
    // Still null if the dialog did not show or the picture was not taken.
    ASSERT_FALSE(picture.isNull());
    keepShot(picture, u"documentsettings.png"_s);
}
