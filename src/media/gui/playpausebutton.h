#pragma once

#include "controls/gui/layeredbutton.h"

#include <QPixmap>

namespace Qix {

/// The large play/pause button of the media pane's remote. It paints one tile of a picture
/// holding two columns (play, pause) of four rows; the pane picks the icon from its provider's
/// state and the button picks the row from its own mouse state.
class PlayPauseButton : public LayeredButton
{
    Q_OBJECT

public:
    explicit PlayPauseButton(QWidget *parent = nullptr);
    ~PlayPauseButton() override;

    bool showPause() const { return m_showPause; }
    /// Both repaint on every call, whether the icon changes or not.
    void showPauseIcon();
    void showPlayIcon();
    /// Null until the button has opened.
    const QPixmap &tiles() const { return m_tiles; }
    /// The tile row for the current icon and the button's state.
    int currentRow() const;

protected:
    void config() override;
    void customPaint(QPainter &g) override;

private:
    bool m_showPause = false;
    QPixmap m_tiles;
};

} // namespace Qix
