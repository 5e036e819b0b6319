/*
 * Checks what a splitter bar draws, pixel by pixel: its grip, and the marks laid on the debug
 * canvas. The grip tests call GripPicture::paint(), which paints the bar onto a fresh white image,
 * so a pixel of another colour belongs to a mark. The canvas tests mostly build a DebugWindow and
 * read alpha values from the canvas's picture, where lines and label boxes differ in alpha. Tests
 * that draw on the canvas directly first set debug and call clearP(), which resets the drawn
 * bounds and leaves a picture to draw on.
 */
#include "controlstesting.h"
#include "support/printers.h"

#include "base/gui/scripteddialogrunner.h"
#include "controls/gui/canvassmartsplitterdebugger.h"
#include "controls/gui/smartsplitter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A bar of a given size in a window, set up, its grip painted onto white.
struct GripPicture
{
    // The window is not shown here, so it is inactive and the bar paints in its disabled greys
    // until a test shows and activates the window. The bar has its size before
    // initializeSmartSplitter() runs, so the set-up works with the size under test.
    explicit GripPicture(QSize size)
    {
        window.resize(800, 600);
        bar = new SmartSplitter(&window);
        bar->resize(size);
        bar->initializeSmartSplitter();
    }
    // Calls drawHandle() directly instead of waiting for a paint event, so it works on a window
    // that was never shown and reflects the bar's state at the moment of the call.
    QImage paint()
    {
        QImage image(bar->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        bar->drawHandle(painter);
        return image;
    }
    /// The columns of row y that hold something other than white.
    static QList<int> markedColumns(const QImage &image, int y)
    {
        QList<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            // RGB32 pixels read back with alpha 255, as qRgb() builds them, so whole values can be
            // compared.
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                columns.append(x);
        }
        return columns;
    }
    QWidget window;
    // Owned by window through the Qt parent link and deleted with it.
    SmartSplitter *bar = nullptr;
};

// Columns expected on the middle row. A case fills either darkColumns or both lightColumns and
// mediumColumns, and the test takes first() of the dark or light list, so the list that fits the
// bar must not be empty.
struct GripCase
{
    // Becomes part of the GoogleTest name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char *name;
    QSize size;
    QList<int> darkColumns;   ///< small bars: one dark line each
    QList<int> lightColumns;  ///< large bars: a light groove ...
    QList<int> mediumColumns; ///< ... with a medium edge on its left
};

class SplitterGrip : public testing::TestWithParam<GripCase>
{
};

} // namespace

