/*
 * Lays out a window's controls in dialog units, which scale with the dialog font, and handles the
 * spacing, fonts and Tab order that go with it. The constructor captures the window's controls and
 * keeps four unit values for each in a parallel array. Font or ratio changes affect later
 * placements only, so they belong before the controls are placed. Once placed, controls can be
 * spaced in pixels and the window fitted around them. A separate Tab order works through an event
 * filter on the controls in it.
 */
#include "controls/gui/nativelayoutmanager.h"

#include "base/logger.h"
#include "base/qixassert.h"
#include "controls/gui/rectcontrollockstate.h"
#include "controls/gui/windowcontrols.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace Qix {

static const QString kLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s;
static const QString kSystemFont = u"System"_s;
static constexpr double kUnknownDPI = 96;

// Rounds to the nearest pixel, halves away from zero, so 87.5 becomes 88.
static int roundedPixels(double value)
{
    return int(std::lround(value));
}

NativeLayoutManager::NativeLayoutManager(QWidget *window)
    : mWindow(window)
{
    for (QWidget *control : WindowControls::controls(window))
        mWindowControls.append(control);
    // Control i owns the slots 4 * i to 4 * i + 3, holding left, top, width and height in dialog
    // units.
    mControlDLU.fill(0, mWindowControls.size() * 4);
    setWindowFont(kSystemFont, 0);
    fixEditFieldSizes();
}

NativeLayoutManager::~NativeLayoutManager() = default;

// An empty name or "System" keeps the system's general font, and a size of 0 or less keeps that
// font's own size.
QFont NativeLayoutManager::dialogFont(qint64 size) const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (!mDialogFont.isEmpty() && mDialogFont != kSystemFont)
        font.setFamilies({mDialogFont});
    if (size > 0)
        font.setPointSize(int(size));
    return font;
}

// Recomputes the ratios but moves nothing: controls already placed keep their pixels until
// setControlDLU() is called for them again.
void NativeLayoutManager::setWindowFont(const QString &name, qint64 size)
{
    mDialogFont = name;
    mDialogFontSize = size;
    calculateDLU_Ratio();
}

// A horizontal unit is a quarter of the average character width. A sample 399.8 wide is cut to
// 399, which gives 7 per character and a unit of 1.75 pixels.
double NativeLayoutManager::horizontalUnit(double sampleWidth)
{
    return std::trunc(sampleWidth) / 57.0 / 4.0;
}

double NativeLayoutManager::verticalUnit(double lineHeight)
{
    // A vertical unit is an eighth of the line height, so a height of 16 gives 2 pixels.
    return lineHeight / 8.0;
}

void NativeLayoutManager::calculateDLU_Ratio()
{
    // The sample is the 52 letters, a carriage return and four spaces, and is divided by its
    // full 57 characters.
    const QFontMetricsF metrics(dialogFont(mDialogFontSize));
    const QString sample = kLetters + QChar(13) + u"    "_s;
    m_hDLU = horizontalUnit(metrics.horizontalAdvance(sample));
    m_vDLU = verticalUnit(metrics.height());
}

// These ratios hold until the next setWindowFont(), which computes them from the font again.
void NativeLayoutManager::setRatios(double hDLU, double vDLU)
{
    m_hDLU = hDLU;
    m_vDLU = vDLU;
}

void NativeLayoutManager::fixEditFieldSizes()
{
    // Edit fields need no size fix here: no Qt control is one.
}

// Gives the control's index in the captured list. A null or unknown control is logged under the
// caller's operation name and gives -1, which callers must check before they index the unit array.
qsizetype NativeLayoutManager::indexOf(const QWidget *control, const char *operation) const
{
    for (qsizetype i = 0; i < mWindowControls.size(); ++i) {
        if (control && mWindowControls.at(i) == control)
            return i;
    }
    Logger::error(u"layout"_s, QString::fromLatin1(operation) + u": control '"_s
                                   + (control ? control->objectName() : u"nil"_s)
                                   + u"' is not a control of the window being laid out"_s);
    return -1;
}

// Stores the units, then places the control in window coordinates. With ratios of 1.75 and 2, the
// units 7, 7, 50, 14 become left 12, top 14, width 88 and height 28.
void NativeLayoutManager::setControlDLU(QWidget *control, qint64 left, qint64 top, qint64 width,
                                        qint64 height)
{
    const qsizetype i = indexOf(control, "setControlDLU");
    if (i < 0)
        return;
    mControlDLU[4 * i] = left;
    mControlDLU[4 * i + 1] = top;
    mControlDLU[4 * i + 2] = width;
    mControlDLU[4 * i + 3] = height;
    WindowControls::moveInWindow(
        control, QPoint(roundedPixels(double(left) * m_hDLU), roundedPixels(double(top) * m_vDLU)));
    control->resize(roundedPixels(double(width) * m_hDLU), roundedPixels(double(height) * m_vDLU));
}

