/*
 * Draws a bar that the user drags between controls, and moves, resizes, centers, shows or hides
 * the controls attached to it. The first show, or an earlier call that needs it, runs the set-up,
 * which records the orientation, attaches controls and fixes the limits. From then on a drag,
 * setPosition() and behave() lead to moveDistance(), which bounds the step and moves the bar, and
 * adjustAttachedControls() carries that step over to the attached controls. Both work along one
 * axis, picked by m_isVertical: x for an upright bar, y for a flat one. When the window closes,
 * the attachments are dropped.
 */
#include "controls/gui/smartsplitter.h"

#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "controls/gui/canvassmartsplitterdebugger.h"
#include "controls/gui/controlkind.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/windowcontrols.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace Qix {

/// A near limit nobody gave; turned into 0 before use.
static constexpr qint64 kUnsetMinLimit = 9999;
/// Pixels and distances computed in floating point stay within this, so no cast overflows.
static constexpr double kPixelRange = 1e9;

static qint64 truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    return qint64(std::clamp(value, -kPixelRange, kPixelRange));
}

static QColor grey(double value)
{
    return QColor::fromHsvF(0, 0, float(std::clamp(value, 0.0, 1.0)));
}

// The shading of the large dimple, row by row, in percent; -1 leaves the pixel undrawn.
static constexpr int kDimple[5][5] = {{-1, 49, 9, 48, -1},
                                      {48, 2, 22, 29, 56},
                                      {11, 37, 64, 75, 65},
                                      {57, 64, 100, 100, 83},
                                      {-1, 75, 96, 84, -1}};
static constexpr int kDimpleDisabled[5][5] = {{-1, 62, 42, 62, -1},
                                              {61, 38, 48, 51, 65},
                                              {44, 57, 71, 76, 72},
                                              {67, 70, 88, 89, 80},
                                              {-1, 77, 87, 81, -1}};

SmartSplitter::SmartSplitter(QWidget *parent)
    : QWidget(parent)
{
    setControlKind(this, ControlKind::Canvas);
}

SmartSplitter::~SmartSplitter() = default;

// ---- geometry along the bar's axis -------------------------------------------------------

QWidget *SmartSplitter::windowRoot() const
{
    if (!parentWidget())
        return nullptr;
    return WindowControls::root(window());
}

qint64 SmartSplitter::windowExtent() const
{
    const QWidget *root = windowRoot();
    if (!root)
        return 0;
    return m_isVertical ? root->width() : root->height();
}

// Once set-up has begun the stored orientation holds, so later resizing cannot turn the bar.
// Before that it is worked out from the current shape: a bar 8 wide and 200 high is vertical, or
// horizontal with SwapOrientation set.
bool SmartSplitter::isVertical() const
{
    if (m_initializedSmartSplitter || m_initializingSmartSplitter)
        return m_isVertical;
    return (width() < height()) != SwapOrientation;
}

qint64 SmartSplitter::thickness() const
{
    return m_isVertical ? width() : height();
}

// Window coordinates are used rather than the control's position in its parent, so the bar and
// controls nested in other containers can be compared directly.
qint64 SmartSplitter::startOf(const QWidget *control) const
{
    const QRect rect = WindowControls::windowRect(control);
    return m_isVertical ? rect.left() : rect.top();
}

qint64 SmartSplitter::extentOf(const QWidget *control) const
{
    return m_isVertical ? control->width() : control->height();
}

void SmartSplitter::setStartOf(QWidget *control, qint64 start)
{
    QPoint place = WindowControls::windowRect(control).topLeft();
    if (m_isVertical)
        place.setX(int(start));
    else
        place.setY(int(start));
    WindowControls::moveInWindow(control, place);
}

void SmartSplitter::setExtentOf(QWidget *control, qint64 extent)
{
    const int value = int(std::max<qint64>(0, extent));
    if (m_isVertical)
        control->resize(value, control->height());
    else
        control->resize(control->width(), value);
}

// ---- set-up ---------------------------------------------------------------------------------

void SmartSplitter::initializeSmartSplitter()
{
    // Many methods call this first, so it must return at once both when set-up is done and while
    // it is running; the calls below into setHandleType() and attachNearbyControls() would
    // otherwise recurse without end.
    if (m_initializedSmartSplitter || m_initializingSmartSplitter)
        return;
    m_initializingSmartSplitter = true;
    m_isVertical = width() < height();
    // A limit or offset of 0 counts as not given. This is noted before the defaults are written
    // below, since assignLimits() and attachOne() decide by these flags whether they may replace a
    // value.
    m_maxLimitPropSet = MaxLimit != 0;
    m_minLimitPropSet = MinLimit != 0;
    m_maxLimitOffsetPropSet = MaxLimitOffset != 0;
    m_minLimitOffsetPropSet = MinLimitOffset != 0;
    if (Debug)
        setDebug(true);
    if (SwapOrientation)
        m_isVertical = !m_isVertical;
    m_positionAtOpen = startOf(this);
    m_windowSizeAtOpen = windowExtent();
    m_windowSizeLast = m_windowSizeAtOpen;
    setFocusPolicy(Qt::NoFocus);
    showWarningsDialogs = false;
    MaxLimitOffset = std::max<qint64>(MaxLimitOffset, 0);
    MinLimitOffset = std::max<qint64>(MinLimitOffset, 0);
    m_atMaxLimit = false;
    m_atMinLimit = false;
    doNotAttachEmbeddedControls = false;
    if (!m_minLimitPropSet)
        MinLimit = kUnsetMinLimit;
    backgroundDark = true;
    colorLight = grey(0.58);
    colorLightDisabled = grey(0.63);
    colorMedium = grey(0.50);
    colorMediumDisabled = grey(0.55);
    colorDark = grey(0.42);
    colorDarkDisabled = grey(0.50);
    assignCursor();
    // The farthest start that keeps the whole bar inside: 492 for a bar 8 thick in a window 500
    // wide.
    if (!m_maxLimitPropSet && windowRoot())
        MaxLimit = windowExtent() - thickness();
    setHandleType(HandleType);
    // The members are indexed by column and then row, both from 1, while the tables go row by row
    // from 0. Dividing by 100 keeps -1 negative, as -0.01, so drawDimple() can still skip it.
    for (int row = 1; row <= 5; ++row) {
        for (int column = 1; column <= 5; ++column) {
            m_dimplePixelValue[column][row] = kDimple[row - 1][column - 1] / 100.0;
            m_dimplePixelValueDisabled[column][row] = kDimpleDisabled[row - 1][column - 1] / 100.0;
        }
    }
    // The list is emptied before Open is emitted, so controls attached by a slot of that signal
    // are kept. Nearby controls are looked for when the slots attached nothing.
    unAttachAllControls();
    watchWindow();
    emit Open();
    if (m_attached.isEmpty())
        attachNearbyControls();
    // The limits depend on the attached controls, and the proportion on the limits, so this order
    // must stay.
    assignLimits();
    updateProportion(startOf(this));
    m_proportionAtOpen = m_proportionValue;
    m_initializedSmartSplitter = true;
    m_initializingSmartSplitter = false;
}

