/*
 * Prints transcripts through the window's File menu into PDF files and checks the messages, the
 * printer's state and the pages read back from the file. The fixtures replace the print dialog
 * with a callback that picks the file and the paper, so a test sets up its document and target
 * first, then chooses the menu item, then looks at the result. Page checks work in points and
 * compare word boxes or pixels with the margins and with the header and footer bands inside them.
 * Checks that need the PDF tools are skipped where these are not installed. The last two tests use
 * the printing classes directly, without a window.
 */
#include "menutesting.h"
#include "printtesting.h"

#include "window/gui/styledtextprinter.h"
#include "window/gui/transcriptprinter.h"

#include "controls/gui/transcriptfield.h"
#include "controls/transcriptsyntaxmanager.h"

#include "support/shots.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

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

// Prints on Letter paper into a PDF file, as if the user chose it in the print dialog.
class WindowPrinting : public testing::Test
{
protected:
    WindowPrinting()
    {
        // Counts the call before it decides, so a cancelled dialog is counted as well. An accepted
        // one sets format, file and paper on the printer it is given, which is how the choice
        // reaches the print job.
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
    // The file to print to. Left empty, the print dialog behaves as if the user cancelled it.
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
    // Setting the margins may mark the document as changed, so the flag is cleared here; the check
    // at the end then speaks for the printing alone.
    f.doc(w).setDirty(false, false);
    // With a target set, a dialog that did open would be accepted and leave a file, which the test
    // would notice.
    printTo = f.dir.filePath(u"never.pdf"_s);
    // The paper is set by hand because the overlap is judged before the dialog callback could
    // choose Letter: 5 + 5 inches is more than 8.5.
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

    // The checks above need no outside tool, so they count even where the text cannot be read back
    // and the rest is skipped.
    const std::optional<QString> printed = pdfText(*printTo);
    if (!printed)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(printed->contains(u"Line 1 of the interview"_s));
    EXPECT_TRUE(printed->contains(u"Line 120 of the interview"_s));
    EXPECT_TRUE(printed->contains(u"untitled"_s)) << "the title heads the page";
    EXPECT_TRUE(printed->contains(u"page 1"_s));
    // The last footer must carry the number at which the printer stopped counting.
    EXPECT_TRUE(printed->contains(u"page %1"_s.arg(w->printer()->pageNumber())));
}

TEST_F(WindowPrinting, a_cancelled_print_dialog_prints_and_says_nothing)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"text"_s));
    // No target was set, so the callback returns false. The page number stays 0 because no page
    // was begun.
    ASSERT_TRUE(f.menus.choose(w, u"FilePrint"_s));
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(f.runner.messages().isEmpty());
    EXPECT_EQ(w->printer()->pageNumber(), 0);
}

TEST_F(WindowPrinting, a_print_job_that_cannot_start_is_reported)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"text"_s));
    // The folder does not exist, so the PDF file cannot be opened. This shows only after the
    // dialog was accepted, when the job starts.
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
    // A second window, opened before the page setup, shows that the landscape choice is kept per
    // window and not shared.
    TranscriptWindow *other = f.openShown(f.documentWithMedia(u"text"_s));
    ASSERT_TRUE(f.menus.choose(w, u"FilePageSetup"_s));
    EXPECT_EQ(pageSetups, 1);
    EXPECT_EQ(w->printer()->printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(other->printer()->printer().pageLayout().orientation(), QPageLayout::Portrait);
}

// Margins go in as top, side, bottom, side and come out in whole points with the fraction cut off.
// Unit 3 is millimetres: 25.4 mm gives 72, 25 mm is 70.87 and gives 70, 50.8 mm gives 144, and 10
// mm is 28.35 and gives 28.
TEST_F(WindowPrinting, the_printer_gets_the_documents_margins_in_its_units)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"text"_s));
    f.doc(w).setPrintMargins(TranscriptDocument::newPrintMargins(25.4, 25, 50.8, 10));
    f.doc(w).setPrintUnits(3);
    w->setPrinterMargins();
    EXPECT_EQ(w->printer()->margins(), (WindowCommands::PointMargins{72, 70, 144, 28}));
    f.doc(w).setPrintUnits(7);
    w->setPrinterMargins();
    // 25.4 inches are 1828.8 points, cut to 1828, which is 25 * 72 + 28.
    EXPECT_EQ(w->printer()->margins().top, 25 * 72 + 28) << "an unknown unit counts as inches";
}