// Returns the units last stored, not the control's measured place, so moves made by
// spaceControls() or adjustWindow() do not show here. A control not yet placed gives zeros.
NativeLayoutManager::DluRect NativeLayoutManager::getControlDLU(const QWidget *control) const
{
    const qsizetype i = indexOf(control, "getControlDLU");
    if (i < 0)
        return {};
    return {mControlDLU.at(4 * i), mControlDLU.at(4 * i + 1), mControlDLU.at(4 * i + 2),
            mControlDLU.at(4 * i + 3)};
}

void NativeLayoutManager::placeRelativeTo(QWidget *control, const QWidget *reference, qint64 dx,
                                          qint64 dy)
{
    // Checked first, because getControlDLU() would answer an unknown reference with a default
    // rectangle and the control would be placed from that.
    if (indexOf(reference, "placeRelativeTo") < 0)
        return;
    const DluRect from = getControlDLU(reference);
    // The offsets count from the reference's top left corner, not its far edge: with a reference
    // at left 7 and width 50, a dx of 54 leaves a gap of 4 units.
    setControlDLU(control, from.left + dx, from.top + dy, from.width, from.height);
}

void NativeLayoutManager::placeRelativeToWithSize(QWidget *control, const QWidget *reference,
                                                  qint64 dx, qint64 dy, qint64 width, qint64 height)
{
    if (indexOf(reference, "placeRelativeToWithSize") < 0)
        return;
    const DluRect from = getControlDLU(reference);
    setControlDLU(control, from.left + dx, from.top + dy, width, height);
}

// Fits the window around the bounding box of its controls with a margin of 7 units on each side,
// then shifts the controls to that margin. Controls are unlocked before they are measured and
// restored after the shift. The window is shown even when it has no controls.
void NativeLayoutManager::adjustWindow()
{
    if (!mWindow)
        return;
    QWidget *root = WindowControls::root(mWindow);
    const QList<QWidget *> controls = WindowControls::controls(mWindow);
    std::vector<RectControlLockState> locks;
    locks.reserve(size_t(controls.size()));
    int leastTop = root->height();
    int leastLeft = root->width();
    int greatestBottom = 0;
    int greatestRight = 0;
    for (QWidget *control : controls) {
        locks.emplace_back(control);
        locks.back().unlock();
        const QRect rect = WindowControls::windowRect(control);
        leastTop = std::min(leastTop, rect.top());
        leastLeft = std::min(leastLeft, rect.left());
        // Top plus height is used because QRect::bottom() is one pixel less.
        greatestBottom = std::max(greatestBottom, rect.top() + rect.height());
        greatestRight = std::max(greatestRight, rect.left() + rect.width());
    }
    if (!controls.isEmpty()) {
        const int marginX = int(7 * m_hDLU);
        const int marginY = int(7 * m_vDLU);
        // With controls from 20 to 220 and a horizontal ratio of 1.75, the margin is 12 and the
        // width 224.
        const QSize wanted(greatestRight - leastLeft + 2 * marginX,
                           greatestBottom - leastTop + 2 * marginY);
        if (wanted != root->size()) {
            // A main window's frame around its central widget keeps its own size.
            mWindow->resize(mWindow->size() + (wanted - root->size()));
            if (root != mWindow)
                root->resize(wanted);
        }
        const QPoint shift(marginX - leastLeft, marginY - leastTop);
        for (QWidget *control : controls) {
            // A control inside another listed control moves along with it, so shifting both would
            // move the inner one twice.
            if (!WindowControls::parentControl(control, controls))
                control->move(control->pos() + shift);
        }
    }
    for (RectControlLockState &lock : locks)
        lock.restore();
    mWindow->show();
}

