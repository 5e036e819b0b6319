/*
 * Checks how child widgets follow the edges of a parent that changes size. An anchor keeps the
 * distance to its edge: one anchor moves the child, two opposite ones stretch it. The tests set
 * geometry and anchors, resize the parent and compare the child's rectangle. Later ones cover
 * nesting, sizes below zero, hidden windows, whose resize events Qt holds back until they are
 * shown, and releasing and restoring anchors.
 */
#include "controlstesting.h"
#include "support/printers.h"

#include "controls/gui/edgeanchors.h"
#include "controls/gui/rectcontrollockstate.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace Qix;

namespace {

// A shown window holding the parent, so that the parent's resizes are reported at once.
struct AnchorWindow
{
    // The child starts 400 - 150 = 250 from the parent's right edge and 300 - 100 = 200 from its
    // bottom. Showing the window comes last, so these first sizes are in place before resizes are
    // reported.
    AnchorWindow()
    {
        window.resize(800, 600);
        parent->setGeometry(0, 0, 400, 300);
        child->setGeometry(50, 40, 100, 60);
        window.show();
    }
    // The window must be declared first, as the parent is created inside it. It also deletes both
    // widgets, which is why they are plain pointers.
    QWidget window;
    QWidget *parent = new QWidget(&window);
    QWidget *child = new QWidget(parent);
};

struct AnchorCase
{
    const char *name;
    AnchorEdges locks;
    QRect expected; ///< after the parent grew from 400 x 300 to 500 x 360
};

class EdgeAnchorLocks : public testing::TestWithParam<AnchorCase>
{
};

} // namespace

TEST_P(EdgeAnchorLocks, follow_the_parent_resize)
{
    const AnchorCase &c = GetParam();
    AnchorWindow w;
    EdgeAnchors::setLocks(w.child, c.locks);
    w.parent->resize(500, 360);
    EXPECT_EQ(w.child->geometry(), c.expected);
    w.parent->resize(400, 300);
    EXPECT_EQ(w.child->geometry(), QRect(50, 40, 100, 60)) << "shrinking back undoes it";
}