// Stores where the position lies between m_proportionMin and m_proportionMax as a fraction: with 0
// and 600, position 150 gives 0.25. The result is not clamped here.
void SmartSplitter::updateProportion(qint64 position)
{
    // An empty range has no fraction; 0 keeps NaN out of every later computation.
    const qint64 range = m_proportionMax - m_proportionMin;
    m_proportionValue = range == 0 ? 0.0 : double(position - m_proportionMin) / double(range);
}

void SmartSplitter::watchWindow()
{
    if (m_watchedWindow || !parentWidget())
        return;
    m_watchedWindow = window();
    m_watchedWindow->installEventFilter(this);
}

// ---- attaching ----------------------------------------------------------------------------

qsizetype SmartSplitter::indexOf(const QWidget *control) const
{
    // The test for null matters: entries of deleted controls hold null, and a null argument would
    // otherwise match one of them.
    for (qsizetype i = 0; i < m_attached.size(); ++i) {
        if (control && m_attached.at(i).control == control)
            return i;
    }
    return -1;
}

void SmartSplitter::attach(QWidget *control)
{
    // Set-up has to come first, because it empties the list and would drop a control added before
    // it.
    initializeSmartSplitter();
    attachOne(control);
}

// Makes one entry, with defaults taken from the control's kind, place and parent, then does the
// same for the controls inside it. The bar itself, lines and controls already in the list are
// refused.
void SmartSplitter::attachOne(QWidget *control)
{
    if (!control || control == this || isControlKind(control, ControlKind::Line))
        return;
    const QList<QWidget *> controls = WindowControls::controls(window());
    const QWidget *parent = WindowControls::parentControl(control, controls);
    bool embedded = false;
    for (const Attachment &entry : std::as_const(m_attached)) {
        if (entry.control == control) {
            if (showWarningsDialogs)
                showMessage(u"The control '"_s + control->objectName()
                            + u"' is already attached to smartSplitter '"_s + objectName()
                            + u"'.   This attach request will be ignored."_s);
            return;
        }
        if (parent && entry.control == parent)
            embedded = true;
    }
    Attachment entry;
    entry.control = control;
    // isHidden() reports an explicit hide, so controls of a window that is not on screen yet still
    // count as visible. One attached while hidden is not shown by the bar later unless this flag
    // is changed.
    entry.normallyVisible = !control->isHidden();
    entry.shouldCenter = false;
    entry.minSizeVisible = suggestMinSizeControlShouldBeVisible(control);
    entry.size = extentOf(control);
    entry.extent = entry.size;
    const qint64 start = startOf(control);
    const qint64 offset = suggestOffsetSizeForControl(control);
    // The side is decided once, by comparing the starts; a control that begins exactly where the
    // bar begins goes to the far side.
    if (start < startOf(this)) {
        entry.behind = true;
        entry.shouldMove = false;
        if (!embedded) {
            entry.shouldResize = suggestWhetherControlShouldResize(control);
        } else {
            // Behind the bar an embedded control may be stretched if its end lies less than 5
            // pixels from its parent's end: with the parent ending at 200, an inner control ending
            // at 197 qualifies and one ending at 190 does not.
            const qint64 end = start + extentOf(control);
            const qint64 parentEnd = startOf(parent) + extentOf(parent);
            entry.shouldResize
                = std::llabs(end - parentEnd) < 5 && suggestWhetherControlShouldResize(control);
        }
        m_attached.append(entry);
        setMinAttachedControl(control, true);
        // The largest suggestion wins: a label (40) and a tab panel (140) behind a vertical bar
        // give 140.
        if (!m_minLimitOffsetPropSet)
            MinLimitOffset = std::max(MinLimitOffset, offset);
    } else {
        entry.behind = false;
        entry.shouldMove = !embedded;
        entry.shouldResize = !embedded && suggestWhetherControlShouldResize(control);
        m_attached.append(entry);
        setMaxAttachedControl(control, true);
        if (!m_maxLimitOffsetPropSet)
            MaxLimitOffset = std::max(MaxLimitOffset, offset);
    }
    // The entry is in the list by now, which lets the recursion recognize the inner controls as
    // embedded.
    if (doNotAttachEmbeddedControls || !controlCommonlyHasEmbeddedControls(control))
        return;
    for (QWidget *inner : controls) {
        if (WindowControls::parentControl(inner, controls) == control)
            attachOne(inner);
    }
}

