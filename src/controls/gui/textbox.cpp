/*
 * Breaks text into lines, keeps the result as a list of start positions, and measures or draws
 * from it. The setters only store their value and clear fWrapped; the next call that needs lines
 * goes through wrapText, which rebuilds the list. Heights and drawing both use linePitch, so a
 * range chosen by calcTextRange takes the height that drawTextRange reports.
 */
#include "controls/gui/textbox.h"

#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Keeps a painter's font and pen as they were, whatever the box sets while drawing.
class PainterFontGuard
{
public:
    explicit PainterFontGuard(QPainter &g)
        : m_painter(g)
        , m_font(g.font())
        , m_pen(g.pen())
    {}
    ~PainterFontGuard()
    {
        m_painter.setFont(m_font);
        m_painter.setPen(m_pen);
    }
    PainterFontGuard(const PainterFontGuard &) = delete;
    PainterFontGuard &operator=(const PainterFontGuard &) = delete;

private:
    QPainter &m_painter;
    QFont m_font;
    QPen m_pen;
};

QString withoutTrailingWhiteSpace(QString line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    line.truncate(end);
    return line;
}

} // namespace

TextBox::TextBox()
    : mMetrics(std::make_unique<FontTextMetrics>())
{}

TextBox::~TextBox() = default;
// A moved-from box has no mMetrics; give it some with setMetrics, or assign another box to it,
// before measuring again.
TextBox::TextBox(TextBox &&) noexcept = default;
TextBox &TextBox::operator=(TextBox &&) noexcept = default;

void TextBox::setGraphics(QPainter *graphics)
{
    // The painter's device is passed to the metrics, so widths measured for another painter can't
    // be kept.
    mGraphics = graphics;
    fWrapped = false;
}

void TextBox::setText(const QString &text)
{
    mText = text;
    fWrapped = false;
}

void TextBox::setWidth(qint64 width)
{
    mWidth = width;
    fWrapped = false;
}

void TextBox::setWordWrap(bool on)
{
    mWordWrap = on;
    fWrapped = false;
}

void TextBox::setFontInfo(const FontInfo &font)
{
    mFontInfo.copyFrom(font);
    fWrapped = false;
}

void TextBox::setMetrics(std::unique_ptr<TextMetrics> metrics)
{
    mMetrics = metrics ? std::move(metrics) : std::make_unique<FontTextMetrics>();
    fWrapped = false;
}

qint64 TextBox::applyFont()
{
    mMetrics->setFont(mFontInfo.toFont(), mGraphics ? mGraphics->device() : nullptr);
    return qint64(mMetrics->textHeight());
}

qint64 TextBox::measure(const QString &text) const
{
    return qint64(mMetrics->stringWidth(text));
}

void TextBox::wrapText()
{
    // A font changed in place since the layout was made makes it stale too: otherwise lines
    // would be drawn in a font they were not measured in.
    if (fWrapped && mLayoutFont == mFontInfo)
        return;
    applyFont();
    // Kept as a copy, so that a later write to the public mFontInfo shows up as a difference in
    // the check above.
    mLayoutFont = mFontInfo;

    // Positions refer to this copy with single line feeds, not to mText, whose "\r\n" pairs would
    // shift them.
    mLineFeedText = mText;
    mLineFeedText.replace(u"\r\n"_s, u"\n"_s);
    mLineFeedText.replace(u'\r', u'\n');
    const QString &text = mLineFeedText;
    const qint64 length = text.size();

    // Each entry starts a line and the closing one is the text length: "a\n" gives 0, 2, 2, which
    // is two lines, the second empty. Empty text gives 0, 0, one empty line.
    mLineStarts = {0};
    qint64 lineStart = 0;
    qint64 breakPoint = -1; // where a line may start after a space or hyphen; -1 for none
    for (qint64 i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n') {
            mLineStarts.append(i + 1);
            lineStart = i + 1;
            breakPoint = -1;
        } else if (c == u' ' || c == u'-') {
            // Spaces are not measured, so one may hang past the width at a line's end; measuring
            // and drawing trim it.
            breakPoint = i + 1;
        } else if (mWordWrap) {
            // Measure a surrogate pair as one character, at its second half.
            if (c.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate())
                continue;
            // A line has to stay below mWidth, not equal it. With 10 units a character and width
            // 50, "ab cdef" reaches 50 at "d", is cut at 3 and gives "ab " and "cdef".
            if (measure(text.mid(lineStart, i - lineStart + 1)) < mWidth)
                continue;
            qint64 cut = breakPoint;
            if (cut < 0) {
                // Cut the word before this character, keeping a pair whole; a character too wide
                // on its own stays on its line rather than leaving an empty one behind.
                cut = c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate() ? i - 1 : i;
                if (cut <= lineStart)
                    continue;
            }
            mLineStarts.append(cut);
            lineStart = cut;
            breakPoint = -1;
        }
    }
    mLineStarts.append(length);
    calcWidestLine();
    fWrapped = true;
}

