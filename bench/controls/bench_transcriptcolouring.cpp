// The transcript colouring against a bare QTextEdit with a QSyntaxHighlighter (the parser's open
// pattern), both shown offscreen, over a generated transcript of 250,000 characters with about
// 2,200 time codes in mixed forms. Each benchmark runs once and reports in milliseconds:
// - TypingInBursts: 300 keystrokes in bursts of 10, each timed from the key to the end of its
//   repaint (p50, p99); after each burst the style timer's calls as the window makes them, the
//   longest main-thread block of each pause (p99 over the 30 pauses). Targets: keystroke ratios
//   within 1.2, the pause p99 within 2 times the bare keystroke p99.
// - Opening: setPlainText until the visible codes are coloured and painted (median of 5).
//   Target: within 2 times the bare setPlainText and first paint.

#include "controls/gui/transcriptfield.h"
#include "controls/gui/transcriptfieldsyntaxtext.h"
#include "controls/hunspellchecker.h"
#include "controls/transcriptsyntaxmanager.h"
#include "storage/apppreferences.h"
#include "transcript/transcriptparser.h"
#include "support/guibenchmark.h"
#include "support/timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// The number of pauses too, as each burst ends in one: 30 samples for the pause figures, 300 for
// the keystrokes.
constexpr int Bursts = 30;
constexpr int KeysPerBurst = 10;
constexpr int Openings = 5;

// Each line is a time code in one of four forms, then at least 95 characters of words. Lines are
// four seconds apart.
QString makeTranscript()
{
    static const QStringList words
        = {u"the"_s,        u"interview"_s, u"speaker"_s, u"said"_s,    u"that"_s,  u"we"_s,
           u"should"_s,     u"record"_s,    u"every"_s,   u"meeting"_s, u"and"_s,   u"then"_s,
           u"transcribe"_s, u"it"_s,        u"quickly"_s, u"before"_s,  u"lunch"_s, u"because"_s,
           u"memory"_s,     u"fades"_s,     u"fast"_s,    u"okay"_s,    u"right"_s, u"so"_s};
    // A fixed seed, so every run measures the same text.
    QRandomGenerator random(7);
    QString text;
    text.reserve(260000);
    int line = 0;
    while (text.size() < 250000) {
        const int s = line * 4;
        const QString time = QString::asprintf("%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
        switch (line % 4) {
        case 0:
            text += u'[' + time + u".12] "_s;
            break;
        case 1:
            text += u"(Bob "_s + time + u") "_s;
            break;
        case 2:
            text += time + u' ';
            break;
        default:
            text += u'[' + time.mid(3) + u"] "_s;
            break;
        }
        // The last word may run past this end, since the length is checked only between words.
        // Lengths count UTF-16 units, so the emoji, a surrogate pair, counts as two.
        const qsizetype end = text.size() + 95;
        while (text.size() < end) {
            text += words[random.bounded(int(words.size()))];
            text += random.bounded(40) == 0 ? u" \U0001F600 "_s : u" "_s;
        }
        text += u'\n';
        ++line;
    }
    return text;
}

// Generated at the first call and kept, so both editors are given the same string.
const QString &transcript()
{
    static const QString text = makeTranscript();
    return text;
}

// The yardstick's colouring: QSyntaxHighlighter calls it for each changed block on the main
// thread, with no parse in the background.
class OpenPatternHighlighter : public QSyntaxHighlighter
{
public:
    explicit OpenPatternHighlighter(QTextDocument *document)
        : QSyntaxHighlighter(document)
    {
        m_code.setForeground(QColor(0x00, 0x00, 0xB0));
    }

protected:
    void highlightBlock(const QString &text) override
    {
        // Sees the text of one block at a time, so a match cannot reach across lines.
        QRegularExpressionMatchIterator it = TranscriptParser::openPattern().globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), m_code);
        }
    }

private:
    QTextCharFormat m_code;
};

using QixBench::millisecondsOf;