// Finds controls next to the bar by geometry, allowing gaps or overlaps of up to 4 pixels. For a
// vertical bar from 200 to 208, a neighbor ending at 197 or starting at 212 touches it.
void SmartSplitter::attachNearbyControls()
{
    initializeSmartSplitter();
    const QRect s = WindowControls::windowRect(this);
    const QList<QWidget *> controls = WindowControls::controls(window());
    for (QWidget *candidate : controls) {
        // Pages of a tab or stacked widget are parents of their own in Qt: the same parent is
        // also the same page.
        if (candidate->parentWidget() != parentWidget())
            continue;
        const QRect c = WindowControls::windowRect(candidate);
        // Along the bar's length (a), across it (b).
        const int sA = m_isVertical ? s.top() : s.left();
        const int sLength = m_isVertical ? s.height() : s.width();
        const int cA = m_isVertical ? c.top() : c.left();
        const int cLength = m_isVertical ? c.height() : c.width();
        const int sB = m_isVertical ? s.left() : s.top();
        const int sThickness = m_isVertical ? s.width() : s.height();
        const int cB = m_isVertical ? c.left() : c.top();
        const int cThickness = m_isVertical ? c.width() : c.height();
        const bool overlaps = (sA - 5 < cA && cA < sA + sLength + 5)
                              || (sA - 5 < cA + cLength && cA + cLength < sA + sLength + 5)
                              || (cA - 5 < sA && sA + sLength < cA + cLength + 5);
        const bool touches
            = std::abs(sB - (cB + cThickness)) < 5 || std::abs((sB + sThickness) - cB) < 5;
        if (overlaps && touches)
            attach(candidate);
    }
}

// Inner controls are released as well. That is done quietly, since some of them may never have
// been attached or were released on their own.
void SmartSplitter::unAttach(QWidget *control, bool quiet)
{
    const qsizetype i = indexOf(control);
    if (i < 0) {
        if (!quiet)
            warningForControlNotAttached(control, u"unAttach"_s);
        return;
    }
    m_attached.removeAt(i);
    if (!controlCommonlyHasEmbeddedControls(control))
        return;
    const QList<QWidget *> controls = WindowControls::controls(window());
    for (QWidget *inner : controls) {
        if (WindowControls::parentControl(inner, controls) == control)
            unAttach(inner, true);
    }
}

void SmartSplitter::unAttachAllControls()
{
    m_attached.clear();
    m_minAttachedControl = nullptr;
    m_maxAttachedControl = nullptr;
}

// The pointer leads into the list and is valid until an entry is added or removed, so callers use
// it at once. Null means that the control has no entry.
SmartSplitter::Attachment *SmartSplitter::entryFor(QWidget *control, const char *operation)
{
    const qsizetype i = indexOf(control);
    if (i < 0) {
        warningForControlNotAttached(control, QString::fromLatin1(operation));
        return nullptr;
    }
    return &m_attached[i];
}

void SmartSplitter::setAttachedControlMinSizeVisible(QWidget *control, qint64 value)
{
    if (Attachment *entry = entryFor(control, "setAttachedControlMinSizeVisible"))
        entry->minSizeVisible = value;
}

void SmartSplitter::setAttachedControlNormallyVisible(QWidget *control, bool value)
{
    if (Attachment *entry = entryFor(control, "setAttachedControlNormallyVisible"))
        entry->normallyVisible = value;
}

void SmartSplitter::setAttachedControlShouldCenter(QWidget *control, bool value)
{
    Attachment *entry = entryFor(control, "setAttachedControlShouldCenter");
    if (!entry)
        return;
    entry->shouldCenter = value;
    if (value)
        entry->shouldResize = false;
    // Centering reads MinLimit and MaxLimit, so they are brought up to date first; distance 0 then
    // places the control without moving the bar.
    assignLimits();
    adjustAttachedControls(0, false);
}

void SmartSplitter::setAttachedControlShouldMove(QWidget *control, bool value)
{
    if (Attachment *entry = entryFor(control, "setAttachedControlShouldMove"))
        entry->shouldMove = value;
}

void SmartSplitter::setAttachedControlShouldResize(QWidget *control, bool value)
{
    Attachment *entry = entryFor(control, "setAttachedControlShouldResize");
    if (!entry)
        return;
    entry->shouldResize = value;
    if (value)
        entry->shouldCenter = false;
}

// With keepFurthest the control that starts first along the axis is kept, so attaching controls at
// 40, 0 and 90 in turn leaves the one at 0. Without it the given control replaces the old one, and
// null removes it.
void SmartSplitter::setMinAttachedControl(QWidget *control, bool keepFurthest)
{
    initializeSmartSplitter();
    if (!keepFurthest)
        m_minAttachedControl = control;
    else if (control && (!m_minAttachedControl || startOf(control) < startOf(m_minAttachedControl)))
        m_minAttachedControl = control;
    refreshDebugCanvas(true);
}

void SmartSplitter::setMaxAttachedControl(QWidget *control, bool keepFurthest)
{
    initializeSmartSplitter();
    const auto endOf = [this](const QWidget *c) { return startOf(c) + extentOf(c); };
    if (!keepFurthest)
        m_maxAttachedControl = control;
    else if (control && (!m_maxAttachedControl || endOf(m_maxAttachedControl) < endOf(control)))
        m_maxAttachedControl = control;
    refreshDebugCanvas(true);
}

// Deleted controls leave null pointers in the answer, which callers have to skip.
QList<QWidget *> SmartSplitter::attachedControl() const
{
    QList<QWidget *> controls;
    for (const Attachment &entry : m_attached)
        controls.append(entry.control.data());
    return controls;
}

std::optional<SmartSplitter::Attachment> SmartSplitter::attachment(const QWidget *control) const
{
    const qsizetype i = indexOf(control);
    if (i < 0)
        return std::nullopt;
    return m_attached.at(i);
}

