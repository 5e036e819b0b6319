// The media pane's idle tick (a timeline redraw at the screen's pixel ratio, the time text and
// the transport state) on a short and a long medium, and the delay from a press on the
// timeline to the provider's seek.
#include "base/zyl_broadcaster.h"
#include "media/gui/mediacontainer.h"
#include "media/gui/mediapanehost.h"
#include "media/gui/timelinecanvas.h"
#include "media/mediaclock.h"
#include "media/offlinestopwatchprovider.h"
#include "transcript/documentpreferences.h"
#include "transcript/documentservices.h"
#include "transcript/transcriptdocument.h"
#include "support/guibenchmark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

class QuietHost : public MediaPaneHost
{
public:
    void insertCurrentTime() override {}
    void doGoTime() override {}
    void showDefineMedia() override {}
    void providerEvent(MediaProvider *, int) override {}
    QWidget *dialogParent() override { return nullptr; }
};

struct Document
{
    ZYL_Broadcaster bus;
    DefaultDocumentPreferences preferences;
    DocumentServices services{preferences, nullptr, &bus, nullptr, {}, {}};
    TranscriptDocument document{services};
};

// state.range(0): pane width; state.range(1): the medium's length in seconds.
void BM_IdleTick(benchmark::State &state)
{
    Document d;
    QuietHost host;
    QWidget window;
    window.resize(int(state.range(0)) + 400, 900);
    MediaReference media(QString(), d.preferences);
    media.type = u"offline"_s;
    media.method = u"stopwatch"_s;
    media.duration = double(state.range(1));
    auto *pane = new MediaContainer(d.document, media, host, &window);
    pane->resize(int(state.range(0)), pane->height());
    window.show();
    pane->initializeAfterEmbed();
    pane->doRemoteCommand({3, {}}); // playing, so every tick has a new time to show
    TimelineCanvas *timeline = pane->TimelineView();
    for (auto _ : state) {
        pane->IdleTimer_Action();
        // What the paint that the tick asked for does: renew the picture when needed, redraw.
        timeline->getOffscreenXXX();
        timeline->update();
    }
    state.counters["pixel_ratio"] = timeline->devicePixelRatioF();
    state.counters["ticks"] = double(timeline->ticks().size());
}
BENCHMARK(BM_IdleTick)
    ->ArgNames({"width", "seconds"})
    ->Args({320, 10})
    ->Args({320, 3 * 3600})
    ->Args({1280, 10})
    ->Args({1280, 3 * 3600});

// A stopwatch that notes when a seek reaches it.
class TimedProvider : public OfflineStopwatchProvider
{
public:
    using OfflineStopwatchProvider::OfflineStopwatchProvider;
    void setRawCurrentTime(const TimeCode &time) override
    {
        seekAt = clock ? clock->nsecsElapsed() : 0;
        OfflineStopwatchProvider::setRawCurrentTime(time);
    }
    const QElapsedTimer *clock = nullptr;
    qint64 seekAt = 0;
};

void BM_TimelinePressToSeek(benchmark::State &state)
{
    Document d;
    SystemMediaClock mediaClock;
    MediaSource source;
    source.kind = MediaSource::Kind::OfflineStopwatch;
    source.durationSeconds = 3 * 3600;
    TimedProvider provider(source, mediaClock);
    QElapsedTimer clock;
    provider.clock = &clock;
    TimelineCanvas timeline;
    timeline.resize(320, 61);
    timeline.configure(&d.document, &provider);
    timeline.show();
    timeline.getOffscreenXXX();
    timeline.update();

    std::vector<double> micros;
    int x = 2;
    for (auto _ : state) {
        x = x % 316 + 2;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 20), QPointF(x, 20),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, 20), QPointF(x, 20),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        clock.start();
        QApplication::sendEvent(&timeline, &press);
        micros.push_back(double(provider.seekAt) / 1000.0);
        QApplication::sendEvent(&timeline, &release);
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(BM_TimelinePressToSeek);

} // namespace

int main(int argc, char **argv)
{
    // The timeline is measured as a double-resolution screen draws it.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    return QixBench::runWithApplication(argc, argv);
}
