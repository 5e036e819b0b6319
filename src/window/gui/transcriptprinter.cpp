/*
 * Prints a transcript page by page, with its title centred above the text and the page number
 * below. PrintStart sets the band heights and font and lays out a copy of the styled text for the
 * run's painter, so it has to come before the other hooks. PrintContents draws that copy slice by
 * slice with a page break between slices, and PrintEnd discards it. Positions are kept in points
 * and multiplied by deviceScale for drawing.
 */
#include "window/gui/transcriptprinter.h"

#include "base/logger.h"
#include "controls/gui/textbox.h"
#include "controls/gui/typedtext.h"
#include "window/gui/styledtextprinter.h"

#include <QPainter>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

TranscriptPrinter::TranscriptPrinter(QTextEdit &text, std::function<QString()> title,
                                     QWidget *dialogParent, TranscriptPrinterDialogs dialogs)
    : Printer(dialogParent, std::move(dialogs))
    , m_text(text)
    , m_title(std::move(title))
{}

TranscriptPrinter::~TranscriptPrinter() = default;

void TranscriptPrinter::PrintStart()
{
    setHeaderHeight(BandHeightPoints);
    setFooterHeight(BandHeightPoints);
    const QFont textFont = m_text.document()->defaultFont();
    // A font sized in pixels reports -1 points and counts as 11 here. The bands' size is then
    // capped at 11 and cut to a whole number, at least 1: 14 gives 11, 9.5 gives 9.
    const double textPoints = textFont.pointSizeF() > 0 ? textFont.pointSizeF() : 11.0;
    mPrintFont = FontInfo();
    mPrintFont.mName = textFont.family();
    mPrintFont.mSize = std::max<qint64>(1, qint64(std::trunc(std::min(11.0, textPoints))));
    mStyledTextPrinter = std::make_unique<StyledTextPrinter>(*m_text.document(), *mPrintGraphics,
                                                             getWidth() * deviceScale());
}

void TranscriptPrinter::prepareBox(TextBox &box, const QString &text, qint64 align)
{
    box.setFontInfo(mPrintFont);
    box.setGraphics(mPrintGraphics);
    box.setWidth(qint64(getWidth() * deviceScale()));
    box.setAlign(align);
    box.setText(text);
}

void TranscriptPrinter::PrintHeader()
{
    const qreal scale = deviceScale();
    TextBox box;
    prepareBox(box, m_title ? m_title() : QString(), TextBox::AlignCenter);
    // A title too long for the band wraps inside it: the lines that do not fit are left out,
    // so it never reaches the text.
    const qint64 band = qint64(mHeaderHeight * scale);
    // Saving and restoring keeps this clip from staying on the painter, where it would cut off the
    // text drawn below the band.
    mPrintGraphics->save();
    mPrintGraphics->setClipRect(
        QRectF(getPrintX() * scale, getPrintY() * scale, getWidth() * scale, qreal(band)));
    box.drawTextRange(qint64(getPrintY() * scale), qint64(getPrintX() * scale), 0,
                      box.calcTextRange(0, band));
    mPrintGraphics->restore();
}

void TranscriptPrinter::PrintContents()
{
    printEditField();
}

void TranscriptPrinter::printEditField()
{
    if (!mStyledTextPrinter)
        return;
    const qreal scale = deviceScale();
    // drawNextBlock takes a line even when the height is zero, so going on would spend a page on
    // each line and show none of it.
    if (remainingSpace() <= 0) {
        // The bands fill the frame: no line of the text would ever fit.
        Logger::warning(u"print"_s, u"The margins leave no room for the text between the header "
                                    u"and the footer."_s);
        return;
    }
    while (mStyledTextPrinter->hasTextLeft()) {
        mStyledTextPrinter->drawNextBlock(QPointF(getPrintX() * scale, getPrintY() * scale),
                                          remainingSpace() * scale);
        // Breaking only while text is left avoids an extra page at the end. The break also puts
        // the position below the new header, so the loop need not advance it.
        if (mStyledTextPrinter->hasTextLeft())
            PrintPageBreak();
    }
}

// Prints the unstyled text in the bands' font, counting lines in a TextBox instead of using the
// styled copy.
void TranscriptPrinter::printEditField_old()
{
    if (!mPrintGraphics || remainingSpace() <= 0)
        return;
    const qreal scale = deviceScale();
    TextBox box;
    prepareBox(box, typedText(*m_text.document()), TextBox::AlignLeft);
    const qint64 lines = box.countLines();
    qint64 line = 0;
    while (line < lines) {
        // A line taller than the room left is drawn alone, clipped, so the run goes on.
        const qint64 fit = std::max<qint64>(1, box.calcTextRange(line, qint64(remainingSpace() * scale)));
        mPrintGraphics->save();
        mPrintGraphics->setClipRect(QRectF(getPrintX() * scale, getPrintY() * scale,
                                           getWidth() * scale, remainingSpace() * scale));
        const qint64 drawn = box.drawTextRange(qint64(getPrintY() * scale),
                                               qint64(getPrintX() * scale), line, fit);
        mPrintGraphics->restore();
        advancePrintY(qint64(drawn / scale));
        line += fit;
        if (line < lines)
            PrintPageBreak();
    }
}

void TranscriptPrinter::PrintFooter()
{
    const qreal scale = deviceScale();
    TextBox box;
    prepareBox(box, u"page "_s + QString::number(mPageNumber), TextBox::AlignCenter);
    // The box ends one point above the frame's bottom edge: with the edge at 700, a scale of 2 and
    // a box 30 high, top is 699 * 2 - 30 = 1368.
    const qint64 top = qint64((getBottomMargin() - 1) * scale) - box.getHeight();
    box.drawText(top, qint64(getPrintX() * scale));
}

void TranscriptPrinter::PrintEnd()
{
    // The styled copy holds a reference to the run's painter, so it must not outlive the run.
    mStyledTextPrinter.reset();
}

} // namespace Qix