// ---- suggestions by kind ------------------------------------------------------------------

bool SmartSplitter::controlCommonlyHasEmbeddedControls(const QWidget *control) const
{
    // "EditField", the old text-edit class, has no Qt counterpart; text areas are not one.
    for (ControlKind kind : {ControlKind::TabPanel, ControlKind::PagePanel, ControlKind::GroupBox,
                             ControlKind::Canvas, ControlKind::Rectangle, ControlKind::ListBox}) {
        if (isControlKind(control, kind))
            return true;
    }
    return false;
}

// Smallest extent, in pixels along the axis, at which mayShow() still shows the control. A group
// box squeezed to 27 is hidden, at 28 it may be shown.
qint64 SmartSplitter::suggestMinSizeControlShouldBeVisible(const QWidget *control) const
{
    const bool vertical = isVertical();
    if (isControlKind(control, ControlKind::ListBox))
        return 20;
    if (vertical
        && (isControlKind(control, ControlKind::CheckBox)
            || isControlKind(control, ControlKind::RadioButton)))
        return 18;
    if (vertical && isControlKind(control, ControlKind::PopupMenu))
        return 18;
    if (isControlKind(control, ControlKind::GroupBox)
        || isControlKind(control, ControlKind::PagePanel))
        return 28;
    return 2;
}

static bool hasHorizontalScrollBar(const QWidget *control)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(control);
    return area && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

qint64 SmartSplitter::suggestOffsetSizeForControl(const QWidget *control) const
{
    const bool vertical = isVertical();
    if (isControlKind(control, ControlKind::TabPanel))
        return 140;
    if (isControlKind(control, ControlKind::GroupBox)
        || isControlKind(control, ControlKind::PagePanel))
        return 100;
    if (isControlKind(control, ControlKind::ListBox)) {
        if (vertical)
            return 86;
        if (hasHorizontalScrollBar(control))
            return 66;
    }
    if (vertical
        && (isControlKind(control, ControlKind::CheckBox)
            || isControlKind(control, ControlKind::RadioButton)))
        return 60;
    if (vertical
        && (isControlKind(control, ControlKind::PopupMenu)
            || isControlKind(control, ControlKind::Label)))
        return 40;
    return 30;
}

bool SmartSplitter::suggestWhetherControlShouldResize(const QWidget *control) const
{
    const bool vertical = isVertical();
    if (const auto *bar = qobject_cast<const SmartSplitter *>(control)) {
        // A bar parallel to this one would change its thickness if resized, so it is not. A
        // crossing bar goes on to the tests below, where its Canvas kind makes it stretch.
        if ((bar->width() < bar->height()) == vertical)
            return false;
    }
    const AnchorEdges locks = EdgeAnchors::locks(control);
    if (vertical && locks.testFlag(AnchorEdge::Left) && locks.testFlag(AnchorEdge::Right))
        return true;
    if (!vertical && locks.testFlag(AnchorEdge::Top) && locks.testFlag(AnchorEdge::Bottom))
        return true;
    for (ControlKind kind : {ControlKind::Separator, ControlKind::Rectangle, ControlKind::ImageWell,
                             ControlKind::Canvas, ControlKind::ListBox, ControlKind::GroupBox,
                             ControlKind::PagePanel}) {
        if (isControlKind(control, kind))
            return true;
    }
    // Word wrap lets a label make use of extra height. The cast relies on each control of kind
    // Label being a QLabel, which is why the kind is tested first.
    if (!vertical && isControlKind(control, ControlKind::Label)
        && static_cast<const QLabel *>(control)->wordWrap())
        return true;
    if (vertical && isControlKind(control, ControlKind::PopupMenu))
        return true;
    return false;
}

// ---- limits and movement ------------------------------------------------------------------

void SmartSplitter::assignLimits()
{
    if (MinLimit == kUnsetMinLimit)
        MinLimit = 0;
    if (m_minAttachedControl) {
        // The bar may slide one thickness past the start of the first control, leaving it no room:
        // with the control at 0 and a bar 8 thick the limit is -8.
        m_proportionMin = startOf(m_minAttachedControl) - thickness();
        if (!m_minLimitPropSet)
            MinLimit = m_proportionMin;
    }
    // Without a window the steps that read its size are skipped.
    const bool inWindow = windowRoot() != nullptr;
    if (m_maxAttachedControl) {
        m_proportionMax = startOf(m_maxAttachedControl) + extentOf(m_maxAttachedControl);
        if (!m_maxLimitPropSet)
            MaxLimit = m_proportionMax;
    } else if (inWindow) {
        // Without a far control, a limit that was not given keeps its distance from the window's
        // edge: 492 in a window of 500 becomes 592 when the window grows to 600.
        m_proportionMax = windowExtent() + MaxLimit - m_windowSizeLast;
        if (!m_maxLimitPropSet)
            MaxLimit = m_proportionMax;
    }
    // Remembered last, since the step above needs the size from the previous call.
    if (inWindow)
        m_windowSizeLast = windowExtent();
}