QString TextBox::lineText(qint64 line) const
{
    const qint64 start = mLineStarts.at(line);
    return mLineFeedText.mid(start, mLineStarts.at(line + 1) - start);
}

void TextBox::calcWidestLine()
{
    // Works on mLineStarts directly, because fWrapped is not set yet and countLines could enter
    // wrapText again.
    mWidestLine = 0;
    for (qint64 line = 0; line + 1 < mLineStarts.size(); ++line)
        mWidestLine = std::max(mWidestLine, measure(withoutTrailingWhiteSpace(lineText(line))));
}

qint64 TextBox::countLines()
{
    wrapText();
    return mLineStarts.size() - 1;
}

qint64 TextBox::getWidestLine()
{
    wrapText();
    return mWidestLine;
}

QStringList TextBox::lines()
{
    wrapText();
    QStringList result;
    for (qint64 line = 0; line + 1 < mLineStarts.size(); ++line)
        result.append(lineText(line));
    return result;
}

qint64 TextBox::linePitch()
{
    // Sets the font on the metrics again each time, which drawTextRange relies on when it reads
    // the ascent afterwards.
    return applyFont() + mLeading;
}

qint64 TextBox::getHeight()
{
    const qint64 lines = countLines();
    return lines * linePitch();
}

qint64 TextBox::calcTextRange(qint64 firstLine, qint64 height)
{
    const qint64 remaining = std::max<qint64>(0, countLines() - std::max<qint64>(0, firstLine));
    const qint64 pitch = linePitch();
    // Negative leading can bring the pitch to zero or below; every remaining line then counts as
    // fitting, and the division is avoided.
    if (pitch <= 0)
        return remaining;
    // Only whole lines count: height 50 at pitch 15 fits 3.
    const qint64 fit = std::max<qint64>(0, height / pitch);
    return std::min(remaining, fit);
}

qint64 TextBox::drawTextRange(qint64 top, qint64 left, qint64 firstLine, qint64 lineCount)
{
    const qint64 lines = countLines();
    const qint64 first = std::clamp<qint64>(firstLine, 0, lines);
    const qint64 end = std::clamp<qint64>(first + std::max<qint64>(0, lineCount), first, lines);
    if (!mGraphics || end == first)
        return 0;

    const qint64 pitch = linePitch();
    const qint64 ascent = qint64(mMetrics->textAscent());
    // Must be made before copyTo changes the painter, so that the caller's font and pen come back
    // on return.
    PainterFontGuard guard(*mGraphics);
    mFontInfo.copyTo(*mGraphics);
    for (qint64 line = first; line < end; ++line) {
        const QString text = withoutTrailingWhiteSpace(lineText(line));
        // Leading goes above the text: with top 100, leading 3, ascent 9 and pitch 15, the
        // baselines are 112, 127 and so on.
        const qint64 baseline = top + (line - first) * pitch + mLeading + ascent;
        const double width = mMetrics->stringWidth(text);
        qint64 x = left;
        // For width 100 and a line of 40, centring adds 30 and right alignment 60; a line wider
        // than the box starts left of left. Any other mAlign value draws at left.
        if (mAlign == AlignCenter)
            x = left + qint64((double(mWidth) - width) / 2);
        else if (mAlign == AlignRight)
            x = left + qint64(double(mWidth) - width);
        mGraphics->drawText(QPointF(x, baseline), text);
    }
    return (end - first) * pitch;
}

void TextBox::drawText(qint64 top, qint64 left)
{
    drawTextRange(top, left, 0, countLines());
}

} // namespace Qix
