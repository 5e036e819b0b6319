/*
 * Keeps the media column, the splitter bar and the text side by side. The bar's x position is the
 * value the rest follows: leftColumnWidth() derives the column from it, and VSplit_Moved() brings
 * the column and the Whisper container into line after a move. Besides a drag, layoutAfterResize()
 * and resizeLeftColumn() can move the bar, and both report the distance really covered.
 * setViewMode() swaps the text for the Whisper container, which takes its x and width from the
 * text. Most of the arithmetic is left to WindowLayout.
 */
#include "window/gui/transcriptwindow.h"

#include "controls/gui/edgeanchors.h"
#include "controls/gui/smartsplitter.h"
#include "controls/gui/transcriptfield.h"
#include "media/gui/mediacontainer.h"
#include "media/mediaprovider.h"
#include "transcription/transcriptionservice.h"
#include "window/windowlayout.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>

namespace Qix {

namespace {

QColor grey(double value)
{
    // Hue and saturation are zero, so the value alone sets the shade: 0 is black, 1 is white and
    // 0.5 a middle grey.
    return QColor::fromHsvF(0, 0, float(value));
}

} // namespace

// --- the splitter ----------------------------------------------------------------------------

void TranscriptWindow::VSplit_Open()
{
    mVSplit->MinLimit = WindowLayout::SplitterMinimum;
    // The bar stops where the text would drop below its smallest width; in a window too narrow
    // for both, the media column's minimum wins.
    mVSplit->MaxLimit = m_content->width();
    mVSplit->MaxLimitOffset = WindowLayout::SplitterRightReserve;
    // The two controls right of the bar are attached to it. The media column is not, which is why
    // VSplit_Moved() has to fit it by hand.
    mVSplit->attach(mTranscriptToolbar);
    mVSplit->attach(mMyTranscript);
    mVSplit->colorLight = grey(0.58);
    mVSplit->colorLightDisabled = grey(0.63);
    mVSplit->colorMedium = grey(0.5);
    mVSplit->colorMediumDisabled = grey(0.55);
    mVSplit->colorDark = grey(0.42);
    mVSplit->colorDarkDisabled = grey(0.5);
    mVSplit->setHandleType(-1);
    // resizeLeftColumn() reads this flag: while it is set, that method calls VSplit_Moved() itself
    // after moving the bar.
    mVSplit->DisableLiveDrag = true;
}

void TranscriptWindow::VSplit_Moved(qint64 distance)
{
    // Callers pass the difference of two bar positions, which is zero when a limit held the bar
    // where it was.
    if (distance == 0)
        return;
    adjustLeftColumn();
    // The container copies x and width from the text and keeps its own y and height, so the text
    // must already have its new geometry here.
    mWhisperContainer->move(mMyTranscript->x(), mWhisperContainer->y());
    mWhisperContainer->resize(mMyTranscript->width(), mWhisperContainer->height());
    if (mTranscriptFooter->showingWidth())
        mTranscriptFooter->updateLabel();
}

void TranscriptWindow::VSplit_Paint(QPainter &g)
{
    g.setPen(QColor(0x55, 0x55, 0x55));
    const WindowLayout::GripMarks marks = WindowLayout::gripMarks(mVSplit->height());
    for (int x : {0, 3, 6}) {
        for (int y : {marks.top, marks.middle, marks.bottom})
            g.drawLine(x, y, x, y + 12);
    }
}

void TranscriptWindow::Event_Resized()
{
    // While the flag is down, a resize event does no more than raise it; the layout starts with
    // the next one.
    if (!fOKToResize) {
        fOKToResize = true;
        return;
    }
    layoutAfterResize();
}

void TranscriptWindow::layoutAfterResize()
{
    // Read before behave(), because comparing the two positions is how this method learns that the
    // bar was pushed. The limit has to follow the new content width first.
    const int before = mVSplit->x();
    mVSplit->MaxLimit = m_content->width();
    mVSplit->behave();
    if (mVSplit->x() != before) {
        // A bar pushed back within its limits takes the media column with it, and the strip
        // and the text start beside it again: a window narrowed past them squeezed them to
        // nothing, which the bar cannot see.
        const int left = mVSplit->x() + mVSplit->width();
        // A bar ending at 320 in a content 300 wide would give -20; the text gets width 0 instead.
        const int width = std::max(0, m_content->width() - left);
        for (QWidget *control : {mTranscriptToolbar, static_cast<QWidget *>(mMyTranscript)})
            control->setGeometry(left, control->y(), width, control->height());
        VSplit_Moved(mVSplit->x() - before);
    }
    if (mMediaContainer)
        mMediaContainer->resizeContainer();
    mTranscriptFooter->updateLabel();
}

// --- the left column -------------------------------------------------------------------------

int TranscriptWindow::leftColumnWidth() const
{
    // Worked out from the bar at each call and not stored, so ask again after the bar has moved.
    return mVSplit->x() - WindowLayout::LeftColumnGap;
}

void TranscriptWindow::adjustLeftColumn()
{
    if (!mMediaContainer)
        return;
    mMediaContainer->move(mMediaContainer->x(), 0);
    mMediaContainer->resize(leftColumnWidth(), mMediaContainer->height());
}

// Gives the pane the wanted width, if need be by widening the window. The window changes first and
// the bar second, so that the bar moves under the limit of the new width.
void TranscriptWindow::resizeLeftColumn(int width, bool growWindow)
{
    MediaContainer *pane = getCurrentContainer();
    const QRect frame = geometry();
    // This is the first pixel past the window: x 100 and width 800 give 900, so the screen is
    // looked up at 899. On a screen ending at 1920 the room is 1020; with no screen found it stays
    // 0.
    const int rightEdge = frame.x() + frame.width();
    int room = 0;
    if (const std::optional<QRect> screen = screenAt(QPoint(rightEdge - 1, frame.y())))
        room = screen->x() + screen->width() - rightEdge;
    const WindowLayout::LeftColumnPlan plan = WindowLayout::planLeftColumn(
        width, pane->width(), mMyTranscript->width(), frame.width(), growWindow, room);
    if (plan.windowWidth != frame.width()) {
        resize(plan.windowWidth, height());
        // A hidden window hears of its size only when shown; its controls follow it now.
        if (layout())
            layout()->activate();
        EdgeAnchors::applyParentResize(m_content);
        mVSplit->MaxLimit = m_content->width();
    }
    const int now = pane->width();
    if (plan.target == now) {
        adjustLeftColumn();
    } else {
        const int before = mVSplit->x();
        // A pane of 320 with a target of 480 asks for 160. The bar may stop earlier, so the
        // distance reported below is measured from its x.
        mVSplit->moveDistance(plan.target - now, true);
        if (mVSplit->DisableLiveDrag)
            VSplit_Moved(mVSplit->x() - before);
        adjustLeftColumn();
    }
    update();
}

std::optional<QRect> TranscriptWindow::screenAt(const QPoint &point) const
{
    if (m_services.availableScreenAt)
        return m_services.availableScreenAt(point);
    if (const QScreen *screen = QGuiApplication::screenAt(point))
        return screen->availableGeometry();
    return std::nullopt;
}

void TranscriptWindow::expandWindow(int delta)
{
    const QRect frame = geometry();
    const int rightEdge = frame.x() + frame.width();
    const std::optional<QRect> screen = screenAt(QPoint(rightEdge - 1, frame.y()));
    if (!screen)
        return;
    const int room = screen->x() + screen->width() - rightEdge;
    // With a delta of 200 and room for 120, the window grows by 120 and ends at the screen's
    // usable edge.
    resize(frame.width() + std::min(delta, room), frame.height());
}

int TranscriptWindow::getZoomedMediaWidth(int percent) const
{
    if (percent == -1)
        return leftColumnWidth();
    // Multiplied in 64 bits before dividing, with the fraction dropped: 50 percent of 1281 is 640.
    // The case above answers -1 with the column's present width and needs no provider.
    return int(qint64(percent) * getCurrentProvider()->attrs().width / 100);
}

int TranscriptWindow::getMovieVisibility(QObject *movie) const
{
    Q_UNUSED(movie);
    return 2;
}

int TranscriptWindow::layoutCalcRemoteColumns(int width) const
{
    return WindowLayout::calcRemoteColumns(width);
}

int TranscriptWindow::layoutGetRemoteColumnStart(int width, int column, int columns) const
{
    return WindowLayout::remoteColumnStart(width, column, columns);
}

void TranscriptWindow::layoutColumnControl(QWidget *control, int column, int areaLeft, int top,
                                           int areaWidth) const
{
    layoutControl(control, WindowLayout::columnControlLeft(column, areaLeft, areaWidth), top, 240,
                  control->width(), control->height(), 0);
}

void TranscriptWindow::layoutControl(QWidget *control, int left, int top, int columnWidth,
                                     int width, int height, int alignment) const
{
    // isHidden() tells the control's own setting, not whether it is on screen, so a control in a
    // window not yet shown does not come back hidden.
    const bool wasHidden = control->isHidden();
    control->hide();
    control->setGeometry(WindowLayout::alignedControlLeft(left, columnWidth, width, alignment),
                         top, width, height);
    control->setHidden(wasHidden);
}

bool TranscriptWindow::isClickDelimiter(const QString &text)
{
    return WindowLayout::isClickDelimiter(text);
}

bool TranscriptWindow::isWhiteSpace(const QString &text)
{
    return WindowLayout::isWhiteSpace(text);
}

// --- view modes ------------------------------------------------------------------------------

void TranscriptWindow::setViewMode(int mode)
{
    // A number matching neither mode changes nothing. Otherwise one control is hidden before the
    // other is shown, and the shown one takes the keyboard focus.
    if (mode == int(ViewModes::Transcription)) {
        mMyTranscript->hide();
        mMyTranscript->setReadOnly(false);
        if (mMediaContainer)
            mMediaContainer->setTranscriptionInProgress(true);
        mWhisperContainer->show();
        mWhisperContainer->setFocus();
        m_viewMode = ViewModes::Transcription;
    } else if (mode == int(ViewModes::Transcript)) {
        if (mWhisperPane)
            mWhisperPane->resetView();
        mWhisperContainer->hide();
        if (mMediaContainer)
            mMediaContainer->setTranscriptionInProgress(false);
        mMyTranscript->setReadOnly(false);
        mMyTranscript->show();
        mMyTranscript->setFocus();
        m_viewMode = ViewModes::Transcript;
    }
}

} // namespace Qix
