#pragma once

#include <QImage>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QVideoFrame;
class QVideoSink;
QT_END_NAMESPACE

namespace Qix {

/// The media pane's video surface: the media-file provider plays into its sink, and the canvas
/// paints the latest frame scaled over its whole area (black before the first frame). Painting
/// is plain widget painting, so grab() shows the picture off screen too.
class MMF_Canvas : public QWidget
{
    Q_OBJECT

public:
    explicit MMF_Canvas(QWidget *parent = nullptr);
    ~MMF_Canvas() override;

    /// The sink to hand to the provider; owned by the canvas.
    QVideoSink *videoSink() const { return m_sink; }
    /// The last frame shown; null before the first.
    const QImage &currentFrame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onFrame(const QVideoFrame &frame);

    QVideoSink *m_sink;
    QImage m_frame;
};

} // namespace Qix