TEST_F(WindowPrinting, autosave_backs_up_a_dirty_document_before_printing)
{
    f.preferences.setAutosaveEnabled(true);
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"text"_s));
    // Typing goes into the editor only, so the document has to take over the text before it is
    // backed up; the last check compares the two.
    w->MyTranscript()->insertPlainText(u"typed "_s);
    const qsizetype before = f.backupCount();
    // No target is set, so the dialog is cancelled. The backup is expected all the same, as it
    // comes before the printing.
    ASSERT_TRUE(f.menus.choose(w, u"FilePrint"_s));
    EXPECT_EQ(f.backupCount(), before + 1);
    EXPECT_EQ(f.doc(w).transcript().toString(), w->MyTranscript()->toPlainText());
}

// --- the transcript on A4 paper, read back from the PDF ---------------------------------------

namespace {

// A4 paper in points, 72 to the inch. With the margins and bands below, the body runs from 72 + 36
// = 108 down to 842 - 72 - 36 = 734.
constexpr double A4Width = 595;
constexpr double A4Height = 842;
constexpr double Margin = 72;
// The height kept for the title at the top and for the page number at the bottom, both inside the
// margins.
constexpr double Band = 36;
constexpr double Slack = 1.5; // word boxes come from the font's ascent and descent

// A 200-line transcript with a time code on every line, printed to a PDF file on A4 paper with
// 1-inch margins.
class TranscriptPdf : public testing::Test
{
protected:
    TranscriptPdf()
    {
        // Accepts every time. The callback reads the file name when the dialog is asked for, not
        // when it is installed.
        f.services.printDialogs.print = [this](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            return true;
        };
    }

    static QString transcript(int lines)
    {
        QString text;
        for (int line = 1; line <= lines; ++line)
            text += u"[00:%1:%2.00] Line %3 of the interview\n"_s.arg(line / 60, 2, 10, QChar(u'0'))
                        .arg(line % 60, 2, 10, QChar(u'0'))
                        .arg(line);
        return text;
    }

    // Sets the font on both the editor and its document, so the size is known to the tests that
    // compare printed heights. One unit of margin in unit 1 is an inch, which matches the Margin
    // constant.
    TranscriptWindow *window(const QString &text, double points)
    {
        TranscriptWindow *w = f.openShown(f.documentWithMedia(text));
        QFont font(u"DejaVu Sans"_s);
        font.setPointSizeF(points);
        w->MyTranscript()->setFont(font);
        w->MyTranscript()->document()->setDefaultFont(font);
        f.doc(w).setPrintMargins(TranscriptDocument::newPrintMargins(1, 1, 1, 1));
        f.doc(w).setPrintUnits(1);
        return w;
    }

    // Runs the colouring until the last block carries its time code's colour.
    static bool coloured(TranscriptWindow *w)
    {
        QTextDocument *document = w->MyTranscript()->document();
        // Emitting timeout by hand runs the connected slots at once instead of after the timer's
        // interval. The last block is empty because the text ends in a newline, so the block
        // before it is the one to watch. The wait gives up after 60 seconds and returns false.
        return QTest::qWaitFor(
            [&] {
                w->StyleTextTimer()->timeout({});
                w->syntax()->parseImmediately();
                w->StyleTextTimer()->timeout({});
                return !document->lastBlock().previous().layout()->formats().isEmpty();
            },
            60000);
    }

    // Every line of transcript(count) once in the printed text, none lost or doubled at a break.
    static void expectEveryLineOnce(const QString &printed, int count)
    {
        for (int line = 1; line <= count; ++line)
            EXPECT_EQ(printed.count(u"Line %1 of the interview"_s.arg(line)), 1) << line;
    }

