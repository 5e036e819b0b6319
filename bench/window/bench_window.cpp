// Opening a document in its window until its text shows: a 3-hour transcript (about 250 KB,
// 2,200 time codes) with an MP4 beside the same without media (the media loads on its own,
// so it must not hold the text back), and per byte against a 20-minute transcript.
// Targets: with media / without media <= 1.2; 3 hours per byte / 20 minutes per byte <= 1.3.
//
// Stamping and clicking in the 3-hour transcript right after a keystroke (so the view is behind
// the text each time), p50 and p99, beside one bare parse of the same text in the same run,
// and the same edit in a bare text control (the part of a stamp that is the control's own).
// Target: each within 1.5 times the parse (one parse per act at most).
#include "app/documentwindow.h"
#include "app/transcriptdocumentsource.h"
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "base/zyl_broadcaster.h"
#include "controls/gui/transcriptfield.h"
#include "media/filetypemanager.h"
#include "media/filetypesets.h"
#include "media/gui/mediacontainer.h"
#include "storage/apppreferences.h"
#include "transcript/mediareference.h"
#include "transcript/transcriptcontent.h"
#include "transcript/transcriptdom.h"
#include "transcript/transcriptparser.h"
#include "transcript/transcriptdocument.h"
#include "ui/gui/menuregistry.h"
#include "window/gui/transcriptwindow.h"

#include "sampletranscript.h"
#include "support/guibenchmark.h"
#include "support/timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Times whole user acts on a real transcript window and sets medians and percentiles against a
// baseline taken in the same run. Program holds the shared surroundings (preferences, dialogs,
// menus, services), and each benchmark builds one, takes a new document from its source, fills it
// and moves it into a window that keeps references to Program, so the window must be deleted
// first. One benchmark opens and deletes a window for each sample. The other keeps one window and
// repeats typing, stamping and clicking in it.
constexpr int Openings = 15;

// The least a window needs from its application: it is told that the application is not quitting
// and that it is not the last window. The runner is public because Program builds its
// DialogUtilities on the same one, so window and dialogs share it.
class Host : public DocumentWindowHost
{
public:
    bool appQuitting() const override { return false; }
    bool isLastAppWindowClosing(QWidget *) override { return false; }
    DialogRunner &dialogRunner() override { return runner; }
    MenuRegistry *menuRegistry() override { return &menus; }
    ScriptedDialogRunner runner;
    MenuRegistry menus;
};

// The order of the members matters: each is built from ones declared above it (preferences from
// bus, dialogs from host.runner, factory and sources, source from dialogs), and they are destroyed
// in reverse. The services hold addresses of members, so a Program must stay where it was made.
struct Program
{
    Program()
    {
        source.setPreferences(&preferences);
        source.setBroadcaster(&bus);
        services.broadcaster = &bus;
        services.preferences = &preferences;
        services.dialogs = &dialogs;
        services.fileTypes = &fileTypes;
    }
    ZYL_Broadcaster bus;
    AppPreferences preferences{&bus};
    Host host;
    DialogFactory factory;
    BugReportSources sources;
    DialogUtilities dialogs{host.runner, factory, sources};
    TranscriptDocumentSource source{dialogs};
    FileTypeManager fileTypes;
    TranscriptWindowServices services;
};

// Milliseconds from making the window to the first paint of its text.
double openOnce(Program &p, const QString &text, const QString &media)
{
    std::unique_ptr<AppDocument> document = p.source.newDocument();
    // Taken before the document is moved into the window. The pointer stays good after the move,
    // since only ownership passes on, and it must not be used once the window is deleted.
    TranscriptDocument *transcript = TranscriptDocumentSource::unwrap(*document);
    transcript->setTranscript(TranscriptContent::fromPlainText(text));
    if (!media.isEmpty())
        transcript->setMedia(MediaReference::newFileReference(media, QString(),
                                                              transcript->services().preferences));
    document->setDirty(false);

    // The moment the text's first paint is done.
    struct PaintWatch : QObject
    {
        QElapsedTimer clock;
        double paintedAt = -1;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Other events, and paints after the first was timed, take their normal way to the
            // viewport.
            if (event->type() != QEvent::Paint || paintedAt >= 0)
                return false;
            // Without this, the sendEvent below would come back into this filter and recurse, as
            // paintedAt is still negative.
            watched->removeEventFilter(this);
            // Painted now, inside the paint the window was given.
            QApplication::sendEvent(watched, event);
            paintedAt = double(clock.nsecsElapsed()) / 1e6;
            // The paint has already been delivered above; returning false would paint the text a
            // second time.
            return true;
        }
    } watch;
    // Starts after the document is filled, so making the text is not counted but building the
    // window is.
    watch.clock.start();
    auto *window = new TranscriptWindow(std::move(document), *transcript, p.host, p.services);
    // A text edit paints its text on the viewport, not on itself, so the filter sits there. It is
    // installed before show() so that the first paint cannot slip past.
    window->MyTranscript()->viewport()->installEventFilter(&watch);
    window->show();
    // The result is the time noted in the filter, so whatever else this loop handles after the
    // paint in the same pass does not lengthen it.
    while (watch.paintedAt < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double elapsed = watch.paintedAt;
    delete window;
    // Carries out deletions put off with deleteLater, so that one opening's leftovers are not
    // cleared away inside the next one's timing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return elapsed;
}