TEST_P(SplitterGrip, automatic_marks_are_bars_by_thickness)
{
    const GripCase &c = GetParam();
    GripPicture g(c.size);
    const QImage image = g.paint();
    const int cy = c.size.height() / 2;
    const QRgb dark = g.bar->colorDarkDisabled.rgb(); // the window is not active
    const QRgb light = g.bar->colorLightDisabled.rgb();
    const QRgb medium = g.bar->colorMediumDisabled.rgb();
    QList<int> darkColumns, lightColumns, mediumColumns;
    for (int x : GripPicture::markedColumns(image, cy)) {
        const QRgb pixel = image.pixel(x, cy);
        // Dark counts only on a small bar. On a large one it falls through and, unless it equals
        // another expected grey, is reported as unexpected.
        if (pixel == dark && !g.bar->handleLarge)
            darkColumns.append(x);
        else if (pixel == light)
            lightColumns.append(x);
        else if (pixel == medium)
            mediumColumns.append(x);
        else
            ADD_FAILURE() << "unexpected colour at column " << x;
    }
    EXPECT_EQ(darkColumns, c.darkColumns);
    EXPECT_EQ(lightColumns, c.lightColumns);
    EXPECT_EQ(mediumColumns, c.mediumColumns);
    // Each mark runs 5 (small) or 9 (large) pixels up and down from the middle.
    const int a = g.bar->handleLarge ? 9 : 5;
    const int x = g.bar->handleLarge ? c.lightColumns.first() : c.darkColumns.first();
    EXPECT_NE(image.pixel(x, cy - a), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(x, cy + a), qRgb(255, 255, 255));
    // The marks must end exactly here. For 10 x 600, cy is 300 and a is 5: rows 295 and 305 are
    // marked, 294 and 306 are white. For 14 x 200, cy is 100 and a is 9: 91 and 109 are marked, 90
    // and 110 are white.
    EXPECT_EQ(image.pixel(x, cy - a - 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(x, cy + a + 1), qRgb(255, 255, 255));
}

// cx = width / 2: 10 wide -> cx 5; 14 wide -> cx 7; 8 wide -> cx 4.
INSTANTIATE_TEST_SUITE_P(
    Controls, SplitterGrip,
    testing::Values(GripCase{"three_small_bars", QSize(10, 600), {3, 5, 7}, {}, {}},
                    GripCase{"two_large_bars", QSize(14, 200), {}, {6, 9}, {5, 8}},
                    GripCase{"two_small_bars_when_thin", QSize(8, 600), {3, 5}, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SplitterGrip, greys_of_a_lit_bar_and_marks_that_draw_nothing)
{
    GripPicture g(QSize(10, 600));
    g.window.show();
    g.window.activateWindow();
    // Activation arrives asynchronously, and painting before it would still give the greys of an
    // inactive window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g.window));
    const QImage lit = g.paint();
    EXPECT_EQ(lit.pixel(5, 300), QColor::fromHsvF(0, 0, 0.42f).rgb());
    // 0.42 of 255 is 107.1, stored as 107.
    EXPECT_EQ(qRed(lit.pixel(5, 300)), 107);

    g.bar->setHandleType(-1);
    EXPECT_TRUE(GripPicture::markedColumns(g.paint(), 300).isEmpty());
    // Leaves type -1 first, because with it the picture would be blank whether or not the bar is
    // concealed.
    g.bar->setHandleType(1);
    g.bar->setConceal(true);
    EXPECT_TRUE(GripPicture::markedColumns(g.paint(), 300).isEmpty()) << "concealed";
}

TEST(SplitterGrip, small_dimples_line_up_along_a_horizontal_bar)
{
    GripPicture g(QSize(600, 10));
    g.bar->setHandleType(3);
    const QImage image = g.paint();
    // Each dimple's middle pixel is the darkest grey, 0.3 (+0.2 in an inactive window).
    const QRgb middle = QColor::fromHsvF(0, 0, 0.5f).rgb();
    QList<int> centres;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, 5) == middle)
            centres.append(x);
    }
    // The middle dimple sits at 600 / 2 = 300 and its neighbours 6 pixels to either side, all on
    // row 5, half the bar's height.
    EXPECT_EQ(centres, (QList<int>{294, 300, 306}));
}

TEST(SplitterGrip, a_drag_without_live_drag_shows_an_outline)
{
    GripPicture g(QSize(10, 600));
    g.bar->DisableLiveDrag = true;
    // With no grip drawn, the marks found below can only come from the drag outline.
    g.bar->setHandleType(-1);
    g.window.show();
    QTest::mousePress(g.bar, Qt::LeftButton, {}, QPoint(5, 300));
    const QImage image = g.paint();
    const QRgb medium = g.bar->colorMedium.rgb();
    EXPECT_EQ(image.pixel(0, 300), medium);
    EXPECT_EQ(image.pixel(9, 300), medium);
    EXPECT_EQ(image.pixel(5, 0), medium);
    EXPECT_EQ(image.pixel(5, 599), medium);
    EXPECT_NE(image.pixel(5, 300), medium);
    QTest::mouseRelease(g.bar, Qt::LeftButton, {}, QPoint(5, 300));
    EXPECT_EQ(g.paint().pixel(0, 300), qRgb(255, 255, 255));
}

namespace {

// A window with a bar, two attached controls and a debug canvas over it all.
struct DebugWindow
{
    // Lays out left over columns 0 to 294, the bar over 300 to 309 and right over 310 to 799. The
    // member initialisers have already created all the children when this body runs. Open is
    // connected before show(), so an Open raised by showing the window already finds the slot that
    // attaches both controls.
    DebugWindow()
    {
        window.resize(800, 600);
        left->setGeometry(0, 0, 295, 600);
        right->setGeometry(310, 0, 490, 600);
        bar->setGeometry(300, 0, 10, 600);
        bar->MinLimit = 254;
        bar->setDialogRunner(&dialogs);
        QObject::connect(bar, &SmartSplitter::Open, bar, [this] {
            bar->attach(left);
            bar->attach(right);
        });
        window.show();
    }
    // Declared before window so that it outlives the bar, which holds a pointer to it and is
    // deleted with the window.
    ScriptedDialogRunner dialogs;
    QWidget window;
    QWidget *left = new QWidget(&window);
    QWidget *right = new QWidget(&window);
    SmartSplitter *bar = new SmartSplitter(&window);
    CanvasSmartSplitterDebugger *canvas = new CanvasSmartSplitterDebugger(&window);
};

// Tells what covers a point of the picture: 0 where nothing was drawn, otherwise the alpha of a
// line or of a label box. The point must lie inside the image.
int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

} // namespace

