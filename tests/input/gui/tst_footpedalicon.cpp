/*
 * Checks the foot pedal icon in two ways. Parameterised cases paint it off screen into an image
 * and compare single pixels with the expected colours for one highlight number and width. A
 * separate test shows a counting subclass in a real window and verifies that setHighlight causes
 * one repaint for a new value and none for the current one.
 */
#include "input/gui/footpedalicon.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Qix;

namespace {

constexpr QRgb Body = 0xFFBBBBBB;
constexpr QRgb Pedal = 0xFF888888;
constexpr QRgb Lit = 0xFFFFFF00;
constexpr QRgb Ridge = 0xFF636363;
constexpr QRgb LitRidge = 0xFFCCCE0A;

QImage drawn(qint64 highlight, QSize size)
{
    FootPedalIcon icon;
    icon.setHighlight(highlight);
    QImage picture(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so without this fill the zero alpha expected at the
    // corner would prove nothing.
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    icon.doPaint(g, size);
    return picture;
}

struct IconCase
{
    const char *name;
    qint64 highlight;
    int width;
    QRgb left, centre, ridge, right;
    int rightX; ///< a point inside the right pedal
};

class FootPedalIconPixels : public testing::TestWithParam<IconCase>
{
};

} // namespace

// The 100 x 80 icon: left pedal (10, 10, 10, 60), centre pedal (30, 40, 40, 30) with ridges at
// y 45 to 65, right pedal from W - 20. A width of 105 keeps the unit 10.
TEST_P(FootPedalIconPixels, pedals_take_their_colours_and_places)
{
    const IconCase &c = GetParam();
    const QImage picture = drawn(c.highlight, QSize(c.width, 80));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "outside the rounded corner";
    EXPECT_EQ(picture.pixel(50, 20), Body);
    EXPECT_EQ(picture.pixel(15, 40), c.left);
    EXPECT_EQ(picture.pixel(50, 42), c.centre);
    EXPECT_EQ(picture.pixel(50, 45), c.ridge);
    EXPECT_EQ(picture.pixel(36, 65), c.ridge) << "the last ridge, from x 35";
    EXPECT_EQ(picture.pixel(33, 45), c.centre) << "ridges stop short of the pedal's edge";
    EXPECT_EQ(picture.pixel(c.rightX, 40), c.right);
    // Six pixels left of rightX lies just outside the right pedal: at width 100 the pedal starts
    // at 80 and this reads 79, at width 105 it starts at 85 and this reads 84.
    EXPECT_EQ(picture.pixel(c.rightX - 6, 40), Body);
    EXPECT_EQ(picture.pixel(15, 75), Body) << "side pedals end u above the bottom";
}

// Highlights 1, 2 and 3 light one pedal each, while 0 and 7 light none. Only the centre pedal has
// ridges, so LitRidge appears with highlight 2 alone.
INSTANTIATE_TEST_SUITE_P(
    Icon, FootPedalIconPixels,
    testing::Values(IconCase{"none", 0, 100, Pedal, Pedal, Ridge, Pedal, 85},
                    IconCase{"left", 1, 100, Lit, Pedal, Ridge, Pedal, 85},
                    IconCase{"centre", 2, 100, Pedal, Lit, LitRidge, Pedal, 85},
                    IconCase{"right", 3, 100, Pedal, Pedal, Ridge, Lit, 85},
                    IconCase{"other_number", 7, 100, Pedal, Pedal, Ridge, Pedal, 85},
                    IconCase{"wider_right", 3, 105, Pedal, Pedal, Ridge, Lit, 90}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FootPedalIcon, repaints_only_when_the_highlight_changes)
{
    class Counted : public FootPedalIcon
    {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent *event) override
        {
            ++paints;
            FootPedalIcon::paintEvent(event);
        }
    } icon;
    icon.resize(100, 80);
    icon.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&icon));
    const auto paintsAfter = [&](qint64 highlight) {
        // Reset first, so paints from showing the window or from an earlier call are not counted.
        icon.paints = 0;
        icon.setHighlight(highlight);
        // Repaint requests are delivered through the event loop, so it has to run before the
        // counter is read.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return icon.paints;
    };
    EXPECT_EQ(paintsAfter(2), 1);
    EXPECT_EQ(paintsAfter(2), 0);
    EXPECT_EQ(paintsAfter(0), 1);
}
