#include "media/gui/mmf_canvas.h"

#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

namespace Qix {

MMF_Canvas::MMF_Canvas(QWidget *parent)
    : QWidget(parent)
    , m_sink(new QVideoSink(this))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &MMF_Canvas::onFrame);
}

MMF_Canvas::~MMF_Canvas() = default;

void MMF_Canvas::onFrame(const QVideoFrame &frame)
{
    if (!frame.isValid())
        return;
    m_frame = frame.toImage();
    update();
}

void MMF_Canvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (m_frame.isNull()) {
        g.fillRect(rect(), Qt::black);
        return;
    }
    // The pane sizes the canvas to the chosen aspect ratio; the frame fills it.
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(rect(), m_frame);
}

} // namespace Qix
