// The encoding and line-ending menus, and the "Advanced Options" dialog that edits a text
// export's two options through them.
#include "controls/gui/advancedencodingoptionsdialog.h"

#include "controlstesting.h"

#include "base/gui/bugreportsources.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "controls/gui/encodingspopup.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/lineendingpopup.h"
#include "formats/plaintextformat.h"
#include "support/focusorder.h"
#include "support/modaldialogs.h"
#include "support/shots.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// One expected menu row: the text the user sees, and the internet name that getEncoding must give
// once that row is current.
struct EncodingRow
{
    QString text;
    QString internetName;
};

// The order is part of what is tested: row numbers stand for encodings throughout these tests, for
// instance row 3 for Shift JIS and row 5 for ISO Latin 1, so a new or moved row shifts the numbers
// used further down.
TEST(EncodingsPopup, lists_the_offered_encodings_in_order_and_selects_the_first)
{
    EncodingsPopup popup;
    EXPECT_EQ(popup.count(), 0) << "empty until loaded";
    popup.loadTextEncodings();
    const QList<EncodingRow> expected{
        {u"Unicode\u2122 (UTF-8)"_s, u"UTF-8"_s},
        {u"Unicode\u2122 (UTF-16)"_s, u"UTF-16"_s},
        {u"Japanese (Mac OS)"_s, u"x-mac-japanese"_s},
        {u"Japanese (Shift JIS)"_s, u"Shift_JIS"_s},
        {u"Korean (Mac OS)"_s, u"x-mac-korean"_s},
        {u"Western (ISO Latin 1)"_s, u"ISO-8859-1"_s},
        {u"Western (Mac OS Roman)"_s, u"macintosh"_s},
        {u"Western (Windows Latin 1)"_s, u"windows-1252"_s},
    };
    // This has to stop the test on a mismatch, because the loop runs to the menu's own count and
    // would read past the expected list if the menu were longer.
    ASSERT_EQ(popup.count(), expected.size());
    for (int row = 0; row < popup.count(); ++row) {
        EXPECT_EQ(popup.itemText(row), expected[row].text);
        // getEncoding reports the current row, so each row is made current before its internet
        // name is read.
        popup.setCurrentIndex(row);
        EXPECT_EQ(popup.getEncoding().internetName(), expected[row].internetName);
    }
    // The loop left row 7 current, so finding row 0 afterwards shows that loading itself moves the
    // selection back to the first row.
    popup.loadTextEncodings();
    EXPECT_EQ(popup.currentIndex(), 0);
}

TEST(EncodingsPopup, selects_the_first_row_of_an_encoding_and_row_0_for_none_or_unknown)
{
    EncodingsPopup popup;
    popup.loadTextEncodings();
    // The second load adds the same eight rows again, so Shift_JIS stands at rows 3 and 11 and the
    // search has two matches to choose from.
    popup.loadTextEncodings();
    ASSERT_EQ(popup.count(), 16) << "loading again appends";
    popup.setEncoding(TextEncoding(u"shift_jis"_s));
    EXPECT_EQ(popup.currentIndex(), 3) << "the first copy, letter case ignored";
    // None of the loaded rows is EUC-JP. The selection goes from 3 back to 0 instead of staying
    // where it was.
    popup.setEncoding(TextEncoding(u"EUC-JP"_s));
    EXPECT_EQ(popup.currentIndex(), 0);
    // Row 9 is the second copy of UTF-16 (8 + 1). Moving there first makes the return to row 0
    // visible when no encoding is given.
    popup.setCurrentIndex(9);
    popup.setEncoding(std::nullopt);
    EXPECT_EQ(popup.currentIndex(), 0);
    EXPECT_EQ(popup.getEncoding(), TextEncoding::utf8());

    // Sixteen rows are present, so the added one gets index 16. The encoding that fell back to row
    // 0 a moment ago is now found, which shows that the search goes through the menu's rows.
    popup.addEncoding(TextEncoding(u"EUC-JP"_s), QString());
    EXPECT_EQ(popup.itemText(16), u"EUC-JP"_s) << "no name: the internet name";
    popup.setEncoding(TextEncoding(u"euc-jp"_s));
    EXPECT_EQ(popup.currentIndex(), 16);
    // The name comes back in the spelling it was added with, not in the lower case it was searched
    // by.
    EXPECT_EQ(popup.getEncoding().internetName(), u"EUC-JP"_s);
}

