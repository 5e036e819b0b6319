/*
 * Maps times to pixels and back, and paints the strip into mOffscreen. A mouse handler turns its x
 * into mMouseTime with mouseToTime(), may pass that to the provider, and calls requestUpdate().
 * The paint that follows makes the picture if needed, has update() redraw it when m_needsUpdate is
 * set, and copies it. update() is the one place that reads the medium's start and end, so
 * positions, ticks and mouse times all use the range of the last redraw.
 */
#include "media/gui/timelinecanvas.h"

#include "base/gui/graphicutilities.h"
#include "base/gui/mycolors.h"
#include "base/logger.h"
#include "controls/gui/fontinfo.h"
#include "media/mediaclock.h"
#include "media/mediaprovider.h"
#include "transcript/transcriptdocument.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

const QColor TimelineCanvas::CurrentColor(152, 230, 6);
const QColor TimelineCanvas::MouseOverColor(71, 154, 255);
const QColor TimelineCanvas::BandColor(71, 71, 71);
const QColor TimelineCanvas::TickColor(83, 83, 83);

static constexpr qint64 kBase = TimeCode::DefaultBase; // 1/600 s

// Fallback for canvases without their own clock. It starts at its first use and all of them share
// it.
static const MediaClock &systemClock()
{
    static const SystemMediaClock clock;
    return clock;
}

TimelineCanvas::TimelineCanvas(QWidget *parent)
    : QWidget(parent)
    , mMouseTime(0, kBase)
{
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events would come only while a button is held and the mouse-over
    // marker could not follow.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

TimelineCanvas::~TimelineCanvas() = default;

void TimelineCanvas::configure(TranscriptDocument *document, MediaProvider *provider)
{
    mDocument = document;
    mProvider = provider;
    requestUpdate();
}

void TimelineCanvas::requestUpdate()
{
    // Qt also paints for reasons of its own, such as exposure; the flag tells paintEvent() when a
    // copy of the old picture is not enough.
    m_needsUpdate = true;
    QWidget::update();
}

void TimelineCanvas::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
    update();
}

// --- mapping ---------------------------------------------------------------------------------

double TimelineCanvas::startTicks() const
{
    // Before the first redraw both ends are 0, so every time maps to x = 1 and every x to time 0.
    return mStartTime ? mStartTime->getTime(kBase) : 0.0;
}

double TimelineCanvas::endTicks() const
{
    return mEndTime ? mEndTime->getTime(kBase) : 0.0;
}

// The start lands on x = 1 and the end on width - 1. With a width of 602 and a medium from 0 to 60
// s (36000 ticks), 30 s gives f = 0.5 and x = 301. An empty range puts everything at 1.
int TimelineCanvas::getTimePosition(const TimeCode &time) const
{
    const double s = startTicks();
    const double e = endTicks();
    const double f = e - s > 0 ? (time.getTime(kBase) - s) / (e - s) : 0.0;
    const double x = std::round((width() - 2) * f) + 1;
    // Times far outside the medium land far off the strip; keep them inside int.
    return int(std::clamp(x, -1.0e9, 1.0e9));
}

// Inverse of getTimePosition(): at width 602 over 36000 ticks, x = 301 gives 36000 * 300 / 600 =
// 18000, or 30 s. x is not clamped, so a drag beyond the strip yields times outside the medium.
void TimelineCanvas::mouseToTime(int x)
{
    const double s = startTicks();
    const double e = endTicks();
    // A strip of two pixels or less has no room between its ends: every x is the start.
    const double span = width() - 2;
    const double t = span > 0 ? s + (e - s) * (x - 1) / span : s;
    mMouseTime = TimeCode(qint64(std::llround(t)), kBase);
}

QString TimelineCanvas::timecodeToString(const TimeCode &time) const
{
    if (mDocument)
        return mDocument->formatRawTimeCode(&time);
    Logger::error(u"timeline"_s, u"timeline doesn't have a document"_s);
    return time.toString(TimeCode::RateMilliseconds);
}

// --- ticks -----------------------------------------------------------------------------------

std::pair<int, int> TimelineCanvas::tickPlan() const
{
    // The three add() calls build on each other: 600 ticks is 1 s, 35400 more make 60 s, and
    // 2124000 more make 3600 s. p1, p60 and p3600 are thus the pixel widths of a second, a minute
    // and an hour.
    const TimeCode start = mStartTime.value_or(TimeCode());
    const int x0 = getTimePosition(start);
    TimeCode t = start.clone();
    t.add(TimeCode(600, kBase));
    const int p1 = getTimePosition(t) - x0;
    t.add(TimeCode(35400, kBase));
    const int p60 = getTimePosition(t) - x0;
    t.add(TimeCode(2124000, kBase));
    const int p3600 = getTimePosition(t) - x0;

    // The tests run from the finest spacing to the coarsest and the first match wins, so their
    // order matters. A minute across 600 pixels gives p1 = 10 and {2, 5}: a tick every 20 pixels,
    // a long one every 10 s. Ten minutes give p60 = 60, which fails "> 60" and takes {30, 2}.
    if (p1 > 16)
        return {1, 5};
    if (p1 > 8)
        return {2, 5};
    if (p1 > 3)
        return {5, 6};
    if (p60 > 90)
        return {10, 6};
    if (p60 > 60)
        return {15, 4};
    if (p60 > 45)
        return {30, 2};
    if (p60 > 16)
        return {60, 5};
    if (p60 > 8)
        return {120, 5};
    if (p60 > 2)
        return {300, 6};
    if (p3600 > 60)
        return {600, 6};
    if (p3600 > 40)
        return {900, 4};
    if (p3600 > 20)
        return {1800, 2};
    return {3600, 12};
}

