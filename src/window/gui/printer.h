#pragma once

#include "window/windowcommands.h"

#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QPainter;
class QPrinter;
class QWidget;
QT_END_NAMESPACE

namespace Qix {

/// The dialogs a Printer shows; unset ones are Qt's.
struct PrinterDialogs
{
    /// The page-setup dialog for the printer; whatever the user confirms stays with it.
    std::function<void(QPrinter &printer, QWidget *parent)> pageSetup = {};
    /// The print dialog: true when the user chose to print.
    std::function<bool(QPrinter &printer, QWidget *parent)> print = {};
};

/// Paged printing: four margins, the frame they leave on the paper, a header band at the top
/// and a footer band at the bottom of the frame, a print position and a page number, and the
/// run of one print job, which calls the hooks PrintStart, PrintHeader, PrintContents,
/// PrintFooter and PrintEnd, with PrintPageBreak (footer, next page, header) between pages.
/// The hooks draw nothing here; a subclass fills them. Lengths are whole points (72 to the
/// inch) from the drawing origin; the page setup is made at first use and kept for the
/// printer's life. Every edge, hook and setter is virtual and called as such. Main thread only.
class Printer
{
public:
    /// The margins leave no room on the page; found before any dialog, nothing printed.
    static constexpr int NoRoom = 1050;
    /// No print job could be started on the chosen printer.
    static constexpr int NoPrintJob = 1051;

    /// Where the paper lies relative to the drawing origin, in points.
    struct PageGeometry
    {
        qint64 left = 0;
        qint64 top = 0;
        qint64 width = 0;
        qint64 height = 0;
    };

    explicit Printer(QWidget *dialogParent = nullptr, PrinterDialogs dialogs = {});
    virtual ~Printer();
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;

    virtual void advancePrintX(qint64 dx);
    virtual void advancePrintY(qint64 dy);
    /// The frame's edges, read from the page setup at every call (which makes the setup).
    virtual qint64 getBottomMargin();
    virtual qint64 getLeftMargin();
    virtual qint64 getRightMargin();
    virtual qint64 getTopMargin();
    virtual qint64 getWidth();
    virtual qint64 getPrintX();
    virtual qint64 getPrintY();
    /// The room left above the footer band; zero or less once the position reached it.
    virtual qint64 remainingSpace();

    virtual void handlePageSetup();
    /// One print run. showDialog asks with the print dialog (cancelled: 0, nothing printed,
    /// no hook called); without it the page setup's printer is opened as it stands. 0 printed
    /// or cancelled, NoRoom (also when the chosen paper leaves no room), NoPrintJob.
    virtual int handlePrint(bool showDialog);

    virtual void PrintStart() {}
    virtual void PrintHeader() {}
    virtual void PrintContents() {}
    virtual void PrintFooter() {}
    virtual void PrintEnd() {}
    /// Footer, next page, header; the position then stands below the header. Outside a run it
    /// logs and does nothing.
    virtual void PrintPageBreak();

    virtual void setFooterHeight(qint64 height);
    virtual void setHeaderHeight(qint64 height);
    /// The four margins in points, each from its own paper edge; not checked.
    virtual void setMargins(qint64 top, qint64 left, qint64 bottom, qint64 right);
    /// margins as a document holds them (edges are the four margins), unit a print-unit code;
    /// each truncated toward zero, an unknown unit counting as inches.
    virtual void setMarginsWithUnits(const QRectF &margins, qint64 unit);

    WindowCommands::PointMargins margins() const;
    /// The page setup, made with the platform's defaults at first use.
    QPrinter &printer();
    /// The number of the page being (or last) printed; 0 before any run.
    qint64 pageNumber() const { return mPageNumber; }
    /// The current page's painter, only during a run.
    QPainter *printGraphics() const { return mPrintGraphics; }

protected:
    /// The paper in the page setup's geometry; tests replace it.
    virtual PageGeometry pageGeometry();
    /// Device units of the painter per point.
    qreal deviceScale();

    bool mAllowClipping = true;
    qint64 mBottomMargin = 0;
    qint64 mFooterHeight = 0;
    qint64 mHeaderHeight = 0;
    qint64 mLeftMargin = 0;
    qint64 mPageNumber = 0;
    QPainter *mPrintGraphics = nullptr;
    qint64 mPrintX = 0;
    qint64 mPrintY = 0;
    qint64 mRightMargin = 0;
    std::unique_ptr<QPrinter> mSetup;
    qint64 mTopMargin = 0;

private:
    bool frameLeavesRoom();
    /// PrintHeader at the frame's top left; the position then stands below the header band.
    void printHeaderBand();
    /// PrintFooter at the frame's left, one point above the footer band.
    void printFooterBand();

    QPointer<QWidget> m_dialogParent;
    PrinterDialogs m_dialogs;
};

} // namespace Qix
