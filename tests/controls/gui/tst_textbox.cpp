/*
 * Checks how a text box breaks, measures and draws text, and how font settings travel to and from
 * a painter. Where exact numbers matter, the tests swap in FixedMetrics, under which a character
 * at the default size of 12 is 10 units wide, so that breaks and positions can be worked out by
 * hand. Drawing then goes to a recorder whose paint engine turns each text item into a list entry
 * instead of pixels. One test uses a real font and looks at the ink on an image. A box draws only
 * after it has been given a painter.
 */
#include "controls/gui/fontinfo.h"
#include "controls/gui/textbox.h"

#include "fixedmetrics.h"
#include "support/printers.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <gtest/gtest.h>

#include <string>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A paint device that records where text is drawn.
class TextRecorder : public QPaintDevice
{
public:
    // One entry per text item, in drawing order. The point is the origin on the baseline, as Qt
    // hands it to the engine, not the top left corner of the text.
    struct Drawn
    {
        QString text;
        QPointF at;
    };
    QList<Drawn> drawn;

    // Qt asks for the engine through a const method but needs a pointer it can change, which is
    // why the engine member is mutable.
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // Logical and physical resolution are both 96 and the pixel ratio is 1, so the painter
        // scales nothing and recorded points equal the coordinates the box passed in.
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        // Qt reads this value as a ratio multiplied by its fixed scale, so returning the scale
        // itself means a ratio of 1.
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder &owner)
            : m_owner(owner)
        {}
        // A false result here would leave the painter inactive, and nothing would be recorded.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            m_owner.drawn.append({item.text(), p});
        }
        Type type() const override { return User; }

    private:
        TextRecorder &m_owner;
    };
    mutable Engine m_engine{*this};
};

// The text is set last but laid out only when asked for, so a test may still change word wrap or
// the painter before its first question to the box.
TextBox fixedBox(const QString &text, qint64 width)
{
    TextBox box;
    box.setMetrics(std::make_unique<FixedMetrics>());
    box.setWidth(width);
    box.setText(text);
    return box;
}

// Expected lines include their trailing spaces and line feeds, while the widest line is measured
// without them.
struct WrapCase
{
    const char *name;
    QString text;
    qint64 width;
    bool wordWrap;
    QStringList lines;
    qint64 widest;
};

class TextBoxWrap : public testing::TestWithParam<WrapCase>
{
};

// No leading is set, so the height is 12 per line. Empty text still has one empty line and
// therefore a height of 12.
TEST_P(TextBoxWrap, breaks_lines_and_measures_the_widest)
{
    const WrapCase &c = GetParam();
    TextBox box = fixedBox(c.text, c.width);
    box.setWordWrap(c.wordWrap);
    EXPECT_EQ(box.lines(), c.lines);
    EXPECT_EQ(box.countLines(), c.lines.size());
    EXPECT_EQ(box.getWidestLine(), c.widest);
    EXPECT_EQ(box.getHeight(), 12 * c.lines.size());
}

// A line must stay below the width, not just within it: at width 30, "abc" would measure exactly
// 30, so the break comes after "ab". White space at a line's end is free: "hello " fits in 60
// because only its 50 units of letters count. When even one character is too wide, it still gets a
// line, so breaking always moves forward. The names become test names, which may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    FixedWidth, TextBoxWrap,
    testing::Values(
        WrapCase{"empty", u""_s, 100, true, {u""_s}, 0},
        WrapCase{"ends_with_a_line_feed", u"abc\n"_s, 100, true, {u"abc\n"_s, u""_s}, 30},
        WrapCase{"at_a_space", u"hello world"_s, 60, true, {u"hello "_s, u"world"_s}, 50},
        WrapCase{"reaching_the_width_breaks",
                 u"abcdefgh"_s,
                 30,
                 true,
                 {u"ab"_s, u"cd"_s, u"ef"_s, u"gh"_s},
                 20},
        WrapCase{"after_a_hyphen", u"well-known"_s, 60, true, {u"well-"_s, u"known"_s}, 50},
        WrapCase{"spaces_stay_at_the_end", u"ab   cd"_s, 40, true, {u"ab   "_s, u"cd"_s}, 20},
        WrapCase{"wrap_off", u"hello world\nbye"_s, 30, false, {u"hello world\n"_s, u"bye"_s}, 110},
        WrapCase{"carriage_returns_as_line_feeds",
                 u"ab\r\ncd\rx"_s,
                 100,
                 true,
                 {u"ab\n"_s, u"cd\n"_s, u"x"_s},
                 20},
        WrapCase{
            "tab_is_trailing_white_space", u"abc\t\nd"_s, 100, true, {u"abc\t\n"_s, u"d"_s}, 30},
        // A pair counts as two characters and is never cut apart.
        WrapCase{"surrogate_pairs_stay_whole",
                 u"a\U0001F600\U0001F600"_s,
                 30,
                 true,
                 {u"a"_s, u"\U0001F600"_s, u"\U0001F600"_s},
                 20},
        WrapCase{"a_character_wider_than_the_box_keeps_its_line",
                 u"abc"_s,
                 5,
                 true,
                 {u"a"_s, u"b"_s, u"c"_s},
                 10}),
    [](const auto &info) { return std::string(info.param.name); });