// With no row selected the index is -1, yet reading the ending must still give a usable value. The
// expected native ending is a line feed, so this holds where Qt runs on a Unix-like system.
TEST(LineEndingPopup, starts_with_three_rows_none_selected_reading_the_native_ending)
{
    LineEndingPopup popup;
    ASSERT_EQ(popup.count(), 3);
    EXPECT_EQ(popup.itemText(0), u"Macintosh (CR)"_s);
    EXPECT_EQ(popup.itemText(1), u"Windows (CR/LF)"_s);
    EXPECT_EQ(popup.itemText(2), u"Unix (LF)"_s);
    EXPECT_EQ(popup.currentIndex(), -1);
    EXPECT_EQ(popup.getLineEnding(), u"\n"_s);
}

// An ending to set, the row it must select and the ending then read back, which differs from the
// one set whenever the native ending takes its place.
struct EndingCase
{
    // Becomes the last part of the test's name, which GoogleTest requires to be unique within the
    // table and free of spaces and punctuation.
    const char *name;
    QString ending;
    int row;
    QString readBack;
};

class LineEndingChoice : public testing::TestWithParam<EndingCase>
{
};

TEST_P(LineEndingChoice, selects_its_row_and_reads_back)
{
    const EndingCase &c = GetParam();
    LineEndingPopup popup;
    // Starting from row 0 makes the fallback visible: an ending without a row of its own must move
    // the selection to row 2, not leave it alone.
    popup.setCurrentIndex(0);
    popup.setLineEnding(c.ending);
    EXPECT_EQ(popup.currentIndex(), c.row);
    EXPECT_EQ(popup.getLineEnding(), c.readBack);
}

// Only an exact ending finds its row. LF followed by CR has the same two characters as row 1 in
// the wrong order, so it selects row 2 and reads back as a single line feed. The text shown in a
// row isn't accepted as an ending either.
INSTANTIATE_TEST_SUITE_P(Controls, LineEndingChoice,
                         testing::Values(EndingCase{"cr", u"\r"_s, 0, u"\r"_s},
                                         EndingCase{"crlf", u"\r\n"_s, 1, u"\r\n"_s},
                                         EndingCase{"lf", u"\n"_s, 2, u"\n"_s},
                                         EndingCase{"empty_is_native", u""_s, 2, u"\n"_s},
                                         EndingCase{"lfcr_is_native", u"\n\r"_s, 2, u"\n"_s},
                                         EndingCase{"text_is_native", u"Unix (LF)"_s, 2, u"\n"_s}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AdvancedEncodingOptionsDialog, window_and_controls_once_open)
{
    AdvancedEncodingOptionsDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), u"Advanced Options"_s);
    EXPECT_EQ(dialog.size(), QSize(413, 117));
    // Equal smallest and largest sizes keep the user from resizing the window.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    // The hint combines the minimize and maximize flags, so the result is false only if both are
    // off.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(dialog.isModal());

    EXPECT_EQ(dialog.StaticText1()->text(), u"Text Encoding:"_s);
    EXPECT_EQ(dialog.StaticText2()->text(), u"Line Endings:"_s);
    EXPECT_TRUE(dialog.StaticText1()->alignment() & Qt::AlignRight);
    EXPECT_TRUE(dialog.StaticText2()->alignment() & Qt::AlignRight);
    EXPECT_EQ(dialog.MyEncodingsPopup()->toolTip(),
              u"The encoding of the imported file. If you're not sure, use UTF-8."_s);
    // The dialog fills both menus while it is being constructed: the eight encodings are there,
    // with the first selected, before any format has been handed over.
    EXPECT_EQ(dialog.MyEncodingsPopup()->count(), 8);
    EXPECT_EQ(dialog.MyEncodingsPopup()->currentIndex(), 0);
    EXPECT_EQ(dialog.MyLineEndingsPopup()->count(), 3);

    // Lifted 4 pixels from where they were laid out, one row apart.
    EXPECT_EQ(dialog.MyEncodingsPopup()->geometry(), QRect(132, 12, 261, 24));
    EXPECT_EQ(dialog.MyLineEndingsPopup()->geometry(), QRect(132, 42, 261, 24));

    // Laid out Cancel first; open puts OK on the left, both 68 wide at the bottom right.
    KV_PushButton *ok = dialog.OKButton();
    KV_PushButton *cancel = dialog.CancelButton();
    EXPECT_EQ(ok->text(), u"OK"_s);
    EXPECT_EQ(cancel->text(), u"Cancel"_s);
    // Cancel ends at 325 + 68 = 393, the same right edge as the menus (132 + 261), which leaves 20
    // pixels to the window's edge at 413. OK ends at 313, 12 pixels before Cancel begins.
    EXPECT_EQ(ok->geometry(), QRect(245, 77, 68, 20));
    EXPECT_EQ(cancel->geometry(), QRect(325, 77, 68, 20));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_TRUE(cancel->isCancelRole());

    // Five stops are asked for from four controls, so the last one shows that the order closes
    // into a ring and that nothing else takes the focus in between.
    EXPECT_EQ(tabOrder(dialog, dialog.MyEncodingsPopup(), 5),
              (QStringList{u"MyEncodingsPopup"_s, u"MyLineEndingsPopup"_s, u"OKButton"_s,
                           u"CancelButton"_s, u"MyEncodingsPopup"_s}));
}

