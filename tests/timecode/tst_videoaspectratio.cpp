/*
 * Checks the fixed list of video aspect ratios: lookup by number, the shared list itself and the
 * height computed from a width. Lookup returns a listed entry, and a ratio that matches none gives
 * the first one, which leaves the shape to the media.
 */
#include "timecode/videoaspectratio.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Qix::VideoAspectRatio;

struct RatioCase
{
    double ratio;
    const char *name;
};

class AspectFromDouble : public testing::TestWithParam<RatioCase>
{
};

TEST_P(AspectFromDouble, finds_the_listed_entry_within_a_hundredth)
{
    const RatioCase &c = GetParam();
    const VideoAspectRatio &entry = VideoAspectRatio::fromDouble(c.ratio);
    EXPECT_EQ(entry.name, QString::fromLatin1(c.name)) << c.ratio;
    // The list holds pointers, so this compares addresses: the result has to be a listed entry and
    // not a copy.
    EXPECT_TRUE(VideoAspectRatio::all().contains(&entry));
}

// The edge depends on how doubles are stored: 2.36 - 2.35 comes out just below 0.01 and matches,
// 2.35 - 2.34 just above and does not.
INSTANTIATE_TEST_SUITE_P(
    TimeCode, AspectFromDouble,
    testing::Values(RatioCase{0, "Use Media Ratio"}, RatioCase{1.3333, "4:3"},
                    RatioCase{1.34, "4:3"}, RatioCase{1.78, "16:9"}, RatioCase{1.77, "16:9"},
                    RatioCase{2.35, "2.35:1"}, RatioCase{2.359, "2.35:1"},
                    RatioCase{2.36, "2.35:1"}, RatioCase{2.34, "Use Media Ratio"},
                    RatioCase{1.85, "Use Media Ratio"}, RatioCase{2.4, "Use Media Ratio"},
                    RatioCase{0.0099, "Use Media Ratio"}, RatioCase{0.01, "Use Media Ratio"}));

TEST(VideoAspectRatio, list_is_shared_and_fixed)
{
    const auto &first = VideoAspectRatio::all();
    const auto &second = VideoAspectRatio::all();
    EXPECT_EQ(&first, &second);
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(first[0]->name, u"Use Media Ratio"_s);
    EXPECT_EQ(first[1]->ratio, 4.0 / 3.0);
    EXPECT_EQ(first[2]->ratio, 16.0 / 9.0);
    EXPECT_EQ(first[3]->name, u"2.35:1"_s);
    EXPECT_TRUE(first[0]->usesMediaRatio());
    EXPECT_FALSE(first[1]->usesMediaRatio());
    EXPECT_TRUE(first[2]->equals(*VideoAspectRatio::all()[2]));
    EXPECT_EQ(first[2]->displayName(), u"Video Aspect Ratio: 16:9"_s);
    EXPECT_EQ(first[2]->shortName(), u"16:9"_s);
}

TEST(VideoAspectRatio, height_is_cut_toward_zero)
{
    const auto &list = VideoAspectRatio::all();
    EXPECT_EQ(list[2]->calcHeight(640, 1), 360);
    // 100 × 9 / 16 is 56.25 and gives 56; below, 640 / 2.35 is 272.34 and gives 272.
    EXPECT_EQ(list[2]->calcHeight(100, 1), 56);
    EXPECT_EQ(list[3]->calcHeight(640, 1), 272);
    EXPECT_EQ(list[1]->calcHeight(640, 1), 480);
    // Without a ratio of its own, the entry returns the height passed in.
    EXPECT_EQ(list[0]->calcHeight(640, 123), 123);
}