// The parent grows by 100 and 60. Right alone moves x from 50 to 150, while Left with Right widens
// the child from 100 to 200. Bottom works likewise on y and height. Without anchors the child
// stays put, as with Left and Top.
INSTANTIATE_TEST_SUITE_P(
    Controls, EdgeAnchorLocks,
    testing::Values(
        AnchorCase{"left_top", AnchorEdge::Left | AnchorEdge::Top, QRect(50, 40, 100, 60)},
        AnchorCase{"none", AnchorEdge::None, QRect(50, 40, 100, 60)},
        AnchorCase{"right", AnchorEdge::Right, QRect(150, 40, 100, 60)},
        AnchorCase{"left_right", AnchorEdge::Left | AnchorEdge::Right, QRect(50, 40, 200, 60)},
        AnchorCase{"bottom", AnchorEdge::Bottom, QRect(50, 100, 100, 60)},
        AnchorCase{"top_bottom", AnchorEdge::Top | AnchorEdge::Bottom, QRect(50, 40, 100, 120)},
        AnchorCase{"right_bottom", AnchorEdge::Right | AnchorEdge::Bottom,
                   QRect(150, 100, 100, 60)},
        AnchorCase{"all",
                   AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right | AnchorEdge::Bottom,
                   QRect(50, 40, 200, 120)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EdgeAnchors, unset_anchors_read_as_left_and_top)
{
    QWidget parent;
    QWidget child(&parent);
    EXPECT_EQ(EdgeAnchors::locks(&child), AnchorEdge::Left | AnchorEdge::Top);
    EdgeAnchors::setLock(&child, AnchorEdge::Right, true);
    // Setting one anchor adds to the default pair instead of replacing it.
    EXPECT_EQ(EdgeAnchors::locks(&child), AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right);
}

TEST(EdgeAnchors, nested_controls_follow_their_stretched_container)
{
    AnchorWindow w;
    auto *inner = new QWidget(w.child);
    inner->setGeometry(70, 10, 20, 20);
    EdgeAnchors::setLocks(w.child, AnchorEdge::Left | AnchorEdge::Right);
    EdgeAnchors::setLocks(inner, AnchorEdge::Right);
    // The growth of 30 passes through two levels: the child widens from 100 to 130, and that
    // resize in turn moves inner from 70 to 100.
    w.parent->resize(430, 300);
    EXPECT_EQ(w.child->geometry(), QRect(50, 40, 130, 60));
    EXPECT_EQ(inner->geometry(), QRect(100, 10, 20, 20));
}

TEST(EdgeAnchors, a_control_squeezed_past_nothing_comes_back_at_its_size)
{
    AnchorWindow w;
    EdgeAnchors::setLocks(w.child, AnchorEdge::Left | AnchorEdge::Right);
    w.parent->resize(200, 300); // the child would be 100 - 200 = -100 wide
    EXPECT_EQ(w.child->width(), 0);
    w.parent->resize(350, 300);
    // The width must follow from the true value of -100, not from the 0 that is shown: -100 + 150
    // = 50, while counting from 0 would give 150.
    EXPECT_EQ(w.child->width(), 50);
    w.parent->resize(400, 300);
    EXPECT_EQ(w.child->geometry(), QRect(50, 40, 100, 60));
}

TEST(EdgeAnchors, a_hidden_window_applies_its_resize_when_shown_or_asked)
{
    QWidget parent;
    parent.resize(400, 300);
    auto *child = new QWidget(&parent);
    child->setGeometry(50, 40, 100, 60);
    EdgeAnchors::setLocks(child, AnchorEdge::Right | AnchorEdge::Bottom);
    parent.resize(460, 320);
    // Applies the waiting resize at once: 60 wider and 20 higher moves the child from (50, 40) to
    // (110, 60).
    EdgeAnchors::applyParentResize(&parent);
    EXPECT_EQ(child->geometry(), QRect(110, 60, 100, 60));
    parent.resize(480, 320);
    parent.show();
    // Showing adds just the remaining 20, giving 130. The 60 already applied must not count again.
    EXPECT_EQ(child->geometry(), QRect(130, 60, 100, 60));
}

TEST(RectControlLockState, unlock_then_restore_keeps_the_saved_anchors)
{
    QWidget parent;
    parent.resize(400, 300);
    auto *child = new QWidget(&parent);
    child->setGeometry(50, 40, 100, 60);
    EdgeAnchors::setLocks(child, AnchorEdge::Left | AnchorEdge::Top);
    auto *stretched = new QWidget(&parent);
    stretched->setGeometry(10, 10, 100, 20);
    EdgeAnchors::setLocks(stretched, AnchorEdge::Left | AnchorEdge::Right | AnchorEdge::Bottom);

    RectControlLockState first(child);
    RectControlLockState second(stretched);
    first.unlock();
    second.unlock();
    EXPECT_EQ(EdgeAnchors::locks(stretched), AnchorEdge::None);
    // The window changes size while its controls are unlocked: nothing follows, not even when
    // the hidden window reports the resize later.
    parent.resize(600, 400);
    first.restore();
    second.restore();
    // A second restore must change nothing.
    second.restore();
    parent.show();
    // The resize made while unlocked must not reach the restored anchors, or the widget would now
    // be 300 wide and 100 lower.
    EXPECT_EQ(stretched->geometry(), QRect(10, 10, 100, 20));
    EXPECT_EQ(EdgeAnchors::locks(child), AnchorEdge::Left | AnchorEdge::Top);
    EXPECT_EQ(EdgeAnchors::locks(stretched),
              AnchorEdge::Left | AnchorEdge::Right | AnchorEdge::Bottom);
    // Restored anchors act again.
    parent.resize(650, 400);
    // Counted from the new parent size of 600: the growth of 50 widens 100 to 150, and y stays
    // because the height did not change.
    EXPECT_EQ(stretched->geometry(), QRect(10, 10, 150, 20));
}