// Walks through the inputs of the layout. Alignment and leading do not alter the breaks, but width
// and font do, even when the font is edited in place through getFontInfo.
TEST(TextBox, line_layout_is_kept_until_an_input_changes)
{
    TextBox box = fixedBox(u"hello world"_s, 60);
    EXPECT_EQ(box.countLines(), 2);
    box.setAlign(TextBox::AlignRight);
    box.mLeading = 5;
    EXPECT_EQ(box.countLines(), 2);
    // The whole text takes 11 * 10 = 110 units, which is below 200, so one line is enough.
    box.setWidth(200);
    EXPECT_EQ(box.countLines(), 1);
    // Larger letters in place: each character now takes 20 units.
    box.getFontInfo().mSize = 24;
    // Now 11 * 20 = 220 units no longer fit in 200. The break falls after the space, and "hello"
    // and "world" take 5 * 20 = 100 each.
    EXPECT_EQ(box.countLines(), 2);
    EXPECT_EQ(box.getWidestLine(), 100);
    FontInfo small;
    small.mSize = 6;
    box.setFontInfo(small);
    small.mSize = 48; // the box keeps its own copy
    // At size 6 a character takes 5 units, giving 11 * 5 = 55 on one line. Had the box followed
    // the later change to 48, the result would be far larger.
    EXPECT_EQ(box.getWidestLine(), 55);
}

TEST(TextBox, draws_each_line_at_its_alignment_and_baseline)
{
    struct Expect
    {
        qint64 align;
        qint64 x;
    };
    // "abc" is 30 wide in a box of 100: value 1 centres it at (100 - 30) / 2 = 35, value 2 puts it
    // at 100 - 30 = 70, and the unknown value 7 falls back to the left edge.
    for (const Expect e : {Expect{0, 0}, Expect{1, 35}, Expect{2, 70}, Expect{7, 0}}) {
        SCOPED_TRACE(e.align);
        TextRecorder device;
        QPainter painter(&device);
        TextBox box = fixedBox(u"abc \nabcdef"_s, 100);
        box.setGraphics(&painter);
        // Forces the layout before the alignment changes, to prove that a layout already made is
        // still drawn at the new alignment.
        box.countLines();
        box.setAlign(e.align);
        box.mLeading = 3;
        // The arguments are top, left, first line and number of lines. One line takes 12 + 3 = 15,
        // and its baseline lies at 100 + 15 = 115.
        EXPECT_EQ(box.drawTextRange(100, 0, 0, 1), 15);
        ASSERT_EQ(device.drawn.size(), 1);
        EXPECT_EQ(device.drawn[0].text, u"abc"_s); // without its trailing space
        EXPECT_EQ(device.drawn[0].at, QPointF(e.x, 115));
    }
}

TEST(TextBox, draw_range_advances_one_pitch_per_line_and_returns_the_height_taken)
{
    TextRecorder device;
    QPainter painter(&device);
    TextBox box = fixedBox(u"one\ntwo\nthree"_s, 100);
    box.setGraphics(&painter);
    box.mLeading = 3;
    EXPECT_EQ(box.drawTextRange(100, 10, 1, 2), 30);
    ASSERT_EQ(device.drawn.size(), 2);
    EXPECT_EQ(device.drawn[0].text, u"two"_s);
    EXPECT_EQ(device.drawn[0].at, QPointF(10, 115));
    EXPECT_EQ(device.drawn[1].at, QPointF(10, 130));

    device.drawn.clear();
    EXPECT_EQ(box.drawTextRange(100, 10, 1, 0), 0);
    EXPECT_EQ(box.drawTextRange(100, 10, 2, 5), 15); // only the last line is left
    // A first line past the end draws nothing and takes no height, just like a count of 0.
    EXPECT_EQ(box.drawTextRange(100, 10, 9, 1), 0);
    EXPECT_EQ(device.drawn.size(), 1);
    TextBox unpainted = fixedBox(u"one"_s, 100);
    // Without a painter the call returns 0 instead of failing.
    EXPECT_EQ(unpainted.drawTextRange(0, 0, 0, 1), 0);
}

