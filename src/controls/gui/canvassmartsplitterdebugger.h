#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

namespace Qix {

class DialogRunner;
class SmartSplitter;

/// A development aid for SmartSplitter: an overlay over the whole window that, while a bar in
/// the same window is in debug mode (SmartSplitter::setDebug), shows the bar's outline, the
/// range between its limits, its two limit offsets with labelled values and the outline of
/// every attached control (crossed out when hidden). Its marks are drawn into a picture the
/// size of the screen, made once; the picture's alpha is the mask (lines 73 % opaque, label
/// boxes 87 %), and a paint copies the part of it that holds rectangles. The overlay lets the
/// mouse through. Place it as a child of the window (or a main window's central widget).
class CanvasSmartSplitterDebugger : public QWidget
{
    Q_OBJECT

public:
    explicit CanvasSmartSplitterDebugger(QWidget *parent = nullptr);

    /// Shows the message when the picture cannot be made; not owned. Without one it is logged.
    void setDialogRunner(DialogRunner *dialogs) { m_dialogs = dialogs; }

    /// Debug mode as the bar sets it: the picture is made and shown only while it is true.
    bool debug = false;

    /// Makes the picture when debug mode is on and there is none; true when there is still none.
    bool createP();
    /// Clears the picture over the overlay's area and empties the drawn bounds.
    void clearP();
    /// A red outline of an attached control, crossed out when it is hidden.
    void markControl(const QWidget *control);
    /// The bar's outline, its limit range, its offsets and their labels.
    void markSplitter(const SmartSplitter *splitter, qint64 minLimit, qint64 maxLimit,
                      bool vertical);

    // Drawing on the picture in the current colour; the picture must exist.
    void drawLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2);
    /// A 2-pixel outline inside the rectangle; widens the drawn bounds.
    void drawRect(qint64 x, qint64 y, qint64 width, qint64 height);
    /// A label box with its top at y: align 0 left edge at x, 1 centred on x, 2 right edge at x.
    void drawBoxedString(const QString &text, qint64 x, qint64 y, qint64 align);
    void drawX(const QWidget *control);
    void drawBox(const QWidget *control);

    /// The width of a label box for text of that width: 2 more, cut to whole pixels.
    static qint64 boxWidthFor(double textWidth);
    /// The box's left edge for an anchor x and an alignment.
    static qint64 boxLeft(qint64 x, qint64 boxWidth, qint64 align);

    const QImage &picture() const { return p; }
    QFont pictureFont() const { return m_font; }
    qint64 boxHeight() const { return m_boxHeight; }
    qint64 minXdrawn() const { return m_minXdrawn; }
    qint64 minYdrawn() const { return m_minYdrawn; }
    qint64 maxXdrawn() const { return m_maxXdrawn; }
    qint64 maxYdrawn() const { return m_maxYdrawn; }

    /// Mask opacities as alpha: lines and outlines (mask 0x444444), label boxes (0x222222).
    static constexpr int LineAlpha = 255 - 0x44;
    static constexpr int BoxAlpha = 255 - 0x22;

protected:
    /// The picture's size: the main screen's. Tests replace it.
    virtual QSize pictureSize() const;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setColor(const QColor &color) { m_color = color; }

    DialogRunner *m_dialogs = nullptr;
    bool m_opened = false;
    bool m_alreadyWarned = false;
    qint64 m_boxHeight = 0;
    qint64 m_lastHeight = 0;
    qint64 m_lastWidth = 0;
    qint64 m_maxXdrawn = 0;
    qint64 m_maxYdrawn = 0;
    qint64 m_minXdrawn = 0;
    qint64 m_minYdrawn = 0;
    QImage p;
    QColor m_color;
    QFont m_font;
};

} // namespace Qix