// Chains the controls: the first stays, and each later one is placed from the new position of the
// one before it. Its other coordinate is kept. Going down, a control at top 10 with height 20 and
// a gap of 8 puts the next at 38. An unknown direction does nothing, and a null entry ends the
// chain with the earlier moves kept.
void NativeLayoutManager::spaceControls(int direction, qint64 gap, const QList<QWidget *> &controls)
{
    if (direction < Leftward || direction > Downward)
        return;
    for (qsizetype i = 1; i < controls.size(); ++i) {
        QWidget *previous = controls.at(i - 1);
        QWidget *control = controls.at(i);
        QIX_ASSERT(previous && control, return );
        const QRect before = WindowControls::windowRect(previous);
        QPoint place = WindowControls::windowRect(control).topLeft();
        switch (direction) {
        case Downward:
            place.setY(before.top() + before.height() + int(gap));
            break;
        case Upward:
            place.setY(before.top() - control->height() - int(gap));
            break;
        case Rightward:
            place.setX(before.left() + before.width() + int(gap));
            break;
        case Leftward:
            place.setX(before.left() - control->width() - int(gap));
            break;
        }
        WindowControls::moveInWindow(control, place);
    }
}

static bool isVertical(int direction)
{
    return direction == NativeLayoutManager::Upward || direction == NativeLayoutManager::Downward;
}

void NativeLayoutManager::spaceRelatedControls(int direction, const QList<QWidget *> &controls)
{
    spaceControls(direction, roundedPixels(4 * (isVertical(direction) ? m_vDLU : m_hDLU)),
                  controls);
}

void NativeLayoutManager::spaceUnrelatedControls(int direction, const QList<QWidget *> &controls)
{
    spaceControls(direction, qint64(7 * (isVertical(direction) ? m_vDLU : m_hDLU)), controls);
}

// Falls back to the primary screen when the window has none, and gives -1 when there is no screen
// at all.
qint64 NativeLayoutManager::screenDPI() const
{
    const QScreen *screen = mWindow ? mWindow->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? qint64(std::lround(screen->logicalDotsPerInchX())) : -1;
}

// 0 means not yet asked. The first answer is kept, even -1, so moving the window to another screen
// does not change it.
qint64 NativeLayoutManager::getDPI()
{
    if (mDPI == 0)
        mDPI = screenDPI();
    return mDPI;
}

// Gives the control a height in dialog units while keeping its vertical centre. At a ratio of 2,
// 14 units are 28 pixels, so a control 20 high at y 100 grows by 8 and moves to y 96.
void NativeLayoutManager::resizeControlHeight(QWidget *control, qint64 units)
{
    if (!control)
        return;
    const int change = int(double(units) * m_vDLU - control->height());
    control->setGeometry(control->x(), int(control->y() - change / 2.0), control->width(),
                         control->height() + change);
}

// Sets the dialog font by control type and resizes push buttons, check boxes and radio buttons to
// a standard height; other types are left alone. Setting a font with a chosen family or size marks
// the control as having its own font, so a second call then skips it.
void NativeLayoutManager::adjustControl(QWidget *control)
{
    // A control whose font was set explicitly keeps it: only the default font is replaced.
    if (!control || control->testAttribute(Qt::WA_SetFont))
        return;
    // An unknown resolution counts as the usual 96, never as a negative or infinite size.
    qint64 dpi = getDPI();
    if (dpi <= 0)
        dpi = qint64(kUnknownDPI);
    // Shrinks the size as the resolution grows: 12 points at 144 DPI become 8. A dialog size of 0
    // stays 0 and so keeps the system size.
    const qint64 scaledSize = std::lround(double(mDialogFontSize) * kUnknownDPI / double(dpi));
    if (qobject_cast<QPushButton *>(control)) {
        control->setFont(dialogFont(mDialogFontSize));
        resizeControlHeight(control, 14);
    } else if (qobject_cast<QToolButton *>(control)) {
        control->setFont(dialogFont(scaledSize));
        control->update();
    } else if (qobject_cast<QLabel *>(control) || qobject_cast<QGroupBox *>(control)
               || qobject_cast<QComboBox *>(control)
               || qobject_cast<QAbstractItemView *>(control)) {
        control->setFont(dialogFont(mDialogFontSize));
    } else if (qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control)) {
        control->setFont(dialogFont(mDialogFontSize));
        resizeControlHeight(control, 10);
    }
}

void NativeLayoutManager::adjustControlsDEPRECATED()
{
    for (QWidget *control : WindowControls::controls(mWindow))
        adjustControl(control);
}

