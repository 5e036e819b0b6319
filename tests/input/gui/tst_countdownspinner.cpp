#include "input/gui/countdownspinner.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

using namespace Qix;

namespace {

const QRgb s_wedge = 0xFFFEFDAE;
const QRgb s_disc = 0xFFCCCCCC;

/// The spinner as the device dialogs configure it, drawn into a picture.
QImage drawn(qint64 value, QSize size = QSize(30, 30))
{
    CountdownSpinner spinner;
    spinner.resize(size);
    spinner.Countdown_Open();
    spinner.setValue(value);
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    spinner.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

/// Counts the spinner's paints.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

} // namespace

// Points a third of the way in from each corner: upper left, upper right, lower left, lower
// right. The wedge grows counter-clockwise from 12 o'clock.
TEST(CountdownSpinner, the_wedge_covers_what_the_value_says)
{
    struct Case
    {
        qint64 value;
        QList<QRgb> quadrants; // UL, UR, LL, LR
    };
    const Case cases[] = {
        {0, {s_disc, s_disc, s_disc, s_disc}},
        {4, {s_wedge, s_disc, s_disc, s_disc}},
        {8, {s_wedge, s_disc, s_wedge, s_disc}},
        {16, {s_wedge, s_wedge, s_wedge, s_wedge}},
    };
    for (const Case &c : cases) {
        const QImage picture = drawn(c.value);
        const QList<QRgb> seen{picture.pixel(10, 10), picture.pixel(20, 10), picture.pixel(10, 20),
                               picture.pixel(20, 20)};
        EXPECT_EQ(seen, c.quadrants) << "value " << c.value;
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "the corners stay transparent";
        EXPECT_EQ(qAlpha(picture.pixel(29, 29)), 0);
    }
}

TEST(CountdownSpinner, fills_the_width_and_height_of_a_control_that_is_not_square)
{
    const QImage picture = drawn(16, QSize(60, 20));
    EXPECT_EQ(picture.pixel(3, 10), s_wedge) << "the ellipse reaches the left edge";
    EXPECT_EQ(picture.pixel(30, 1), s_wedge);
    EXPECT_EQ(qAlpha(picture.pixel(3, 2)), 0) << "outside the ellipse";
    // An odd maximum is never shown by the dialogs, but must not fail to paint.
    CountdownSpinner spinner;
    spinner.setMaximum(0);
    spinner.setValue(5);
    QImage empty(30, 30, QImage::Format_ARGB32);
    spinner.resize(30, 30);
    spinner.render(&empty);
}

TEST(CountdownSpinner, a_new_value_repaints_and_the_same_one_does_not_but_maximum_always_does)
{
    CountdownSpinner spinner;
    spinner.resize(30, 30);
    spinner.Countdown_Open();
    spinner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spinner));
    PaintCounter counter;
    spinner.installEventFilter(&counter);
    const auto paintsAfter = [&](const std::function<void()> &change) {
        counter.paints = 0;
        change();
        // A requested repaint arrives with the next posted events; none requested, none comes.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return counter.paints;
    };
    EXPECT_EQ(paintsAfter([&] { spinner.setValue(3); }), 1);
    EXPECT_EQ(paintsAfter([&] { spinner.setValue(3); }), 0);
    EXPECT_EQ(paintsAfter([&] { spinner.setMaximum(16); }), 1);
    EXPECT_EQ(paintsAfter([&] { spinner.wedgeColor = Qt::blue; }), 0)
        << "a colour shows at the next repaint";
}
