#pragma once

#include "controls/gui/fontinfo.h"
#include "controls/gui/textmetrics.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Qix {

/// Lays out a block of plain text for drawing on a painter: breaks it into lines that fit a
/// width (after spaces and hyphens, inside a word that alone is too wide, and at every line
/// end), measures it, tells how many lines fit a height and draws a range of lines left-aligned,
/// centred or right-aligned. Not a control: paint and print routines make one, give it a
/// painter, a font, a width and the text, and measure or draw. The layout is made on first need
/// and kept until an input changes (the font's fields included). Every line takes one pitch,
/// the text height plus mLeading, in measuring, fitting and drawing alike. Units are the
/// painter's; main thread only.
class TextBox
{
public:
    enum Align : qint64 { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

    TextBox();
    ~TextBox();
    TextBox(TextBox &&) noexcept;
    TextBox &operator=(TextBox &&) noexcept;

    /// Not owned; the caller keeps drawing on it. Without a painter the box still measures (on
    /// the screen) but draws nothing.
    void setGraphics(QPainter *graphics);
    void setText(const QString &text);
    void setWidth(qint64 width);
    qint64 getWidth() const { return mWidth; }
    void setWordWrap(bool on);
    /// Copies the description into the box's own font.
    void setFontInfo(const FontInfo &font);
    /// The box's own font itself; changing it changes later measuring and drawing.
    FontInfo &getFontInfo() { return mFontInfo; }
    /// 0 left, 1 centred, 2 right within the width; does not touch the layout.
    void setAlign(qint64 align) { mAlign = align; }
    /// Replaces the measuring (tests); null restores the font's own metrics.
    void setMetrics(std::unique_ptr<TextMetrics> metrics);

    /// Brings the layout up to date; does nothing when it is current.
    void wrapText();
    qint64 countLines();
    /// The widest line without its trailing white space, in whole units.
    qint64 getWidestLine();
    /// countLines() x the line pitch.
    qint64 getHeight();
    /// The lines as laid out, each with its closing line feed.
    QStringList lines();
    /// How many lines from firstLine on fit into height.
    qint64 calcTextRange(qint64 firstLine, qint64 height);
    /// Draws lineCount lines from firstLine on, the first with its top at top; returns the height
    /// they took (lines drawn x the pitch). Lines past the last are not drawn.
    qint64 drawTextRange(qint64 top, qint64 left, qint64 firstLine, qint64 lineCount);
    void drawText(qint64 top, qint64 left);

    /// The box's font; callers may write it directly.
    FontInfo mFontInfo;
    /// Extra space above every line, added to the pitch; callers assign it directly.
    qint64 mLeading = 0;

private:
    /// Applies the box's font to the metrics; returns the whole-unit line height.
    qint64 applyFont();
    qint64 measure(const QString &text) const;
    qint64 linePitch();
    QString lineText(qint64 line) const;
    void calcWidestLine();

    bool fWrapped = false;
    qint64 mAlign = AlignLeft;
    QPainter *mGraphics = nullptr;
    /// Index of each line's first character in mLineFeedText, then its length.
    QList<qint64> mLineStarts;
    QString mText;
    QString mLineFeedText;
    qint64 mWidestLine = 0;
    qint64 mWidth = 0;
    bool mWordWrap = true;
    std::unique_ptr<TextMetrics> mMetrics;
    /// The font the layout was made in.
    FontInfo mLayoutFont;
};

} // namespace Qix
