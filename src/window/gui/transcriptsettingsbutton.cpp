/*
 * Builds the button's pictures in memory and picks one by appearance. When the base class signals
 * Opening, createModeTiles stacks the mask three times into a strip, and makeTiles uses that
 * strip's opacity to cut the symbol out of three solid greys, once per appearance.
 * updateBackground then selects a finished strip by name and records the name only when the base
 * class accepts it.
 */
#include "window/gui/transcriptsettingsbutton.h"

#include "base/gui/colorgroup.h"

#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace Qix {

TranscriptSettingsButton::TranscriptSettingsButton(QWidget *parent)
    : ThreeTileButton(parent)
{
    setToolTip(u"Open Document Settings"_s);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(this, &ThreeTileButton::Opening, this, &TranscriptSettingsButton::Event_Opening);
}

void TranscriptSettingsButton::Event_Opening()
{
    createModeTiles();
    updateBackground();
}

void TranscriptSettingsButton::createModeTiles()
{
    QImage strip(CellSize, 3 * CellSize, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    // Without a mask the strip stays clear, and both tinted strips then come out fully
    // transparent.
    if (!m_mask.isNull()) {
        QPainter g(&strip);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int cell = 0; cell < 3; ++cell)
            g.drawPixmap(QRect(0, cell * CellSize, CellSize, CellSize), m_mask);
    }
    // Must be set before the makeTiles calls below, which read it.
    tileMask = QPixmap::fromImage(strip);
    addAlternativeBackdrop(u"light"_s, makeTiles(QColor(0x99, 0x99, 0x99), QColor(0xd8, 0xd8, 0xd8),
                                                 QColor(0x66, 0x66, 0x66)));
    addAlternativeBackdrop(u"dark"_s, makeTiles(QColor(0x64, 0x64, 0x64), QColor(0xd8, 0xd8, 0xd8),
                                                QColor(0x4a, 0x4a, 0x4a)));
}

QPixmap TranscriptSettingsButton::makeTiles(const QColor &normal, const QColor &over,
                                            const QColor &pressed) const
{
    // Not cleared first: the three fills cover rows 0-19, 20-39 and 40-59, so no undefined pixel
    // is left.
    QImage strip(CellSize, 3 * CellSize, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&strip);
    g.fillRect(0, 0, CellSize, CellSize, normal);
    g.fillRect(0, CellSize, CellSize, CellSize, over);
    g.fillRect(0, 2 * CellSize, CellSize, CellSize, pressed);
    // The mask's opacity becomes the strip's: the symbol in its colour, clear elsewhere.
    g.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    g.drawPixmap(0, 0, tileMask);
    // Painting has to end before the image is converted.
    g.end();
    return QPixmap::fromImage(strip);
}

void TranscriptSettingsButton::updateBackground()
{
    const QString wanted = ColorGroup::isDarkMode() ? u"dark"_s : u"light"_s;
    if (getBackdropList().contains(wanted) && setAlternativeBackdrop(wanted))
        m_current = wanted;
    update();
}

} // namespace Qix
