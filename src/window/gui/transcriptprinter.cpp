#include "window/gui/transcriptprinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

TranscriptPrinter::TranscriptPrinter(QTextEdit &text, std::function<QString()> title,
                                     QWidget *dialogParent, TranscriptPrinterDialogs dialogs)
    : m_text(text)
    , m_title(std::move(title))
    , m_dialogParent(dialogParent)
    , m_dialogs(std::move(dialogs))
{}

TranscriptPrinter::~TranscriptPrinter() = default;

void TranscriptPrinter::setMarginsWithUnits(const QRectF &margins, qint64 unit)
{
    setMargins(WindowCommands::marginsInPoints(margins, unit));
}

QPrinter &TranscriptPrinter::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The margins are the document's: the frame is measured from the paper's edges.
        m_printer->setFullPage(true);
    }
    return *m_printer;
}

void TranscriptPrinter::handlePageSetup()
{
    QPrinter &setup = printer();
    if (m_dialogs.pageSetup) {
        m_dialogs.pageSetup(setup, m_dialogParent);
        return;
    }
    QPageSetupDialog dialog(&setup, m_dialogParent);
    dialog.exec();
}

int TranscriptPrinter::handlePrint(bool showDialog)
{
    QPrinter &setup = printer();
    if (!WindowCommands::marginsLeaveRoom(setup.pageLayout().fullRect(QPageLayout::Point).size(),
                                          m_margins))
        return NoRoom;
    if (showDialog) {
        bool chosen = false;
        if (m_dialogs.print) {
            chosen = m_dialogs.print(setup, m_dialogParent);
        } else {
            QPrintDialog dialog(&setup, m_dialogParent);
            chosen = dialog.exec() == QDialog::Accepted;
        }
        if (!chosen)
            return 0;
        // The dialog may have changed the paper; the frame must still fit on it.
        if (!WindowCommands::marginsLeaveRoom(
                setup.pageLayout().fullRect(QPageLayout::Point).size(), m_margins))
            return NoRoom;
    }
    setup.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&setup))
        return NoPrintJob;
    printPages(painter);
    painter.end();
    return 0;
}

void TranscriptPrinter::printPages(QPainter &painter)
{
    QPrinter &setup = printer();
    const double scale = setup.resolution() / 72.0;
    const QSizeF paper = setup.pageLayout().fullRect(QPageLayout::Point).size();
    const QRectF frame(double(m_margins.left) * scale, double(m_margins.top) * scale,
                       (paper.width() - double(m_margins.left + m_margins.right)) * scale,
                       (paper.height() - double(m_margins.top + m_margins.bottom)) * scale);
    const double band = BandHeightPoints * scale;
    const double bodyHeight = frame.height() - 2 * band;

    const QFont textFont = m_text.document()->defaultFont();
    QFont bandFont(textFont.family());
    const double textPoints = textFont.pointSizeF() > 0 ? textFont.pointSizeF() : 11.0;
    bandFont.setPointSize(std::max(1, int(std::trunc(std::min(11.0, textPoints)))));

    // A copy laid out on the printer at the frame's width, cut into pages of the body's height.
    std::unique_ptr<QTextDocument> body(m_text.document()->clone());
    body->documentLayout()->setPaintDevice(&setup);
    body->setDefaultFont(textFont);
    body->setDocumentMargin(0);
    int pages = 1;
    if (bodyHeight > 0) {
        body->setPageSize(QSizeF(frame.width(), bodyHeight));
        pages = std::max(1, body->pageCount());
    }
    const QString title = m_title ? m_title() : QString();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            setup.newPage();
        m_pageNumber = page;
        painter.setFont(bandFont);
        painter.setPen(Qt::black);
        painter.save();
        painter.setClipRect(QRectF(frame.left(), frame.top(), frame.width(), band));
        painter.drawText(QRectF(frame.left(), frame.top(), frame.width(), band),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
        painter.restore();
        if (bodyHeight > 0) {
            const QRectF slice(0, (page - 1) * bodyHeight, frame.width(), bodyHeight);
            painter.save();
            painter.translate(frame.left(), frame.top() + band - slice.top());
            painter.setClipRect(slice);
            body->drawContents(&painter, slice);
            painter.restore();
        }
        // The footer's last line ends one point above the frame's bottom edge.
        painter.setFont(bandFont);
        painter.drawText(QRectF(frame.left(), frame.bottom() - band, frame.width(), band - scale),
                         Qt::AlignHCenter | Qt::AlignBottom, u"page "_s + QString::number(page));
    }
}

} // namespace Qix