// Counts from the medium's start, which gets no tick itself, and stops before the end. For 60 s
// with {2, 5} that is 29 ticks from 2 s to 58 s, the long ones at 10, 20, 30, 40 and 50 s.
QList<TimelineCanvas::Tick> TimelineCanvas::ticks() const
{
    QList<Tick> result;
    const auto [interval, longEvery] = tickPlan();
    const TimeCode step(qint64(interval) * 600, kBase);
    const TimeCode end = mEndTime.value_or(TimeCode());
    TimeCode t = mStartTime.value_or(TimeCode()).clone();
    if (!t.add(step))
        return result;
    const int w = width();
    int x = getTimePosition(t);
    // The plan keeps ticks a few pixels apart; on an absurdly long medium they could crowd
    // into one pixel, and a strip never shows more ticks than it has pixels.
    for (int k = 1; t.compare(end) < 0 && w > x && k <= w; ++k) {
        result.append(Tick{x, k % longEvery == 0});
        if (!t.add(step))
            break;
        x = getTimePosition(t);
    }
    return result;
}

void TimelineCanvas::drawTicks(QPainter &g, int top)
{
    g.setPen(TickColor);
    for (const Tick &tick : ticks())
        g.drawLine(tick.x, top + 1, tick.x, top + (tick.isLong ? 8 : 4));
}

// --- drawing ---------------------------------------------------------------------------------

QImage TimelineCanvas::createWedge(const QColor &color)
{
    QImage wedge(9, 5, QImage::Format_ARGB32);
    wedge.fill(Qt::transparent);
    const int m = 9 / 2;
    // Row r spans columns 4 - r to 4 + r: one pixel in row 0, all nine in row 4.
    for (int r = 0; r < 5; ++r) {
        for (int x = m - r; x <= m + r; ++x)
            wedge.setPixelColor(x, r, color);
    }
    return wedge;
}

const QImage &TimelineCanvas::getCurrentWedge()
{
    static const QImage wedge = createWedge(CurrentColor);
    return wedge;
}

const QImage &TimelineCanvas::getMouseoverWedge()
{
    static const QImage wedge = createWedge(MouseOverColor);
    return wedge;
}

// Keeps a gap of 3 pixels to the marker. At width 602 a 50-pixel text starts at 103 for x = 100
// and at 447 for x = 500, so labels near either end grow inward.
int TimelineCanvas::labelLeft(int x, int textWidth) const
{
    return width() / 2.0 > x ? x + 3 : x - 3 - textWidth;
}

QFont TimelineCanvas::labelFont()
{
    FontInfo font;
    font.mName = u"System"_s;
    font.mSize = 13;
    font.mBold = false;
    return font.toFont();
}

// Measures with the painter's font, so the caller must set labelFont() first; the marker then
// starts at the band's top.
int TimelineCanvas::drawTime(QPainter &g, const TimeCode &time, bool marker, bool label,
                             bool clear, int labelTop, const QColor &color)
{
    const int x = getTimePosition(time);
    const double h = QFontMetricsF(g.font()).height();
    g.setPen(color);
    if (marker) {
        g.drawLine(QLineF(x, h, x, h + 15));
        // The colour picks the wedge; any other colour gets a bare line. The offset of -4 centres
        // the nine-pixel wedge on x, and its last row ends level with the line.
        if (color == CurrentColor)
            g.drawImage(QPointF(x - 4, h + 11), getCurrentWedge());
        else if (color == MouseOverColor)
            g.drawImage(QPointF(x - 4, h + 11), getMouseoverWedge());
    }
    if (label) {
        const QString s = timecodeToString(time);
        const int w = int(QFontMetricsF(g.font()).horizontalAdvance(s));
        const int lx = labelLeft(x, w);
        if (clear) {
            // Everything under the label down to the strip's bottom edge goes.
            g.save();
            // Filling with a transparent colour in the normal mode would change nothing; Clear
            // really erases, here any start or end label in the way. restore() brings the normal
            // mode back for the text.
            g.setCompositionMode(QPainter::CompositionMode_Clear);
            g.fillRect(QRectF(lx - 3, labelTop, w + 3, labelTop + h), Qt::transparent);
            g.restore();
        }
        g.drawText(QPointF(lx, labelTop + h), s);
    }
    return x;
}

