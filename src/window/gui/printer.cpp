/*
 * Runs a print job page by page and keeps the position, margins and bands that the drawing works
 * with. One QPrinter, made on first use, is shared by page setup, geometry and printing, so
 * choices from the setup dialog carry over to later runs. handlePrint opens the painter, then
 * calls the hooks for start, header, contents, footer and end. Contents that need another page
 * call PrintPageBreak, which closes the current page and opens the next. Positions and margins are
 * in points.
 */
#include "window/gui/printer.h"

#include "base/logger.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Holds the page painter for one run: whatever way the run leaves, the painter ends, which
// hands the job to the printer, and the printer no longer points at it.
class RunGuard
{
public:
    // Takes the caller's pointer by reference, so that the destructor can reset the caller's own
    // variable.
    explicit RunGuard(QPainter *&graphics)
        : m_graphics(graphics)
    {}
    ~RunGuard()
    {
        if (painter.isActive())
            painter.end();
        m_graphics = nullptr;
    }
    RunGuard(const RunGuard &) = delete;
    RunGuard &operator=(const RunGuard &) = delete;

    QPainter painter;

private:
    QPainter *&m_graphics;
};

} // namespace

Printer::Printer(QWidget *dialogParent, PrinterDialogs dialogs)
    : m_dialogParent(dialogParent)
    , m_dialogs(std::move(dialogs))
{}

Printer::~Printer() = default;

QPrinter &Printer::printer()
{
    if (!mSetup) {
        mSetup = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The margins are measured from the paper's edges.
        mSetup->setFullPage(true);
    }
    return *mSetup;
}

// The paper's rectangle as seen from the drawing origin. With full-page drawing its corner is (0,
// 0); otherwise a printable area starting at (18, 18) puts the corner at (-18, -18), and margins
// still count from the paper's edge.
Printer::PageGeometry Printer::pageGeometry()
{
    QPrinter &setup = printer();
    const QPageLayout layout = setup.pageLayout();
    const QRect full = layout.fullRectPoints();
    const QRect printable = layout.paintRectPoints();
    // Drawing starts at the printable area's corner unless the printer draws on the whole page.
    const QPoint origin = setup.fullPage() ? full.topLeft() : printable.topLeft();
    return {full.left() - origin.x(), full.top() - origin.y(), full.width(), full.height()};
}

// Device dots per point: at 600 dots per inch this is 600 / 72, about 8.33.
qreal Printer::deviceScale()
{
    return printer().resolution() / 72.0;
}

void Printer::advancePrintX(qint64 dx)
{
    mPrintX += dx;
}

void Printer::advancePrintY(qint64 dy)
{
    mPrintY += dy;
}

qint64 Printer::getLeftMargin()
{
    return pageGeometry().left + mLeftMargin;
}

qint64 Printer::getTopMargin()
{
    return pageGeometry().top + mTopMargin;
}

// On paper 612 wide with margins of 72, the right edge is 612 - 72 = 540 and getWidth gives 540 -
// 72 = 468.
qint64 Printer::getRightMargin()
{
    const PageGeometry page = pageGeometry();
    return page.left + page.width - mRightMargin;
}

qint64 Printer::getBottomMargin()
{
    const PageGeometry page = pageGeometry();
    return page.top + page.height - mBottomMargin;
}

qint64 Printer::getWidth()
{
    return getRightMargin() - getLeftMargin();
}

qint64 Printer::getPrintX()
{
    return mPrintX;
}

qint64 Printer::getPrintY()
{
    return mPrintY;
}

// What is left above the footer band. With the bottom edge at 720, a footer of 20 and the position
// at 600, that is 100. It turns negative once the position has passed the band.
qint64 Printer::remainingSpace()
{
    return getBottomMargin() - mFooterHeight - mPrintY;
}

void Printer::setFooterHeight(qint64 height)
{
    mFooterHeight = height;
}

void Printer::setHeaderHeight(qint64 height)
{
    mHeaderHeight = height;
}

// The order is top, left, bottom, right, unlike Qt's left, top, right, bottom. All four share one
// type, so the compiler does not notice a mix-up.
void Printer::setMargins(qint64 top, qint64 left, qint64 bottom, qint64 right)
{
    mTopMargin = top;
    mLeftMargin = left;
    mBottomMargin = bottom;
    mRightMargin = right;
}

void Printer::setMarginsWithUnits(const QRectF &margins, qint64 unit)
{
    const WindowCommands::PointMargins points = WindowCommands::marginsInPoints(margins, unit);
    setMargins(points.top, points.left, points.bottom, points.right);
}

WindowCommands::PointMargins Printer::margins() const
{
    return {mTopMargin, mLeftMargin, mBottomMargin, mRightMargin};
}

void Printer::handlePageSetup()
{
    QPrinter &setup = printer();
    if (m_dialogs.pageSetup) {
        m_dialogs.pageSetup(setup, m_dialogParent);
        return;
    }
    QPageSetupDialog dialog(&setup, m_dialogParent);
    dialog.exec();
}

bool Printer::frameLeavesRoom()
{
    // Only the frame counts; the bands are the subclass's business.
    return getRightMargin() > getLeftMargin() && getBottomMargin() > getTopMargin();
}

// Returns NoRoom or NoPrintJob on failure; 0 covers both a finished run and a cancelled dialog.
int Printer::handlePrint(bool showDialog)
{
    QPrinter &setup = printer();
    if (!frameLeavesRoom())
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
        // The dialog may have changed the paper: a frame without room would never fill a page.
        setup.setFullPage(true);
        if (!frameLeavesRoom())
            return NoRoom;
    }

    // Made before begin, so that the early return and the normal end both clean up through its
    // destructor.
    RunGuard run(mPrintGraphics);
    if (!run.painter.begin(&setup))
        return NoPrintJob;
    // Set only after begin has succeeded; PrintPageBreak takes a null pointer to mean that no run
    // is under way.
    mPrintGraphics = &run.painter;

    PrintStart();
    mPageNumber = 1;
    printHeaderBand();
    PrintContents();
    printFooterBand();
    PrintEnd();
    return 0;
}

// The position is set again after PrintHeader, so the contents start below the band however far
// the header moved it: a top margin of 72 and a header of 30 give 102.
void Printer::printHeaderBand()
{
    mPrintX = getLeftMargin();
    mPrintY = getTopMargin();
    PrintHeader();
    mPrintX = getLeftMargin();
    mPrintY = getTopMargin() + mHeaderHeight;
}

// Starts one point above the footer band: 720 - 20 - 1 = 699 for a bottom edge of 720 and a footer
// of 20.
void Printer::printFooterBand()
{
    mPrintX = getLeftMargin();
    mPrintY = getBottomMargin() - mFooterHeight - 1;
    PrintFooter();
}

void Printer::PrintPageBreak()
{
    if (!mPrintGraphics) {
        Logger::warning(u"print"_s, u"A page break outside a print run does nothing."_s);
        return;
    }
    // The footer must come before newPage to land on the page being closed, and before the count
    // goes up so that it sees that page's number. The header then sees the new one.
    printFooterBand();
    printer().newPage();
    mPageNumber += 1;
    printHeaderBand();
}

} // namespace Qix
