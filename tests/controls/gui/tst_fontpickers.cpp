// The font-size box, the font pop-up and the font record.
#include "controls/gui/cfontpopup.h"
#include "controls/gui/fontinfo.h"
#include "controls/gui/fontsizecombobox.h"
#include "support/defaultlocale.h"

#include <QFontDatabase>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

TEST(FontSizeComboBox, opens_with_the_sizes_and_12)
{
    FontSizeComboBox box;
    EXPECT_TRUE(box.isEditable());
    ASSERT_EQ(box.count(), 17);
    QList<int> rows;
    for (int row = 0; row < box.count(); ++row)
        rows << box.itemText(row).toInt();
    EXPECT_EQ(rows, (QList<int>{8, 9, 10, 11, 12, 13, 14, 16, 18, 24, 30, 36, 42, 48, 54, 60, 72}));
    EXPECT_EQ(box.currentText(), u"12"_s);
    EXPECT_EQ(box.getSize(), 12);

    box.setCurrentIndex(16);
    EXPECT_EQ(box.getSize(), 72);
    // 15 lies between the rows 14 and 16. It appears as typed text, and the count stays at 17
    // because no row is inserted for it.
    box.setSize(15);
    EXPECT_EQ(box.currentText(), u"15"_s) << "not a row, shown all the same";
    EXPECT_EQ(box.getSize(), 15);
    EXPECT_EQ(box.count(), 17);
    box.setSize(-4);
    EXPECT_EQ(box.currentText(), u"-4"_s);
    // In a locale such as en_US the number could be written as 123,456; the box must show the bare
    // digits.
    box.setSize(123456);
    EXPECT_EQ(box.currentText(), u"123456"_s) << "no grouping";
}

struct SizeText
{
    const char *name;
    const char *locale;
    QString text;
    // Wider than an int, because the largest expected size, 1e15, doesn't fit in 32 bits.
    qint64 size;
};

class FontSizeText : public testing::TestWithParam<SizeText>
{
};

TEST_P(FontSizeText, reads_as_a_whole_number_in_the_users_locale)
{
    const SizeText &c = GetParam();
    // Comes before the box, so that the box is both created and read under the locale of the case.
    const DefaultLocale locale{QLocale(QString::fromLatin1(c.locale))};
    FontSizeComboBox box;
    box.setEditText(c.text);
    EXPECT_EQ(box.getSize(), c.size);
}

// Fractions are cut towards zero, so -3.5 gives -3 and not -4. Text that isn't a number as a whole
// counts as 0, which is why "14pt" doesn't give 14. 1e400 is beyond the range of a double and also
// gives 0, whereas 1e300 can be read and is held to 1e15.
INSTANTIATE_TEST_SUITE_P(
    Controls, FontSizeText,
    testing::Values(SizeText{"empty", "en_US", u""_s, 0}, SizeText{"letters", "en_US", u"abc"_s, 0},
                    SizeText{"fraction", "en_US", u"12.9"_s, 12},
                    SizeText{"negative_fraction", "en_US", u"-3.5"_s, -3},
                    SizeText{"german_fraction", "de_DE", u"12,9"_s, 12},
                    SizeText{"german_point_is_no_decimal", "de_DE", u"12.9"_s, 0},
                    SizeText{"too_large_for_a_double", "en_US", u"1e400"_s, 0},
                    SizeText{"huge", "en_US", u"1e300"_s, qint64(1e15)},
                    SizeText{"trailing_letters", "en_US", u"14pt"_s, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FontPopup, lists_the_names_sorted_and_selects_by_name_ignoring_case)
{
    // Sorting ignores case: by character code the lower-case "abyssinica" would come last, after
    // both capitalised names.
    cFontPopup popup({u"Serif"_s, u"abyssinica"_s, u"DejaVu Sans"_s, u"Serif"_s}, nullptr);
    EXPECT_EQ(popup.fonts(),
              (QStringList{u"abyssinica"_s, u"DejaVu Sans"_s, u"Serif"_s, u"Serif"_s}));
    ASSERT_EQ(popup.count(), 4) << "a name listed twice stands twice";
    EXPECT_EQ(popup.currentIndex(), -1);
    EXPECT_EQ(popup.fontIndex(u"serif"_s), 2) << "the first of the two";

    QSignalSpy selected(&popup, &cFontPopup::FontSelected);
    popup.setToFont(u"dejavu sans"_s);
    EXPECT_EQ(popup.currentIndex(), 1);
    ASSERT_EQ(selected.count(), 1);
    // Taking the entry out empties the spy, so the later checks count only what happens after this
    // point.
    EXPECT_EQ(selected.takeFirst().at(0).toString(), u"DejaVu Sans"_s) << "as the list holds it";

    popup.setToFont(u"Arial"_s);
    EXPECT_FALSE(popup.fontAvailable(u"Arial"_s));
    EXPECT_EQ(popup.fontIndex(u"Arial"_s), -1);
    EXPECT_EQ(popup.currentIndex(), 1) << "an unlisted name changes nothing";
    EXPECT_TRUE(selected.isEmpty());

    // Row 3 is the second "Serif". A search by name stops at row 2, so this row can be reached
    // only by picking it.
    popup.setCurrentIndex(3);
    ASSERT_EQ(selected.count(), 1) << "a pick reports its row";
    EXPECT_EQ(selected.takeFirst().at(0).toString(), u"Serif"_s);
}

TEST(FontPopup, lists_the_installed_families)
{
    // Without a list of names the menu takes the families that Qt finds on the system, so the
    // count is compared with Qt's own answer and not with a fixed number.
    cFontPopup popup;
    const QStringList installed = QFontDatabase::families();
    EXPECT_EQ(popup.count(), installed.size());
    EXPECT_TRUE(popup.fontAvailable(u"DejaVu Sans"_s)) << "the tests' font is installed";
}

TEST(FontInfo, a_fractional_size_is_cut_and_a_copy_is_independent)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    QFont font(u"DejaVu Sans"_s);
    font.setPointSizeF(10.5);
    painter.setFont(font);
    FontInfo info(painter);
    EXPECT_EQ(info.mSize, 10);
    // Copying back doesn't restore the painter's original font size: 10.5 was cut to 10 when the
    // record was made, and the painter now gets exactly 10.
    info.copyTo(painter);
    EXPECT_EQ(painter.font().pointSizeF(), 10.0);

    FontInfo copy = info;
    copy.mSize = 30;
    EXPECT_EQ(info.mSize, 10);
}

} // namespace
