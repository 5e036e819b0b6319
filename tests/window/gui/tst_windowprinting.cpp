#include "menutesting.h"

#include "window/gui/transcriptprinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// The text of a PDF file as pdftotext reads it; none when the tool is missing.
std::optional<QString> pdfText(const QString &file)
{
    const QString tool = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, {u"-layout"_s, file, u"-"_s});
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Prints on Letter paper into a PDF file, as if the user chose it in the print dialog.
class WindowPrinting : public testing::Test
{
protected:
    WindowPrinting()
    {
        f.services.printDialogs.print = [this](QPrinter &printer, QWidget *) {
            ++printDialogs;
            if (!printTo)
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(*printTo);
            printer.setPageSize(QPageSize(QPageSize::Letter));
            return true;
        };
        f.services.printDialogs.pageSetup = [this](QPrinter &printer, QWidget *) {
            ++pageSetups;
            printer.setPageOrientation(QPageLayout::Landscape);
        };
    }

    MenuFixture f;
    std::optional<QString> printTo;
    int printDialogs = 0;
    int pageSetups = 0;
};

} // namespace

TEST_F(WindowPrinting, overlapping_margins_say_so_before_any_dialog_and_change_nothing)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"text"_s));
    // 5 inches from each side of 8.5-inch paper: the frame has no width.
    f.doc(w).setPrintMargins(TranscriptDocument::newPrintMargins(1, 5, 1, 5));
    f.doc(w).setDirty(false, false);
    printTo = f.dir.filePath(u"never.pdf"_s);
    w->printer()->printer().setPageSize(QPageSize(QPageSize::Letter));
    ASSERT_TRUE(f.menus.choose(w, u"FilePrint"_s));
    EXPECT_EQ(printDialogs, 0);
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_EQ(f.runner.messages().first().message, u"Print margins overlap."_s);
    EXPECT_EQ(f.runner.messages().first().explanation,
              u"Your print margins defined in 'Transcript Settings' leave no room to actually "
              u"print anything."_s);
    EXPECT_EQ(f.runner.messages().first().title, u"Printing Cancelled"_s);
    EXPECT_FALSE(QFileInfo::exists(*printTo));
    EXPECT_FALSE(f.doc(w).isDirty());
    EXPECT_EQ(f.doc(w).printUnits(), 1);
}

TEST_F(WindowPrinting, a_printed_pdf_holds_the_title_the_text_and_the_page_numbers)
{
    QString text;
    for (int line = 1; line <= 120; ++line)
        text += u"Line %1 of the interview\n"_s.arg(line);
    TranscriptWindow *w = f.openShown(f.documentWithMedia(text));
    printTo = f.dir.filePath(u"printed.pdf"_s);
    ASSERT_TRUE(f.menus.choose(w, u"FilePrint"_s));
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(f.runner.messages().isEmpty());
    ASSERT_TRUE(QFileInfo(*printTo).size() > 0);
    EXPECT_GT(w->printer()->pageNumber(), 1) << "120 lines take more than one page";

    const std::optional<QString> printed = pdfText(*printTo);
    if (!printed)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(printed->contains(u"Line 1 of the interview"_s));
    EXPECT_TRUE(printed->contains(u"Line 120 of the interview"_s));
    EXPECT_TRUE(printed->contains(u"untitled"_s)) << "the title heads the page";
    EXPECT_TRUE(printed->contains(u"page 1"_s));
    EXPECT_TRUE(printed->contains(u"page %1"_s.arg(w->printer()->pageNumber())));
}

TEST_F(WindowPrinting, a_cancelled_print_dialog_prints_and_says_nothing)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"text"_s));
    ASSERT_TRUE(f.menus.choose(w, u"FilePrint"_s));
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(f.runner.messages().isEmpty());
    EXPECT_EQ(w->printer()->pageNumber(), 0);
}

TEST_F(WindowPrinting, a_print_job_that_cannot_start_is_reported)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"text"_s));
    printTo = f.dir.filePath(u"no such folder/printed.pdf"_s);
    ASSERT_TRUE(f.menus.choose(w, u"FilePrint"_s));
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_EQ(f.runner.messages().first().message, u"Could not initialize a print job."_s);
    EXPECT_EQ(f.runner.messages().first().explanation,
              u"Try using the Page Setup menu item before printing again."_s);
    EXPECT_EQ(f.runner.messages().first().title, u"Printing Failed"_s);
}

TEST_F(WindowPrinting, page_setup_stays_with_the_windows_printer)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"text"_s));
    TranscriptWindow *other = f.openShown(f.documentWithMedia(u"text"_s));
    ASSERT_TRUE(f.menus.choose(w, u"FilePageSetup"_s));
    EXPECT_EQ(pageSetups, 1);
    EXPECT_EQ(w->printer()->printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(other->printer()->printer().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(WindowPrinting, the_printer_gets_the_documents_margins_in_its_units)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"text"_s));
    f.doc(w).setPrintMargins(TranscriptDocument::newPrintMargins(25.4, 25, 50.8, 10));
    f.doc(w).setPrintUnits(3);
    w->setPrinterMargins();
    EXPECT_EQ(w->printer()->margins(), (WindowCommands::PointMargins{72, 70, 144, 28}));
    f.doc(w).setPrintUnits(7);
    w->setPrinterMargins();
    EXPECT_EQ(w->printer()->margins().top, 25 * 72 + 28) << "an unknown unit counts as inches";
}

TEST_F(WindowPrinting, autosave_backs_up_a_dirty_document_before_printing)
{
    f.preferences.setAutosaveEnabled(true);
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"text"_s));
    w->MyTranscript()->insertPlainText(u"typed "_s);
    const qsizetype before = f.backupCount();
    ASSERT_TRUE(f.menus.choose(w, u"FilePrint"_s));
    EXPECT_EQ(f.backupCount(), before + 1);
    EXPECT_EQ(f.doc(w).transcript().toString(), w->MyTranscript()->toPlainText());
}