TEST(SplitterDebugCanvas, covers_the_window_and_lets_the_mouse_through)
{
    DebugWindow w;
    EXPECT_EQ(w.canvas->geometry(), QRect(0, 0, 800, 600));
    EXPECT_EQ(w.canvas->boxHeight(), 11);
    EXPECT_TRUE(w.canvas->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(w.window.children().last(), w.canvas) << "raised over the controls";
    EXPECT_TRUE(w.canvas->picture().isNull()) << "no picture before debug mode";
    // Outside debug mode a mark is ignored; it must not bring a picture into being.
    w.canvas->markSplitter(w.bar, 254, 700, true);
    EXPECT_TRUE(w.canvas->picture().isNull());
}

TEST(SplitterDebugCanvas, debug_mode_marks_the_bar_limits_and_controls)
{
    DebugWindow w;
    w.bar->setDebug(true);
    ASSERT_EQ(w.bar->debugCanvas(), w.canvas);
    EXPECT_TRUE(w.canvas->debug);
    const QImage &p = w.canvas->picture();
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(p.size(), QGuiApplication::primaryScreen()->size()) << "the screen's size";
    // The limit range rectangle runs from minLimit 254 to maxLimit 800 across the bar's height.
    EXPECT_EQ(w.canvas->minXdrawn(), 254);
    EXPECT_EQ(w.canvas->maxXdrawn(), 800);
    EXPECT_EQ(alphaAt(p, 300, 300), CanvasSmartSplitterDebugger::LineAlpha) << "bar outline";
    // "minLimit=254" in a box at (254, 0) as wide as its text plus 2.
    const QFontMetricsF metrics(w.canvas->pictureFont(), &p);
    const int box = int(
        CanvasSmartSplitterDebugger::boxWidthFor(metrics.horizontalAdvance(u"minLimit=254"_s)));
    // The box fills columns 254 to 254 + box - 1, so this is its last one.
    EXPECT_EQ(alphaAt(p, 254 + box - 1, 5), CanvasSmartSplitterDebugger::BoxAlpha);
    EXPECT_NE(alphaAt(p, 254 + box + 1, 5), CanvasSmartSplitterDebugger::BoxAlpha);

    w.bar->setDebug(false);
    EXPECT_FALSE(w.canvas->debug);
    EXPECT_EQ(w.bar->debugCanvas(), nullptr);
}

TEST(SplitterDebugCanvas, without_a_canvas_debug_mode_says_so_and_stays_off)
{
    ScriptedDialogRunner dialogs;
    QWidget window;
    window.resize(800, 600);
    auto *bar = new SmartSplitter(&window);
    bar->setObjectName(u"VSplit"_s);
    bar->setGeometry(300, 0, 10, 600);
    bar->setDialogRunner(&dialogs);
    bar->setDebug(true);
    // The flag falls back to false when no canvas is found, and the user gets a single message
    // naming the bar.
    EXPECT_FALSE(bar->Debug);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).message,
              u"SmartSplitter 'VSplit' needs a CanvasSmartSplitterDebugger to be present in the "
              u"window for debug mode to work."_s);
}

TEST(SplitterDebugCanvas, bounds_hold_only_rectangles_and_paints_copy_only_those)
{
    DebugWindow w;
    w.canvas->debug = true;
    w.canvas->clearP();
    // Cleared bounds are inside out: the minimum is the window's size and the maximum 0, so the
    // first rectangle drawn replaces them all.
    EXPECT_EQ(w.canvas->minXdrawn(), 800);
    EXPECT_EQ(w.canvas->minYdrawn(), 600);
    EXPECT_EQ(w.canvas->maxXdrawn(), 0);
    w.canvas->drawRect(10, 20, 30, 40);
    w.canvas->drawLine(500, 500, 600, 500);
    EXPECT_EQ(w.canvas->minXdrawn(), 10);
    EXPECT_EQ(w.canvas->minYdrawn(), 20);
    // drawRect() takes x, y, width and height: 10 + 30 = 40 across and 20 + 40 = 60 down. The line
    // reaching column 600 leaves the bounds alone.
    EXPECT_EQ(w.canvas->maxXdrawn(), 40);
    EXPECT_EQ(w.canvas->maxYdrawn(), 60);
    EXPECT_EQ(alphaAt(w.canvas->picture(), 550, 500), CanvasSmartSplitterDebugger::LineAlpha);

    // The first paint copies what is drawn, then clears the picture (its size is new to it).
    QImage shown(800, 600, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the image transparent, so the alpha read
    // below comes from the canvas's own painting.
    w.canvas->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(shown.pixel(10, 30)), CanvasSmartSplitterDebugger::LineAlpha);
    EXPECT_EQ(qAlpha(shown.pixel(550, 500)), 0) << "lines outside the bounds do not show";
    EXPECT_EQ(alphaAt(w.canvas->picture(), 10, 30), 0);
}

