#pragma once

#include "media/medialistener.h"
#include "timecode/timecode.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace Qix {

class MediaClock;
class MediaProvider;
class TranscriptDocument;

/// The media pane's timeline: the strip's width stands for the medium from its start to its
/// end. It shows a band with tick marks spaced by how many pixels a second, minute or hour
/// takes, the start and end times under it, a green marker at the current position and, while
/// the mouse rests over it, a blue marker with the time under the mouse. Pressing or dragging
/// moves the medium to the time under the mouse; the wheel steps one frame.
///
/// Everything is drawn into an off-screen picture at the screen's pixel ratio, redrawn only on
/// request (the pane's idle tick, the mouse); a paint copies it. The timeline reads its
/// provider when it redraws and hears no provider events. Main thread only.
class TimelineCanvas : public QWidget, public MediaListener
{
    Q_OBJECT

public:
    struct Tick
    {
        int x;
        bool isLong;
    };

    static const QColor CurrentColor;
    static const QColor MouseOverColor;
    static const QColor BandColor;
    static const QColor TickColor;

    explicit TimelineCanvas(QWidget *parent = nullptr);
    ~TimelineCanvas() override;

    /// Gives the timeline its document and provider (either may be null) and asks for a redraw.
    /// Mouse input before it has a provider is ignored.
    void configure(TranscriptDocument *document, MediaProvider *provider);
    /// The clock of the mouse-over delay; null uses the system's. Not owned.
    void setClock(const MediaClock *clock) { m_clock = clock; }

    /// Marks the picture for redrawing and invalidates the control.
    void requestUpdate();
    /// Redraws the off-screen picture now; does not invalidate. (Hides QWidget::update: call
    /// requestUpdate to have the control painted.)
    void update();
    /// Enables or disables the control, then redraws.
    void setEnabled(bool enabled);

    /// The strip's x of a time, by the start and end of the last redraw; not clamped.
    int getTimePosition(const TimeCode &time) const;
    /// Stores the time at x (1/600 s) as the mouse time.
    void mouseToTime(int x);
    const TimeCode &mouseTime() const { return mMouseTime; }
    /// The label text of a time: the document's raw time-code form.
    QString timecodeToString(const TimeCode &time) const;

    /// The tick marks of the current mapping, in drawing order.
    QList<Tick> ticks() const;
    /// Seconds between ticks and how many ticks make a long one, for the current mapping.
    std::pair<int, int> tickPlan() const;

    void drawTicks(QPainter &g, int top);
    /// Draws a marker with its wedge and/or a label for the time; returns its x.
    int drawTime(QPainter &g, const TimeCode &time, bool marker, bool label, bool clear,
                 int labelTop, const QColor &color);

    /// Where a label of that width starts for a marker at x: right of it in the strip's left
    /// half, left of it otherwise.
    int labelLeft(int x, int textWidth) const;
    /// "System" at 13 points, the font of every text of the strip.
    static QFont labelFont();

    /// A new wedge: a 9 x 5 triangle pointing up in the colour, transparent around it.
    static QImage createWedge(const QColor &color);
    static const QImage &getCurrentWedge();
    static const QImage &getMouseoverWedge();

    /// The off-screen picture, made again when missing or of another size.
    QPixmap &getOffscreenXXX();
    const QPixmap &offscreen() const { return mOffscreen; }
    bool needsUpdate() const { return m_needsUpdate; }
    bool followsMouse() const { return mFollowMouse; }
    MediaProvider *provider() const { return mProvider; }

    void providerEvent(MediaProvider *, int) override {}

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    double startTicks() const;
    double endTicks() const;
    qint64 tickCount() const;

    QPointer<TranscriptDocument> mDocument;
    QPointer<MediaProvider> mProvider;
    const MediaClock *m_clock = nullptr;
    std::optional<TimeCode> mEndTime;
    std::optional<TimeCode> mStartTime;
    bool mFollowMouse = false;
    qint64 mMouseDragX = 0;
    qint64 mMouseEntryTime = 0;
    TimeCode mMouseTime;
    QPixmap mOffscreen;
    bool m_needsUpdate = true;
};

} // namespace Qix
