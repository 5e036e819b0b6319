// Printing a 3-hour transcript (about 250 KB, 2,200 time codes, each coloured) to a PDF file
// on A4 paper with 1-inch margins: the window's printer (title and page number on every page,
// the text with its colours) beside Qt's own QTextDocument::print of the same text at the same
// margins, in the same run. Target: the printer within 1.5 times Qt's print.
#include "window/gui/transcriptprinter.h"

#include "sampletranscript.h"
#include "support/guibenchmark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

constexpr int Rounds = 3;

// What the transcript colouring leaves on the text: each time code's colour as a layout format
// of its block.
void colourTimeCodes(QTextDocument &document)
{
    static const QRegularExpression code(u"\\[\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\]"_s);
    QTextCharFormat colour;
    colour.setForeground(QColor(0, 0, 160));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QList<QTextLayout::FormatRange> ranges;
        for (const QRegularExpressionMatch &m : code.globalMatch(block.text()))
            ranges.append({int(m.capturedStart()), int(m.capturedLength()), colour});
        block.layout()->setFormats(ranges);
    }
}

void toPdf(QPrinter &printer, const QString &file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

void PrintTranscript(benchmark::State &state)
{
    QTextEdit text;
    text.setFont(QFont(u"DejaVu Sans"_s, 12));
    text.setPlainText(makeTranscript(3 * 3600));
    colourTimeCodes(*text.document());
    QTemporaryDir dir;

    qint64 ours = -1;
    qint64 qts = -1;
    qint64 pages = 0;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            TranscriptPrinter printer(text, [] { return u"interview.qixntr"_s; }, nullptr);
            toPdf(printer.printer(), dir.filePath(u"ours.pdf"_s));
            printer.setMargins(72, 72, 72, 72);
            QElapsedTimer clock;
            clock.start();
            const int result = printer.handlePrint(false);
            const qint64 elapsed = clock.elapsed();
            if (result != 0) {
                state.SkipWithError("the printer did not print");
                return;
            }
            ours = ours < 0 ? elapsed : std::min(ours, elapsed);
            pages = printer.pageNumber();

            QPrinter reference(QPrinter::HighResolution);
            toPdf(reference, dir.filePath(u"qt.pdf"_s));
            reference.setPageMargins(QMarginsF(72, 72, 72, 72), QPageLayout::Point);
            clock.restart();
            text.document()->print(&reference);
            const qint64 qtElapsed = clock.elapsed();
            qts = qts < 0 ? qtElapsed : std::min(qts, qtElapsed);
        }
    }
    const double ratio = double(ours) / double(std::max<qint64>(1, qts));
    state.counters["printer_ms"] = double(ours);
    state.counters["qt_print_ms"] = double(qts);
    state.counters["ratio"] = ratio;
    state.counters["pages"] = double(pages);
    state.SetLabel(ratio <= 1.5 ? "target met (<= 1.5)" : "TARGET MISSED (> 1.5)");
}

} // namespace

BENCHMARK(PrintTranscript)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return QixBench::runWithApplication(argc, argv);
}
