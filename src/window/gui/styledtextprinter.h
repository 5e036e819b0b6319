#pragma once

#include <QList>
#include <QPointF>

#include <memory>

QT_BEGIN_NAMESPACE
class QPainter;
class QTextDocument;
QT_END_NAMESPACE

namespace Qix {

/// A text control's styled text laid out for a page surface at a width and drawn a block at a
/// time, a block being the lines that fit a height. The text is a copy of the control's, its
/// colouring included (the per-block layout formats that a copy of a document leaves behind);
/// the control's own text is never touched. Lengths are the surface's device units. Main
/// thread only.
class StyledTextPrinter
{
public:
    /// painter: the page surface, active for the printer's whole life. width: device units.
    StyledTextPrinter(const QTextDocument &source, QPainter &painter, qreal width);
    ~StyledTextPrinter();

    bool hasTextLeft() const { return m_next < m_lines.size(); }
    /// Draws the next lines that fit into height with their top-left corner at topLeft and
    /// returns the height they took. A line taller than height is drawn alone, clipped to it,
    /// so every call moves on by at least one line.
    qreal drawNextBlock(const QPointF &topLeft, qreal height);

    /// Gives every block of to the layout formats (the colouring) of the same block of from.
    static void copyLayoutFormats(const QTextDocument &from, QTextDocument &to);

private:
    struct Line
    {
        qreal top = 0;
        qreal bottom = 0;
        int block = 0;
    };

    QPainter &m_painter;
    std::unique_ptr<QTextDocument> m_document;
    qreal m_width = 0;
    QList<Line> m_lines;
    qsizetype m_next = 0;
};

} // namespace Qix