// The program's way to the dialog: the export wizard's opener, over a factory that makes it.
class EncodingOptionsFactory : public DialogFactory
{
public:
    // Each call makes a new dialog and passes its ownership to the caller, so choices made in one
    // opening can't carry over into the next through the dialog.
    std::unique_ptr<EncodingOptionsDialog> createEncodingOptions() override
    {
        return std::make_unique<AdvancedEncodingOptionsDialog>();
    }
};

class EncodingOptions : public testing::Test
{
protected:
    // Opens the dialog the way the program does and runs the given action on it. The action is
    // registered before the opener is called, because it must have run by the time the opener
    // returns: the callback holds references to this method's locals.
    void open(std::function<void(AdvancedEncodingOptionsDialog *)> act)
    {
        // Without this flag a dialog that never appeared would go unnoticed, since the
        // expectations inside the action would simply not run.
        bool shown = false;
        whenShown<AdvancedEncodingOptionsDialog>([&](AdvancedEncodingOptionsDialog *dialog) {
            shown = true;
            act(dialog);
        });
        utilities.dlgExportAdvancedEncoding(format);
        EXPECT_TRUE(shown);
    }

    // The marker tells an option that is missing from one that is stored as an empty string.
    QString option(const QString &key) const { return format.options().value(key, u"<none>"_s); }

    ScriptedDialogRunner runner;
    EncodingOptionsFactory factory;
    BugReportSources sources;
    // Built from the three members above it. Members are initialised in the order they are
    // declared, so this one has to stay below them.
    DialogUtilities utilities{runner, factory, sources};
    PlainTextFormat format;
};

// One run through the dialog: what the format holds beforehand, which rows that must show, what
// the user picks, and what the format must hold after OK.
struct ConfirmCase
{
    const char *name;
    QString storedEncoding; // empty: no option
    QString storedEnding;   // empty: no option
    int shownEncodingRow;
    int shownEndingRow;
    int pickEncodingRow; // -1: left as shown
    int pickEndingRow;   // -1: left as shown
    QString encoding;
    QString ending;
};

class EncodingOptionsConfirm : public EncodingOptions,
                               public testing::WithParamInterface<ConfirmCase>
{
};

TEST_P(EncodingOptionsConfirm, ok_writes_both_options)
{
    const ConfirmCase &c = GetParam();
    if (!c.storedEncoding.isEmpty())
        format.setEncoding(TextEncoding(c.storedEncoding));
    if (!c.storedEnding.isEmpty())
        format.setLineEnding(c.storedEnding);
    // The shown rows are compared before the picks change them, and the click on OK comes last
    // because it ends the dialog.
    open([&c](AdvancedEncodingOptionsDialog *dialog) {
        EXPECT_EQ(dialog->MyEncodingsPopup()->currentIndex(), c.shownEncodingRow);
        EXPECT_EQ(dialog->MyLineEndingsPopup()->currentIndex(), c.shownEndingRow);
        if (c.pickEncodingRow >= 0)
            dialog->MyEncodingsPopup()->setCurrentIndex(c.pickEncodingRow);
        if (c.pickEndingRow >= 0)
            dialog->MyLineEndingsPopup()->setCurrentIndex(c.pickEndingRow);
        dialog->OKButton()->click();
    });
    EXPECT_EQ(option(u"encoding"_s), c.encoding);
    EXPECT_EQ(option(u"line_endings"_s), c.ending);
}