QPixmap &TimelineCanvas::getOffscreenXXX()
{
    if (mOffscreen.isNull() || !Graphic_Utilities::validOffscreenFor(mOffscreen, *this)) {
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels: 300 x 40 at ratio 2 makes 600 x 80. The minimum of 1 avoids a
        // null pixmap, at which update() and paintEvent() give up. With the ratio set, drawing
        // code can keep using widget coordinates.
        mOffscreen = QPixmap(QSize(qMax(1, int(width() * ratio)), qMax(1, int(height() * ratio))));
        mOffscreen.setDevicePixelRatio(ratio);
        mOffscreen.fill(Qt::transparent);
    }
    return mOffscreen;
}

void TimelineCanvas::update()
{
    // Leaves m_needsUpdate set, so a later paint tries again.
    if (!mProvider || mOffscreen.isNull())
        return;
    // Must come before any drawing, since getTimePosition() maps by these two.
    mStartTime = mProvider->adjustedStartTime();
    mEndTime = mProvider->adjustedEndTime();
    const TimeCode current = mProvider->adjustedCurrentTime();
    const bool canSetPosition = mProvider->attrs().canSetPosition;

    // The labels have no background of their own, so old text would show through without this.
    mOffscreen.fill(Qt::transparent);
    QPainter g(&mOffscreen);
    g.setFont(labelFont());
    const double h = QFontMetricsF(g.font()).height();
    const int k = int(h);
    const int w = width();

    g.fillRect(QRect(0, k, w - 1, 16), MyColors::colorThatResultsIn(BandColor));
    drawTicks(g, k);
    drawTime(g, *mStartTime, false, true, false, k + 16, TickColor);
    drawTime(g, *mEndTime, false, true, false, k + 16, TickColor);
    // tickCount() runs in sixtieths of a second, so the blue marker needs at least 11 of them,
    // roughly 0.18 s, since the mouse entered. No timer is started here: the marker appears with
    // the first redraw after that.
    const bool mouseOverDue = canSetPosition && mFollowMouse && tickCount() - mMouseEntryTime > 10;
    drawTime(g, current, true, false, false, k + 16, CurrentColor);
    // Drawn after the other labels and the green marker, so that its clearing and its line win
    // over them.
    if (mouseOverDue)
        drawTime(g, mMouseTime, true, true, true, k + 16, MouseOverColor);
    g.setPen(Qt::black);
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRect(0, k, w - 1, 16));
    m_needsUpdate = false;
}

void TimelineCanvas::paintEvent(QPaintEvent *)
{
    if (mOffscreen.isNull() || !Graphic_Utilities::validOffscreenFor(mOffscreen, *this)) {
        getOffscreenXXX();
        // A new picture is blank and has to be drawn before it is copied.
        m_needsUpdate = true;
    }
    if (m_needsUpdate)
        update();
    if (mOffscreen.isNull())
        return;
    QPainter g(this);
    g.drawPixmap(QPointF(0, 0), mOffscreen);
}

// --- mouse -----------------------------------------------------------------------------------

qint64 TimelineCanvas::tickCount() const
{
    return (m_clock ? *m_clock : systemClock()).elapsedMs() * 60 / 1000;
}

// Moves the medium at once and remembers the column, by which the move and release handlers tell a
// plain click from a drag.
void TimelineCanvas::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!mProvider || !isEnabled())
        return;
    const int x = int(event->position().x());
    mMouseDragX = x;
    mFollowMouse = true;
    mouseToTime(x);
    mProvider->setAdjustedCurrentTime(mMouseTime);
    requestUpdate();
}

void TimelineCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!mProvider)
        return;
    const int x = int(event->position().x());
    if (event->buttons() != Qt::NoButton) {
        // A drag; the press column keeps its time, the press having moved there already.
        if (x == mMouseDragX)
            return;
        mouseToTime(x);
        // While dragging, the provider gets scrubTo(); setAdjustedCurrentTime() is kept for the
        // press and the release.
        mProvider->scrubTo(mMouseTime);
        requestUpdate();
        return;
    }
    if (!isEnabled())
        return;
    mFollowMouse = true;
    mouseToTime(x);
    requestUpdate();
}

void TimelineCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mProvider)
        return;
    const int x = int(event->position().x());
    // A plain click ends in the column where it began, and the press has already set that time.
    if (x == mMouseDragX)
        return;
    mouseToTime(x);
    mProvider->setAdjustedCurrentTime(mMouseTime);
    requestUpdate();
}

void TimelineCanvas::enterEvent(QEnterEvent *)
{
    mMouseEntryTime = tickCount();
}

void TimelineCanvas::leaveEvent(QEvent *)
{
    if (!isEnabled())
        return;
    mFollowMouse = false;
    requestUpdate();
}

void TimelineCanvas::wheelEvent(QWheelEvent *event)
{
    // Never consumed, so the wheel may go on to the window.
    event->ignore();
    if (!mProvider)
        return;
    // Turning the wheel toward the user steps forward.
    const int delta = -event->angleDelta().y();
    if (delta == 0)
        return;
    // Just the sign counts: an angle of -120 gives delta 120 and command 12, +120 gives 22, and
    // one event sends one command however far the wheel turned.
    mProvider->doCommand(RemoteCommand{delta > 0 ? 12 : 22, {}});
}

} // namespace Qix
