/*
 * Checks the arithmetic of NativeLayoutManager: dialog units to pixels, placement, window fitting,
 * native gaps, fonts and a Tab ring for command buttons. Most geometry tests fix the ratios with
 * setRatios(), so that the expected pixels do not depend on the system font. A manager knows the
 * controls its window has when it is constructed, so the tests create the controls first. Much of
 * the expected geometry depends on whether a value is rounded or cut, and the numbers are chosen
 * to tell the two apart.
 */
#include "controlstesting.h"
#include "storage/logcapture.h"
#include "support/printers.h"

#include "controls/gui/edgeanchors.h"
#include "controls/gui/nativelayoutmanager.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A manager whose screen resolution the test decides.
class TestLayoutManager : public NativeLayoutManager
{
public:
    explicit TestLayoutManager(QWidget *window, qint64 dpi = 96)
        : NativeLayoutManager(window)
        , m_dpi(dpi)
    {}
    // Counts the calls to screenDPI(); mutable because that override is const.
    mutable int asked = 0;

protected:
    qint64 screenDPI() const override
    {
        ++asked;
        return m_dpi;
    }

private:
    qint64 m_dpi;
};

// A window with three controls, laid out with the worked ratios 1.6 and 1.875.
struct DluWindow
{
    DluWindow()
    {
        window.resize(500, 400);
        manager.setRatios(1.6, 1.875);
    }
    // The order of the members matters. The window comes first as parent and owner of the
    // controls, and the manager last, because it would not know controls created after it.
    QWidget window;
    QLabel *label = new QLabel(u"Find:"_s, &window);
    QLineEdit *field = new QLineEdit(&window);
    QPushButton *button = new QPushButton(u"Find Next"_s, &window);
    TestLayoutManager manager{&window};
};

} // namespace

