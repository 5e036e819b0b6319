/*
 * Decides which picture a button shows and when its action fires. Mouse handlers and setters
 * change the state and flags, then ask the canvas for a repaint through invalidate; the later
 * handlePaint turns them into a table key with currentKey and draws that entry. The table starts
 * empty and the button invisible, so nothing is drawn until pictures are stored and
 * setVisible(true) is called. mPressActive is kept apart from mState, because a held springy
 * button can be up while the pointer is outside it.
 */
#include "controls/gui/picturebutton.h"

#include <QPainter>

namespace Qix {

PictureButton::PictureButton(std::function<void()> invalidate, qint64 left, qint64 top,
                             qint64 width, qint64 height)
    : mCanvas(std::move(invalidate))
    , mLeft(left)
    , mTop(top)
    , mWidth(width)
    , mHeight(height)
{}

void PictureButton::beThis(qint64 behavior, Provider up, Provider upDisabled, Provider upHovered,
                           Provider down, Provider downDisabled, Provider downHovered)
{
    // A held springy press is dropped first: after a switch to another behaviour, handleMouseUp
    // would ignore its release and the button would stay down.
    endMouseInteraction();
    mBehavior = behavior;
    setPicture(KeyUp, up);
    setConditionalPicture(KeyUpDisabled, upDisabled, up);
    setConditionalPicture(KeyUpHovered, upHovered, up);
    setConditionalPicture(KeyDown, down, up);
    // The fallback is the down argument, not the entry just stored under KeyDown. With only up
    // given, KeyDown holds up while KeyDownDisabled holds null and draws nothing.
    setConditionalPicture(KeyDownDisabled, downDisabled, down);
    setConditionalPicture(KeyDownHovered, downHovered, down);
    invalidate();
}

void PictureButton::beSpringy(Provider up, Provider upDisabled, Provider upHovered, Provider down)
{
    beThis(Springy, std::move(up), std::move(upDisabled), std::move(upHovered), std::move(down),
           nullptr, nullptr);
}

void PictureButton::beSticky(Provider up, Provider down)
{
    beThis(Sticky, std::move(up), nullptr, nullptr, std::move(down), nullptr, nullptr);
}

void PictureButton::setPicture(qint64 key, Provider provider)
{
    mPictureProviders.insert(key, std::move(provider));
}

void PictureButton::setConditionalPicture(qint64 key, Provider provider, Provider fallback)
{
    setPicture(key, provider ? std::move(provider) : std::move(fallback));
}

qint64 PictureButton::currentKey() const
{
    const bool down = mState != StateUp;
    // Disabled outranks hovered: state 101 gives key 105 when disabled, 103 when enabled and
    // hovered, and 101 otherwise.
    if (!mEnabled)
        return down ? KeyDownDisabled : KeyUpDisabled;
    if (mHovering)
        return down ? KeyDownHovered : KeyUpHovered;
    return down ? KeyDown : KeyUp;
}

PictureButton::Provider PictureButton::getCurrentPicture() const
{
    return mPictureProviders.value(currentKey());
}

void PictureButton::handlePaint(QPainter &g) const
{
    if (!mVisible)
        return;
    if (const Provider provider = getCurrentPicture())
        provider->drawScaled(g, mLeft, mTop, mWidth, mHeight);
}

void PictureButton::invalidate() const
{
    if (mCanvas)
        mCanvas();
}

void PictureButton::setState(qint64 state)
{
    mState = state;
    invalidate();
}

void PictureButton::setEnabled(bool enabled)
{
    if (enabled == mEnabled)
        return;
    // Hovering does not return on enabling; it waits for the next handleMouseEnter.
    endMouseInteraction();
    mEnabled = enabled;
    invalidate();
}

void PictureButton::setVisible(bool visible)
{
    mVisible = visible;
    if (!visible)
        endMouseInteraction();
}

void PictureButton::endMouseInteraction()
{
    mHovering = false;
    // Only a springy press sets this flag, so a down state from a sticky or latching press or from
    // setState survives. mState is written directly to avoid a repaint, which beThis and
    // setEnabled request themselves.
    if (mPressActive) {
        // Otherwise a button disabled or hidden while held would stay down for good.
        mPressActive = false;
        mState = StateUp;
    }
}

bool PictureButton::within(qint64 x, qint64 y) const
{
    return x >= mLeft && x <= mLeft + mWidth && y >= mTop && y <= mTop + mHeight;
}

bool PictureButton::handleMouseDown(qint64, qint64)
{
    if (!mEnabled)
        return false;
    switch (mBehavior) {
    case Springy:
        mPressActive = true;
        setState(StateDown);
        return false;
    case Sticky:
        // Any state other than StateUp counts as down here, so the press brings it up.
        setState(mState == StateUp ? StateDown : StateUp);
        return true;
    case Latching:
        if (mState != StateUp)
            return false;
        setState(StateDown);
        return true;
    default:
        return false;
    }
}

void PictureButton::handleMouseDrag(qint64 x, qint64 y)
{
    if (!mEnabled || mBehavior != Springy || !mPressActive)
        return;
    // Leaving the rectangle raises the button but keeps the press: the state goes from 101 to 100
    // outside and back to 101 on return.
    setState(within(x, y) ? StateDown : StateUp);
}

bool PictureButton::handleMouseUp(qint64 x, qint64 y)
{
    if (!mEnabled || mBehavior != Springy || !mPressActive)
        return false;
    mPressActive = false;
    // Usually a drag that left the rectangle has brought it up already, but a release may come
    // with no drag before it.
    const bool inside = within(x, y);
    if (inside || mState != StateUp)
        setState(StateUp);
    return inside;
}

void PictureButton::handleMouseEnter()
{
    if (!mEnabled)
        return;
    mHovering = true;
    invalidate();
}

void PictureButton::handleMouseExit()
{
    // No hover flag can be left behind here, as setEnabled cleared it on disabling.
    if (!mEnabled)
        return;
    mHovering = false;
    invalidate();
}

} // namespace Qix
