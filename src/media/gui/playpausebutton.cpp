#include "media/gui/playpausebutton.h"

#include "controls/gui/picturetile.h"
#include "media/gui/mediapictures.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace Qix {

PlayPauseButton::PlayPauseButton(QWidget *parent)
    : LayeredButton(parent)
{}

PlayPauseButton::~PlayPauseButton() = default;

void PlayPauseButton::showPauseIcon()
{
    m_showPause = true;
    update();
}

void PlayPauseButton::showPlayIcon()
{
    m_showPause = false;
    update();
}

void PlayPauseButton::config()
{
    m_tiles = MediaPictures::picture(u"mediaPlayPauseTiles"_s, devicePixelRatioF());
    // The backdrop given at creation is the same picture; only customPaint draws it.
    setCanvasBackdrop(QPixmap());
}

int PlayPauseButton::currentRow() const
{
    if (!isEnabled())
        return 3;
    // The pause column keeps its normal and pressed looks in the reverse rows.
    const int normal = m_showPause ? 2 : 0;
    const int down = m_showPause ? 0 : 2;
    switch (mouseState()) {
    case MouseStates::Idle:
        return pressed() ? down : normal;
    case MouseStates::DownOutside:
        return normal;
    case MouseStates::DownInside:
        return down;
    case MouseStates::Hover:
        return 1;
    }
    return normal;
}

void PlayPauseButton::customPaint(QPainter &g)
{
    if (m_tiles.isNull())
        return;
    PictureTile(m_tiles, 4, 2, currentRow(), m_showPause ? 1 : 0).draw(g, 0, 0);
}

} // namespace Qix