TEST(NativeLayoutManager, units_come_from_the_whole_sample_width_and_the_line_height)
{
    // The width is cut to 420 before it is divided by the 57 characters of the sample and by 4;
    // with 420.7 the result would be outside the tolerance.
    EXPECT_NEAR(NativeLayoutManager::horizontalUnit(420.7), 420.0 / 57.0 / 4.0, 1e-12);
    EXPECT_NEAR(NativeLayoutManager::horizontalUnit(420.7), 1.842, 0.001);
    EXPECT_DOUBLE_EQ(NativeLayoutManager::verticalUnit(15), 1.875);

    QWidget window;
    NativeLayoutManager manager(&window);
    const QFontMetricsF metrics(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    const QString sample = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\r    "_s;
    // 228 is 57 x 4: the sample has 52 letters, a carriage return and four spaces.
    EXPECT_DOUBLE_EQ(manager.hDLU(), std::trunc(metrics.horizontalAdvance(sample)) / 228.0);
    EXPECT_DOUBLE_EQ(manager.vDLU(), metrics.height() / 8.0);
    EXPECT_GT(manager.hDLU(), 0.5);
}

TEST(NativeLayoutManager, places_in_dialog_units_and_relative_to_stored_geometry)
{
    DluWindow w;
    w.manager.setControlDLU(w.label, 7, 10, 50, 8);
    // Pixels are rounded: 7 x 1.6 = 11.2 gives 11, and 10 x 1.875 = 18.75 gives 19.
    EXPECT_EQ(w.label->geometry(), QRect(11, 19, 80, 15));
    EXPECT_EQ(w.manager.getControlDLU(w.label), (NativeLayoutManager::DluRect{7, 10, 50, 8}));

    w.label->move(300, 300); // relative placement reads the stored units, not the pixels
    // The offsets are added in units, 10 + 43 = 53, and the size is taken over from the reference
    // control.
    w.manager.placeRelativeTo(w.field, w.label, 0, 43);
    EXPECT_EQ(w.manager.getControlDLU(w.field), (NativeLayoutManager::DluRect{7, 53, 50, 8}));
    EXPECT_EQ(w.field->geometry(), QRect(11, 99, 80, 15));

    w.manager.placeRelativeToWithSize(w.button, w.field, 10, 1, 40, 14);
    EXPECT_EQ(w.manager.getControlDLU(w.button), (NativeLayoutManager::DluRect{17, 54, 40, 14}));

    // Stored units belong to one manager, not to the control. For this one the label is still an
    // empty rectangle at 0, 0, so the field lands at 5 x 1.6 = 8 and 8 x 1.875 = 15 with no size.
    TestLayoutManager fresh(&w.window);
    fresh.setRatios(1.6, 1.875);
    fresh.placeRelativeTo(w.field, w.label, 5, 8); // the label was never placed by this one
    EXPECT_EQ(w.field->geometry(), QRect(8, 15, 0, 0));
    EXPECT_DOUBLE_EQ(w.manager.XtoDLU(16), 10.0);
    EXPECT_DOUBLE_EQ(w.manager.YtoDLU(30), 16.0);
}

TEST(NativeLayoutManager, a_control_it_did_not_capture_is_logged_and_left_alone)
{
    DluWindow w;
    // Created after the manager in DluWindow, and therefore unknown to it.
    auto *late = new QLabel(&w.window);
    late->setGeometry(1, 2, 3, 4);
    LogCapture log;
    w.manager.setControlDLU(late, 7, 10, 50, 8);
    // Here the unknown control is the reference. The label, though known, is not placed either and
    // keeps its empty units; this is the second log line.
    w.manager.placeRelativeTo(w.label, late, 0, 0);
    EXPECT_EQ(late->geometry(), QRect(1, 2, 3, 4));
    EXPECT_EQ(w.manager.getControlDLU(w.label), NativeLayoutManager::DluRect{});
    EXPECT_EQ(log.countContaining(u"is not a control of the window being laid out"_s), 2);
}

TEST(NativeLayoutManager, adjustWindow_fits_the_window_with_unit_margins_and_shows_it)
{
    DluWindow w;
    auto *box = new QWidget(&w.window);
    auto *inside = new QCheckBox(box);
    inside->setGeometry(4, 4, 20, 10);
    w.window.resize(500, 400);
    // The manager in DluWindow was built before box existed, so a new one is needed to capture it.
    TestLayoutManager manager(&w.window);
    manager.setRatios(1.6, 1.875);
    w.label->setGeometry(11, 19, 80, 15);
    w.field->setGeometry(100, 25, 295, 30);
    w.button->setGeometry(300, 280, 60, 20);
    box->setGeometry(40, 100, 100, 50);
    // Shrinking the window from 500 x 400 would pull a control with these anchors left and up. The
    // fit has to keep them from acting and still leave them set afterwards.
    EdgeAnchors::setLocks(w.button, AnchorEdge::Right | AnchorEdge::Bottom);

    manager.adjustWindow();
    // Controls span 11..395 across and 19..300 down; margins are 11 (11.2) and 13 (13.125).
    EXPECT_EQ(w.window.size(), QSize(406, 307));
    // The size is the span plus two margins of 7 units: 384 + 22 = 406 and 281 + 26 = 307.
    // Controls then move by margin minus old edge, 11 - 11 = 0 and 13 - 19 = -6.
    EXPECT_EQ(w.label->geometry(), QRect(11, 13, 80, 15)) << "0 across, 6 up";
    EXPECT_EQ(w.button->geometry(), QRect(300, 274, 60, 20)) << "its anchors did not move it";
    EXPECT_EQ(box->geometry(), QRect(40, 94, 100, 50));
    EXPECT_EQ(inside->geometry(), QRect(4, 4, 20, 10)) << "nested controls keep their place";
    EXPECT_TRUE(w.window.isVisible());
    EXPECT_EQ(EdgeAnchors::locks(w.button), AnchorEdge::Right | AnchorEdge::Bottom);
}

TEST(NativeLayoutManager, adjustWindow_without_controls_keeps_the_size_and_shows)
{
    QWidget window;
    window.resize(321, 123);
    NativeLayoutManager manager(&window);
    manager.adjustWindow();
    // With no controls there is no span to fit, so the size stays as it was.
    EXPECT_EQ(window.size(), QSize(321, 123));
    EXPECT_TRUE(window.isVisible());
}

namespace {

struct SpacingCase
{
    const char *name;
    // 1 is leftward, 2 upward, 3 rightward and 4 downward; another value moves nothing.
    int direction;
    bool related;
    QPoint second;
    QPoint third;
};

class Spacing : public testing::TestWithParam<SpacingCase>
{
};

} // namespace

TEST_P(Spacing, chains_controls_with_the_native_gaps)
{
    const SpacingCase &c = GetParam();
    QWidget window;
    // Declared after the window, so these children are destroyed before it and it does not try to
    // delete objects on the stack.
    QWidget a(&window), b(&window), d(&window);
    a.setGeometry(200, 200, 50, 20);
    b.setGeometry(0, 0, 40, 10);
    d.setGeometry(0, 0, 30, 30);
    NativeLayoutManager manager(&window);
    manager.setRatios(1.95, 1.875);
    if (c.related)
        manager.spaceRelatedControls(c.direction, {&a, &b, &d});
    else
        manager.spaceUnrelatedControls(c.direction, {&a, &b, &d});
    EXPECT_EQ(a.pos(), QPoint(200, 200));
    // The first control stays put and each later one is set against its predecessor, moving along
    // one axis only. Rightward unrelated: 200 + 50 + 13 = 263, then 263 + 40 + 13 = 316. Going
    // left or up, the moved control's own size counts: 200 - 8 - 40 = 152, then 152 - 8 - 30 =
    // 114.
    EXPECT_EQ(b.pos(), c.second);
    EXPECT_EQ(d.pos(), c.third);
}

// hDLU 1.95: unrelated 7 x 1.95 = 13.65 -> 13 (cut), related 4 x 1.95 = 7.8 -> 8 (rounded);
// vDLU 1.875: unrelated 13.125 -> 13, related 7.5 -> 8.
INSTANTIATE_TEST_SUITE_P(
    Controls, Spacing,
    testing::Values(SpacingCase{"rightward_unrelated", 3, false, {263, 0}, {316, 0}},
                    SpacingCase{"rightward_related", 3, true, {258, 0}, {306, 0}},
                    SpacingCase{"leftward_related", 1, true, {152, 0}, {114, 0}},
                    SpacingCase{"downward_unrelated", 4, false, {0, 233}, {0, 256}},
                    SpacingCase{"upward_related", 2, true, {0, 182}, {0, 144}},
                    SpacingCase{"unknown_direction", 5, true, {0, 0}, {0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NativeLayoutManager, resizeControlHeight_keeps_the_centre)
{
    QWidget window;
    QWidget short_(&window), tall(&window);
    short_.setGeometry(0, 100, 50, 20);
    tall.setGeometry(0, 100, 50, 30);
    NativeLayoutManager manager(&window);
    manager.setRatios(1.6, 1.875);
    manager.resizeControlHeight(&short_, 14); // 26.25 - 20 = 6
    manager.resizeControlHeight(&tall, 14);   // 26.25 - 30 = -3 (cut toward zero)
    // The top moves by half the change, again cut toward zero: 6 gives 3 up, from 100 to 97, and
    // -3 gives 1 down, to 101.
    EXPECT_EQ(short_.geometry(), QRect(0, 97, 50, 26));
    EXPECT_EQ(tall.geometry(), QRect(0, 101, 50, 27));
}

TEST(NativeLayoutManager, DialogUnitsToPixels_uses_the_measured_letters)
{
    // The four values are converted in place. Horizontal ones are multiplied by the base width and
    // divided by 4, vertical ones by the height and divided by 8, with fractions cut: 50 x 7 / 4 =
    // 87.5 gives 87, and 14 x 13 / 8 = 22.75 gives 22.
    qint64 top = 10, left = 7, width = 50, height = 14;
    NativeLayoutManager::DialogUnitsToPixels(364, 13, top, left, width, height);
    EXPECT_EQ(top, 16);
    EXPECT_EQ(left, 12); // base width 7, from 7.5
    EXPECT_EQ(width, 87);
    EXPECT_EQ(height, 22);

    QImage surface(1, 1, QImage::Format_ARGB32);
    // Eight vertical units are one line height and four horizontal units one base width, so the
    // results show the measured font directly.
    qint64 t = 8, l = 4, w = 4, h = 8;
    NativeLayoutManager::DialogUnitsToPixels(&surface, t, l, w, h);
    // The metrics are taken for the image, whose resolution can differ from the screen's.
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::GeneralFont), &surface);
    EXPECT_EQ(t, metrics.height());
    EXPECT_GT(l, 0);
    EXPECT_EQ(l, w);
}

TEST(NativeLayoutManager, adjustControl_gives_default_fonts_the_dialog_font)
{
    QWidget window;
    auto *button = new QPushButton(&window);
    button->setGeometry(0, 100, 60, 20);
    auto *styled = new QPushButton(&window);
    QFont own(u"Serif"_s);
    own.setPointSize(11);
    styled->setFont(own);
    styled->setGeometry(0, 100, 60, 20);
    auto *bevel = new QToolButton(&window);
    auto *check = new QCheckBox(&window);
    check->setGeometry(0, 50, 60, 20);
    TestLayoutManager manager(&window, -1); // no screen resolution known
    manager.setWindowFont(u"System"_s, 12);
    manager.setRatios(1.6, 1.875);
    manager.adjustControlsDEPRECATED();
    EXPECT_EQ(button->font().pointSize(), 12);
    // The height follows the 14 unit rule: 26.25 - 20 is cut to 6, and the top moves up by 3.
    EXPECT_EQ(button->geometry(), QRect(0, 97, 60, 26));
    // A control with a font of its own keeps both font and height.
    EXPECT_EQ(styled->font(), own);
    EXPECT_EQ(styled->height(), 20);
    EXPECT_EQ(bevel->font().pointSize(), 12) << "an unknown resolution counts as 96";
    EXPECT_EQ(check->height(), 19); // 18.75 - 20 = -1.25: the change is cut to -1
    EXPECT_EQ(manager.getDPI(), -1);
    EXPECT_EQ(manager.asked, 1) << "asked once, the failure kept";

    QWidget other;
    auto *scaled = new QToolButton(&other);
    TestLayoutManager hiDpi(&other, 192);
    hiDpi.setWindowFont(u"System"_s, 12);
    hiDpi.adjustControl(scaled);
    // The tool button's size is scaled by 96 over the resolution: 12 x 96 / 192 = 6.
    EXPECT_EQ(scaled->font().pointSize(), 6);
}

namespace {

// Four fields and two buttons; the buttons get their own Tab ring.
struct RingWindow
{
    RingWindow()
    {
        for (auto *field : {first, before, after, last})
            field->setFocusPolicy(Qt::StrongFocus);
        window.show();
        window.activateWindow();
    }
    QWidget window;
    // Creation order is Qt's default tab order, which makes before and after the neighbours of the
    // two buttons, while first and last stay outside the ring.
    QLineEdit *first = new QLineEdit(&window);
    QLineEdit *before = new QLineEdit(&window);
    QPushButton *ok = new QPushButton(u"OK"_s, &window);
    QPushButton *cancel = new QPushButton(u"Cancel"_s, &window);
    QLineEdit *after = new QLineEdit(&window);
    QLineEdit *last = new QLineEdit(&window);
    NativeLayoutManager manager{&window};
};

} // namespace

TEST(NativeLayoutManager, tab_ring_moves_along_and_stops_at_its_ends)
{
    RingWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.ok->setFocusPolicy(Qt::StrongFocus);
    w.cancel->setFocusPolicy(Qt::StrongFocus);
    // The buttons are given in the reverse of their creation order, so the steps below can tell
    // the ring from Qt's own order.
    w.manager.commandButtonOrder({w.cancel, w.ok});
    // Ring: before, cancel, ok, after.
    w.cancel->setFocus();
    // The second argument stands for Shift and reverses the direction. True means that the focus
    // was moved; false means that the ring did nothing with the key.
    EXPECT_TRUE(w.manager.handleKeyDown(u"\t"_s, false));
    EXPECT_EQ(w.window.focusWidget(), w.ok);
    EXPECT_TRUE(w.manager.handleKeyDown(u"\t"_s, false));
    EXPECT_EQ(w.window.focusWidget(), w.after);
    EXPECT_FALSE(w.manager.handleKeyDown(u"\t"_s, false)) << "the last entry";
    EXPECT_FALSE(w.manager.handleKeyDown(u"a"_s, false));
    w.before->setFocus();
    EXPECT_FALSE(w.manager.handleKeyDown(u"\t"_s, true)) << "Shift-Tab on the first entry";
    w.last->setFocus();
    EXPECT_FALSE(w.manager.handleKeyDown(u"\t"_s, false)) << "outside the ring";

    // The real key: Shift-Tab from OK goes back to Cancel, not to the previous widget.
    w.ok->setFocus();
    QTest::keyClick(w.ok, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(w.window.focusWidget(), w.cancel);
}

TEST(NativeLayoutManager, tab_ring_never_focuses_its_empty_front)
{
    QWidget window;
    auto *ok = new QPushButton(u"OK"_s, &window);
    auto *field = new QLineEdit(&window);
    ok->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    NativeLayoutManager manager(&window);
    manager.commandButtonOrder({ok}); // nothing before: an empty front entry, then ok, field
    ok->setFocus();
    // Going back from ok reaches the empty entry, so the key is declined and the focus stays where
    // it is.
    EXPECT_FALSE(manager.handleKeyDown(u"\t"_s, true));
    EXPECT_EQ(window.focusWidget(), ok);
    EXPECT_TRUE(manager.handleKeyDown(u"\t"_s, false));
    EXPECT_EQ(window.focusWidget(), field);
}

TEST(NativeLayoutManager, a_ring_of_foreign_buttons_wraps_from_the_last_control_to_the_first)
{
    QWidget window;
    auto *a = new QLineEdit(&window);
    // Needs no name: it lies between the first and last controls and must not appear in the ring.
    new QLineEdit(&window);
    auto *z = new QLineEdit(&window);
    QPushButton outside;
    NativeLayoutManager manager(&window);
    manager.commandButtonOrder({&outside});
    // The button is not among the window's controls, so it has no neighbours there; the last
    // control is put before it and the first one after it.
    EXPECT_EQ(manager.customTabOrder(), (QList<QWidget *>{z, &outside, a}));
    manager.commandButtonOrder({});
    // An empty list builds no new ring, and the three entries from the call before remain.
    EXPECT_EQ(manager.customTabOrder().size(), 3) << "no buttons, no ring";
}
