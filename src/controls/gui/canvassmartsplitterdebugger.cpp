/*
 * Draws splitter limits and control outlines into an off-screen picture and shows it as an overlay
 * on the window. clearP() creates the picture when needed and empties it; markControl() and
 * markSplitter() then add marks, and paintEvent() copies the marked area to the screen. The marks
 * share the current colour, the label font and the drawn extents, which drawRect() widens and
 * clearP() resets. While there is no picture, marking does nothing.
 */
#include "controls/gui/canvassmartsplitterdebugger.h"

#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "controls/gui/controlkind.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/smartsplitter.h"
#include "controls/gui/windowcontrols.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace Qix {

static QFont labelFont()
{
    QFont font(u"Geneva"_s, 9, QFont::Bold);
    // QFontInfo reports the font actually chosen, so a differing family means Geneva was
    // substituted.
    if (QFontInfo(font).family() != u"Geneva"_s) {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPointSize(9);
        font.setBold(true);
    }
    return font;
}

CanvasSmartSplitterDebugger::CanvasSmartSplitterDebugger(QWidget *parent)
    : QWidget(parent)
{
    // Lets mouse events through to the controls that the overlay covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setControlKind(this, ControlKind::Canvas);
}

QSize CanvasSmartSplitterDebugger::pictureSize() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

// Returns true when there is no picture to draw on, which includes debug being off, and false when
// p is usable. An existing picture is kept, so its size stays that of the primary screen at
// creation and a resize does not reallocate it.
bool CanvasSmartSplitterDebugger::createP()
{
    if (debug && p.isNull()) {
        const QSize size = pictureSize();
        if (!size.isEmpty())
            p = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (p.isNull()) {
            if (!m_alreadyWarned) {
                // Set before the message is shown, so a call arriving while it is up does not
                // raise a second one.
                m_alreadyWarned = true;
                const QString text = u"CanvasSmartSplitterDebugger can not be initialized.   Not "
                                     u"enough available memory."_s;
                if (m_dialogs) {
                    MessageRequest request;
                    request.message = text;
                    request.parent = window();
                    m_dialogs->runMessage(request);
                } else {
                    Logger::warning(u"splitter"_s, text);
                }
            }
        } else {
            p.fill(Qt::transparent);
            m_font = labelFont();
        }
    }
    return p.isNull();
}

void CanvasSmartSplitterDebugger::clearP()
{
    if (createP())
        return;
    QPainter painter(&p);
    // Source mode overwrites the pixels. With the default blending, a transparent fill would leave
    // the old marks in place.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, width(), height(), Qt::transparent);
    // The extents start inverted so that the first rectangle defines them. At width 800 they begin
    // as 800 and 0; a rectangle at x 100, 50 wide, makes them 100 and 150.
    m_minXdrawn = width();
    m_minYdrawn = height();
    m_maxXdrawn = 0;
    m_maxYdrawn = 0;
}

// Needs a picture, which markControl() and markSplitter() check before drawing. Source mode
// replaces pixels, so crossing lines do not grow more opaque. Lines leave the drawn extents alone.
void CanvasSmartSplitterDebugger::drawLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    QPainter painter(&p);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QColor color = m_color;
    color.setAlpha(LineAlpha);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(QPoint(int(x1), int(y1)), QPoint(int(x2), int(y2)));
}

void CanvasSmartSplitterDebugger::drawRect(qint64 x, qint64 y, qint64 width, qint64 height)
{
    QPainter painter(&p);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QColor color = m_color;
    color.setAlpha(LineAlpha);
    // The 2-pixel pen runs inside the rectangle.
    const int left = int(x), top = int(y), w = int(width), h = int(height);
    // Four filled strips form the frame. For a rectangle at (10, 20) of 100 by 50, the bottom
    // strip starts at y 68 and the right one at x 108, both 2 pixels thick.
    painter.fillRect(left, top, w, std::min(2, h), color);
    painter.fillRect(left, top + h - 2, w, std::min(2, h), color);
    painter.fillRect(left, top, std::min(2, w), h, color);
    painter.fillRect(left + w - 2, top, std::min(2, w), h, color);
    m_minXdrawn = std::min(m_minXdrawn, x);
    m_minYdrawn = std::min(m_minYdrawn, y);
    m_maxXdrawn = std::max(m_maxXdrawn, x + width);
    m_maxYdrawn = std::max(m_maxYdrawn, y + height);
}

qint64 CanvasSmartSplitterDebugger::boxWidthFor(double textWidth)
{
    // Adds 2 pixels and drops the fraction: a text 30.7 wide gets a box of 32.
    return qint64(textWidth + 2);
}

// align 1 centres the box on x, 2 ends it at x, and any other value starts it there. For x 100 and
// a width of 31 the left edges are 84 (84.5 truncated), 69 and 100.
qint64 CanvasSmartSplitterDebugger::boxLeft(qint64 x, qint64 boxWidth, qint64 align)
{
    if (align == 1)
        return qint64(double(x) - double(boxWidth) / 2.0);
    if (align == 2)
        return x - boxWidth;
    return x;
}