// Builds the order as the control before the group, the buttons as given, then the control after
// it. For window controls A, B, C, D and buttons C, B the result is A, C, B, D.
void NativeLayoutManager::commandButtonOrder(const QList<QWidget *> &buttons)
{
    if (buttons.isEmpty())
        return;
    for (QWidget *button : buttons) {
        mCustomTabOrder.append(button);
        if (button)
            button->installEventFilter(this);
    }
    const auto inOrder
        = [this](QWidget *control) { return mCustomTabOrder.contains(QPointer<QWidget>(control)); };
    const QList<QWidget *> controls = WindowControls::controls(mWindow);
    QWidget *before = nullptr;
    QWidget *after = nullptr;
    bool metRing = false;
    for (QWidget *control : controls) {
        if (!metRing) {
            // The first listed button met in window order ends the search for the control before;
            // the next control outside the order becomes the one after.
            if (inOrder(control))
                metRing = true;
            else
                before = control;
        } else if (!inOrder(control)) {
            after = control;
            break;
        }
    }
    // When nothing follows the group, Tab leads on to the window's first control.
    if (!after && !controls.isEmpty())
        after = controls.first();
    mCustomTabOrder.append(after);
    // Added even when null, so the end entries keep their places; handleKeyDown() treats a null
    // neighbour as no target.
    mCustomTabOrder.prepend(before);
    for (QWidget *end : {before, after}) {
        if (end)
            end->installEventFilter(this);
    }
}

// True means the focus was moved and the key is used up. At either end of the order, or when the
// focused control is not in it, false leaves the key to Qt's own Tab handling.
bool NativeLayoutManager::handleKeyDown(const QString &key, bool shift)
{
    if (key != u"\t"_s || !mWindow)
        return false;
    QWidget *focused = mWindow->focusWidget();
    if (!focused)
        return false;
    qsizetype at = -1;
    for (qsizetype i = 0; i < mCustomTabOrder.size(); ++i) {
        // The first match counts, so a control standing at both ends is taken as the start: Tab
        // from it enters the group.
        if (mCustomTabOrder.at(i) == focused) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return false;
    const qsizetype next = shift ? at - 1 : at + 1;
    if (next < 0 || next >= mCustomTabOrder.size())
        return false;
    QWidget *target = mCustomTabOrder.at(next);
    if (!target)
        return false;
    target->setFocus(Qt::TabFocusReason);
    return true;
}

// Entries may be null, for a missing end or a widget destroyed since, and keep their positions.
QList<QWidget *> NativeLayoutManager::customTabOrder() const
{
    QList<QWidget *> order;
    for (const QPointer<QWidget> &entry : mCustomTabOrder)
        order.append(entry.data());
    return order;
}

bool NativeLayoutManager::eventFilter(QObject *watched, QEvent *event)
{
    Q_UNUSED(watched)
    if (event->type() != QEvent::KeyPress)
        return false;
    // Tab reaches the focused control before its window; the ring's controls pass it here.
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Qt usually reports Shift+Tab as Backtab; the branch below covers Tab with the Shift
    // modifier.
    if (key->key() == Qt::Key_Backtab)
        return handleKeyDown(u"\t"_s, true);
    if (key->key() == Qt::Key_Tab)
        return handleKeyDown(u"\t"_s, key->modifiers() & Qt::ShiftModifier);
    return false;
}

// Gives a fraction without rounding. The ratio must not be 0, since it is the divisor.
double NativeLayoutManager::XtoDLU(qint64 pixels) const
{
    return double(pixels) / m_hDLU;
}

double NativeLayoutManager::YtoDLU(qint64 pixels) const
{
    return double(pixels) / m_vDLU;
}

// Converts the four values in place, cutting fractions. The width of the 52 letters yields a whole
// average width, rounded: 364 gives 7 and 390 gives 8. With 364 and a font height of 16, top 7
// becomes 14 and left 7 becomes 12.
void NativeLayoutManager::DialogUnitsToPixels(qint64 extentWidth, qint64 fontHeight, qint64 &top,
                                              qint64 &left, qint64 &width, qint64 &height)
{
    const qint64 baseWidth = qint64((double(extentWidth) / 26.0 + 1.0) / 2.0);
    const qint64 baseHeight = fontHeight;
    top = qint64(double(baseHeight * top) / 8.0);
    left = qint64(double(baseWidth * left) / 4.0);
    width = qint64(double(baseWidth * width) / 4.0);
    height = qint64(double(baseHeight * height) / 8.0);
}

void NativeLayoutManager::DialogUnitsToPixels(const QPaintDevice *surface, qint64 &top,
                                              qint64 &left, qint64 &width, qint64 &height)
{
    // Measures the system font, not the dialog font, so setWindowFont() and setRatios() have no
    // effect on this conversion.
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QFontMetrics metrics = surface ? QFontMetrics(font, surface) : QFontMetrics(font);
    DialogUnitsToPixels(metrics.horizontalAdvance(kLetters), metrics.height(), top, left, width,
                        height);
}

} // namespace Qix
