/*
 * Checks the drawing helpers with numbers small enough to work out by hand. It covers cutting a
 * grid picture into tiles and painting one of them, converting between a rectangle and its four
 * edges, and turning lengths in points into device pixels. The last test uses those pixel lengths
 * to decide whether an offscreen picture still fits its widget.
 */
#include "base/gui/graphicutilities.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qix;

TEST(GraphicUtilities, tiles_split_the_picture_without_rounding)
{
    // The arguments are rows, columns, row, column. Four rows in a height of 100 make tiles 25
    // high, so row 2 starts at 50.
    EXPECT_EQ(Graphic_Utilities::tileSourceRect(QSizeF(40, 100), 4, 1, 2, 0),
              QRectF(0, 50, 40, 25));
    // Ten divided by three rows must stay a fraction, as whole pixels would leave gaps or overlaps
    // between tiles.
    const QRectF uneven = Graphic_Utilities::tileSourceRect(QSizeF(30, 10), 3, 2, 1, 1);
    EXPECT_DOUBLE_EQ(uneven.left(), 15.0);
    EXPECT_DOUBLE_EQ(uneven.top(), 10.0 / 3.0);
    EXPECT_DOUBLE_EQ(uneven.height(), 10.0 / 3.0);
    // A grid without rows or columns has no tiles (and must not divide by zero).
    EXPECT_TRUE(Graphic_Utilities::tileSourceRect(QSizeF(40, 100), 0, 1, 0, 0).isEmpty());
    EXPECT_TRUE(Graphic_Utilities::tileSourceRect(QSizeF(40, 100), 1, 0, 0, 0).isEmpty());
}

TEST(GraphicUtilities, draw_tile_scales_that_tile_into_the_destination)
{
    // Four states stacked in one column, as the volume button keeps them.
    const QRgb states[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    QImage strip(40, 100, QImage::Format_ARGB32);
    for (int row = 0; row < 4; ++row)
        for (int y = row * 25; y < (row + 1) * 25; ++y)
            for (int x = 0; x < 40; ++x)
                strip.setPixel(x, y, states[row]);

    // Runs the same check through the image and the pixmap overload.
    for (const bool asPixmap : {false, true}) {
        QImage target(10, 10, QImage::Format_ARGB32);
        // Black is none of the four states, so a pixel left unpainted fails.
        target.fill(Qt::black);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&target);
            if (asPixmap)
                Graphic_Utilities::drawTile(painter, 0, 0, 10, 10, QPixmap::fromImage(strip), 4, 1,
                                            2, 0);
            else
                Graphic_Utilities::drawTile(painter, 0, 0, 10, 10, strip, 4, 1, 2, 0);
        }
        // Two opposite corners and the middle show that the 40 by 25 tile fills the whole square
        // without its neighbours bleeding in.
        EXPECT_EQ(target.pixel(0, 0), states[2]);
        EXPECT_EQ(target.pixel(5, 5), states[2]);
        EXPECT_EQ(target.pixel(9, 9), states[2]);
    }
}

TEST(GraphicUtilities, four_edges_and_rectangle_round_trip)
{
    const QRectF rect(12.5, -3.25, 100.75, 40.5);
    double top = 0, left = 0, bottom = 0, right = 0;
    // Bottom is -3.25 + 40.5 and right is 12.5 + 100.75, with no pixel subtracted as the integer
    // rectangle would do.
    Graphic_Utilities::RectToTLBR(rect, top, left, bottom, right);
    EXPECT_DOUBLE_EQ(top, -3.25);
    EXPECT_DOUBLE_EQ(left, 12.5);
    EXPECT_DOUBLE_EQ(bottom, 37.25);
    EXPECT_DOUBLE_EQ(right, 113.25);
    EXPECT_EQ(Graphic_Utilities::TLBRtoRect(top, left, bottom, right), rect);
}

TEST(GraphicUtilities, device_pixels_are_cut_toward_zero)
{
    EXPECT_EQ(Graphic_Utilities::scaledLength(100.5, 2.0), 201);
    // 101 * 1.5 is 151.5, which must give 151 and not 152.
    EXPECT_EQ(Graphic_Utilities::scaledLength(101, 1.5), 151);
    EXPECT_EQ(Graphic_Utilities::scaledLength(7, 1.0), 7);
}

TEST(GraphicUtilities, offscreen_picture_must_match_the_surface_in_device_pixels)
{
    QWidget surface;
    surface.resize(100, 50);
    // Read from the widget, so the test holds on a screen of any scale.
    const qreal scale = surface.devicePixelRatioF();
    const int width = Graphic_Utilities::scaledWidth(surface);
    const int height = Graphic_Utilities::scaledHeight(surface);
    EXPECT_EQ(width, int(100 * scale));

    QPixmap fits(width, height);
    EXPECT_TRUE(Graphic_Utilities::validOffscreenFor(fits, surface));

    // Made for a display of twice the scale: same size in points, twice the pixels.
    QPixmap otherScale(width * 2, height * 2);
    // With the ratio doubled too, the size in points stays equal, so only a comparison in pixels
    // can tell the two apart.
    otherScale.setDevicePixelRatio(scale * 2);
    EXPECT_FALSE(Graphic_Utilities::validOffscreenFor(otherScale, surface));

    QPixmap shorter(width, height - 1);
    EXPECT_FALSE(Graphic_Utilities::validOffscreenFor(shorter, surface));
}
