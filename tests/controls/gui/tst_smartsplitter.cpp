/*
 * Checks a splitter bar that moves, resizes, centres and hides the controls attached to it. Most
 * tests start from a window with one bar, add controls next to it, attach them or let the bar find
 * them, then move the bar by distance, position, proportion or mouse. They read the result from
 * the widgets' geometry, the bar's limits and attachments, its signals and the recorded dialogs.
 * Tables of cases cover the snapping at the limits, the search for neighbours, the suggestions by
 * kind of control and the hiding of covered controls. Order matters in them: limits are set before
 * the bar moves, and controls are attached before setPosition, which is otherwise ignored.
 */
#include "controlstesting.h"
#include "support/printers.h"

#include "base/gui/scripteddialogrunner.h"
#include "controls/gui/controlkind.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/smartsplitter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Locks a control to all four sides. For a vertical bar, being locked left and right is what makes
// a text area resize.
constexpr AnchorEdges kAllEdges
    = AnchorEdges(AnchorEdge::Left) | AnchorEdge::Top | AnchorEdge::Right | AnchorEdge::Bottom;

// An 800 x 600 window with a vertical bar 10 wide at 300 (or a horizontal one 10 high at 300).
struct BarWindow
{
    // Places the bar but does not initialize it, so that a test can still set limits or connect
    // handlers. Showing the window or calling initializeSmartSplitter does the set-up.
    explicit BarWindow(bool vertical = true)
    {
        window.resize(800, 600);
        bar = new SmartSplitter(&window);
        // The warnings quote this name.
        bar->setObjectName(u"Bar"_s);
        if (vertical)
            bar->setGeometry(300, 0, 10, 600);
        else
            bar->setGeometry(0, 300, 800, 10);
        // Warnings are collected in "dialogs" for the tests to read.
        bar->setDialogRunner(&dialogs);
    }
    // The rectangle is in the parent's coordinates, so for a nested control it counts from the
    // container and not from the window. The parent owns the control.
    template<typename T = QWidget> T *add(const QRect &rect, QWidget *parent = nullptr)
    {
        auto *control = new T(parent ? parent : &window);
        control->setGeometry(rect);
        return control;
    }
    /// A plain control of kind Rectangle, which the bar moves and resizes.
    QWidget *addRectangle(const QRect &rect)
    {
        QWidget *control = add(rect);
        // A plain QWidget has no class to tell its kind by, so it is marked. The mark decides what
        // the bar suggests for it.
        setControlKind(control, ControlKind::Rectangle);
        return control;
    }
    void show()
    {
        window.show();
        window.activateWindow();
        // A failed ASSERT leaves only this function; the calling test goes on. The mouse tests
        // need the window on screen.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    /// Drags the bar with the mouse by dx in steps, pressing at its middle.
    void drag(int dx, int steps = 4)
    {
        // Targets are computed in window coordinates and mapped to the bar again at each step,
        // because the bar moves under the mouse. Positions taken once relative to the bar would
        // shift with it.
        const QPoint press(bar->width() / 2, bar->height() / 2);
        const QPoint start = bar->mapTo(&window, press);
        QTest::mousePress(bar, Qt::LeftButton, {}, press);
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing makes the last step land exactly on dx. A drag of -60 in
            // 3 steps goes to -20, -40 and -60.
            const QPoint target = start + QPoint(dx * i / steps, 0);
            QTest::mouseMove(bar, bar->mapFrom(&window, target));
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFrom(&window, start + QPoint(dx, 0)));
    }

    // Declared before the window so that it is destroyed after it: the bar in the window keeps a
    // pointer to this runner.
    ScriptedDialogRunner dialogs;
    QWidget window;
    // Owned by the window.
    SmartSplitter *bar = nullptr;
};

// One requested move, with the settings before it and the expected state after it.
struct MoveCase
{
    const char *name;
    bool stopAtMin;
    bool stopAtMax;
    // The position asked for, not a distance. "expected" is where the bar really comes to rest.
    qint64 target;
    qint64 expected;
    bool atMin;
    bool atMax;
    // The default limits leave the bar's start at 300 well outside both 40 px zones.
    qint64 minLimit = 100;
    qint64 maxLimit = 500;
};

class SplitterMovement : public testing::TestWithParam<MoveCase>
{
};

} // namespace

TEST_P(SplitterMovement, stops_or_snaps_near_the_limits)
{
    // With a minimum of 100 and an offset of 40 the zone is 100 to 140. Its outer half snaps to
    // the limit (119 gives 100) and its inner half goes to the zone's edge (120 gives 140). With
    // StopAtMinOffset the limit itself is out of reach and both give 140. The maximum mirrors
    // this: 481 gives 500 and 480 gives 460.
    const MoveCase &c = GetParam();
    BarWindow w;
    w.bar->MinLimit = c.minLimit;
    w.bar->MaxLimit = c.maxLimit;
    w.bar->MinLimitOffset = 40;
    w.bar->MaxLimitOffset = 40;
    w.bar->StopAtMinOffset = c.stopAtMin;
    w.bar->StopAtMaxOffset = c.stopAtMax;
    // moveDistance takes a relative distance: from 300, a target of 119 is a move of -181.
    w.bar->moveDistance(c.target - w.bar->position(), false);
    EXPECT_EQ(w.bar->position(), c.expected);
    // True only on the limit itself; a bar resting at the edge of the zone is not at its limit.
    EXPECT_EQ(w.bar->atMinLimit(), c.atMin);
    EXPECT_EQ(w.bar->atMaxLimit(), c.atMax);
    EXPECT_GE(w.bar->proportion(), 0.0);
    EXPECT_LE(w.bar->proportion(), 1.0);
}

