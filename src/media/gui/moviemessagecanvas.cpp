/*
 * Paints a provider's message and icon over a cached gradient. Events and setters only store
 * values and schedule a repaint; doPaint then measures the text, centres icon and text as one
 * block and draws them.
 */
#include "media/gui/moviemessagecanvas.h"

#include "media/gui/mediapictures.h"
#include "media/mediaprovider.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

MovieMessageCanvas::MovieMessageCanvas(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

MovieMessageCanvas::~MovieMessageCanvas() = default;

void MovieMessageCanvas::setMessage(const QString &message)
{
    mMessage = message;
    update();
}

void MovieMessageCanvas::setIcon(const QPixmap &icon)
{
    mIcon = icon;
    update();
}

void MovieMessageCanvas::updateMessage(MediaProvider *provider)
{
    if (!provider)
        return;
    mMessage = provider->getDisplayMessage();
    // setIcon also schedules the repaint that shows the message stored just above.
    setIcon(MediaPictures::providerIcon(provider->getDisplayIcon(), devicePixelRatioF()));
}

void MovieMessageCanvas::providerEvent(MediaProvider *provider, int eventCode)
{
    if (eventCode == MediaProvider::LoadStateOrMessageChanged)
        updateMessage(provider);
}

// Blends from top to bottom: for a height of 100, row 50 gets (39, 59, 238). At height 0 the image
// still has one row, since an empty QImage would be null.
const QImage &MovieMessageCanvas::getGradient()
{
    const int h = height();
    if (!mGradient.isNull() && mGradient.height() == h)
        return mGradient;
    mGradient = QImage(1, std::max(1, h), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const double x = double(y) / h;
        mGradient.setPixel(0, y,
                           qRgb(int(37 * (1 - x) + 41 * x), int(56 * (1 - x) + 62 * x),
                                int(221 * (1 - x) + 255 * x)));
    }
    return mGradient;
}

void MovieMessageCanvas::doPaint(QPainter &g)
{
    const int w = width();
    const int gW = w;
    const int gH = height();
    const QImage &gradient = getGradient();
    g.drawImage(QRect(0, 0, w, height()), gradient, gradient.rect());

    // mBox borrows the painter only for this call; it is taken back at the end because the painter
    // does not outlive the paint event.
    mBox.setGraphics(&g);
    mBox.mFontInfo.mName = u"System"_s;
    mBox.mFontInfo.mSize = 14;
    mBox.mFontInfo.mBold = false;
    mBox.mFontInfo.mItalic = false;
    mBox.mFontInfo.mColor = QColor(121, 142, 255);
    mBox.mLeading = 3;
    mBox.setText(mMessage);
    mBox.setAlign(TextBox::AlignCenter);
    const int margin = w / 6;
    // A width of 600 leaves margins of 100 and 400 for text; a width of 40 would leave 28, so 32
    // is used.
    mBox.setWidth(std::max(w - 2 * margin, 32));
    const qint64 textHeight = mBox.getHeight();

    if (!mIcon.isNull()) {
        const QSizeF iconSize = mIcon.deviceIndependentSize();
        // With a height of 300, a 64-high icon and 32-high text, the block is 100 high, so the
        // icon starts at 100 and the text at 168.
        const qint64 top = qint64((gH - (iconSize.height() + textHeight + 4)) / 2);
        g.drawPixmap(QPointF((gW - iconSize.width()) / 2, top), mIcon);
        mBox.drawText(top + qint64(iconSize.height()) + 4, margin);
    } else {
        mBox.drawText((gH - textHeight) / 2, margin);
    }
    mBox.setGraphics(nullptr);
}

void MovieMessageCanvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    doPaint(g);
}

void MovieMessageCanvas::mousePressEvent(QMouseEvent *event)
{
    // Not kept: the overlay takes no drag or release.
    event->ignore();
    emit MouseDown();
}

} // namespace Qix