using QixBench::median;

// Makes a 20-second clip, 640 by 360 at 25 frames a second (500 frames) with a tone. Returns an
// empty path if ffmpeg is not found, fails or needs more than 120 seconds, and the caller then
// skips the benchmark. The clip lies in dir and goes with it.
QString makeMp4(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"clip.mp4"_s);
    if (QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty())
        return {};
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, {u"-y"_s, u"-loglevel"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                               u"testsrc=size=640x360:rate=25:duration=20"_s, u"-f"_s, u"lavfi"_s,
                               u"-i"_s, u"sine=frequency=440:duration=20"_s, u"-c:v"_s,
                               u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s,
                               u"-shortest"_s, path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0 ? path : QString();
}

void OpenTranscript(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString mp4 = makeMp4(dir);
    if (mp4.isEmpty()) {
        state.SkipWithError("ffmpeg with an H.264 encoder is not installed");
        return;
    }
    Program p;
    const QString long3h = makeTranscript(3 * 3600);
    const QString short20 = makeTranscript(20 * 60);
    for (auto _ : state) {
        openOnce(p, long3h, mp4); // warms the media back end and the fonts
        std::vector<double> none, media, shortMedia;
        // The three kinds of opening take turns, so a machine that slows down during the run
        // affects all three medians alike.
        for (int i = 0; i < Openings; ++i) {
            none.push_back(openOnce(p, long3h, QString()));
            media.push_back(openOnce(p, long3h, mp4));
            shortMedia.push_back(openOnce(p, short20, mp4));
        }
        const double noneMs = median(none), mediaMs = median(media);
        const double shortMs = median(shortMedia);
        // Example: 90 ms for a text nine times as long as one that takes 15 ms gives 90 / (9 *
        // 15), a ratio of 0.67. A cost that does not depend on length weighs more on the short
        // text and lowers the ratio.
        const double perByteLong = mediaMs / double(long3h.size());
        const double perByteShort = shortMs / double(short20.size());
        state.counters["bytes_3h"] = double(long3h.size());
        state.counters["codes_3h"] = double(long3h.count(u'['));
        state.counters["open_3h_no_media_ms"] = noneMs;
        state.counters["open_3h_mp4_ms"] = mediaMs;
        state.counters["open_20min_mp4_ms"] = shortMs;
        state.counters["media_ratio"] = mediaMs / noneMs;
        state.counters["per_byte_ratio"] = perByteLong / perByteShort;
        const bool met = mediaMs <= 1.2 * noneMs && perByteLong <= 1.3 * perByteShort;
        state.SetLabel(met ? "targets met" : "TARGET MISSED");
    }
}

constexpr int Acts = 120;

// Sorts its own copy, so the caller's order stays. The index is cut to a whole number and held to
// the last value: with 120 values, 0.5 gives index 60 and 0.99 gives 118, the second largest.
// Needs at least one value.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

using QixBench::millisecondsOf;

void typeKey(QWidget *field, QChar letter)
{
    // The key code is 0, so the letter travels only as the event's text. sendEvent handles the
    // event before it returns, so the text has changed when typeKey is done.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(letter));
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
}

// The middle of the character at a position, in the text's viewport.
QPoint characterCentre(TranscriptField *field, int position)
{
    // A separate cursor on the same document, so measuring does not move the field's own cursor or
    // selection.
    QTextCursor cursor(field->document());
    cursor.setPosition(position);
    const QRect left = field->cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect right = field->cursorRect(cursor);
    return QPoint((left.x() + right.x()) / 2, left.center().y());
}