// In the crossed cases the bar goes to 200, the plain maximum without its offset, and neither flag
// is set although the position equals a limit.
INSTANTIATE_TEST_SUITE_P(
    Controls, SplitterMovement,
    testing::Values(MoveCase{"min_outer_half_snaps", false, false, 119, 100, true, false},
                    MoveCase{"min_inner_half_stops", false, false, 120, 140, false, false},
                    MoveCase{"min_beyond_zone_free", false, false, 160, 160, false, false},
                    MoveCase{"stop_min_outer_half", true, false, 119, 140, false, false},
                    MoveCase{"stop_min_inner_half", true, false, 120, 140, false, false},
                    MoveCase{"stop_min_beyond_zone", true, false, 160, 160, false, false},
                    MoveCase{"max_outer_half_snaps", false, false, 481, 500, false, true},
                    MoveCase{"max_inner_half_stops", false, false, 480, 460, false, false},
                    MoveCase{"stop_max_outer_half", false, true, 481, 460, false, false},
                    MoveCase{"past_both_limits", true, true, -50, 140, false, false},
                    // Limits that cross: the maximum wins, from either side.
                    MoveCase{"crossed_limits_from_below", true, true, 50, 200, false, false, 300,
                             200},
                    MoveCase{"crossed_limits_from_above", true, true, 450, 200, false, false, 300,
                             200}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SmartSplitter, setup_shows_the_unset_limits_in_the_open_handler)
{
    BarWindow w;
    qint64 minInOpen = 0;
    qint64 maxInOpen = 0;
    // Connected before the window is shown, because showing it runs the set-up that raises Open.
    QObject::connect(w.bar, &SmartSplitter::Open, w.bar, [&] {
        minInOpen = w.bar->MinLimit;
        maxInOpen = w.bar->MaxLimit;
    });
    w.show();
    // Inside the handler the minimum is not settled yet: it reads 9999 here and 0 once the set-up
    // is done. The maximum is already the window's, 800 - 10 = 790.
    EXPECT_EQ(minInOpen, 9999);
    EXPECT_EQ(maxInOpen, 790) << "the window's width less the bar's";
    EXPECT_TRUE(w.bar->isVertical());
    EXPECT_EQ(w.bar->MinLimit, 0);
    EXPECT_EQ(w.bar->positionAtOpen(), 300);
    EXPECT_EQ(w.bar->colorDark, QColor::fromHsvF(0, 0, 0.42f));
    EXPECT_EQ(w.bar->colorLightDisabled, QColor::fromHsvF(0, 0, 0.63f));
    EXPECT_DOUBLE_EQ(w.bar->dimplePixelValue(4, 4, true), 1.0);
    EXPECT_DOUBLE_EQ(w.bar->dimplePixelValue(1, 1, false), -0.01);
    EXPECT_DOUBLE_EQ(w.bar->dimplePixelValue(0, 3, true), 0.0);
    EXPECT_EQ(w.bar->cursor().shape(), Qt::SplitHCursor);

    BarWindow swapped;
    // Set before the initialization, which fixes the orientation. The bar is still 10 by 600, but
    // now counts as horizontal, so its position is its y.
    swapped.bar->SwapOrientation = true;
    swapped.bar->initializeSmartSplitter();
    EXPECT_FALSE(swapped.bar->isVertical());
    EXPECT_EQ(swapped.bar->position(), 0) << "its top";
    EXPECT_EQ(swapped.bar->cursor().shape(), Qt::SplitVCursor);
}

namespace {

// The document window's arrangement: the toolbar strip (a rectangle holding the footer label
// and the settings button) and the transcript area right of the bar.
struct DocumentWindow : BarWindow
{
    // The members declared below are built before this body runs, so their locks and kinds can be
    // set here.
    DocumentWindow()
    {
        bar->setGeometry(248, 0, 10, 600);
        EdgeAnchors::setLocks(bar, AnchorEdge::Top | AnchorEdge::Bottom);
        // Set before Open, which marks the limit as given. The handler below changes it to 245,
        // and that value stays.
        bar->MinLimit = 254;
        bar->MaxLimitOffset = 120;
        bar->StopAtMinOffset = true;
        bar->StopAtMaxOffset = true;
        setControlKind(toolbar, ControlKind::Rectangle);
        EdgeAnchors::setLocks(toolbar, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right);
        setControlKind(settings, ControlKind::Canvas);
        EdgeAnchors::setLocks(transcript, kAllEdges);
        // Attaches during the set-up, as a real window would. Both controls start at 258, the
        // bar's right edge (248 + 10).
        QObject::connect(bar, &SmartSplitter::Open, bar, [this] {
            bar->MinLimit = 245;
            // Does not last: after the set-up the maximum is 800, where the attached controls end.
            bar->MaxLimit = 240;
            bar->attach(toolbar);
            bar->attach(transcript);
            bar->setHandleType(-1);
            bar->DisableLiveDrag = true;
        });
    }
    QWidget *toolbar = add(QRect(258, 0, 542, 28));
    // In the strip's coordinates, so it needs no change when the strip itself moves.
    QLabel *footer = add<QLabel>(QRect(9, 6, 502, 18), toolbar);
    QWidget *settings = add(QRect(517, 4, 20, 20), toolbar);
    QTextEdit *transcript = add<QTextEdit>(QRect(258, 28, 542, 572));
};

} // namespace

TEST(SmartSplitter, document_window_arrangement_takes_the_toolbar_with_its_contents)
{
    DocumentWindow w;
    w.bar->initializeSmartSplitter();
    // Attaching the strip also takes the two controls inside it, and they are listed right behind
    // it, before the transcript.
    EXPECT_EQ(w.bar->attachedControl(),
              (QList<QWidget *>{w.toolbar, w.footer, w.settings, w.transcript}));
    const auto toolbar = *w.bar->attachment(w.toolbar);
    EXPECT_TRUE(toolbar.shouldMove);
    EXPECT_TRUE(toolbar.shouldResize);
    EXPECT_FALSE(toolbar.behind);
    EXPECT_EQ(toolbar.minSizeVisible, 2);
    const auto footer = *w.bar->attachment(w.footer);
    EXPECT_FALSE(footer.shouldMove) << "embedded: travels with the strip";
    EXPECT_FALSE(footer.shouldResize);
    EXPECT_EQ(footer.minSizeVisible, 2);
    const auto transcript = *w.bar->attachment(w.transcript);
    EXPECT_TRUE(transcript.shouldMove);
    EXPECT_TRUE(transcript.shouldResize) << "locked left and right";
    EXPECT_EQ(transcript.minSizeVisible, 2);
    // Both end at 258 + 542 = 800. Only a control that reaches further replaces the first one.
    EXPECT_EQ(w.bar->maxAttachedControl(), w.toolbar) << "the transcript only equals its end";
    EXPECT_EQ(w.bar->MaxLimitOffset, 120) << "given at design, not raised to 30";
    EXPECT_EQ(w.bar->MinLimit, 245) << "given at design: never derived";
    EXPECT_EQ(w.bar->MaxLimit, 800);
    EXPECT_EQ(w.bar->handleCount, 0);
}

TEST(SmartSplitter, live_drag_off_moves_only_the_bar_until_release)
{
    DocumentWindow w;
    w.show();
    QSignalSpy moved(w.bar, &SmartSplitter::Moved);
    int adjustedDuringDrag = 0;
    QObject::connect(w.bar, &SmartSplitter::MouseDrag, w.bar, [&] {
        adjustedDuringDrag += w.transcript->x() != 258 ? 1 : 0;
        EXPECT_TRUE(w.bar->mouseDownTriggered());
    });
    w.bar->setPosition(300);
    ASSERT_EQ(w.bar->position(), 300);
    // The transcript starts at the bar's far edge, 300 + 10, and keeps its right edge at 800,
    // which leaves a width of 490.
    EXPECT_EQ(w.transcript->geometry(), QRect(310, 28, 490, 572)) << "setPosition lays out once";
    EXPECT_EQ(moved.count(), 0) << "setPosition raises no Moved with live drag off";

    const QRect before = w.transcript->geometry();
    // The first handler compares with x = 258, which no longer holds after setPosition. It is
    // removed so that only the comparison with the current geometry counts.
    QObject::disconnect(w.bar, &SmartSplitter::MouseDrag, nullptr, nullptr);
    QObject::connect(w.bar, &SmartSplitter::MouseDrag, w.bar,
                     [&] { adjustedDuringDrag += w.transcript->geometry() != before ? 1 : 0; });
    w.drag(40);
    EXPECT_EQ(adjustedDuringDrag, 0);
    EXPECT_EQ(w.bar->position(), 340);
    // Reported once, at the release, with the whole distance of 40 and not the four steps of 10.
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).value<qint64>(), 40);
    EXPECT_EQ(w.transcript->geometry(), QRect(350, 28, 450, 572));
    EXPECT_EQ(w.toolbar->geometry(), QRect(350, 0, 450, 28));
    EXPECT_EQ(w.footer->geometry(), QRect(9, 6, 502, 18)) << "moves inside the strip";

    w.drag(0);
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.at(1).at(0).value<qint64>(), 0) << "a click still reports a move of 0";
    EXPECT_FALSE(w.bar->mouseDownTriggered());
}