void CanvasSmartSplitterDebugger::drawBoxedString(const QString &text, qint64 x, qint64 y,
                                                  qint64 align)
{
    const qint64 boxWidth = boxWidthFor(QFontMetricsF(m_font, &p).horizontalAdvance(text));
    const qint64 left = boxLeft(x, boxWidth, align);
    QPainter painter(&p);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QColor box = m_color;
    box.setAlpha(BoxAlpha);
    painter.fillRect(int(left), int(y), int(boxWidth), int(m_boxHeight), box);
    // The text goes on the picture, not on the mask: it keeps the box's opacity.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.setFont(m_font);
    painter.setPen(QColor::fromHsvF(0, 0, 0.94f));
    // drawText() takes the baseline, so y + 9 puts the letters' feet near the bottom of the
    // 11-pixel box.
    painter.drawText(QPointF(double(left + 1), double(y + 9)), text);
}

void CanvasSmartSplitterDebugger::drawX(const QWidget *control)
{
    const QRect r = WindowControls::windowRect(control);
    drawLine(r.left(), r.top(), r.left() + r.width() - 2, r.top() + r.height() - 2);
    drawLine(r.left(), r.top() + r.height() - 2, r.left() + r.width() - 2, r.top());
}

void CanvasSmartSplitterDebugger::drawBox(const QWidget *control)
{
    const QRect r = WindowControls::windowRect(control);
    drawRect(r.left(), r.top(), r.width(), r.height());
    // isHidden() is false for a control that is unseen only because its parent is hidden; such a
    // control gets the frame without the cross.
    if (control->isHidden())
        drawX(control);
}

void CanvasSmartSplitterDebugger::markControl(const QWidget *control)
{
    if (p.isNull() || !control)
        return;
    setColor(QColor(200, 0, 0));
    drawBox(control);
}

// m and M are the lower and upper limits in window coordinates, along x when vertical and along y
// otherwise. With vertical, m 100, M 500 and offsets 50 and 80, the blue lines stand at x 150 and
// 420, and the green frame spans 100 to 500 with a diagonal from 120 to 478.
void CanvasSmartSplitterDebugger::markSplitter(const SmartSplitter *splitter, qint64 m, qint64 M,
                                               bool vertical)
{
    if (p.isNull() || !splitter)
        return;
    const qint64 a = splitter->MinLimitOffset;
    const qint64 b = splitter->MaxLimitOffset;
    const QRect r = WindowControls::windowRect(splitter);
    const qint64 L = r.left(), T = r.top(), W = r.width(), H = r.height();
    const qint64 B = m_boxHeight;
    const QColor green(0, 150, 0);
    const QColor blue(0, 0, 150);
    const auto label = [](const char16_t *name, qint64 value) {
        return QString::fromUtf16(name) + QString::number(value);
    };
    // Halves the extent and adds the start. For T 40, H 200 and B 11, the two offset labels of a
    // vertical splitter get y 129 and 140, one directly above the other, so they do not overlap
    // even when the lines are close.
    const auto half
        = [](qint64 extent, qint64 rest) { return qint64(double(extent) / 2.0 + double(rest)); };
    setColor(green);
    drawBox(splitter);
    setColor(blue);
    if (vertical) {
        drawLine(m + a, T, m + a, T + H - 2);
        drawBoxedString(label(u"minLOffset=", a), m + a, half(H, T - B), 0);
        drawLine(M - b, T, M - b, T + H - 2);
        drawBoxedString(label(u"maxLOffset=", b), M - b, half(H, T), 2);
        setColor(green);
        drawRect(m, T, M - m, H);
        drawLine(m + 20, T, M - 22, T + H - 2);
        drawBoxedString(label(u"minLimit=", m), m, T, 0);
        drawBoxedString(label(u"maxLimit=", M), M, T + H - B, 2);
    } else {
        drawLine(L, m + a, L + W - 2, m + a);
        drawBoxedString(label(u"minLOffset=", a), half(W, L), m + a, 1);
        drawLine(L, M - b, L + W - 2, M - b);
        drawBoxedString(label(u"maxLOffset=", b), half(W, L), M - b - B + 2, 1);
        setColor(green);
        drawRect(L, m, W, M - m);
        drawLine(L + 20, m, L + W - 22, M - 2);
        drawBoxedString(label(u"minLimit=", m), L, m, 0);
        drawBoxedString(label(u"maxLimit=", M), L + W, M - B, 2);
    }
}

void CanvasSmartSplitterDebugger::showEvent(QShowEvent *event)
{
    // Locks, size and label height are set on the first show only; later shows just raise the
    // overlay again.
    if (!m_opened) {
        m_opened = true;
        EdgeAnchors::setLocks(this, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                        | AnchorEdge::Bottom);
        if (parentWidget())
            setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
        m_boxHeight = 11;
    }
    // Over every control of the window, also those made after it.
    raise();
    QWidget::showEvent(event);
}

void CanvasSmartSplitterDebugger::paintEvent(QPaintEvent *)
{
    if (debug && !p.isNull()) {
        const QRect drawn(int(m_minXdrawn), int(m_minYdrawn), int(m_maxXdrawn - m_minXdrawn),
                          int(m_maxYdrawn - m_minYdrawn));
        // After clearP() the extents are still inverted, giving a negative width and height here,
        // so nothing is copied until a rectangle has been drawn.
        if (drawn.width() > 0 && drawn.height() > 0) {
            QPainter painter(this);
            painter.drawImage(drawn.topLeft(), p, drawn);
        }
    }
    // The copy comes first: a paint after a resize still shows the marks made before it.
    if (width() != m_lastWidth || height() != m_lastHeight)
        clearP();
    m_lastWidth = width();
    m_lastHeight = height();
}

} // namespace Qix