// The wanted step is bounded at the near limit, then at the far limit, and then once more by both,
// with the far one winning if the two cross. programmatic is set for layout passes such as
// behave(), and keeps a bar that has snapped to a limit there.
void SmartSplitter::moveDistance(qint64 distance, bool programmatic)
{
    initializeSmartSplitter();
    if (MinLimit == kUnsetMinLimit)
        MinLimit = 0;
    const qint64 p = startOf(this);
    qint64 d = distance;
    // The given distance is ignored here; the bar goes back to its stored fraction. With a range
    // of 0 to 600, proportion 0.5 and the bar at 250, the step is 50.
    if (programmatic && StayProportional)
        d = truncated(double(m_proportionMin)
                      + double(m_proportionMax - m_proportionMin) * m_proportionValue - double(p));

    // Within half the offset the bar snaps to the limit, otherwise it stops at the offset. With
    // MinLimit 0 and MinLimitOffset 100, a target of 49 becomes 0 and one of 50 to 99 becomes 100.
    const bool snapMin = double(MinLimit) + double(MinLimitOffset) / 2.0 > double(p + d)
                         || (m_atMinLimit && programmatic);
    if (snapMin && !StopAtMinOffset) {
        m_atMinLimit = true;
        d = MinLimit - p;
    } else {
        m_atMinLimit = false;
        if (p + d < MinLimit + MinLimitOffset)
            d = MinLimit + MinLimitOffset - p;
    }
    // The same at the far end, on the step as already bounded above: with MaxLimit 500 and
    // MaxLimitOffset 100, a target of 451 becomes 500 and 430 becomes 400.
    const bool snapMax = double(p + d) > double(MaxLimit) - double(MaxLimitOffset) / 2.0
                         || (m_atMaxLimit && programmatic);
    if (snapMax && !StopAtMaxOffset) {
        m_atMaxLimit = true;
        d = MaxLimit - p;
    } else {
        m_atMaxLimit = false;
        if (MaxLimit - MaxLimitOffset < p + d)
            d = MaxLimit - MaxLimitOffset - p;
    }
    if (p + d < MinLimit)
        d = MinLimit - p;
    if (MaxLimit < p + d)
        d = MaxLimit - p;
    updateProportion(p + d);
    m_proportionValue = std::clamp(m_proportionValue, 0.0, 1.0);

    // A user step of 0 has nothing to do. A programmatic one goes on, because the attached
    // controls may need to be shown, hidden or centered again after the window changed.
    if (d == 0 && !programmatic)
        return;
    setStartOf(this, p + d);
    if (m_mouseDownTriggered && Debug && m_debugCanvas)
        m_debugCanvas->clearP();
    // Without live dragging the attached controls wait: mouseReleaseEvent() and setPosition()
    // apply the whole distance afterward.
    if (!DisableLiveDrag) {
        adjustAttachedControls(d, programmatic);
        emit Moved(d);
    } else if (programmatic) {
        adjustAttachedControls(d, programmatic);
    }
}

// Lays the bar and its controls out again, for instance after the window was resized. The limits
// are refreshed first, since moveDistance() checks against them.
void SmartSplitter::behave()
{
    initializeSmartSplitter();
    assignLimits();
    moveDistance(0, true);
    refreshDebugCanvas(false);
}

qint64 SmartSplitter::position()
{
    initializeSmartSplitter();
    return startOf(this);
}

double SmartSplitter::proportion()
{
    initializeSmartSplitter();
    return m_proportionValue;
}

void SmartSplitter::setPosition(qint64 position)
{
    initializeSmartSplitter();
    if (warningIfNonAttached(u"setPosition"_s))
        return;
    const qint64 before = startOf(this);
    moveDistance(position - before, false);
    // The limits may have shortened the step, so the distance is measured from where the bar
    // really went. Passing true keeps other bars from being laid out again.
    if (DisableLiveDrag)
        adjustAttachedControls(startOf(this) - before, true);
    refreshDebugCanvas(true);
}

void SmartSplitter::setProportion(const QVariant &value)
{
    initializeSmartSplitter();
    if (warningIfNonAttached(u"setProportion"_s))
        return;
    const int type = value.metaType().id();
    if (showWarningsDialogs && type != QMetaType::Double && type != QMetaType::Float
        && value.toInt() != 0 && value.toInt() != 1) {
        showMessage(u"The value type passed to the SmartSplitter '"_s + objectName()
                    + u"' method 'setProportion' is not a single or double.\n\n"_s
                    + u"Proportion must be referenced as a single or double - double is "
                      u"preferred as that is how it is referenced internally."_s);
        return;
    }
    const double proportion = value.toDouble();
    m_proportionValue = std::isfinite(proportion) ? proportion : 0.0;
    // A bar marked as sitting at a limit would be held there by a programmatic move, so both marks
    // are cleared first. StayProportional is turned on for one layout pass, which makes
    // moveDistance() read the fraction just stored.
    m_atMinLimit = false;
    m_atMaxLimit = false;
    const bool stayed = StayProportional;
    StayProportional = true;
    behave();
    StayProportional = stayed;
    refreshDebugCanvas(true);
}

void SmartSplitter::resetPosition()
{
    initializeSmartSplitter();
    if (StayProportional) {
        setProportion(m_proportionAtOpen);
        return;
    }
    // A bar anchored to the far edge returns to its old distance from that edge: opened at 300 in
    // a window of 500, it goes to 400 when the window is 600.
    const AnchorEdge farEdge = m_isVertical ? AnchorEdge::Right : AnchorEdge::Bottom;
    if (EdgeAnchors::isLocked(this, farEdge))
        setPosition(windowExtent() + m_positionAtOpen - m_windowSizeAtOpen);
    else
        setPosition(m_positionAtOpen);
}

