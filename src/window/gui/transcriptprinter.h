#pragma once

#include "controls/gui/fontinfo.h"
#include "window/gui/printer.h"

#include <QString>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QTextEdit;
QT_END_NAMESPACE

namespace Qix {

class StyledTextPrinter;
class TextBox;

/// The dialogs a TranscriptPrinter shows; unset ones are Qt's.
using TranscriptPrinterDialogs = PrinterDialogs;

/// Prints the transcript of one document window: on every page the window's title centred in a
/// 36-point band at the top of the frame inside the margins, the text with its colours laid out
/// at the frame's width between the bands, and "page N" centred in a 36-point band at the
/// bottom. Header and footer are in the text's family at min(11, size) points. The page setup
/// is the Printer's, so what Page Setup chose holds for every later print of the window.
class TranscriptPrinter : public Printer
{
public:
    static constexpr qint64 BandHeightPoints = 36;

    /// text and title belong to the window; both outlive the printer.
    TranscriptPrinter(QTextEdit &text, std::function<QString()> title, QWidget *dialogParent,
                      TranscriptPrinterDialogs dialogs = {});
    ~TranscriptPrinter() override;

    /// Bands, the header and footer font, and the styled text laid out at the frame's width.
    void PrintStart() override;
    /// The title, wrapped to the frame's width and clipped to the header band.
    void PrintHeader() override;
    void PrintContents() override;
    /// "page N", its last line ending one point above the frame's bottom edge.
    void PrintFooter() override;
    void PrintEnd() override;

    /// The body with its styles, a page's worth at a time.
    void printEditField();
    /// The body as plain text in the header's font, a page's worth of lines at a time; the
    /// print run does not use it.
    void printEditField_old();

    /// The header and footer font of the last run.
    const FontInfo &printFont() const { return mPrintFont; }

private:
    /// A box of the print font on the page surface, a frame wide, in device units.
    void prepareBox(TextBox &box, const QString &text, qint64 align);

    QTextEdit &m_text;
    std::function<QString()> m_title;
    FontInfo mPrintFont;
    std::unique_ptr<StyledTextPrinter> mStyledTextPrinter;
};

} // namespace Qix
