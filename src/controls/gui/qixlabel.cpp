/*
 * Fits a full text into the label's width and, in clickable mode, turns mouse events into a hover
 * colour and the Action signal. update() measures mCompleteText and gives QLabel only the fitted
 * result, so a later fit starts from the full text again. mPressActive carries a click from press
 * to release, and beStatic() cancels one under way.
 */
#include "controls/gui/qixlabel.h"

#include <QEnterEvent>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace Qix {

QixLabel::QixLabel(QWidget *parent)
    : QLabel(parent)
    , mMetrics(std::make_unique<FontTextMetrics>())
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QixLabel::~QixLabel() = default;

void QixLabel::setMetrics(std::unique_ptr<TextMetrics> metrics)
{
    mMetrics = metrics ? std::move(metrics) : std::make_unique<FontTextMetrics>();
}

void QixLabel::setCompleteText(const QString &text)
{
    mCompleteText = text;
    update();
}

// Hides the QWidget function of the same name, which is not virtual: a call through a QWidget
// pointer repaints without fitting the text.
void QixLabel::update()
{
    static const QString ellipsis = u"..."_s;
    // Outside text such as a media name is never markup, whatever a caller set.
    setTextFormat(Qt::PlainText);
    mMetrics->setFont(font(), this);
    const double room = contentsRect().width();
    if (mMetrics->stringWidth(mCompleteText) <= room) {
        setText(mCompleteText);
        return;
    }
    // Tries the longest prefix first, measured together with its dots: "abcd" is tried as
    // "abc...", "ab..." and "a...".
    for (qsizetype n = mCompleteText.size() - 1; n > 0; --n) {
        // Never cut between the halves of a surrogate pair.
        if (mCompleteText.at(n - 1).isHighSurrogate() && mCompleteText.at(n).isLowSurrogate())
            continue;
        const QString candidate = mCompleteText.left(n) + ellipsis;
        if (mMetrics->stringWidth(candidate) <= room) {
            setText(candidate);
            return;
        }
    }
    // The last resort, shown even when the dots alone are wider than the room.
    setText(ellipsis);
}

void QixLabel::beClickable(const QColor &defaultColor, const QColor &hoverColor)
{
    mCanClick = true;
    mDefaultColor = defaultColor;
    mHoverColor = hoverColor;
    setTextColor(defaultColor);
}

void QixLabel::beStatic()
{
    mCanClick = false;
    mPressActive = false;
}

void QixLabel::setTextColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

void QixLabel::enterEvent(QEnterEvent *event)
{
    if (mCanClick)
        setTextColor(mHoverColor);
    QLabel::enterEvent(event);
}

void QixLabel::leaveEvent(QEvent *event)
{
    if (mCanClick)
        setTextColor(mDefaultColor);
    QLabel::leaveEvent(event);
}

void QixLabel::mousePressEvent(QMouseEvent *event)
{
    if (!mCanClick || event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    mPressActive = true;
    event->accept();
}

void QixLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (!mPressActive)
        QLabel::mouseMoveEvent(event);
}

void QixLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mPressActive || event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    mPressActive = false;
    event->accept();
    // Qt sends the release to the pressed widget even when the mouse has left it, so the position
    // decides whether this was a click.
    if (mCanClick && rect().contains(event->position().toPoint()))
        emit Action();
}

} // namespace Qix