void SmartSplitter::setMinLimit(qint64 limit)
{
    initializeSmartSplitter();
    MinLimit = limit;
    // Dropping the control stops assignLimits() from deriving the limit from it again, so the
    // given value holds.
    m_minAttachedControl = nullptr;
    refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimit(qint64 limit)
{
    initializeSmartSplitter();
    MaxLimit = limit;
    // A far limit set here can still follow the window: if none was given before set-up,
    // assignLimits() shifts it by the change in window size.
    m_maxAttachedControl = nullptr;
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimitOffset(qint64 offset)
{
    initializeSmartSplitter();
    MinLimitOffset = std::max<qint64>(offset, 0);
    refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimitOffset(qint64 offset)
{
    initializeSmartSplitter();
    MaxLimitOffset = std::max<qint64>(offset, 0);
    refreshDebugCanvas(true);
}

void SmartSplitter::setMinLimitOffset(const QWidget *control)
{
    initializeSmartSplitter();
    assignLimits();
    // The bar's start should meet the control's end: with MinLimit -8 and a control from 20 to 120
    // the offset is 128, so the bar stops at 120.
    if (control)
        MinLimitOffset = startOf(control) + extentOf(control) - MinLimit;
    refreshDebugCanvas(true);
}

void SmartSplitter::setMaxLimitOffset(const QWidget *control)
{
    initializeSmartSplitter();
    assignLimits();
    // Here the bar's end should meet the control's start, hence the thickness: with MaxLimit 500,
    // a bar 8 thick and a control at 400 the offset is 108, so the bar stops at 392.
    if (control)
        MaxLimitOffset = MaxLimit + thickness() - startOf(control);
    refreshDebugCanvas(true);
}

void SmartSplitter::setConceal(bool value)
{
    initializeSmartSplitter();
    m_conceal = value;
    assignCursor();
    repaint();
}

void SmartSplitter::assignCursor()
{
    if (m_conceal || !isEnabled())
        unsetCursor();
    else
        setCursor(isVertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

// ---- placing the attached controls -----------------------------------------------------------

bool SmartSplitter::mayShow(const Attachment &entry, qint64 extent,
                            const QList<QWidget *> &controls) const
{
    // The minimum size is checked with the computed extent, but overlap and parent bounds with the
    // geometry actually written, so this must run after the control has been placed.
    const QWidget *control = entry.control;
    if (extent < 1 || extent < entry.minSizeVisible)
        return false;
    // A control that neither moves nor resizes does not give way, so it is hidden once the bar
    // covers it.
    if (!entry.shouldMove && !entry.shouldResize) {
        // A bar may overlap a control that stays put by a pixel (vertical) or two.
        const qint64 margin = m_isVertical ? 1 : 2;
        const qint64 position = startOf(this);
        const qint64 start = startOf(control);
        if (entry.behind && position + margin < start + extentOf(control))
            return false;
        if (!entry.behind && start < position + thickness() - margin)
            return false;
    }
    if (!qobject_cast<const SmartSplitter *>(control)) {
        const QWidget *parent = WindowControls::parentControl(control, controls);
        if (parent
            && !WindowControls::windowRect(parent).contains(WindowControls::windowRect(control)))
            return false;
    }
    return true;
}

// Applies one step of the bar to each attached control: computes the new start and extent, writes
// them, then decides visibility. The bar must already be at its new position, as centering and
// mayShow() read it.
void SmartSplitter::adjustAttachedControls(qint64 distance, bool programmatic)
{
    const qint64 position = startOf(this);
    const qint64 barThickness = thickness();
    const QList<QWidget *> controls = WindowControls::controls(window());
    for (Attachment &entry : m_attached) {
        QWidget *control = entry.control;
        if (!control)
            continue;
        const qint64 oldStart = startOf(control);
        const qint64 oldExtent = extentOf(control);
        // Continue from the extent computed last time while the widget still has what was
        // written then: a control squeezed past nothing comes back at the same step.
        qint64 extent = oldExtent == std::max<qint64>(0, entry.extent) ? entry.extent : oldExtent;
        qint64 start = oldStart;
        if (entry.shouldCenter) {
            // A MinLimit derived by assignLimits() lies one thickness before the area, which the
            // half thickness makes up for. With MinLimit -8, a bar 8 thick at 200 and an extent of
            // 50 the start is 75, the middle of 0 to 200.
            if (entry.behind)
                start = truncated(double(MinLimit) + double(barThickness) / 2.0
                                  + double(position - MinLimit) / 2.0 - double(extent) / 2.0);
            else
                start = truncated(double(position + barThickness)
                                  + double(MaxLimit - position - barThickness) / 2.0
                                  - double(extent) / 2.0);
        } else {
            if (entry.shouldMove)
                start += distance;
            // Behind the bar a control grows as the bar moves forward. Beyond it the control
            // shrinks by the same amount, and if its start moves along, its far end stays put.
            if (entry.shouldResize)
                extent += entry.behind ? distance : -distance;
        }
        if (extent < 1 && !control->isHidden())
            control->hide();
        if (std::max<qint64>(0, extent) != oldExtent)
            setExtentOf(control, extent);
        // The unclamped value is kept: a control of 30 squeezed by 40 is stored as -10 and written
        // as 0, so a later step of 20 back gives 10 rather than 20.
        entry.extent = extent;
        if (start != oldStart)
            setStartOf(control, start);
        if (mayShow(entry, extent, controls)) {
            // normallyVisible keeps a control hidden that the program wants hidden, even when
            // there is room again.
            if (control->isHidden() && entry.normallyVisible)
                control->show();
        } else if (!control->isHidden()) {
            control->hide();
        }
        if (m_debugCanvas)
            m_debugCanvas->markControl(control);
    }
    if (!DisableLiveDrag && !Debug)
        repaint();
    // Two bars attached to each other would call each other without end if the part below also ran
    // for programmatic steps.
    if (programmatic)
        return;
    // One level per user action: the other bars re-lay out as programmatic moves.
    const QList<QWidget *> attached = attachedControl();
    for (QWidget *control : attached) {
        auto *bar = qobject_cast<SmartSplitter *>(control);
        if (bar && bar->isVertical() == isVertical())
            bar->behave();
    }
}

// ---- grip ---------------------------------------------------------------------------------

void SmartSplitter::setHandleType(qint64 type)
{
    initializeSmartSplitter();
    switch (type) {
    case 0: {
        // Dimples belong to a window kind that Qt windows never are: the choice is bars.
        handleDimple = false;
        handleLarge = false;
        // The grip depends on the size: 14 thick and 300 long gives two large bars, 11 thick three
        // small ones and 8 thick two small ones.
        const qint64 t = thickness();
        const qint64 length = m_isVertical ? height() : width();
        handleCount = 3;
        if (t > 12 && length > 120) {
            handleLarge = true;
            handleCount = 2;
        } else if (t < 10) {
            handleCount = 2;
        }
        break;
    }
    case 1:
        handleDimple = false;
        handleLarge = false;
        handleCount = 3;
        break;
    case 2:
        handleDimple = false;
        handleLarge = true;
        handleCount = 2;
        break;
    case 3:
        handleDimple = true;
        handleLarge = false;
        handleCount = 3;
        break;
    case 4:
        handleDimple = true;
        handleLarge = true;
        handleCount = 1;
        break;
    // An unknown type draws no grip, since drawHandle() stops at a count of 0.
    default:
        handleCount = 0;
        break;
    }
    repaint();
}

double SmartSplitter::dimplePixelValue(int column, int row, bool lit) const
{
    if (column < 0 || column > 5 || row < 0 || row > 5)
        return 0;
    return lit ? m_dimplePixelValue[column][row] : m_dimplePixelValueDisabled[column][row];
}

bool SmartSplitter::isLit() const
{
    return (isActiveWindow() && isEnabled()) || !m_initializedSmartSplitter;
}

void SmartSplitter::drawHandle(QPainter &painter)
{
    if (m_conceal)
        return;
    const int w = width();
    const int h = height();
    const int cx = w / 2;
    const int cy = h / 2;
    const int top = WindowControls::windowRect(this).top();
    const int t0 = top < 0 ? top : 0;
    if (DisableLiveDrag && m_mouseDownTriggered) {
        painter.eraseRect(1, t0 + 1, w - 2, h - t0 - 2);
        painter.setPen(colorMedium);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, t0, w - 1, h - t0 - 1);
    }
    const int count = int(handleCount);
    if (count <= 0)
        return;
    // Half the distance between marks, so they lie around the center. Three small bars have step 1
    // and come out at -2, 0 and 2; two large ones have step 1.5, and truncation puts them at -1
    // and 2.
    const double step = handleDimple ? (handleLarge ? 5 : 3) : (handleLarge ? 1.5 : 1);
    for (int offset = int(step - count * step); offset <= count * step;
         offset = int(offset + 2 * step)) {
        if (handleDimple) {
            if (m_isVertical)
                drawDimple(painter, cx, cy - offset);
            else
                drawDimple(painter, cx - offset, cy);
        } else {
            if (m_isVertical)
                drawBar(painter, cx + offset, cy);
            else
                drawBar(painter, cx, cy + offset);
        }
    }
}

// The point given is the middle of the mark. A small mark is one dark line of 11 pixels, a large
// one a light line of 19 pixels with a medium edge before it and at both ends.
void SmartSplitter::drawBar(QPainter &painter, int x, int y)
{
    const bool lit = isLit();
    const QColor light = lit ? colorLight : colorLightDisabled;
    const QColor medium = lit ? colorMedium : colorMediumDisabled;
    const QColor dark = lit ? colorDark : colorDarkDisabled;
    const int a = handleLarge ? 9 : 5;
    if (!handleLarge) {
        painter.setPen(dark);
        if (m_isVertical)
            painter.drawLine(x, y - a, x, y + a);
        else
            painter.drawLine(x - a, y, x + a, y);
        return;
    }
    painter.setPen(light);
    if (m_isVertical) {
        painter.drawLine(x, y - a, x, y + a);
        painter.setPen(medium);
        painter.drawLine(x - 1, y - a, x - 1, y + a);
        painter.drawLine(x - 1, y - a, x, y - a);
        painter.drawLine(x - 1, y + a, x, y + a);
    } else {
        painter.drawLine(x - a, y, x + a, y);
        painter.setPen(medium);
        painter.drawLine(x - a, y - 1, x + a, y - 1);
        painter.drawLine(x - a, y - 1, x - a, y);
        painter.drawLine(x + a, y - 1, x + a, y);
    }
}

void SmartSplitter::drawDimple(QPainter &painter, int x, int y)
{
    if (handleLarge) {
        const bool lit = isLit();
        for (int row = 1; row <= 5; ++row) {
            for (int column = 1; column <= 5; ++column) {
                const double value = dimplePixelValue(column, row, lit);
                if (value < 0)
                    continue;
                painter.setPen(grey(value));
                painter.drawPoint(x + column - 3, y + row - 3);
            }
        }
        return;
    }
    const double f
        = ((isEnabled() && !isActiveWindow()) || !m_initializedSmartSplitter) ? 0.2 : 0.0;
    painter.fillRect(x - 1, y - 1, 3, 3, grey((backgroundDark ? 0.68 : 0.8) + f));
    painter.setPen(grey(0.44 + f));
    painter.drawLine(x - 1, y, x, y - 1);
    painter.setPen(grey(0.6 + f));
    painter.drawLine(x, y + 1, x + 1, y);
    painter.setPen(grey(0.3 + f));
    painter.drawPoint(x, y);
}

// ---- debug view and warnings --------------------------------------------------------------

void SmartSplitter::setDebug(bool on)
{
    initializeSmartSplitter();
    Debug = on;
    if (on) {
        for (QWidget *control : WindowControls::controls(window())) {
            if (auto *canvas = qobject_cast<CanvasSmartSplitterDebugger *>(control)) {
                m_debugCanvas = canvas;
                canvas->debug = true;
                break;
            }
        }
        if (!m_debugCanvas) {
            showMessage(u"SmartSplitter '"_s + objectName()
                        + u"' needs a CanvasSmartSplitterDebugger to be present in the window "
                          u"for debug mode to work."_s);
            Debug = false;
        }
        refreshDebugCanvas(true);
        return;
    }
    // The canvas is refreshed while the pointer is still set, since refreshDebugCanvas() does
    // nothing without it.
    if (m_debugCanvas) {
        m_debugCanvas->debug = false;
        refreshDebugCanvas(true);
    }
    m_debugCanvas = nullptr;
    refreshDebugCanvas(true);
}

void SmartSplitter::refreshDebugCanvas(bool clear)
{
    if (!m_debugCanvas)
        return;
    if (clear)
        m_debugCanvas->clearP();
    m_debugCanvas->markSplitter(this, MinLimit, MaxLimit, isVertical());
    m_debugCanvas->update();
}

void SmartSplitter::warningForControlNotAttached(const QWidget *control, const QString &operation)
{
    if (!showWarningsDialogs)
        return;
    if (!control) {
        showMessage(u"The control passed to the SmartSplitter '"_s + objectName() + u"' method '"_s
                    + operation
                    + u"' is NIL.\n\nDon't go calling this method with nonexistent "
                      u"controls!"_s);
        return;
    }
    showMessage(u"The control '"_s + control->objectName() + u"' passed to the SmartSplitter '"_s
                + objectName() + u"' method '"_s + operation
                + u"' has not been attached.\n\nControl must be attached BEFORE calling this "
                  u"method."_s);
}

bool SmartSplitter::warningIfNonAttached(const QString &operation)
{
    // Entries whose control was deleted do not count, so a bar with nothing but such entries is
    // treated as having none. The answer true tells the caller to give up, whether or not a
    // message was shown.
    const bool any = std::any_of(m_attached.cbegin(), m_attached.cend(),
                                 [](const Attachment &entry) { return !entry.control.isNull(); });
    if (any)
        return false;
    if (showWarningsDialogs)
        showMessage(u"SmartSplitter '"_s + objectName() + u"' method '"_s + operation
                    + u"' WARNING:\n\nAll controls should be attached BEFORE calling this "
                      u"method.   Call will be ignored."_s);
    return true;
}

void SmartSplitter::showMessage(const QString &text)
{
    if (!m_dialogs) {
        Logger::warning(u"splitter"_s, text);
        return;
    }
    MessageRequest request;
    request.message = text;
    request.parent = window();
    m_dialogs->runMessage(request);
}

// ---- events -------------------------------------------------------------------------------

void SmartSplitter::showEvent(QShowEvent *event)
{
    initializeSmartSplitter();
    QWidget::showEvent(event);
}

void SmartSplitter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawHandle(painter);
    // The painter lives on this function's stack, so a slot has to draw during the signal and must
    // not keep the pointer.
    emit Paint(&painter);
}

void SmartSplitter::mousePressEvent(QMouseEvent *event)
{
    // A concealed bar does not claim the press, so no drag follows.
    if (m_conceal || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    initializeSmartSplitter();
    // Controls and window may have changed size since the last move, so the limits are refreshed
    // before the drag uses them.
    assignLimits();
    m_mouseDownTriggered = true;
    const QPoint at = event->position().toPoint();
    m_mouseDownX = at.x();
    m_mouseDownY = at.y();
    m_positionAtMouseDown = startOf(this);
    refreshDebugCanvas(true);
    emit MouseDown(at.x(), at.y());
    event->accept();
    update();
}

void SmartSplitter::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_mouseDownTriggered) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    // Mouse positions are relative to the bar, which follows the pointer. Pressed at x 3 and
    // dragged to 13, the bar moves by 10 and the pointer is at 3 again, so the difference is a
    // single step rather than the whole drag.
    moveDistance(m_isVertical ? at.x() - m_mouseDownX : at.y() - m_mouseDownY, false);
    if (m_debugCanvas)
        m_debugCanvas->markSplitter(this, MinLimit, MaxLimit, isVertical());
    emit MouseDrag(at.x(), at.y());
}

void SmartSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_mouseDownTriggered || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (DisableLiveDrag) {
        // The whole travel since the press is applied at once, as moveDistance() left the controls
        // alone during the drag.
        const qint64 d = startOf(this) - m_positionAtMouseDown;
        adjustAttachedControls(d, false);
        emit Moved(d);
    }
    // Cleared before the repaint, so that drawHandle() no longer draws the outline.
    m_mouseDownTriggered = false;
    if (DisableLiveDrag) {
        if (QWidget *root = windowRoot())
            root->repaint();
        else
            repaint();
    }
    refreshDebugCanvas(true);
    const QPoint at = event->position().toPoint();
    emit MouseUp(at.x(), at.y());
}

void SmartSplitter::enterEvent(QEnterEvent *event)
{
    assignCursor();
    emit MouseEnter();
    QWidget::enterEvent(event);
}

void SmartSplitter::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        assignCursor();
    QWidget::changeEvent(event);
}

bool SmartSplitter::eventFilter(QObject *watched, QEvent *event)
{
    // While the event is being forwarded this filter lets it through, which hands it on to the
    // window.
    if (watched != m_watchedWindow || event->type() != QEvent::Close || m_forwardingClose)
        return false;
    // The window decides first; the bar lets go of its controls only when it really closes,
    // not when the window refuses or only hides.
    const QPointer<SmartSplitter> self(this);
    m_forwardingClose = true;
    QCoreApplication::sendEvent(watched, event);
    // Handling the close may delete the bar, after which no member may be touched.
    if (!self)
        return true;
    m_forwardingClose = false;
    if (event->isAccepted())
        windowClosed();
    // The window has already handled the event through sendEvent(), so it must not receive it a
    // second time.
    return true;
}

void SmartSplitter::windowClosed()
{
    // The entries are cleared before the signal, so slots of Close find no attached controls.
    unAttachAllControls();
    m_debugCanvas = nullptr;
    emit Close();
}

} // namespace Qix