void StampAndClick(benchmark::State &state)
{
    Program p;
    const QString text = makeTranscript(3 * 3600);
    std::unique_ptr<AppDocument> document = p.source.newDocument();
    TranscriptDocument *transcript = TranscriptDocumentSource::unwrap(*document);
    transcript->setTranscript(TranscriptContent::fromPlainText(text));
    MediaReference clock(QString(), transcript->services().preferences);
    clock.type = u"offline"_s;
    clock.method = u"stopwatch"_s;
    clock.duration = 3 * 3600;
    transcript->setMedia(clock);
    document->setDirty(false);
    auto *window = new TranscriptWindow(std::move(document), *transcript, p.host, p.services);
    window->show();
    QTest::qWaitForWindowExposed(window);
    TranscriptField *field = window->MyTranscript();
    field->setFocus();
    MediaContainer *pane = window->getCurrentContainer();
    QTextEdit bare;
    bare.resize(window->MyTranscript()->size());
    bare.setPlainText(text);
    bare.show();
    QCoreApplication::processEvents();

    for (auto _ : state) {
        std::vector<double> parses, stamps, clicks, bareEdits;
        qint64 mostParses = 0;
        for (int i = 0; i < Acts; ++i) {
            TranscriptParser parser = window->createTranscriptParser();
            parser.setFrameRate(30);
            // Fetching the plain text is part of the timed parse; making the parser is not.
            parses.push_back(millisecondsOf([&] {
                benchmark::DoNotOptimize(parser.parseDOM(field->toPlainText()).spanCount());
            }));

            // A keystroke in the talk of the second line, then a stamp there.
            QTextCursor cursor = field->textCursor();
            // Looked up in the original text, which typing does not change, so each act starts at
            // the same position: with the newline at n, n + 30 is 29 characters into the second
            // line.
            cursor.setPosition(int(text.indexOf(u'\n')) + 30);
            field->setTextCursor(cursor);
            typeKey(field, QChar(char16_t(u'a' + i % 26)));
            pane->setAdjustedCurrentTime(TimeCode(600 * (i + 1), 600));
            // Counted from after the keystroke, so parses made while typing are not charged to the
            // stamp.
            qint64 before = window->parsesMade();
            stamps.push_back(millisecondsOf([&] { window->insertCurrentTime(); }));
            mostParses = std::max(mostParses, window->parsesMade() - before);

            // The same edit in a bare text control, for what the edit itself costs.
            QTextCursor bareCursor(bare.document());
            bareCursor.setPosition(int(text.indexOf(u'\n')) + 30);
            bareEdits.push_back(millisecondsOf([&] {
                bareCursor.insertText(u"[00:00:01.00]"_s);
                bare.setTextCursor(bareCursor);
            }));

            // A keystroke, then a click on the first code: it seeks.
            typeKey(field, u'b');
            // Worked out before the timer starts, since asking for the cursor's rectangle can make
            // the control lay out text.
            const QPoint at = characterCentre(field, 3);
            before = window->parsesMade();
            clicks.push_back(millisecondsOf([&] {
                QTest::mouseClick(field->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            }));
            mostParses = std::max(mostParses, window->parsesMade() - before);
            // The pane was set to a later time before the stamp, so a click that did nothing would
            // leave it there and be caught here.
            if (pane->adjustedCurrentTime().getSeconds() > 0.5)
                state.SkipWithError("the click did not seek");
            // Queued work runs here, after both timed acts, not between a keystroke and the act
            // that must cope with it.
            QCoreApplication::processEvents();
        }
        const double parse50 = percentile(parses, 0.5), parse99 = percentile(parses, 0.99);
        const double stamp50 = percentile(stamps, 0.5), stamp99 = percentile(stamps, 0.99);
        const double click50 = percentile(clicks, 0.5), click99 = percentile(clicks, 0.99);
        state.counters["bare_edit_p50_ms"] = percentile(bareEdits, 0.5);
        // Reported only, not part of the target: a stamp of 12 ms against a bare edit of 8 ms
        // gives 1.5, so a third of the stamp is not the control's own.
        state.counters["stamp_to_bare_edit_p50"] = stamp50 / percentile(bareEdits, 0.5);
        state.counters["most_parses_per_act"] = double(mostParses);
        state.counters["parse_p50_ms"] = parse50;
        state.counters["parse_p99_ms"] = parse99;
        state.counters["stamp_p50_ms"] = stamp50;
        state.counters["stamp_p99_ms"] = stamp99;
        state.counters["click_p50_ms"] = click50;
        state.counters["click_p99_ms"] = click99;
        state.counters["stamp_p50_ratio"] = stamp50 / parse50;
        state.counters["stamp_p99_ratio"] = stamp99 / parse99;
        state.counters["click_p50_ratio"] = click50 / parse50;
        state.counters["click_p99_ratio"] = click99 / parse99;
        const bool met = stamp50 <= 1.5 * parse50 && stamp99 <= 1.5 * parse99
                         && click50 <= 1.5 * parse50 && click99 <= 1.5 * parse99;
        state.SetLabel(met ? "targets met" : "TARGET MISSED");
    }
    delete window;
}

} // namespace

// One iteration is enough, as each benchmark repeats its acts itself and sets its counters from
// all the samples; a further pass would overwrite them.
BENCHMARK(OpenTranscript)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StampAndClick)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return QixBench::runWithApplication(argc, argv, [] { initFileTypes(); });
}
