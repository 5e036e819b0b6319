// The page printer on its own: frame edges, the hooks of a run in their order, page breaks,
// and runs that end early.
#include "printtesting.h"

#include "base/logger.h"
#include "support/loglines.h"
#include "window/gui/printer.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Records every hook with the page and the print position it was called with.
class RecordingPrinter : public Printer
{
public:
    using Printer::Printer;

    void PrintStart() override
    {
        // Recorded before the heights are set; at this point the run is still on page 0 at (0,0).
        record(u"start"_s);
        setHeaderHeight(30);
        setFooterHeight(42);
    }
    void PrintHeader() override { record(u"header"_s); }
    void PrintContents() override
    {
        record(u"contents"_s);
        // Measured before any break, so it is the room of a whole fresh page.
        contentsRoom = remainingSpace();
        for (int i = 0; i < breaks; ++i)
            PrintPageBreak();
        // Comes after the breaks, so the error strikes when finished pages already exist.
        if (throwInContents)
            throw std::runtime_error("a hook failed");
    }
    void PrintFooter() override { record(u"footer"_s); }
    void PrintEnd() override { record(u"end"_s); }

    PageGeometry pageGeometry() override { return fake ? *fake : Printer::pageGeometry(); }

    void record(const QString &hook)
    {
        calls << u"%1 %2 (%3,%4)"_s.arg(hook).arg(mPageNumber).arg(mPrintX).arg(mPrintY);
        // Once a hook has run without a drawing surface, the flag stays false for the rest of the
        // printer's life.
        graphicsDuringRun = graphicsDuringRun && printGraphics() != nullptr;
    }

    QStringList calls;
    int breaks = 0;
    bool throwInContents = false;
    qint64 contentsRoom = 0;
    bool graphicsDuringRun = true;
    // Empty means the real page geometry; a test may set or change it between reads.
    std::optional<PageGeometry> fake;
};

class PagePrinter : public testing::Test
{
protected:
    PagePrinter()
    {
        // Letter paper into a PDF file, 1 inch all round.
        printer.printer().setOutputFormat(QPrinter::PdfFormat);
        printer.printer().setOutputFileName(pdf);
        printer.printer().setPageSize(QPageSize(QPageSize::Letter));
        printer.setMargins(72, 72, 72, 72);
    }

    // Has to come before pdf, whose path is made from it; the folder and the file in it go away
    // with the fixture.
    QTemporaryDir dir;
    QString pdf = dir.filePath(u"run.pdf"_s);
    int printDialogs = 0;
    bool printChosen = false;
    // The second function stands in for the print dialog: it counts its calls and answers with
    // printChosen, which by default means cancelled.
    RecordingPrinter printer{nullptr, PrinterDialogs{{}, [this](QPrinter &, QWidget *) {
                                                        ++printDialogs;
                                                        return printChosen;
                                                    }}};
};

TEST_F(PagePrinter, a_run_without_breaks_calls_each_hook_once_at_its_place)
{
    // False asks for no dialog. Contents start at 72 + 30 = 102, below the header; the footer
    // starts at 677, one point above 720 - 42.
    ASSERT_EQ(printer.handlePrint(false), 0);
    // Letter is 612 x 792 points: the frame runs from (72, 72) to (540, 720).
    EXPECT_EQ(printer.calls, QStringList({u"start 0 (0,0)"_s, u"header 1 (72,72)"_s,
                                          u"contents 1 (72,102)"_s, u"footer 1 (72,677)"_s,
                                          u"end 1 (72,677)"_s}));
    EXPECT_EQ(printer.contentsRoom, 720 - 72 - 30 - 42) << "bottom - top - header - footer";
    EXPECT_TRUE(printer.graphicsDuringRun);
    EXPECT_EQ(printer.printGraphics(), nullptr) << "the surface goes with the run";
    // Without the PDF tools the page count comes back as -1, so the comparison holds on either
    // machine.
    EXPECT_EQ(pdfPageCount(pdf), havePdfTools() ? 1 : -1);
}

TEST_F(PagePrinter, each_break_ends_a_page_with_its_footer_before_the_next_header)
{
    printer.breaks = 3;
    ASSERT_EQ(printer.handlePrint(false), 0);
    QStringList hooks;
    for (const QString &call : printer.calls)
        hooks << call.section(u' ', 0, 1);
    EXPECT_EQ(hooks, QStringList({u"start 0"_s, u"header 1"_s, u"contents 1"_s, u"footer 1"_s,
                                  u"header 2"_s, u"footer 2"_s, u"header 3"_s, u"footer 3"_s,
                                  u"header 4"_s, u"footer 4"_s, u"end 4"_s}));
    EXPECT_EQ(printer.pageNumber(), 4);
    EXPECT_TRUE(printer.calls.contains(u"header 2 (72,72)"_s));
    if (havePdfTools()) {
        EXPECT_EQ(pdfPageCount(pdf), 4);
    }
}