// OK writes what the menus show, even if the user touched nothing. A stored EUC-JP has no row, so
// row 0 is shown and UTF-8 replaces it; a stored tab shows row 2 and becomes a line feed. In
// "picked_ones" the stored UTF-16 shows row 1, and picking rows 2 and 0 gives x-mac-japanese and a
// carriage return.
INSTANTIATE_TEST_SUITE_P(
    Controls, EncodingOptionsConfirm,
    testing::Values(
        ConfirmCase{"nothing_stored", {}, {}, 0, 2, -1, -1, u"UTF-8"_s, u"\n"_s},
        ConfirmCase{"encoding_outside_the_list", u"EUC-JP"_s, u"\r"_s, 0, 0, -1, -1, u"UTF-8"_s,
                    u"\r"_s},
        ConfirmCase{"stored_ones_kept", u"windows-1252"_s, u"\r\n"_s, 7, 1, -1, -1,
                    u"windows-1252"_s, u"\r\n"_s},
        ConfirmCase{"picked_ones", u"UTF-16"_s, {}, 1, 2, 2, 0, u"x-mac-japanese"_s, u"\r"_s},
        ConfirmCase{"unknown_ending", {}, u"\t"_s, 0, 2, 4, -1, u"x-mac-korean"_s, u"\n"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EncodingOptions, cancel_escape_and_the_close_box_write_nothing)
{
    const std::function<void(AdvancedEncodingOptionsDialog *)> leaves[] = {
        [](AdvancedEncodingOptionsDialog *dialog) { dialog->CancelButton()->click(); },
        [](AdvancedEncodingOptionsDialog *dialog) {
            // The key is sent to a menu, not to the dialog, so it must also work while one of the
            // controls has the focus.
            QTest::keyClick(dialog->MyLineEndingsPopup(), Qt::Key_Escape);
        },
        [](AdvancedEncodingOptionsDialog *dialog) { dialog->close(); },
    };
    // Only the encoding is stored, so the test can see both that an existing option keeps its
    // value and that a missing one isn't added.
    format.setEncoding(TextEncoding(u"macintosh"_s));
    const QMap<QString, QString> before = format.options();
    for (const auto &leave : leaves) {
        open([&leave](AdvancedEncodingOptionsDialog *dialog) {
            // Both menus are moved away from what is stored, so that anything written on leaving
            // would differ from the snapshot.
            dialog->MyEncodingsPopup()->setCurrentIndex(3);
            dialog->MyLineEndingsPopup()->setCurrentIndex(0);
            leave(dialog);
        });
        EXPECT_EQ(format.options(), before);
        EXPECT_FALSE(format.options().contains(u"line_endings"_s));
    }
}

// The line ending is neither stored nor picked here. The menu falls back to its native row, and
// confirming writes that ending along with ISO-8859-1 from row 5.
TEST_F(EncodingOptions, return_confirms)
{
    open([](AdvancedEncodingOptionsDialog *dialog) {
        dialog->MyEncodingsPopup()->setCurrentIndex(5);
        QTest::keyClick(dialog->MyEncodingsPopup(), Qt::Key_Return);
    });
    EXPECT_EQ(option(u"encoding"_s), u"ISO-8859-1"_s);
    EXPECT_EQ(option(u"line_endings"_s), u"\n"_s);
}

// As the user sees it; with QIX_SHOT_DIR set the picture is kept there.
TEST(AdvancedEncodingOptionsPicture, renders)
{
    AdvancedEncodingOptionsDialog dialog;
    // A fixed font and size keep the picture from depending on the desktop's default font.
    dialog.setFont(QFont(u"DejaVu Sans"_s, 9));
    PlainTextFormat format;
    format.setEncoding(TextEncoding(u"Shift_JIS"_s));
    dialog.setBaseTextFormat(format);
    dialog.show();
    // Being visible isn't enough for the picture: the wait also lasts until the OK button reports
    // that it has adjusted, for at most ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isVisible() && dialog.OKButton()->hasAdjusted(), 10000);
    const QImage picture = dialog.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // The grab is measured in device pixels. On a screen with a ratio of 2 it would be 826 by 234,
    // and dividing gives 413 by 117 again.
    EXPECT_EQ(picture.size() / picture.devicePixelRatio(), QSize(413, 117));
    keepShot(picture, u"advancedencodingoptions.png"_s);
}

} // namespace
