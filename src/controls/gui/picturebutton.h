#pragma once

#include "controls/gui/pictureprovider.h"

#include <QHash>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Qix {

/// A push button drawn entirely from pictures, one per combination of up or down, enabled or
/// disabled, hovered or not. A plain object: it keeps the state, the behaviour and the picture
/// table and decides what mouse input does; the canvas that shows it forwards the mouse and
/// paint events (PBCanvas) and is asked to repaint through the callback it gave.
class PictureButton
{
public:
    /// The states the program sets; any state other than StateUp counts as down.
    static constexpr qint64 StateUp = 100;
    static constexpr qint64 StateDown = 101;

    /// Keys of the picture table.
    static constexpr qint64 KeyUp = 100;
    static constexpr qint64 KeyDown = 101;
    static constexpr qint64 KeyUpHovered = 102;
    static constexpr qint64 KeyDownHovered = 103;
    static constexpr qint64 KeyUpDisabled = 104;
    static constexpr qint64 KeyDownDisabled = 105;

    /// What a press does: springy goes down and fires on the release inside; sticky toggles and
    /// fires on every press; latching goes down and fires on a press that found it up, and comes
    /// up again only through setState.
    static constexpr qint64 Springy = 1;
    static constexpr qint64 Sticky = 2;
    static constexpr qint64 Latching = 3;

    using Provider = std::shared_ptr<const PictureProvider>;

    /// invalidate asks the canvas for a repaint; it may be empty. The rectangle is in the canvas's
    /// coordinates.
    PictureButton(std::function<void()> invalidate, qint64 left, qint64 top, qint64 width,
                  qint64 height);

    /// Sets the behaviour and all six pictures. Up is stored as given (null too); each other key
    /// falls back when its picture is null: up disabled, up hovered and down to up, down disabled
    /// and down hovered to down as passed. Clears the hover flag and repaints; the state stays.
    void beThis(qint64 behavior, Provider up, Provider upDisabled, Provider upHovered,
                Provider down, Provider downDisabled, Provider downHovered);
    void beSpringy(Provider up, Provider upDisabled, Provider upHovered, Provider down);
    void beSticky(Provider up, Provider down);

    /// Stores the provider (null too) under the key; no repaint.
    void setPicture(qint64 key, Provider provider);
    void setConditionalPicture(qint64 key, Provider provider, Provider fallback);
    /// The entry for the current state, enabled and hover flags; null when there is none.
    Provider getCurrentPicture() const;
    Provider picture(qint64 key) const { return mPictureProviders.value(key); }
    bool hasPicture(qint64 key) const { return mPictureProviders.contains(key); }

    /// Draws the current picture scaled into the button's rectangle when visible; nothing else.
    void handlePaint(QPainter &g) const;
    void invalidate() const;

    /// Stores the state and repaints, also when it is unchanged.
    void setState(qint64 state);
    qint64 state() const { return mState; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    /// Hiding ends mouse interaction; no repaint.
    void setVisible(bool visible);
    bool isVisible() const { return mVisible; }
    bool isHovering() const { return mHovering; }
    qint64 behavior() const { return mBehavior; }

    /// Clears the hover flag without a repaint. A press under way is dropped: a springy button
    /// that was held down comes up again and its release will not fire.
    void endMouseInteraction();

    /// Both edges count: left <= x <= left + width, top <= y <= top + height.
    bool within(qint64 x, qint64 y) const;

    /// The mouse rules. While disabled they do nothing and return false. Down and up return
    /// true when the button's action fires at that moment.
    bool handleMouseDown(qint64 x, qint64 y);
    void handleMouseDrag(qint64 x, qint64 y);
    bool handleMouseUp(qint64 x, qint64 y);
    void handleMouseEnter();
    void handleMouseExit();

private:
    qint64 currentKey() const;

    qint64 mBehavior = Springy;
    std::function<void()> mCanvas;
    bool mEnabled = true;
    bool mHovering = false;
    qint64 mLeft;
    qint64 mTop;
    qint64 mWidth;
    qint64 mHeight;
    QHash<qint64, Provider> mPictureProviders;
    qint64 mState = StateUp;
    bool mVisible = false;
    // A springy press whose release has not come yet.
    bool mPressActive = false;
};

} // namespace Qix
