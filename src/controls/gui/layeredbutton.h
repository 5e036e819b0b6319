#pragma once

#include "controls/gui/basebuttonlayer.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <memory>

namespace Qix {

/// A custom-drawn push button: it follows the mouse through four mouse states, keeps a pressed
/// flag whose meaning depends on its behaviour, raises Action on a click (a release over it after
/// a press on it) and paints itself from a stack of layers. Subclasses add layers or pictures in
/// config() and draw over the layers in customPaint().
class LayeredButton : public QWidget
{
    Q_OBJECT

public:
    enum class MouseStates : qint64 {
        Idle = 0,        // the mouse is away, or the last click ended
        DownOutside = 1, // pressed, and the mouse was dragged off the button
        DownInside = 2,  // pressed with the mouse on the button
        Hover = 3,       // the mouse is over the button, not pressed
    };
    /// What a click does to pressed: Momentary clears it, Latch sets it, Toggle flips it; any
    /// other value leaves it alone.
    enum class Behaviors : qint64 { Momentary = 1, Latch = 2, Toggle = 3 };

    explicit LayeredButton(QWidget *parent = nullptr);
    ~LayeredButton() override;

    Behaviors Behavior() const { return mBehavior; }
    void setBehavior(Behaviors behavior) { mBehavior = behavior; }
    /// Whether the canvas backdrop is painted under the layers, at (0, 0) at its own size.
    bool drawBackdrop() const { return mDrawBackdrop; }
    void setDrawBackdrop(bool draw) { mDrawBackdrop = draw; }
    QPixmap canvasBackdrop() const { return mCanvasBackdrop; }
    void setCanvasBackdrop(const QPixmap &picture);

    /// Appends a layer to the paint stack (the same layer may sit there more than once).
    void addLayer(std::shared_ptr<BaseButtonLayer> layer);
    const QList<std::shared_ptr<BaseButtonLayer>> &layers() const { return mLayers; }

    /// Writing a different value repaints; writing the same one does nothing.
    MouseStates mouseState() const { return mMouseState; }
    void setMouseState(MouseStates state);
    bool pressed() const { return mPressed; }
    void setPressed(bool pressed);

    /// In the button's own coordinates; both upper ends count: 0 <= x <= width, 0 <= y <= height.
    bool within(qint64 x, qint64 y) const;

signals:
    void Action();
    /// The button has opened (its first show) and config() has run.
    void Config();

protected:
    /// Does nothing; subclasses add their layers or pictures here.
    virtual void config();
    /// Does nothing; subclasses draw over the layers here.
    virtual void customPaint(QPainter &g);
    /// Asks for a repaint.
    virtual void invalidate();

    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    /// Drops a press under way: the release that ends it raises no Action.
    void cancelPress();

    Behaviors mBehavior = Behaviors::Momentary;
    QPixmap mCanvasBackdrop;
    bool mDrawBackdrop = false;
    QList<std::shared_ptr<BaseButtonLayer>> mLayers;
    MouseStates mMouseState = MouseStates::Idle;
    bool mPressed = false;
    bool mPressActive = false;
    bool mOpened = false;
};

} // namespace Qix
