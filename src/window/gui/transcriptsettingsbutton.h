#pragma once

#include "controls/gui/threetilebutton.h"

#include <QColor>
#include <QPixmap>

namespace Qix {

/// The small button at the right end of the document window's toolbar strip that opens the
/// document's settings: one symbol from a mask picture, tinted grey by state, with one set of
/// tints for the light and one for the dark appearance. Both strips are made once, when the
/// button opens; a change of appearance only selects the other.
class TranscriptSettingsButton : public ThreeTileButton
{
    Q_OBJECT

public:
    static constexpr int CellSize = 20;

    explicit TranscriptSettingsButton(QWidget *parent = nullptr);

    /// The symbol, drawn into each 20 x 20 cell; give it before the button opens.
    void setMaskPicture(const QPixmap &mask) { m_mask = mask; }

    /// The mask strip (three cells) and the "light" and "dark" strips.
    void createModeTiles();
    /// A 20 x 60 strip: the symbol in the three colours, transparent around it.
    QPixmap makeTiles(const QColor &normal, const QColor &over, const QColor &pressed) const;
    /// Selects the strip of the current appearance and repaints.
    void updateBackground();
    /// "dark" or "light", as last selected; empty before the button opened.
    QString currentBackdrop() const { return m_current; }

private:
    void Event_Opening();

    QPixmap m_mask;
    QPixmap tileMask;
    QString m_current;
};

} // namespace Qix
