// Replace All on a generated 250 KB transcript with 5,000 hits in mixed case.
//
// The scan and join, in both case modes, against QString::replace on the same text and the
// same case. Target: within 2 times.
//
// The whole command on a shown transcript text (read the text, scan, join, select all, insert
// as one edit) against a bare QTextEdit doing only the select-all and insertText of the same
// result. Target: within 1.3 times.
//
// Find Next through the same text, per hit, and from the top to the last hit: reported.
#include "controls/gui/transcriptfield.h"
#include "window/gui/searchoptions.h"
#include "support/guibenchmark.h"
#include "support/timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

constexpr int Hits = 5000;

// About 250 KB: a time code, a speaker and talk on each line, one hit per line in one of three
// cases ("needle", "Needle", "NEEDLE" in turn).
QString makeTranscript()
{
    static const QString cases[] = {u"needle"_s, u"Needle"_s, u"NEEDLE"_s};
    QString text;
    text.reserve(260000);
    for (int i = 0; i < Hits; ++i) {
        const int s = i * 5;
        text += QString::asprintf("[%02d:%02d:%02d.00] Speaker %d: find the ", s / 3600,
                                  s / 60 % 60, s % 60, i % 4);
        text += cases[i % 3];
        text += u" in hay.\n"_s;
    }
    return text;
}

using QixBench::median;
using QixBench::millisecondsOf;

void ReplaceAllScan(benchmark::State &state)
{
    const QString text = makeTranscript();
    constexpr int Runs = 41;
    for (auto _ : state) {
        bool met = true;
        for (const bool caseSensitive : {false, true}) {
            const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
            std::vector<double> ours, qt;
            qsizetype count = 0;
            for (int i = 0; i < Runs; ++i) {
                ours.push_back(millisecondsOf([&] {
                    const SearchOptions::Replacement r
                        = SearchOptions::replaceAll(text, u"needle"_s, u"thread"_s, caseSensitive);
                    count = r.count;
                    benchmark::DoNotOptimize(r.text.size());
                }));
                qt.push_back(millisecondsOf([&] {
                    QString copy = text;
                    copy.replace(u"needle"_s, u"thread"_s, cs);
                    benchmark::DoNotOptimize(copy.size());
                }));
            }
            const std::string mode = caseSensitive ? "case" : "nocase";
            const double ratio = median(ours) / median(qt);
            state.counters["hits_" + mode] = double(count);
            state.counters["scan_join_" + mode + "_ms"] = median(ours);
            state.counters["qstring_replace_" + mode + "_ms"] = median(qt);
            state.counters["ratio_" + mode] = ratio;
            met = met && ratio <= 2.0;
        }
        state.counters["characters"] = double(text.size());
        state.SetLabel(met ? "targets met" : "TARGET MISSED");
    }
}

void ReplaceAllCommand(benchmark::State &state)
{
    const QString text = makeTranscript();
    const QString result
        = SearchOptions::replaceAll(text, u"needle"_s, u"thread"_s, false).text;
    TranscriptField field;
    QTextEdit bare;
    for (QTextEdit *edit : {static_cast<QTextEdit *>(&field), &bare}) {
        edit->resize(600, 700);
        edit->show();
        (void)QTest::qWaitForWindowExposed(edit);
    }
    SearchOptions options;
    options.setField(&field);
    options.setFindString(u"needle"_s);
    options.setReplaceString(u"thread"_s);
    constexpr int Runs = 7;
    for (auto _ : state) {
        std::vector<double> ours, plain;
        for (int i = 0; i < Runs; ++i) {
            field.setPlainText(text);
            QCoreApplication::processEvents();
            ours.push_back(millisecondsOf([&] { options.doReplaceAll(); }));
            if (field.toPlainText() != result)
                state.SkipWithError("the command did not replace every hit");
            QCoreApplication::processEvents();

            bare.setPlainText(text);
            QCoreApplication::processEvents();
            plain.push_back(millisecondsOf([&] {
                QTextCursor cursor(bare.document());
                cursor.select(QTextCursor::Document);
                cursor.insertText(result);
                bare.setTextCursor(cursor);
            }));
            QCoreApplication::processEvents();
        }
        const double ratio = median(ours) / median(plain);
        state.counters["command_ms"] = median(ours);
        state.counters["bare_insert_ms"] = median(plain);
        state.counters["ratio"] = ratio;
        state.SetLabel(ratio <= 1.3 ? "targets met" : "TARGET MISSED");
    }
}

void FindNext(benchmark::State &state)
{
    const QString text = makeTranscript();
    TranscriptField field;
    field.resize(600, 700);
    field.setPlainText(text);
    field.show();
    (void)QTest::qWaitForWindowExposed(&field);
    SearchOptions options;
    options.setField(&field);
    options.setFindString(u"needle"_s);
    constexpr int Steps = 200;
    for (auto _ : state) {
        field.setSelection(0, 0, ModeAwareTextArea::UnicodeMode::Characters);
        std::vector<double> steps;
        for (int i = 0; i < Steps; ++i)
            steps.push_back(millisecondsOf([&] { options.doFindNext(); }));
        // The last line's time code from the top: one scan over the whole text.
        options.setCaseSensitive(true);
        options.setFindString(QString::asprintf("[%02d:%02d:%02d.00]", (Hits - 1) * 5 / 3600,
                                                (Hits - 1) * 5 / 60 % 60, (Hits - 1) * 5 % 60));
        options.setStartAtTop(true);
        const double toLast = millisecondsOf([&] { options.doFindNext(); });
        options.setCaseSensitive(false);
        options.setFindString(u"needle"_s);
        state.counters["find_next_p50_ms"] = median(steps);
        state.counters["find_next_max_ms"] = *std::max_element(steps.begin(), steps.end());
        state.counters["top_to_last_ms"] = toLast;
    }
}

} // namespace

BENCHMARK(ReplaceAllScan)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceAllCommand)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FindNext)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return QixBench::runWithApplication(argc, argv);
}
