#pragma once

#include "controls/gui/picturebutton.h"

#include <QWidget>

#include <memory>

namespace Qix {

/// A canvas holding one PictureButton that covers it. It forwards the mouse and paint events to
/// the button and reports them to its holder; pbClick is the button's action. The button is made
/// on first need at the canvas's size at that moment and keeps that rectangle, so place the canvas
/// before using it. The button follows the canvas's enabled flag (also when a parent is disabled)
/// and its own visibility.
class PBCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit PBCanvas(QWidget *parent = nullptr);
    ~PBCanvas() override;

    /// The button, made first when there is none.
    PictureButton &getButton();
    bool getEnabled() const { return isEnabled(); }
    /// PictureButton::StateUp or StateDown.
    void setState(qint64 state);
    void setVisible(bool visible) override;

    /// Plays a click on the screen: presses at (0, 0), repaints, and after 10 ticks (1/60 s each)
    /// releases, repaints and after 10 more raises pbClick when the press or the release fired
    /// the action. Runs on timers and returns at once. Does nothing on a disabled or hidden
    /// canvas, or while an earlier fake click is under way.
    void fakeClick();
    bool isFakeClicking() const { return mFakeClicking; }

    static constexpr int FakeClickStepMs = 167; // 10 ticks

signals:
    void pbClick();
    void pbEnter();
    void pbExit();
    void pbMouseDown();
    void pbMouseUp();

protected:
    /// The button for this canvas; the base gives one at (0, 0) with the canvas's current size.
    virtual std::unique_ptr<PictureButton> createButton();
    void assureButton();
    void doPaint(QPainter &g);

    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void finishFakeClick(bool fired);

    std::unique_ptr<PictureButton> mButton;
    // Whether the drag and release of the current press go to the button.
    bool fSendMouseEventsToButton = false;
    bool mFakeClicking = false;
};

} // namespace Qix
