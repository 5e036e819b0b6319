/*
 * Checks two drop-down lists: one offers frame rates and reports them as numeric codes, the other
 * shows an example time inside several wrappers. Rows are selected by index or by value, and the
 * tests read back text and code to see that the two stay matched. The parameterized test sets
 * rate, frames and source first and then calls updateExamples, after which the row texts must
 * follow all three settings.
 */
#include "timecode/gui/timecoderatepopup.h"
#include "timecode/gui/timeformatpopup.h"

#include "support/printers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Qix::TimeCodeRatePopup;
using Qix::TimeFormatPopup;

TEST(TimeCodeRatePopup, offers_eleven_rates_and_reports_codes)
{
    TimeCodeRatePopup popup;
    ASSERT_EQ(popup.count(), 11);
    EXPECT_EQ(popup.itemText(0), u"23.98 fps (same as 23.976 fps)"_s);
    EXPECT_EQ(popup.itemText(4), u"29.97 fps (NTSC Drop-Frame)"_s);
    EXPECT_EQ(popup.itemText(10), u"1000 fps (Milliseconds)"_s);
    EXPECT_EQ(popup.currentIndex(), 5);
    EXPECT_EQ(popup.getRate(), 30);

    // The sign of a code marks drop-frame: the row for 29.97 drop-frame reports -29.
    popup.setCurrentIndex(4);
    EXPECT_EQ(popup.getRate(), -29);
    popup.setRate(5994);
    EXPECT_EQ(popup.currentText(), u"59.94 fps"_s);
    // Neither 0 nor 31 is an offered code, so both calls leave the selection at 5994.
    popup.setRate(0);
    popup.setRate(31);
    EXPECT_EQ(popup.getRate(), 5994);

    // With no row selected, the popup still answers with a usable rate, 30.
    popup.setCurrentIndex(-1);
    EXPECT_EQ(popup.getRate(), 30);
}

TEST(TimeFormatPopup, shows_each_wrapper_with_an_example)
{
    TimeFormatPopup popup;
    ASSERT_EQ(popup.count(), 5);
    EXPECT_EQ(popup.currentIndex(), -1);
    // The second text begins with a space where the others have a bracket, though its tag is a
    // bare x.
    const QStringList texts{u"[00:01:23.29]"_s, u" 00:01:23.29"_s, u"{00:01:23.29}"_s,
                            u"(00:01:23.29)"_s, u"<00:01:23.29>"_s};
    const QStringList tags{u"[x]"_s, u"x"_s, u"{x}"_s, u"(x)"_s, u"<x>"_s};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(popup.itemText(i), texts[i]);
        EXPECT_EQ(popup.getFormat(i), tags[i]);
    }
}

struct ExampleCase
{
    qint64 fps;
    bool omitFrames;
    bool source;
    QString firstRow;
};

class TimeFormatExamples : public testing::TestWithParam<ExampleCase>
{
};

TEST_P(TimeFormatExamples, follow_rate_frames_and_source)
{
    const ExampleCase &c = GetParam();
    TimeFormatPopup popup;
    popup.setCurrentIndex(3);
    // The spy is created after the row is selected, so it counts only signals caused by the
    // changes below.
    QSignalSpy changed(&popup, &TimeFormatPopup::currentIndexChanged);
    popup.setFps(c.fps);
    popup.setOmitFrames(c.omitFrames);
    popup.setIncludeSourceName(c.source);
    popup.updateExamples();
    EXPECT_EQ(popup.itemText(0), c.firstRow);
    EXPECT_EQ(popup.currentIndex(), 3);
    EXPECT_TRUE(changed.isEmpty());
}

// The example ends on the last frame number of a second: 24 at 25 fps, 23 at 2398, 999 at 1000.
INSTANTIATE_TEST_SUITE_P(TimeFormatPopup, TimeFormatExamples,
                         testing::Values(ExampleCase{-29, false, false, u"[00:01:23;29]"_s},
                                         ExampleCase{1000, false, false, u"[00:01:23.999]"_s},
                                         ExampleCase{25, false, false, u"[00:01:23.24]"_s},
                                         ExampleCase{2398, false, false, u"[00:01:23.23]"_s},
                                         ExampleCase{5994, true, false, u"[00:01:23]"_s},
                                         ExampleCase{30, false, true,
                                                     u"[reel_001 00:01:23.29]"_s}));

TEST(TimeFormatPopup, selects_wrappers_ignoring_case_with_row_0_as_fallback)
{
    TimeFormatPopup popup;
    popup.setFormat(u"{x}"_s);
    EXPECT_EQ(popup.currentIndex(), 2);
    // Leaves row 2 first, so that the next match has to move the selection.
    popup.setCurrentIndex(4);
    popup.setFormat(u"{X}"_s);
    EXPECT_EQ(popup.currentIndex(), 2);
    EXPECT_EQ(popup.getFormat(popup.currentIndex()), u"{x}"_s);
    popup.setFormat(u"[[x]]"_s);
    EXPECT_EQ(popup.currentIndex(), 0);
    EXPECT_EQ(popup.getFormat(7), QString());
}
