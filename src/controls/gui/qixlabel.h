#pragma once

#include "controls/gui/textmetrics.h"

#include <QColor>
#include <QLabel>

#include <memory>

namespace Qix {

/// A one-line label that shows as much of its full text as fits its width, ending a shortened
/// text with "...". In clickable mode it takes one colour while the mouse is away and another
/// while it is over it, and raises Action when a press on it is released over it. The text is
/// always plain (a media name is never markup). The width is not watched: the text is fitted
/// again when completeText is written or update() is called.
class QixLabel : public QLabel
{
    Q_OBJECT

public:
    explicit QixLabel(QWidget *parent = nullptr);
    ~QixLabel() override;

    QString completeText() const { return mCompleteText; }
    /// Stores the full text and fits it (also when it is unchanged).
    void setCompleteText(const QString &text);

    /// Clickable mode; shows the text in the default colour.
    void beClickable(const QColor &defaultColor, const QColor &hoverColor);
    /// Static mode; the colour is left as it is.
    void beStatic();
    bool canClick() const { return mCanClick; }
    QColor defaultColor() const { return mDefaultColor; }
    QColor hoverColor() const { return mHoverColor; }

    /// Fits completeText into the current width and shows the result.
    void update();
    using QLabel::update;
    /// Replaces the measuring (tests); null restores the font's own metrics.
    void setMetrics(std::unique_ptr<TextMetrics> metrics);

signals:
    void Action();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setTextColor(const QColor &color);

    bool mCanClick = false;
    QColor mDefaultColor = Qt::black;
    QColor mHoverColor = Qt::black;
    QString mCompleteText;
    bool mPressActive = false;
    std::unique_ptr<TextMetrics> mMetrics;
};

} // namespace Qix