// Takes the nearest rank and needs at least one value, since size() - 1 would wrap on an empty
// list. It sorts its own copy. For p = 0.99, 300 values give index 296 and 30 values give index
// 29, so the p99 of the pauses is the longest one.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// The key code is Key_A for every letter; the character to insert comes from the event's text.
// sendEvent returns after the editor has handled the key, and processEvents then runs the repaint,
// so a caller that times this gets both.
void typeKey(QTextEdit &edit, QChar key)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(key));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(key));
    QApplication::sendEvent(&edit, &press);
    QApplication::sendEvent(&edit, &release);
    QCoreApplication::processEvents(); // the repaint
}

void placeCaret(QTextEdit &edit, int block)
{
    const QTextBlock target = edit.document()->findBlockByNumber(block);
    QTextCursor cursor(target);
    // At most 40 characters into the block. length() counts the block's separator, so length() - 1
    // is the last place still inside it.
    cursor.setPosition(target.position() + qMin(40, target.length() - 1));
    edit.setTextCursor(cursor);
}

// Has the first layout and paint done before anything is timed.
void show(QTextEdit &edit)
{
    edit.resize(900, 700);
    edit.show();
    QCoreApplication::processEvents();
}

// The transcript control with its colouring, as a document window sets it up.
struct Ours
{
    Ours()
        : spelling(HunspellChecker::open(HunspellChecker::systemFolder(), u"en_US"_s))
        , field(
              TranscriptFieldServices{nullptr, &preferences, spelling ? spelling->get() : nullptr})
        , text(field, nullptr)
        , manager(text, nullptr, preferences)
    {
        // Reports each change to the manager, the one from setPlainText as well as every key. The
        // lambda keeps this object's address, so an Ours must stay where it was built.
        QObject::connect(&field, &QTextEdit::textChanged, &field,
                         [this] { manager.handleTextChanged(); });
    }
    // Blocks the calling thread and handles no events meanwhile. It looks every 200 microseconds,
    // so the end of the parse can be noticed that much late; this falls within the opening time,
    // but not within the pause times.
    void waitForParse()
    {
        while (manager.getThreadProcessing())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    // The order matters: members are built from top to bottom, and each of the last three takes
    // pointers or references to those above it. They are destroyed in reverse, so nothing outlives
    // what it points to.
    AppPreferences preferences;
    Result<std::unique_ptr<HunspellChecker>> spelling;
    TranscriptField field;
    TranscriptFieldSyntaxText text;
    TranscriptSyntaxManager manager;
};

// Walks through an opening without a timer: set the text, launch the parse, wait, colour, paint.
// The second update must come after the wait, as it is the one that applies the finished parse.
void openOurs(Ours &ours)
{
    ours.field.setPlainText(transcript());
    ours.manager.updateField(200); // launches the parse
    ours.waitForParse();
    ours.manager.updateField(200); // visible lines first, then the rest within the budget
    QCoreApplication::processEvents();
}

void TypingInBursts(benchmark::State &state)
{
    for (auto _ : state) {
        Ours ours;
        show(ours.field);
        openOurs(ours);
        // One more turn for lines that the budget of the last update may have left over, so that
        // they do not fall into the typing.
        ours.manager.updateField(200);
        QTextEdit bare;
        OpenPatternHighlighter highlighter(bare.document());
        bare.setPlainText(transcript());
        show(bare);

        std::vector<double> ourKeys, bareKeys, pauses, spelling;
        // The seed fixes the blocks and letters, so runs are comparable.
        QRandomGenerator random(11);
        for (int burst = 0; burst < Bursts; ++burst) {
            // Blocks 5 to 29; both editors get the same one.
            const int block = 5 + random.bounded(25);
            placeCaret(ours.field, block);
            placeCaret(bare, block);
            QCoreApplication::processEvents(); // the caret's repaint belongs to neither key
            for (int key = 0; key < KeysPerBurst; ++key) {
                const QChar letter(u'a' + random.bounded(26));
                // Each letter goes to both editors in turn, so their texts stay the same and their
                // timings lie close together.
                ourKeys.push_back(millisecondsOf([&] { typeKey(ours.field, letter); }));
                bareKeys.push_back(millisecondsOf([&] { typeKey(bare, letter); }));
            }
            // The pause: the style timer fires, launches the parse, and fires again once the
            // parse is done; the spelling of the visible lines is refreshed too.
            double longest = millisecondsOf([&] { ours.manager.updateField(200); });
            // Not timed: the pause figure is about how long the main thread is held by one call,
            // not how long the parse takes.
            ours.waitForParse();
            longest = std::max(longest, millisecondsOf([&] {
                                   ours.manager.updateField(200);
                                   QCoreApplication::processEvents();
                               }));
            // Another tick, for what the one before left undone. The maximum is kept, not the sum:
            // blocks of 2, 5 and 3 ms count as 5.
            longest = std::max(longest, millisecondsOf([&] {
                                   ours.manager.updateField(200);
                                   QCoreApplication::processEvents();
                               }));
            pauses.push_back(longest);
            // Kept apart from the pause; it is reported but has no part in the targets.
            spelling.push_back(millisecondsOf([&] {
                ours.field.refreshSpelling();
                QCoreApplication::processEvents();
            }));
        }
        const double ourP50 = percentile(ourKeys, 0.5), ourP99 = percentile(ourKeys, 0.99);
        const double bareP50 = percentile(bareKeys, 0.5), bareP99 = percentile(bareKeys, 0.99);
        const double pauseP99 = percentile(pauses, 0.99);
        state.counters["key_p50_ms"] = ourP50;
        state.counters["key_p99_ms"] = ourP99;
        state.counters["bare_key_p50_ms"] = bareP50;
        state.counters["bare_key_p99_ms"] = bareP99;
        state.counters["key_p50_ratio"] = ourP50 / bareP50;
        state.counters["key_p99_ratio"] = ourP99 / bareP99;
        state.counters["pause_p99_ms"] = pauseP99;
        state.counters["pause_p99_to_bare_key_p99"] = pauseP99 / bareP99;
        state.counters["spelling_p99_ms"] = percentile(spelling, 0.99);
        // All three limits must hold. With bare keys at 1 ms (p50) and 2 ms (p99), ours may take
        // 1.2 ms and 2.4 ms, and a pause 4 ms.
        const bool met
            = ourP50 <= 1.2 * bareP50 && ourP99 <= 1.2 * bareP99 && pauseP99 <= 2 * bareP99;
        state.SetLabel(met ? "targets met" : "TARGET MISSED");
    }
}

// Every round uses new editors, shown before the clock starts, so making the window is not counted
// on either side.
void Opening(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<double> ours, bare;
        for (int i = 0; i < Openings; ++i) {
            Ours colouring;
            show(colouring.field);
            ours.push_back(millisecondsOf([&] { openOurs(colouring); }));

            QTextEdit edit;
            // Attached before the text is set, so the bare time includes the highlighting of the
            // whole document.
            OpenPatternHighlighter highlighter(edit.document());
            show(edit);
            bare.push_back(millisecondsOf([&] {
                edit.setPlainText(transcript());
                QCoreApplication::processEvents();
            }));
        }
        // Index 2 of the five sorted times, the median.
        const double ourMedian = percentile(ours, 0.5), bareMedian = percentile(bare, 0.5);
        state.counters["open_ms"] = ourMedian;
        state.counters["bare_open_ms"] = bareMedian;
        state.counters["open_ratio"] = ourMedian / bareMedian;
        state.SetLabel(ourMedian <= 2 * bareMedian ? "target met" : "TARGET MISSED");
    }
}

} // namespace

// One iteration, as the repetitions are inside. The time the framework prints covers the set-up
// too; the counters hold the results.
BENCHMARK(TypingInBursts)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Opening)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return QixBench::runWithApplication(argc, argv);
}