    // Each line starts with its time code, so the first format run of the first block is the
    // code's. Without any run the colour is invalid, which the caller checks before it relies on
    // it.
    static QColor codeColour(TranscriptWindow *w)
    {
        const QList<QTextLayout::FormatRange> runs
            = w->MyTranscript()->document()->firstBlock().layout()->formats();
        return runs.isEmpty() ? QColor() : runs.first().format.foreground().color();
    }

    // As the title bar shows it.
    static QString title(TranscriptWindow *w)
    {
        // Qt keeps the "[*]" placeholder in the title string and only swaps it for an asterisk, or
        // nothing, on display; the printed header has to match the displayed form.
        return w->windowTitle().replace(u"[*]"_s, w->isWindowModified() ? u"*"_s : QString());
    }

    MenuFixture f;
    QString pdf = f.dir.filePath(u"transcript.pdf"_s);
};

// Whether a pixel has about the hue of the colour and is clearly not grey.
bool sameHue(QRgb pixel, const QColor &colour)
{
    // Black, white and grey pixels have little or no saturation, and their hue says nothing. A
    // colour without a hue reports -1 and matches no pixel.
    const QColor seen(pixel);
    if (seen.hsvSaturation() < 90 || colour.hsvHue() < 0)
        return false;
    // Hue is an angle, so the shorter way round counts: 350 and 10 are 340 apart one way but 20
    // the other, and so they match.
    const int apart = std::abs(seen.hsvHue() - colour.hsvHue());
    return std::min(apart, 360 - apart) < 25;
}

} // namespace

TEST_F(TranscriptPdf, every_page_has_the_title_its_number_and_words_only_in_their_bands)
{
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    TranscriptWindow *w = window(transcript(200), 11);
    ASSERT_TRUE(f.menus.choose(w, u"FilePrint"_s));
    const int pages = pdfPageCount(pdf);
    ASSERT_GT(pages, 2);
    EXPECT_EQ(pages, w->printer()->pageNumber());

    // The tool ends a page with a form feed, so entry 0 is page 1. The text after the last form
    // feed can add one more entry, hence at least as many entries as pages.
    const QStringList pageTexts = pdfText(pdf)->split(u'\f');
    ASSERT_GE(pageTexts.size(), pages);
    for (int page = 1; page <= pages; ++page) {
        const QString &text = pageTexts.at(page - 1);
        EXPECT_TRUE(text.contains(title(w))) << page;
        EXPECT_TRUE(text.contains(u"page %1"_s.arg(page))) << page;
        // The next page's number must not appear yet, which would happen if the count ran ahead of
        // the pages.
        EXPECT_FALSE(text.contains(u"page %1"_s.arg(page + 1))) << page;
    }
    EXPECT_TRUE(pageTexts.at(pages - 1).contains(u"Line 200 of the interview"_s));
    // The pages are joined again, so a line dropped or repeated at a page break shows up in the
    // count.
    expectEveryLineOnce(pageTexts.join(QString()), 200);

    const QStringList titleWords = title(w).split(u' ', Qt::SkipEmptyParts);
    const QList<PdfWord> words = pdfWords(pdf);
    ASSERT_FALSE(words.isEmpty());
    int header = 0;
    int footer = 0;
    // Each word is sorted by its place: a top above 106.5 makes it header, a bottom below 735.5
    // makes it footer, and the rest is body. Transcript text that strays into a band then fails as
    // a word that does not belong there. The side margins hold for all three.
    for (const PdfWord &word : words) {
        const QString where = u"%1 on page %2 at %3"_s.arg(word.text).arg(word.page).arg(word.box.top());
        EXPECT_GE(word.box.left(), Margin - Slack) << where.toStdString();
        EXPECT_LE(word.box.right(), A4Width - Margin + Slack) << where.toStdString();
        if (word.box.top() < Margin + Band - Slack) {
            ++header;
            EXPECT_TRUE(titleWords.contains(word.text)) << where.toStdString();
            EXPECT_GE(word.box.top(), Margin - Slack) << where.toStdString();
            EXPECT_LE(word.box.bottom(), Margin + Band + Slack) << where.toStdString();
        } else if (word.box.bottom() > A4Height - Margin - Band + Slack) {
            ++footer;
            EXPECT_TRUE(word.text == u"page"_s || word.text == QString::number(word.page))
                << where.toStdString();
            // The footer has to end a point above the bottom margin, at 769, plus the slack for
            // the font's box.
            EXPECT_LE(word.box.bottom(), A4Height - Margin - 1 + Slack) << where.toStdString();
        } else {
            EXPECT_GE(word.box.top(), Margin + Band - Slack) << where.toStdString();
        }
    }
    // The totals prove that no page lacks its title or footer: each has every title word once, and
    // "page" with its number makes two.
    EXPECT_EQ(header, pages * titleWords.size());
    EXPECT_EQ(footer, pages * 2);
}

