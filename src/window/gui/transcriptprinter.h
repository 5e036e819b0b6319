#pragma once

#include "window/windowcommands.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QPainter;
class QPrinter;
class QTextEdit;
class QWidget;
QT_END_NAMESPACE

namespace Qix {

/// The dialogs a TranscriptPrinter shows; unset ones are Qt's.
struct TranscriptPrinterDialogs
{
    /// The page-setup dialog for the printer; whatever the user confirms stays with it.
    std::function<void(QPrinter &printer, QWidget *parent)> pageSetup = {};
    /// The print dialog: true when the user chose to print.
    std::function<bool(QPrinter &printer, QWidget *parent)> print = {};
};

/// Prints the transcript of one document window: on every page the window's title centred in a
/// 36-point band at the top of the frame inside the margins, the text laid out at the frame's
/// width between the bands, and "page N" centred in a 36-point band at the bottom. The page
/// setup (printer, paper, orientation) is made at first use and kept for the printer's life, so
/// what Page Setup chose holds for every later print of the window. Main thread only.
class TranscriptPrinter
{
public:
    /// The margins leave no room on the page; found before any dialog, nothing printed.
    static constexpr int NoRoom = 1050;
    /// No print job could be started on the chosen printer.
    static constexpr int NoPrintJob = 1051;
    static constexpr int BandHeightPoints = 36;

    /// text and title belong to the window; both outlive the printer.
    TranscriptPrinter(QTextEdit &text, std::function<QString()> title, QWidget *dialogParent,
                      TranscriptPrinterDialogs dialogs = {});
    ~TranscriptPrinter();

    void setMargins(const WindowCommands::PointMargins &margins) { m_margins = margins; }
    /// margins as a document holds them (edges are the four margins), unit a print-unit code;
    /// an unknown unit counts as inches.
    void setMarginsWithUnits(const QRectF &margins, qint64 unit);
    const WindowCommands::PointMargins &margins() const { return m_margins; }

    /// The page setup, made with the platform's defaults at first use.
    QPrinter &printer();
    void handlePageSetup();
    /// One print run. showDialog asks with the print dialog (cancelled: 0, nothing printed);
    /// without it the page setup's printer is used as it stands. 0 printed or cancelled,
    /// NoRoom, NoPrintJob.
    int handlePrint(bool showDialog);
    /// The number of the last page printed; 0 before any run.
    int pageNumber() const { return m_pageNumber; }

private:
    void printPages(QPainter &painter);

    QTextEdit &m_text;
    std::function<QString()> m_title;
    QPointer<QWidget> m_dialogParent;
    TranscriptPrinterDialogs m_dialogs;
    std::unique_ptr<QPrinter> m_printer;
    WindowCommands::PointMargins m_margins;
    int m_pageNumber = 0;
};

} // namespace Qix