// Printing relies on calcTextRange and drawTextRange using the same pitch. If they differed, a
// page could overflow or lose a line.
TEST(TextBox, fitting_agrees_with_drawing)
{
    for (const qint64 leading : {0, 3}) {
        SCOPED_TRACE(leading);
        TextRecorder device;
        QPainter painter(&device);
        TextBox box;
        box.setMetrics(std::make_unique<FixedMetrics>(14, 11));
        box.setGraphics(&painter);
        box.setWidth(100);
        box.setText(u"1\n2\n3\n4\n5\n6\n7"_s);
        box.mLeading = leading;
        const qint64 pitch = 14 + leading;
        EXPECT_EQ(box.getHeight(), 7 * pitch);
        EXPECT_EQ(box.calcTextRange(0, box.getHeight()), 7);
        // One unit short of a pitch fits no line, since lines are counted whole.
        EXPECT_EQ(box.calcTextRange(0, pitch - 1), 0);
        EXPECT_EQ(box.calcTextRange(7, 1000), 0);
        EXPECT_EQ(box.calcTextRange(9, 1000), 0);
        // Page by page: every page's lines fit in the page, and all lines get printed once.
        for (const qint64 page : {pitch, 2 * pitch + pitch / 2, qint64(50), qint64(1000)}) {
            SCOPED_TRACE(page);
            device.drawn.clear();
            qint64 printed = 0;
            while (printed < box.countLines()) {
                const qint64 fit = box.calcTextRange(printed, page);
                // Stops the test when nothing fits, because the loop would otherwise never
                // advance.
                ASSERT_GT(fit, 0);
                const qint64 taken = box.drawTextRange(0, 0, printed, fit);
                EXPECT_LE(taken, page);
                printed += fit;
                if (printed < box.countLines()) {
                    EXPECT_GT(taken + pitch, page); // the next line would not have fitted
                }
            }
            EXPECT_EQ(device.drawn.size(), 7);
        }
    }
}

// The box draws bold and red here, so it has to change the painter's font and pen and then put the
// caller's own back.
TEST(TextBox, leaves_the_painters_font_and_pen_as_they_were)
{
    QImage image(200, 100, QImage::Format_ARGB32);
    QPainter painter(&image);
    QFont font(u"Serif"_s, 7);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(QPen(Qt::green, 3));
    TextBox box;
    box.setGraphics(&painter);
    box.setWidth(200);
    box.setText(u"x"_s);
    box.getFontInfo().mBold = true;
    box.getFontInfo().mColor = Qt::red;
    box.drawText(0, 0);
    EXPECT_EQ(painter.font(), font);
    EXPECT_EQ(painter.pen(), QPen(Qt::green, 3));
}

TEST(TextBox, real_font_draws_inside_what_it_measures)
{
    QImage image(220, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TextBox box;
    box.setGraphics(&painter);
    box.setWidth(180);
    box.mLeading = 2;
    box.getFontInfo().mSize = 11;
    const QString text = u"The quick brown fox jumps over the lazy dog, then over the "
                         "well-known fence and away into the wide green meadow."_s;
    box.setText(text);
    ASSERT_GT(box.countLines(), 2);
    // Lines keep the spaces they were broken at, so joining them gives the text back without loss.
    EXPECT_EQ(box.lines().join(QString()), text);
    EXPECT_LE(box.getWidestLine(), 180);
    const qint64 height = box.getHeight();
    EXPECT_EQ(box.calcTextRange(0, height), box.countLines());
    EXPECT_EQ(box.drawTextRange(10, 20, 0, box.countLines()), height);
    painter.end();

    // Ink only inside left .. left + width and top .. top + height (one pixel of antialiasing).
    bool inked = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == QColor(Qt::white))
                continue;
            inked = true;
            // The box starts at left 20 and is 180 wide, so ink may lie from 20 to 200, widened by
            // one pixel on each side.
            EXPECT_TRUE(x >= 19 && x <= 201 && y >= 10 && y <= 10 + height) << x << "," << y;
        }
    EXPECT_TRUE(inked);
}

TEST(FontInfo, copies_to_and_from_a_painter)
{
    FontInfo defaults;
    EXPECT_EQ(defaults.mName, u"System"_s);
    EXPECT_EQ(defaults.mSize, 12);
    EXPECT_EQ(defaults.mColor, QColor(Qt::black));
    // The default name "System" is not looked up as a family but stands for the application's own
    // font.
    EXPECT_EQ(defaults.toFont().family(), QGuiApplication::font().family());

    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    FontInfo info;
    info.mName = u"Serif"_s;
    info.mSize = 15;
    info.mBold = info.mItalic = info.mUnderline = true;
    info.mColor = QColor(10, 20, 30);
    info.copyTo(painter);
    const FontInfo back(painter);
    EXPECT_EQ(back, info);

    QFont fractional = painter.font();
    fractional.setPointSizeF(9.75);
    painter.setFont(fractional);
    FontInfo cut;
    cut.copyFrom(painter);
    // Sizes are whole points and a fraction is dropped, not rounded: 9.75 becomes 9. Copying an
    // object onto itself must then leave it unchanged.
    EXPECT_EQ(cut.mSize, 9);
    cut.copyFrom(cut);
    EXPECT_EQ(cut.mSize, 9);
}

} // namespace