// The size of the transcript's font and the whole size expected for the header and footer.
struct BandFontCase
{
    double transcriptPoints;
    qint64 bandPoints;
};

class TranscriptPdfFonts : public TranscriptPdf, public testing::WithParamInterface<BandFontCase>
{};

TEST_P(TranscriptPdfFonts, header_and_footer_take_the_texts_family_at_no_more_than_11_points)
{
    const BandFontCase &c = GetParam();
    TranscriptWindow *w = window(transcript(5), c.transcriptPoints);
    ASSERT_TRUE(f.menus.choose(w, u"FilePrint"_s));
    // The font check needs no PDF tools, so it comes before the skip.
    EXPECT_EQ(w->printer()->printFont().mSize, c.bandPoints);
    EXPECT_EQ(w->printer()->printFont().mName, u"DejaVu Sans"_s);
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    double footerHeight = 0;
    double bodyHeight = 0;
    // "page" is found in the footer and "interview" in each transcript line, so these two words
    // give one height for each font. Lines of one font have one height, so it does not matter
    // which occurrence is kept.
    for (const PdfWord &word : pdfWords(pdf)) {
        if (word.text == u"page"_s)
            footerHeight = word.box.height();
        else if (word.text == u"interview"_s)
            bodyHeight = word.box.height();
    }
    // Without a body word the division below would be by zero.
    ASSERT_GT(bodyHeight, 0);
    // Box heights grow with the point size within one family, so their ratio tests the sizes
    // really printed: 11 / 14 is about 0.79 and 9 / 9.5 about 0.95.
    EXPECT_NEAR(footerHeight / bodyHeight, c.bandPoints / c.transcriptPoints, 0.03);
}