TEST(SplitterDebugCanvas, label_boxes_measure_and_align)
{
    EXPECT_EQ(CanvasSmartSplitterDebugger::boxWidthFor(38.6), 40);
    // The last argument aligns the box on x = 100. With 1 it is centred, 100 - 20.5 = 79.5 cut to
    // 79; with 2 it ends at x, 100 - 41 = 59; with 5 it starts at x.
    EXPECT_EQ(CanvasSmartSplitterDebugger::boxLeft(100, 41, 1), 79);
    EXPECT_EQ(CanvasSmartSplitterDebugger::boxLeft(100, 41, 2), 59);
    EXPECT_EQ(CanvasSmartSplitterDebugger::boxLeft(100, 41, 5), 100);

    DebugWindow w;
    w.canvas->debug = true;
    w.canvas->clearP();
    w.canvas->drawBoxedString(u"maxLOffset=120"_s, 400, 100, 1);
    const QImage &p = w.canvas->picture();
    const int box = int(CanvasSmartSplitterDebugger::boxWidthFor(
        QFontMetricsF(w.canvas->pictureFont(), &p).horizontalAdvance(u"maxLOffset=120"_s)));
    const int left = int(CanvasSmartSplitterDebugger::boxLeft(400, box, 1));
    EXPECT_EQ(alphaAt(p, left, 100), CanvasSmartSplitterDebugger::BoxAlpha);
    EXPECT_EQ(alphaAt(p, left - 1, 100), 0);
    EXPECT_EQ(alphaAt(p, left + box - 1, 110), CanvasSmartSplitterDebugger::BoxAlpha);
    EXPECT_EQ(alphaAt(p, left, 111), 0) << "boxes are 11 high";
}

TEST(SplitterDebugCanvas, a_hidden_control_is_outlined_and_crossed_in_red)
{
    DebugWindow w;
    w.canvas->debug = true;
    w.canvas->clearP();
    w.right->hide();
    w.canvas->markControl(w.right);
    const QImage &p = w.canvas->picture();
    EXPECT_EQ(p.pixelColor(310, 300).red(), 200);
    EXPECT_EQ(alphaAt(p, 310, 300), CanvasSmartSplitterDebugger::LineAlpha);
    // The control spans 490 columns from 310 and 600 rows, so its middle, where the diagonals
    // meet, is (310 + 245, 300).
    EXPECT_EQ(alphaAt(p, 555, 300), CanvasSmartSplitterDebugger::LineAlpha) << "the cross";
    w.left->hide();
    w.left->show();
    w.canvas->markControl(w.left);
    // Column 147 is the middle of the 295 wide control, where a cross would pass.
    EXPECT_EQ(alphaAt(p, 147, 300), 0) << "a shown control has no cross";
}

TEST(SplitterDebugCanvas, a_picture_that_cannot_be_made_is_reported_once)
{
    class NoScreen : public CanvasSmartSplitterDebugger
    {
    public:
        using CanvasSmartSplitterDebugger::CanvasSmartSplitterDebugger;

    protected:
        // An empty size makes a null QImage, which stands in for a failed allocation.
        QSize pictureSize() const override { return {}; }
    };
    ScriptedDialogRunner dialogs;
    QWidget window;
    // Declared after window, so it is destroyed first and leaves its parent's child list; the
    // other way round, window would delete an object on the stack.
    NoScreen canvas(&window);
    canvas.setDialogRunner(&dialogs);
    canvas.debug = true;
    canvas.clearP();
    canvas.clearP();
    // Returns true even here, so true does not mean that a picture exists.
    EXPECT_TRUE(canvas.createP());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).message,
              u"CanvasSmartSplitterDebugger can not be initialized.   Not enough available "
              u"memory."_s);
}