TEST_F(PagePrinter, the_frame_follows_the_page_geometry_at_every_read)
{
    printer.fake = Printer::PageGeometry{-18, -12, 600, 800};
    // The order is top, left, bottom, right. An edge is the page's origin plus or minus the
    // margin: left is 40 - 18 = 22, top 50 - 12 = 38.
    printer.setMargins(50, 40, 30, 20);
    EXPECT_EQ(printer.getLeftMargin(), 22);
    EXPECT_EQ(printer.getTopMargin(), 38);
    EXPECT_EQ(printer.getRightMargin(), -18 + 600 - 20);
    EXPECT_EQ(printer.getBottomMargin(), -12 + 800 - 30);
    EXPECT_EQ(printer.getWidth(), 562 - 22);
    // Changed behind the printer's back, with no call to tell it, so an edge kept from an earlier
    // read would be wrong here.
    printer.fake->width = 400; // another paper chosen
    EXPECT_EQ(printer.getRightMargin(), -18 + 400 - 20);

    Printer fresh;
    fresh.setMargins(0, 0, 0, 0);
    EXPECT_EQ(fresh.getRightMargin(), fresh.printer().pageLayout().fullRectPoints().width())
        << "an edge read first makes the page setup";
}

struct NoRoomCase
{
    const char *name;
    // In the order setMargins() takes them. On a page 600 wide, 300 at left and right puts both
    // edges at 300; 500 at top and bottom of 800 puts the bottom at 300, above the top.
    qint64 top, left, bottom, right;
};

class PagePrinterNoRoom : public PagePrinter, public testing::WithParamInterface<NoRoomCase>
{};

TEST_P(PagePrinterNoRoom, a_frame_without_width_or_height_is_refused_before_any_dialog)
{
    const NoRoomCase &c = GetParam();
    printer.fake = Printer::PageGeometry{0, 0, 600, 800};
    printer.setMargins(c.top, c.left, c.bottom, c.right);
    // A dialog, if asked, would agree to print, so the refusal can come only from the frame.
    printChosen = true;
    EXPECT_EQ(printer.handlePrint(true), Printer::NoRoom);
    EXPECT_EQ(printDialogs, 0);
    EXPECT_TRUE(printer.calls.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Frames, PagePrinterNoRoom,
                         testing::Values(NoRoomCase{"right_on_left", 0, 300, 0, 300},
                                         NoRoomCase{"bottom_on_top", 400, 0, 400, 0},
                                         NoRoomCase{"crossed", 500, 0, 500, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PagePrinter, a_cancelled_dialog_prints_nothing_and_calls_no_hook)
{
    // Cancelling is no error: it returns 0 just as a finished run does, and the missing file and
    // hooks tell them apart.
    EXPECT_EQ(printer.handlePrint(true), 0);
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(printer.calls.isEmpty());
    EXPECT_EQ(printer.pageNumber(), 0);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(PagePrinter, a_page_break_outside_a_run_does_nothing)
{
    LogLines logs;
    LogWindow *previous = Logger::logWindow();
    Logger::setLogWindow(&logs);
    printer.PrintPageBreak();
    // The log window is shared by the whole program, so it is put back before the checks and
    // before logs goes out of scope.
    Logger::setLogWindow(previous);
    EXPECT_TRUE(printer.calls.isEmpty());
    EXPECT_EQ(printer.pageNumber(), 0);
    EXPECT_TRUE(logs.lines.join(u'\n').contains(u"page break outside a print run"_s))
        << logs.lines.join(u'\n').toStdString();
}

TEST_F(PagePrinter, a_run_left_by_an_error_still_ends_the_job)
{
    // One break and then the error: page 1 is finished and page 2 begun, which makes the two pages
    // counted below.
    printer.breaks = 1;
    printer.throwInContents = true;
    EXPECT_THROW(printer.handlePrint(false), std::runtime_error);
    EXPECT_EQ(printer.printGraphics(), nullptr);
    if (havePdfTools()) {
        EXPECT_EQ(pdfPageCount(pdf), 2) << "the pages so far are a whole document";
    }
    // Undoes the setup so that the same printer can make a plain run, with the usual five hooks.
    printer.throwInContents = false;
    printer.breaks = 0;
    printer.calls.clear();
    EXPECT_EQ(printer.handlePrint(false), 0) << "the next run starts afresh";
    EXPECT_EQ(printer.calls.size(), 5);
}

TEST_F(PagePrinter, a_printer_that_does_not_open_is_reported)
{
    // The folder does not exist, so the file cannot be opened; the run must end before its first
    // hook.
    printer.printer().setOutputFileName(dir.filePath(u"no such folder/run.pdf"_s));
    EXPECT_EQ(printer.handlePrint(false), Printer::NoPrintJob);
    EXPECT_TRUE(printer.calls.isEmpty());
}

} // namespace