// 14 points are held down to the limit of 11; 9.5 is under it and loses its fraction, which gives
// 9.
INSTANTIATE_TEST_SUITE_P(Sizes, TranscriptPdfFonts,
                         testing::Values(BandFontCase{14, 11}, BandFontCase{9.5, 9}),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST_F(TranscriptPdf, time_codes_print_in_their_colour_and_ink_stays_inside_the_margins)
{
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    TranscriptWindow *w = window(transcript(200), 12);
    // The colouring has to be finished before printing, as the print takes its colours from the
    // window's text at that moment.
    ASSERT_TRUE(coloured(w));
    const QColor colour = codeColour(w);
    ASSERT_TRUE(colour.isValid());
    // A greyish colour would never pass sameHue(), and the search for coloured codes below would
    // fail for the wrong reason.
    ASSERT_GT(colour.hsvSaturation(), 90) << "the time-code colour is a colour";
    ASSERT_TRUE(f.menus.choose(w, u"FilePrint"_s));
    EXPECT_TRUE(w->MyTranscript()->document()->firstBlock().layout()->formats().size() > 0)
        << "the window's text keeps its colouring";
    expectEveryLineOnce(*pdfText(pdf), 200);

    const QImage page = pdfPageImage(pdf, 1).convertToFormat(QImage::Format_RGB32);
    // At this size one pixel is one point, so word boxes in points can be used as pixel
    // coordinates without scaling.
    ASSERT_EQ(page.size(), QSize(int(A4Width), int(A4Height)));
    const QList<PdfWord> words = pdfWords(pdf);
    const auto hasHue = [&](const QRectF &box) {
        // Clipped to the page, since reading a pixel outside the image is not valid. The right and
        // bottom of a QRect are its last pixels, so both loops include them.
        const QRect area = box.toAlignedRect().intersected(page.rect());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (sameHue(page.pixel(x, y), colour))
                    return true;
            }
        }
        return false;
    };
    int codes = 0;
    int plain = 0;
    for (const PdfWord &word : words) {
        if (word.page != 1)
            continue;
        if (word.text.startsWith(u"[00:"_s)) {
            EXPECT_TRUE(hasHue(word.box)) << word.text.toStdString();
            ++codes;
        } else if (word.text == u"interview"_s) {
            EXPECT_FALSE(hasHue(word.box)) << "the rest stays black";
            ++plain;
        }
    }
    EXPECT_GT(codes, 10);
    // A line has one time code and one "interview", so equal counts mean that both halves of each
    // line on the page were looked at. More than 10 rules out a page with almost nothing to check.
    EXPECT_EQ(codes, plain);

    int ink = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // Pixels lighter than 240 are taken as paper, so the faint edges of smoothed letters
            // do not count as ink.
            if (qGray(page.pixel(x, y)) > 240)
                continue;
            ++ink;
            // One point of tolerance on each side: ink may lie from 71 to 524 across and from 71
            // to 771 down.
            const bool inside = x >= Margin - 1 && x <= A4Width - Margin + 1 && y >= Margin - 1
                                && y <= A4Height - Margin + 1;
            ASSERT_TRUE(inside) << "ink at " << x << "," << y;
        }
    }
    // An empty page would pass the margin check, so a fair amount of ink is required as well.
    EXPECT_GT(ink, 1000);

    // Pictures for a person to look at, kept only when a folder for them is set; nothing is
    // checked on them.
    if (!shotFolder().isEmpty()) {
        for (int number : {1, 2})
            keepShot(pdfPageImage(pdf, number), u"printed-page%1.png"_s.arg(number));
    }
}

TEST_F(TranscriptPdf, a_line_taller_than_the_body_gets_a_page_of_its_own_and_the_run_goes_on)
{
    TranscriptWindow *w = window(u"before\nM\nafter"_s, 12);
    // Block 1 is the "M" between the two normal lines. Only its characters get the huge size, so
    // its neighbours show what happens before and after it.
    QTextCursor cursor(w->MyTranscript()->document()->findBlockByNumber(1));
    cursor.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat huge;
    huge.setFontPointSize(400);
    cursor.mergeCharFormat(huge);
    // 2.5 inches above and below leave 410 points between the bands: less than the line.
    f.doc(w).setPrintMargins(TranscriptDocument::newPrintMargins(2.5, 1, 2.5, 1));
    ASSERT_TRUE(f.menus.choose(w, u"FilePrint"_s));
    // "before", the huge line and "after" take a page each. A printer that waited for room for the
    // huge line would never get to the third.
    EXPECT_EQ(w->printer()->pageNumber(), 3);
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    EXPECT_EQ(pdfPageCount(pdf), 3);
    const QStringList pages = pdfText(pdf)->split(u'\f');
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages.at(0).contains(u"before"_s));
    EXPECT_TRUE(pages.at(2).contains(u"after"_s));
}

