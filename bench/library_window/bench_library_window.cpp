// The library window's list of documents, from the library's "library.changed" to the page's
// answer that it has drawn every row, for 1,000 and for 10,000 documents in one run. The update
// timer waits 0 ms here, so the times are the window's and the page's work alone. Target: the
// 10,000-row list within 12 times the 1,000-row one ("ratio").
#include "base/appbroadcaster.h"
#include "base/applocations.h"
#include "base/gui/dialogrunner.h"
#include "controls/gui/localpreactview.h"
#include "library/gui/librarydatabasewindow.h"
#include "library/librarydatabase.h"
#include "library/libraryurl.h"
#include "support/guibenchmark.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

constexpr double TargetRatio = 12;
// An odd count gives a true middle: with 7 sorted times, median takes index 3, which has three
// times on either side.
constexpr int Runs = 7;

// Answers every request at once, with Cancel or with no file name, so the measured event loop
// cannot stop at an open dialog that nobody will close.
class QuietDialogs : public DialogRunner
{
public:
    DialogAnswer runMessage(const MessageRequest &) override { return DialogAnswer::Cancel; }
    std::optional<QString> runFileDialog(const FileDialogRequest &) override { return {}; }
};

// Takes the window's requests and does nothing with them, so what the window asks of its host adds
// no work to the times. The questions get fixed answers, whatever the path or widget.
class NoHost : public LibraryWindowHost
{
public:
    void doOpenFile(const QString &, bool) override {}
    void doNewFile() override {}
    void doOpenTranscription(const WhisperJob &) override {}
    bool isDocumentFile(const QString &) const override { return true; }
    void openUrl(const QUrl &) override {}
    void beep() override {}
    bool appQuitting() const override { return true; }
    bool isLastAppWindowClosing(QWidget *) override { return false; }
};

// The library window on the real page over a library in memory.
struct Bench
{
    // The order matters: the page is copied to html/library.html and the resources folder is set
    // before the window is built, and the library exists before the window takes a reference to
    // it.
    Bench()
    {
        QDir(resources.path()).mkpath(u"html"_s);
        QFile::copy(QStringLiteral(LIBRARY_PAGE), resources.path() + u"/html/library.html"_s);
        AppLocations::setResourcesFolder(resources.path());
        LibraryServices services;
        services.broadcaster = &broadcaster;
        library = std::make_unique<LibraryDatabase>(std::nullopt, std::move(services));
        window = std::make_unique<LibraryDatabaseWindow>(
            LibraryWindowServices{*library, &broadcaster, dialogs, host, nullptr});
        window->setUpdateInterval(0);
        window->show();
    }

    /// Adds documents until the table holds count rows, in one transaction.
    void fill(int count)
    {
        // Counts on from rows, so fill(10000) after fill(1000) adds only the 9,000 rows numbered
        // 1000 to 9999, and a call with a count already reached inserts nothing.
        QSqlDatabase db = library->db();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(u"INSERT INTO document (filename, url, media_url, last_opened, trash) "
                       u"VALUES (?, ?, ?, ?, 0)"_s);
        for (; rows < count; ++rows) {
            const QString name = u"interview "_s + QString::number(rows) + u".qixntr"_s;
            // The values are bound by position, so these calls must follow the order of the four
            // placeholders.
            insert.addBindValue(name);
            insert.addBindValue(libraryURL(u"/home/user/Transcripts/"_s + name));
            insert.addBindValue(libraryURL(u"/home/user/Media/interview "_s
                                           + QString::number(rows) + u".mp4"_s));
            // The minute is rows % 60 padded to two digits: row 61 gives 14:01:09. The times
            // therefore repeat after 60 rows.
            insert.addBindValue(u"2024-03-05T14:%1:09+01:00"_s.arg(rows % 60, 2, 10, QChar(u'0')));
            insert.exec();
        }
        db.commit();
    }