TEST(SmartSplitter, live_drag_moves_the_controls_at_every_step)
{
    BarWindow w;
    // Both controls touch the bar, one ending at 300 and the other starting at 310, so showing the
    // window attaches them without a call to attach.
    auto *left = w.addRectangle(QRect(0, 0, 300, 600));
    auto *right = w.addRectangle(QRect(310, 0, 490, 600));
    w.show();
    EXPECT_EQ(w.bar->attachedControl(), (QList<QWidget *>{left, right})) << "found nearby";
    QSignalSpy moved(w.bar, &SmartSplitter::Moved);
    w.drag(-60, 3);
    // One signal for each step of -20 and none added by the release, in contrast to a drag with
    // live drag off.
    EXPECT_EQ(moved.count(), 3);
    EXPECT_EQ(w.bar->position(), 240);
    EXPECT_EQ(left->geometry(), QRect(0, 0, 240, 600));
    EXPECT_EQ(right->geometry(), QRect(250, 0, 550, 600));
}

namespace {

// A control's place relative to the bar, and whether the search should pick it up.
struct NeighbourCase
{
    const char *name;
    QRect rect;
    bool attached;
};

// Carries one neighbour; the test builds the window and the bar itself.
class NearbyControls : public testing::TestWithParam<NeighbourCase>
{
};

} // namespace