TEST_F(TranscriptPdf, a_title_wider_than_the_frame_wraps_inside_the_band)
{
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    TranscriptWindow *w = window(transcript(3), 11);
    QString longTitle;
    for (int i = 0; i < 40; ++i)
        longTitle += u"Title%1 "_s.arg(i);
    // Forty words are far wider than the 451 points between the side margins, so the header has to
    // wrap. The title is set on the window before printing, since the header takes it from there.
    w->setWindowTitle(longTitle);
    ASSERT_TRUE(f.menus.choose(w, u"FilePrint"_s));
    // Starts at the foot of the page and drops to the top of the highest time code, which marks
    // where the body begins.
    double firstBody = A4Height;
    for (const PdfWord &word : pdfWords(pdf)) {
        if (word.text.startsWith(u"Title"_s)) {
            EXPECT_LE(word.box.bottom(), Margin + Band + Slack) << word.text.toStdString();
        } else if (word.text.startsWith(u"[00:"_s)) {
            firstBody = std::min(firstBody, word.box.top());
        }
    }
    EXPECT_GE(firstBody, Margin + Band - Slack) << "the text does not move";
}

TEST(StyledTextPrinter, a_copy_of_the_text_gets_the_colouring_that_cloning_drops)
{
    QTextDocument source;
    source.setPlainText(u"[00:00:01.00] one\ntwo"_s);
    QTextLayout::FormatRange code;
    code.start = 0;
    // "[00:00:01.00]" is 13 characters long, so the run covers the time code and leaves " one"
    // plain.
    code.length = 13;
    code.format.setForeground(QColor(0, 0, 160));
    // These formats belong to the block's layout and not to the document's own content, which is
    // why clone() leaves them behind.
    source.firstBlock().layout()->setFormats({code});
    std::unique_ptr<QTextDocument> copy(source.clone());
    ASSERT_TRUE(copy->firstBlock().layout()->formats().isEmpty())
        << "if Qt ever keeps them, the copying is no longer needed";
    StyledTextPrinter::copyLayoutFormats(source, *copy);
    const QList<QTextLayout::FormatRange> copied = copy->firstBlock().layout()->formats();
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied.first().start, 0);
    EXPECT_EQ(copied.first().length, 13);
    EXPECT_EQ(copied.first().format.foreground().color(), QColor(0, 0, 160));
    // The second block had no formats in the source and must not receive those of the first.
    EXPECT_TRUE(copy->lastBlock().layout()->formats().isEmpty());
}

namespace {

// The plain-text body, in the header's font.
class PlainBodyPrinter : public TranscriptPrinter
{
public:
    using TranscriptPrinter::TranscriptPrinter;
    void PrintContents() override { printEditField_old(); }
};

} // namespace

TEST(PlainBodyPrinting, the_plain_text_body_fills_pages_between_the_bands)
{
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"plain.pdf"_s);
    QTextEdit text;
    text.setFont(QFont(u"DejaVu Sans"_s, 10));
    QString lines;
    for (int line = 1; line <= 150; ++line)
        lines += u"Plain line %1\n"_s.arg(line);
    text.setPlainText(lines);
    // No window or dialog callback takes part here, so the format, file, paper and margins have to
    // be set on the printer before handlePrint() starts the job.
    PlainBodyPrinter printer(text, [] { return u"Plain"_s; }, nullptr);
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(pdf);
    printer.printer().setPageSize(QPageSize(QPageSize::A4));
    printer.setMargins(72, 72, 72, 72);
    ASSERT_EQ(printer.handlePrint(false), 0);
    EXPECT_GT(printer.pageNumber(), 1);
    EXPECT_EQ(pdfPageCount(pdf), printer.pageNumber());
    const QString printed = *pdfText(pdf);
    EXPECT_TRUE(printed.contains(u"Plain line 1\n"_s) || printed.contains(u"Plain line 1 "_s));
    EXPECT_TRUE(printed.contains(u"Plain line 150"_s));
    for (const PdfWord &word : pdfWords(pdf)) {
        // The title is "Plain", so that word stands in the header as well. "line" occurs only in
        // the body and can be held to the space between the bands.
        if (word.text == u"line"_s) {
            EXPECT_GE(word.box.top(), Margin + Band - Slack);
            EXPECT_LE(word.box.bottom(), A4Height - Margin - Band + Slack);
        }
    }
}