    QJsonObject drawState() const
    {
        return window->LibraryPage()->PostRequest(CustomWebView::messageObject(u"drawState"_s));
    }
    int documentListsReceived() const
    {
        // A missing count reads as -1, which stays below the 1 that waitForPage needs.
        return drawState().value(u"received"_s).toObject().value(u"documents"_s).toInt(-1);
    }
    /// True once the page has taken a list beyond before and drawn all of its rows.
    bool drawn(int before, int count) const
    {
        // All conditions are tested on one answer from the page, so they describe the same moment.
        // The row count alone would not do: before the new list arrives, the old one already has
        // count rows.
        const QJsonObject state = drawState();
        const QJsonObject sections = state.value(u"sections"_s).toObject();
        const QJsonObject docs = sections.value(u"docs"_s).toObject();
        return state.value(u"received"_s).toObject().value(u"documents"_s).toInt() > before
               && !docs.value(u"pending"_s).toBool()
               && !sections.value(u"trash"_s).toObject().value(u"pending"_s).toBool()
               && docs.value(u"rows"_s).toInt() == count;
    }
    bool waitForPage() const
    {
        QElapsedTimer waited;
        waited.start();
        // The page is asked for its count only once pageIsReady is true. Each pass hands the event
        // loop up to 10 ms so that loading can go on, and after 20 seconds the wait gives up.
        while (!window->pageIsReady() || documentListsReceived() < 1) {
            if (waited.elapsed() > 20000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    /// Milliseconds from the announcement to the drawn list; every poll runs the event loop.
    double changeToDrawn()
    {
        // Must be read before notifyChange. Read later, it could already include the new list, and
        // the loop would wait for another one until the time limit.
        const int before = documentListsReceived();
        QElapsedTimer timer;
        timer.start();
        // The timer is already running here, so fetching the documents from the library is part of
        // the measured time.
        library->notifyChange(library->documents());
        while (!drawn(before, rows)) {
            // After a minute the round counts as failed and returns -1, a value no real time can
            // have.
            if (timer.elapsed() > 60000)
                return -1;
        }
        return double(timer.nsecsElapsed()) / 1e6;
    }
    double median(int runs)
    {
        changeToDrawn(); // warm-up: the page's script compiles on first use
        std::vector<double> times;
        for (int i = 0; i < runs; ++i)
            times.push_back(changeToDrawn());
        // Failed rounds are -1 and sort to the front, so with 7 runs the result is -1 once four of
        // them have failed.
        std::sort(times.begin(), times.end());
        return times.at(times.size() / 2);
    }

    // Members are destroyed from the last to the first, so the window goes before the library, and
    // both go before the host, dialogs and broadcaster they were given.
    QTemporaryDir resources;
    AppBroadcaster broadcaster;
    QuietDialogs dialogs;
    NoHost host;
    std::unique_ptr<LibraryDatabase> library;
    std::unique_ptr<LibraryDatabaseWindow> window;
    int rows = 0;
};

void ChangeToDrawnList(benchmark::State &state)
{
    Bench bench;
    // Loading happens outside the measured loop, and the wait also ensures that a first list has
    // arrived before changes are counted.
    if (!bench.waitForPage()) {
        state.SkipWithError("the library page did not load");
        return;
    }
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        bench.fill(1000);
        small = bench.median(Runs);
        bench.fill(10000);
        large = bench.median(Runs);
        // The library expects seconds: medians of 20 ms and 180 ms are reported as 0.2 s.
        state.SetIterationTime((small + large) / 1000);
    }
    state.counters["ms_1000_rows"] = small;
    state.counters["ms_10000_rows"] = large;
    state.counters["ratio"] = large / small;
    state.counters["target_ratio"] = TargetRatio;
    // Both signs are checked first because two failed medians would give -1 / -1 = 1, which is
    // within the target.
    state.counters["target_met"] = small > 0 && large > 0 && large / small <= TargetRatio;
    if (small <= 0 || large <= 0)
        state.SkipWithError("a list was never drawn");
}
// One iteration only: the table is never emptied, so a second pass would find 10,000 rows where it
// means to time 1,000.
BENCHMARK(ChangeToDrawnList)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Called before runWithApplication creates the QApplication.
    CustomWebView::prepareEngine();
    return QixBench::runWithApplication(argc, argv);
}
