/*
 * Draws a caption over a four-tile background, with a caption colour that follows the button's
 * state. config supplies the tile layer, and customPaint asks captionColor for the colour on each
 * paint.
 */
#include "media/gui/playratebutton.h"

#include "controls/gui/fontinfo.h"
#include "controls/gui/fourtilelayer.h"
#include "media/gui/mediapictures.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace Qix {

PlayRateButton::PlayRateButton(const QString &caption, QWidget *parent)
    : LayeredButton(parent)
    , mCaption(caption)
{}

PlayRateButton::~PlayRateButton() = default;

void PlayRateButton::config()
{
    auto layer = std::make_shared<FourTileLayer>();
    layer->tiles = MediaPictures::picture(u"mediaPlayRateTiles"_s, devicePixelRatioF());
    addLayer(layer);
}

QColor PlayRateButton::captionColor() const
{
    static const QColor grey(0x88, 0x88, 0x88);
    static const QColor green(0x77, 0xdb, 0x00);
    // Disabled outranks the mouse state, so a button disabled while held down loses its green.
    if (!isEnabled())
        return QColor(0x6d, 0x6d, 0x6d);
    switch (mouseState()) {
    case MouseStates::Idle:
        return pressed() ? green : grey;
    case MouseStates::DownOutside:
        return grey;
    case MouseStates::DownInside:
        return green;
    case MouseStates::Hover:
        return QColor(0x96, 0x94, 0x6a);
    }
    return grey;
}

void PlayRateButton::customPaint(QPainter &g)
{
    const bool sign = mCaption == u"+"_s || mCaption == u"-"_s;
    FontInfo font;
    font.mName = u"System"_s;
    font.mSize = sign ? 13 : 10;
    font.mColor = captionColor();
    font.copyTo(g);
    // The signs are drawn larger and one pixel higher than other captions.
    const QPointF centre(width() / 2.0, height() / 2.0 - (sign ? 1 : 0));
    // A box far larger than the text, centred on the point, centres the text on it.
    const QRectF box(centre.x() - width(), centre.y() - height(), 2.0 * width(), 2.0 * height());
    g.drawText(box, Qt::AlignCenter, mCaption);
}

} // namespace Qix
