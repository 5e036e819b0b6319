#include "window/gui/styledtextprinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace Qix {

StyledTextPrinter::StyledTextPrinter(const QTextDocument &source, QPainter &painter, qreal width)
    : m_painter(painter)
    , m_document(source.clone())
    , m_width(width)
{
    // The colouring goes in first: giving a laid-out block formats drops its lines until the
    // next full layout, which the device and the width below bring.
    copyLayoutFormats(source, *m_document);
    m_document->setDefaultFont(source.defaultFont());
    m_document->setDocumentMargin(0);
    m_document->documentLayout()->setPaintDevice(painter.device());
    m_document->setTextWidth(width);

    // Asking for the size lays the whole text out; each block's layout then knows its place.
    m_document->documentLayout()->documentSize();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        const qreal blockTop = lines->position().y();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QRectF line = lines->lineAt(i).rect();
            m_lines.append({blockTop + line.top(), blockTop + line.bottom(), block.blockNumber()});
        }
    }
}

StyledTextPrinter::~StyledTextPrinter() = default;

void StyledTextPrinter::copyLayoutFormats(const QTextDocument &from, QTextDocument &to)
{
    QTextBlock target = to.begin();
    for (QTextBlock block = from.begin(); block.isValid() && target.isValid();
         block = block.next(), target = target.next()) {
        const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
        if (!formats.isEmpty())
            target.layout()->setFormats(formats);
    }
}

qreal StyledTextPrinter::drawNextBlock(const QPointF &topLeft, qreal height)
{
    if (!hasTextLeft())
        return 0;
    const Line first = m_lines.at(m_next);
    const qreal top = first.top;
    qsizetype end = m_next + 1;
    while (end < m_lines.size() && m_lines.at(end).bottom - top <= height)
        ++end;
    const qreal bottom = m_lines.at(end - 1).bottom;
    // The slice reaches to where the next line starts, so the spacing between them prints.
    const qreal sliceHeight = std::min(height, end < m_lines.size() ? m_lines.at(end).top - top
                                                                   : bottom - top);
    m_next = end;

    const QRectF slice(0, top, m_width, std::max<qreal>(0, sliceHeight));
    m_painter.save();
    m_painter.translate(topLeft.x(), topLeft.y() - top);
    m_painter.setClipRect(slice);
    // Paper is white whatever the screen's appearance: the plain text prints black.
    m_painter.setPen(Qt::black);
    // Only the lines of the slice are drawn, so no line of a neighbouring page is hidden
    // under the clip (a reader of the file would still find its text). The layouts stand in
    // document coordinates.
    const QRectF lines = slice.adjusted(0, 0.5, 0, -0.5);
    for (QTextBlock block = m_document->findBlockByNumber(first.block); block.isValid();
         block = block.next()) {
        QTextLayout *layout = block.layout();
        if (layout->position().y() > lines.bottom())
            break;
        layout->draw(&m_painter, QPointF(0, 0), {}, lines);
    }
    m_painter.restore();
    return slice.height();
}

} // namespace Qix