TEST_P(NearbyControls, are_attached_within_five_pixels)
{
    const NeighbourCase &c = GetParam();
    BarWindow w;
    // The bar is shortened to leave 100 px above it, so that controls ending above the bar can be
    // tested too.
    w.bar->setGeometry(300, 100, 10, 400);
    auto *control = w.add(c.rect);
    // The gap must be less than 5 px: a control from 196 to 296 is 4 px away and is taken, one
    // from 195 to 295 is 5 px away and is not. The same holds above the bar, where 46 + 50 = 96 is
    // near enough to 100 and 95 is not.
    w.bar->attachNearbyControls();
    EXPECT_EQ(w.bar->attachment(control).has_value(), c.attached);
}

// The bar spans x 300..310 and y 100..500.
INSTANTIATE_TEST_SUITE_P(
    Controls, NearbyControls,
    testing::Values(NeighbourCase{"ends_4_px_left", QRect(196, 150, 100, 50), true},
                    NeighbourCase{"ends_5_px_left", QRect(195, 150, 100, 50), false},
                    NeighbourCase{"starts_4_px_right", QRect(314, 150, 100, 50), true},
                    NeighbourCase{"starts_5_px_right", QRect(315, 150, 100, 50), false},
                    NeighbourCase{"bottom_4_px_above", QRect(200, 46, 100, 50), true},
                    NeighbourCase{"bottom_5_px_above", QRect(200, 45, 100, 50), false},
                    NeighbourCase{"spans_the_bar", QRect(310, 50, 100, 500), true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SmartSplitter, nearby_search_stays_on_the_bars_page_and_parent)
{
    BarWindow w;
    auto *tabs = w.add<QTabWidget>(QRect(0, 0, 800, 600));
    auto *page = new QWidget;
    auto *other = new QWidget;
    tabs->addTab(page, u"One"_s);
    tabs->addTab(other, u"Two"_s);
    // This bar is a child of the tab page, separate from the one in the window. Its search covers
    // the page it sits on.
    auto *bar = new SmartSplitter(page);
    bar->setGeometry(300, 0, 10, 500);
    auto *samePage = w.add(QRect(310, 0, 100, 100), page);
    // Has the same rectangle as samePage, so only its parent can keep it from being attached.
    auto *otherPage = w.add(QRect(310, 0, 100, 100), other);
    // Ends at 100 + 200 = 300, right at the bar, and is therefore found directly. The control
    // inside it comes along as its content.
    auto *box = w.add<QGroupBox>(QRect(100, 0, 200, 100), page);
    auto *inBox = w.add(QRect(150, 10, 50, 50), box);
    bar->attachNearbyControls();
    EXPECT_TRUE(bar->attachment(samePage));
    EXPECT_FALSE(bar->attachment(otherPage));
    EXPECT_TRUE(bar->attachment(box));
    EXPECT_TRUE(bar->attachment(inBox)) << "taken along with its group box";
    EXPECT_FALSE(bar->attachment(inBox)->shouldResize) << "its right edge is 100 px inside";
}

namespace {

// A control to build, the bar's orientation and the four answers expected from the bar.
struct KindCase
{
    const char *name;
    // A factory and not a widget, because the table is built before there is a window to be the
    // parent.
    std::function<QWidget *(QWidget *)> make;
    bool vertical;
    // The size below which the control should be hidden. The offset that follows is the distance
    // the bar should keep from its limit.
    qint64 minSize;
    qint64 offset;
    bool resize;
    bool container;
};

// Carries one kind; the suggestions are asked for directly, without attaching anything.
class SplitterSuggestions : public testing::TestWithParam<KindCase>
{
};

// For kinds that no Qt widget class stands for: a bare widget that is told apart only by its mark.
QWidget *kindOf(QWidget *parent, ControlKind kind)
{
    auto *widget = new QWidget(parent);
    setControlKind(widget, kind);
    return widget;
}

} // namespace

TEST_P(SplitterSuggestions, follow_the_kind_of_control)
{
    const KindCase &c = GetParam();
    BarWindow w(c.vertical);
    w.bar->initializeSmartSplitter();
    // Created after the initialization, so the set-up cannot have found and attached it. The
    // answers depend only on the control and the bar's orientation.
    QWidget *control = c.make(&w.window);
    EXPECT_EQ(w.bar->suggestMinSizeControlShouldBeVisible(control), c.minSize);
    EXPECT_EQ(w.bar->suggestOffsetSizeForControl(control), c.offset);
    EXPECT_EQ(w.bar->suggestWhetherControlShouldResize(control), c.resize);
    EXPECT_EQ(w.bar->controlCommonlyHasEmbeddedControls(control), c.container);
}

// A text area's locks decide whether it should resize: left and right under a vertical bar say
// yes, left and top say no.
static QWidget *textArea(QWidget *parent, AnchorEdges locks)
{
    auto *area = new QTextEdit(parent);
    EdgeAnchors::setLocks(area, locks);
    return area;
}

// Several kinds answer differently by orientation. A list asks for an offset of 86 beside a
// vertical bar and 66 beside a horizontal one; a check box asks for 60 and 30.
INSTANTIATE_TEST_SUITE_P(
    Controls, SplitterSuggestions,
    testing::Values(
        KindCase{"list_vertical", [](QWidget *p) { return new QListWidget(p); }, true, 20, 86, true,
                 true},
        KindCase{"list_horizontal_scrolling", [](QWidget *p) { return new QListWidget(p); }, false,
                 20, 66, true, true},
        KindCase{"list_horizontal_no_scroll_bar",
                 [](QWidget *p) {
                     auto *list = new QListWidget(p);
                     // Without a horizontal scroll bar to keep visible the list needs an offset of
                     // only 30 and not 66.
                     list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                     return list;
                 },
                 false, 20, 30, true, true},
        KindCase{"check_box_vertical", [](QWidget *p) { return new QCheckBox(p); }, true, 18, 60,
                 false, false},
        KindCase{"check_box_horizontal", [](QWidget *p) { return new QCheckBox(p); }, false, 2, 30,
                 false, false},
        KindCase{"popup_vertical", [](QWidget *p) { return new QComboBox(p); }, true, 18, 40, true,
                 false},
        KindCase{"label_vertical", [](QWidget *p) { return new QLabel(p); }, true, 2, 40, false,
                 false},
        KindCase{"multi_line_label_horizontal",
                 [](QWidget *p) {
                     auto *label = new QLabel(p);
                     // Word wrap is what makes the label count as multi-line, and so worth
                     // resizing in height.
                     label->setWordWrap(true);
                     return label;
                 },
                 false, 2, 30, true, false},
        KindCase{"group_box", [](QWidget *p) { return new QGroupBox(p); }, true, 28, 100, true,
                 true},
        KindCase{"tab_panel", [](QWidget *p) { return new QTabWidget(p); }, true, 28, 140, true,
                 true},
        KindCase{"page_panel", [](QWidget *p) { return new QStackedWidget(p); }, true, 28, 100,
                 true, true},
        KindCase{"text_area_locked_both_sides",
                 [](QWidget *p) { return textArea(p, AnchorEdge::Left | AnchorEdge::Right); }, true,
                 2, 30, true, false},
        KindCase{"text_area_left_only",
                 [](QWidget *p) { return textArea(p, AnchorEdge::Left | AnchorEdge::Top); }, true,
                 2, 30, false, false},
        KindCase{"text_field", [](QWidget *p) { return new QLineEdit(p); }, true, 2, 30, false,
                 false},
        KindCase{"rectangle", [](QWidget *p) { return kindOf(p, ControlKind::Rectangle); }, true, 2,
                 30, true, true},
        KindCase{"separator", [](QWidget *p) { return kindOf(p, ControlKind::Separator); }, true, 2,
                 30, true, false},
        KindCase{"same_orientation_bar",
                 [](QWidget *p) {
                     auto *bar = new SmartSplitter(p);
                     // The new bar's orientation follows from its shape. Taller than wide makes it
                     // vertical like the test's bar, and parallel bars are moved but not resized.
                     bar->resize(10, 100);
                     return bar;
                 },
                 true, 2, 30, false, true},
        KindCase{"crossing_bar",
                 [](QWidget *p) {
                     auto *bar = new SmartSplitter(p);
                     // Wider than tall makes it a crossing bar, which should grow and shrink with
                     // the space beside the main bar.
                     bar->resize(100, 10);
                     return bar;
                 },
                 true, 2, 30, true, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SmartSplitter, centring_places_controls_in_the_middle_of_their_side)
{
    BarWindow w;
    // The odd width here and the odd maximum of 801 below make both exact results end in .5, so
    // the test shows that positions are truncated and not rounded.
    auto *before = w.add(QRect(20, 10, 41, 30));
    auto *after = w.add(QRect(400, 10, 40, 30));
    w.bar->attach(before);
    w.bar->attach(after);
    w.bar->setMinLimit(0);
    w.bar->setMaxLimit(801);
    w.bar->setAttachedControlShouldCenter(before, true);
    EXPECT_EQ(before->x(), 134); // trunc(0 + 5 + 150 - 20.5)
    w.bar->setAttachedControlShouldCenter(after, true);
    // The space behind the bar runs from 310 to 801, so its half is 245.5. The control keeps its
    // width and is only moved.
    EXPECT_EQ(after->x(), 535); // trunc(310 + 245.5 - 20)
    EXPECT_EQ(after->width(), 40);
}

namespace {

// Where a control ends, where the bar goes, and whether the control should still be seen.
struct CoverCase
{
    const char *name;
    bool vertical;
    int controlEnd; ///< right (or bottom) edge of a control before the bar
    // The place the bar is sent to after attaching; it always starts at 100.
    int barPosition;
    bool visible;
};

// Carries one overlap; the test swaps x and y for a horizontal bar.
class SplitterCover : public testing::TestWithParam<CoverCase>
{
};

} // namespace

TEST_P(SplitterCover, hides_a_still_control_once_the_bar_covers_it)
{
    const CoverCase &c = GetParam();
    BarWindow w(c.vertical);
    w.bar->MinLimit = 10;
    w.bar->MaxLimit = 700;
    // Starts at 50 along the bar's axis of movement, so the size is controlEnd - 50: an end of 101
    // gives a width of 51.
    const QRect rect
        = c.vertical ? QRect(50, 10, c.controlEnd - 50, 30) : QRect(10, 50, 30, c.controlEnd - 50);
    // Moved as a plain widget before anything is attached, so that the control already lies before
    // the bar when it is judged.
    if (c.vertical)
        w.bar->move(100, 0);
    else
        w.bar->move(0, 100);
    auto *control = w.add(rect);
    w.bar->attach(control);
    // These must hold, or the bar would push or shrink the control and never cover it.
    ASSERT_FALSE(w.bar->attachment(control)->shouldMove);
    ASSERT_FALSE(w.bar->attachment(control)->shouldResize);
    // Beside a vertical bar 1 px of overlap is allowed and 2 px hide the control (101 - 99).
    // Beside a horizontal bar 2 px are allowed and 3 px hide it.
    w.bar->setPosition(c.barPosition);
    // The window is never shown, so isVisible would be false for every control. isHidden tells
    // whether this one was hidden itself.
    EXPECT_EQ(!control->isHidden(), c.visible);
}

INSTANTIATE_TEST_SUITE_P(Controls, SplitterCover,
                         testing::Values(CoverCase{"vertical_1_px_overlap", true, 101, 100, true},
                                         CoverCase{"vertical_2_px_overlap", true, 101, 99, false},
                                         CoverCase{"horizontal_2_px", false, 102, 100, true},
                                         CoverCase{"horizontal_3_px", false, 102, 99, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SmartSplitter, a_control_leaving_its_tab_panel_is_hidden)
{
    BarWindow w;
    auto *tabs = w.add<QTabWidget>(QRect(310, 0, 300, 300));
    auto *page = new QWidget;
    tabs->addTab(page, u"Page"_s);
    auto *inside = w.add(QRect(10, 10, 50, 50), page);
    w.bar->attach(tabs);
    // Taken along by attaching the panel, which is what puts its visibility under the bar's
    // control.
    ASSERT_TRUE(w.bar->attachment(inside));
    // A distance of 0 moves nothing but still checks each control against its container again.
    w.bar->adjustAttachedControls(0, true);
    EXPECT_FALSE(inside->isHidden());
    inside->move(page->width() - 40, 10); // 10 px of it stick out
    w.bar->adjustAttachedControls(0, true);
    EXPECT_TRUE(inside->isHidden());
    // Back inside the page, it must be shown again: hiding is redone at each adjustment and is not
    // final.
    inside->move(10, 10);
    w.bar->adjustAttachedControls(0, true);
    EXPECT_FALSE(inside->isHidden());
}

TEST(SmartSplitter, a_collapsed_control_comes_back_to_its_edges)
{
    BarWindow w;
    // Given explicitly, so the bar may go far past 270, where the left control starts.
    w.bar->MinLimit = 50;
    w.bar->MaxLimit = 700;
    auto *left = w.addRectangle(QRect(270, 0, 30, 600));
    auto *right = w.addRectangle(QRect(310, 0, 400, 600));
    w.bar->attach(left);
    w.bar->attach(right);
    // A rectangle is suggested a minimum of 2. Lowered to 1, a single pixel is enough to bring the
    // control back below.
    w.bar->setAttachedControlMinSizeVisible(left, 1);
    w.bar->moveDistance(-30, false);
    EXPECT_EQ(left->width(), 0);
    EXPECT_TRUE(left->isHidden());
    // The bar is now at 220, where the width would be -50. It stays at 0, but the overshoot has to
    // be remembered.
    w.bar->moveDistance(-50, false); // 50 px past nothing
    EXPECT_EQ(left->width(), 0);
    // Only makes up for the overshoot: the bar is back at 270, where the width is exactly 0. A bar
    // that added distances to the clamped width would show 50 here.
    w.bar->moveDistance(50, false);
    EXPECT_TRUE(left->isHidden()) << "still collapsed: it would be 0 wide";
    w.bar->moveDistance(1, false);
    EXPECT_FALSE(left->isHidden());
    EXPECT_EQ(left->width(), 1);
    w.bar->moveDistance(29, false);
    // The moves add up to 0 (-30 - 50 + 50 + 1 + 29), so each edge must be where it began, with no
    // pixel lost on the way.
    EXPECT_EQ(left->geometry(), QRect(270, 0, 30, 600));
    EXPECT_EQ(right->geometry(), QRect(310, 0, 400, 600));
    EXPECT_EQ(w.bar->position(), 300);
}

TEST(SmartSplitter, a_parallel_bar_relays_out_one_level_down)
{
    BarWindow w;
    w.bar->MinLimit = 50;
    auto *second = new SmartSplitter(&w.window);
    second->setGeometry(500, 0, 10, 600);
    auto *far = w.add(QRect(520, 0, 200, 600));
    second->attach(far);
    second->attach(w.bar); // each is attached to the other: the cascade must not loop
    w.bar->attach(second);
    // The second bar is carried along whole, so its own layout has to be run for the controls
    // behind it.
    ASSERT_TRUE(w.bar->attachment(second)->shouldMove);
    ASSERT_FALSE(w.bar->attachment(second)->shouldResize) << "same orientation";
    QSignalSpy firstMoved(w.bar, &SmartSplitter::Moved);
    QSignalSpy secondMoved(second, &SmartSplitter::Moved);
    // Moves the first bar from 300 to 320 and the second from 500 to 520. The second then lays out
    // its own controls but must not do the same for the first, or the two would call each other
    // forever.
    w.bar->moveDistance(20, false);
    EXPECT_EQ(second->x(), 520) << "moved as an attached control";
    EXPECT_EQ(firstMoved.count(), 1);
    ASSERT_EQ(secondMoved.count(), 1) << "its behave ran once, and went no further";
    // A distance of 0: the second bar did not move by itself, it was moved, and only its layout
    // was run.
    EXPECT_EQ(secondMoved.at(0).at(0).value<qint64>(), 0);
    EXPECT_EQ(far->x(), 520);
}

TEST(SmartSplitter, resetPosition_keeps_the_distance_to_the_far_edge)
{
    BarWindow w;
    w.bar->MinLimit = 50;
    // The lock on the right is what makes the distance to the far edge the one to keep.
    EdgeAnchors::setLocks(w.bar, AnchorEdge::Right | AnchorEdge::Top | AnchorEdge::Bottom);
    auto *left = w.addRectangle(QRect(0, 0, 300, 600));
    w.bar->attach(left);
    // Fixes the bar's place at opening: 300 in a window 800 wide, thus 500 from the right edge.
    w.bar->initializeSmartSplitter();
    w.window.resize(1000, 600);
    // The window is not shown, so the anchors are applied by hand. They take the bar along by 200
    // px.
    EdgeAnchors::applyParentResize(&w.window);
    w.bar->behave();
    w.bar->setPosition(350);
    ASSERT_EQ(w.bar->position(), 350);
    w.bar->resetPosition();
    // 1000 - 500, and not the 300 it had at opening: what is restored is the distance to the right
    // edge.
    EXPECT_EQ(w.bar->position(), 500);
}

TEST(SmartSplitter, an_empty_proportion_range_gives_0_and_the_near_limit)
{
    BarWindow w;
    w.bar->MaxLimit = 100; // given: the range ends at 100
    auto *left = w.add(QRect(110, 0, 50, 600));
    w.bar->move(200, 0);
    w.bar->attach(left); // the range starts at 110 - 10 = 100
    // Brings the bar from 200 into the range, which is the single point 100.
    w.bar->behave();
    EXPECT_EQ(w.bar->proportionMin(), 100);
    EXPECT_EQ(w.bar->proportionMax(), 100);
    EXPECT_EQ(w.bar->position(), 100);
    // Over a range of no width the proportion would be 0 divided by 0, so 0 is the agreed answer.
    EXPECT_EQ(w.bar->proportion(), 0.0);
    w.bar->setProportion(0.5);
    EXPECT_EQ(w.bar->position(), 100);
    EXPECT_EQ(w.bar->proportion(), 0.0);
    // Comparisons with NaN are false, so it can slip through a clamp. Neither the position nor the
    // stored proportion may take it over.
    w.bar->setProportion(std::nan(""));
    EXPECT_EQ(w.bar->position(), 100);
    EXPECT_FALSE(std::isnan(w.bar->proportion()));
}

TEST(SmartSplitter, setProportion_places_the_bar_in_its_range)
{
    BarWindow w;
    auto *left = w.addRectangle(QRect(110, 0, 190, 600));
    auto *right = w.addRectangle(QRect(310, 0, 400, 600));
    w.bar->attach(left);
    w.bar->attach(right);
    // The range starts one bar width before the left control, 110 - 10 = 100, and ends with the
    // right one at 710. Half of 610 is 305, which gives 405.
    w.bar->setProportion(0.5); // range 100 .. 710
    EXPECT_EQ(w.bar->position(), 405);
    // Setting a proportion once does not switch on keeping it.
    EXPECT_FALSE(w.bar->StayProportional);
    EXPECT_EQ(right->geometry(), QRect(415, 0, 295, 600));
    // Values above 1 are held to the end of the range, 710.
    w.bar->setProportion(2);
    EXPECT_EQ(w.bar->position(), 710) << "snapped onto the far limit";
    EXPECT_TRUE(w.bar->atMaxLimit());
    EXPECT_DOUBLE_EQ(w.bar->proportion(), 1.0);
}

TEST(SmartSplitter, a_deleted_attached_control_drops_out)
{
    BarWindow w;
    auto *left = w.addRectangle(QRect(100, 0, 200, 600));
    auto *right = w.addRectangle(QRect(310, 0, 400, 600));
    w.bar->attach(left);
    w.bar->attach(right);
    // The bar has to notice the deletion by itself; nothing is unattached here. The deleted
    // control was also the one that marked the far end.
    delete right;
    EXPECT_EQ(w.bar->maxAttachedControl(), nullptr);
    w.bar->behave(); // the far end now follows the window
    w.bar->moveDistance(-20, false);
    EXPECT_EQ(left->width(), 180);
    // The entry stays in the list with a null pointer, so code that walks the list must expect
    // empty places.
    EXPECT_EQ(w.bar->attachedControl(), (QList<QWidget *>{left, nullptr}));
    delete left;
    // From 280 to 290. Moving by a distance works with no controls left, while setPosition
    // refuses, so the bar stays at 290.
    w.bar->moveDistance(10, false);
    w.bar->setPosition(250); // entries without controls count as nothing attached
    EXPECT_EQ(w.bar->position(), 290);
}

TEST(SmartSplitter, attaching_twice_or_refused_controls_keeps_one_entry)
{
    BarWindow w;
    auto *control = w.add(QRect(310, 0, 100, 100));
    w.bar->attach(control);
    // Switched on after the first attach, so that only the second one can be reported.
    w.bar->showWarningsDialogs = true;
    w.bar->attach(control);
    // A null pointer, the bar itself and a control of kind Line are refused without a message.
    // Only the repeated attach leaves a dialog.
    w.bar->attach(nullptr);
    w.bar->attach(w.bar);
    auto *line = w.add(QRect(320, 0, 100, 2));
    setControlKind(line, ControlKind::Line);
    w.bar->attach(line);
    EXPECT_EQ(w.bar->attachedControl().size(), 1);
    ASSERT_EQ(w.dialogs.messages().size(), 1);
    EXPECT_EQ(w.dialogs.messages().at(0).message,
              u"The control '' is already attached to smartSplitter 'Bar'.   This attach "
              u"request will be ignored."_s);
}

TEST(SmartSplitter, warnings_name_the_control_the_bar_and_the_operation)
{
    BarWindow w;
    auto *stray = w.add(QRect(500, 0, 100, 100)); // too far to be attached on its own
    stray->setObjectName(u"Stray"_s);
    w.bar->initializeSmartSplitter();
    // Each call that should warn adds one message, in the order of the calls. The quiet unAttach
    // adds none, so the warning from setPosition is number 2.
    w.bar->showWarningsDialogs = true;
    w.bar->setAttachedControlShouldMove(stray, true);
    // The second argument silences the warning: false here reports the null pointer, true in the
    // next call hides that the control was never attached.
    w.bar->unAttach(nullptr, false);
    w.bar->unAttach(stray, true); // quiet
    // Nothing is attached, so besides the warning the bar must not move: it is still at 300 below.
    w.bar->setPosition(10);
    ASSERT_EQ(w.dialogs.messages().size(), 3);
    EXPECT_EQ(w.dialogs.messages().at(0).message,
              u"The control 'Stray' passed to the SmartSplitter 'Bar' method "
              u"'setAttachedControlShouldMove' has not been attached.\n\nControl must be "
              u"attached BEFORE calling this method."_s);
    EXPECT_TRUE(w.dialogs.messages().at(1).message.endsWith(
        u"method 'unAttach' is NIL.\n\nDon't go calling this method with nonexistent controls!"_s));
    EXPECT_EQ(w.dialogs.messages().at(2).message,
              u"SmartSplitter 'Bar' method 'setPosition' WARNING:\n\nAll controls should be "
              u"attached BEFORE calling this method.   Call will be ignored."_s);
    EXPECT_EQ(w.bar->position(), 300);
}

TEST(SmartSplitter, unattaching_a_container_takes_its_controls_along)
{
    BarWindow w;
    auto *box = w.add<QGroupBox>(QRect(310, 0, 200, 200));
    auto *inner = w.add(QRect(10, 20, 50, 50), box);
    auto *other = w.add(QRect(310, 300, 200, 200));
    w.bar->attach(box);
    w.bar->attach(other);
    // The box, the control inside it and the other one. Attaching a container adds its contents,
    // and removing it has to take them out again.
    ASSERT_EQ(w.bar->attachedControl().size(), 3);
    w.bar->unAttach(box, false);
    EXPECT_EQ(w.bar->attachedControl(), QList<QWidget *>{other});
    // Box and other both end at 510, so the first one attached marks the far end. Taking it off
    // the list does not choose a new one.
    EXPECT_EQ(w.bar->maxAttachedControl(), box) << "the limit control stays";
    Q_UNUSED(inner)
}

TEST(SmartSplitter, closing_the_window_lets_go_of_the_controls_unless_refused)
{
    // A window that can refuse to close. It is built without BarWindow because closeEvent must be
    // overridden.
    class Refusing : public QWidget
    {
    public:
        bool refuse = true;

    protected:
        void closeEvent(QCloseEvent *event) override
        {
            // A close event is accepted unless it is ignored, so doing nothing lets the window
            // close.
            if (refuse)
                event->ignore();
        }
    };
    Refusing window;
    window.resize(800, 600);
    auto *bar = new SmartSplitter(&window);
    bar->setGeometry(300, 0, 10, 600);
    auto *control = new QWidget(&window);
    control->setGeometry(310, 0, 100, 100);
    bar->attach(control);
    window.show();
    QSignalSpy closed(bar, &SmartSplitter::Close);
    // The bar must not act on the mere attempt. It may let go only when the window has agreed, or
    // a window that stays open would be left with a bar that moves nothing.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(bar->attachedControl().size(), 1);
    window.refuse = false;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(bar->attachedControl().isEmpty());
}

TEST(SmartSplitter, a_concealed_bar_ignores_the_mouse)
{
    BarWindow w;
    auto *right = w.add(QRect(310, 0, 490, 600));
    w.bar->attach(right);
    w.show();
    // Concealed after showing, so the set-up has run and the bar had its split cursor, which must
    // go back to the arrow.
    w.bar->setConceal(true);
    QSignalSpy down(w.bar, &SmartSplitter::MouseDown);
    w.drag(30);
    // Not even the press is reported, so no drag can begin and the bar stays where it was.
    EXPECT_EQ(down.count(), 0);
    EXPECT_EQ(w.bar->position(), 300);
    EXPECT_EQ(w.bar->cursor().shape(), Qt::ArrowCursor);
}

TEST(SmartSplitter, a_bar_without_a_window_skips_the_window_steps)
{
    // No parent, so there is no window to take a size or limits from. The set-up, assignLimits and
    // behave must each skip those steps and not follow a null pointer.
    SmartSplitter bar;
    bar.resize(10, 600);
    bar.MaxLimit = 0;
    bar.initializeSmartSplitter();
    EXPECT_EQ(bar.MaxLimit, 0) << "no window to take it from";
    bar.assignLimits();
    bar.behave();
    // No window size was ever recorded, and the proportion falls back to 0.
    EXPECT_EQ(bar.windowSizeLast(), 0);
    EXPECT_EQ(bar.proportion(), 0.0);
}
