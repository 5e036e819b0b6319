// A menu key from its key event to its handler, and opening the Edit menu, with one and with
// twenty document windows open: the cost must not grow with the windows. Each run reports
// the median and the 99th percentile of single events in microseconds.
#include "ui/gui/menuregistry.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"
#include "support/guibenchmark.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

struct Windows
{
    explicit Windows(int count)
    {
        registry.setApplicationHandlers(&application);
        application.bind(u"FileNew"_s, [] { return true; });
        for (int i = 0; i < count; ++i) {
            auto window = std::make_unique<QWidget>();
            auto *layout = new QVBoxLayout(window.get());
            layout->setMenuBar(registry.buildMenuBar(window.get()));
            auto *text = new QTextEdit(window.get());
            text->setPlainText(u"Some transcript text"_s);
            layout->addWidget(text);
            auto *handlers = new MenuHandlers(MenuHandlers::Role::Window, window.get());
            handlers->bind(u"EditPasteTime"_s, [this] {
                ++handled;
                return true;
            });
            handlers->setEnabler([](MenuModel &menus) {
                menus.setEnabled(u"EditPasteTime"_s, true);
                menus.setEnabled(u"FileSave"_s, true);
            });
            window->show();
            // Every window has opened its Edit menu once, as a user's windows have.
            emit registry.windowMenu(window.get(), u"EditMenu"_s)->aboutToShow();
            windows.push_back(std::move(window));
            texts.push_back(text);
        }
        front = windows.back().get();
        front->activateWindow();
        texts.back()->setFocus();
    }

    QObject owner;
    MenuRegistry registry;
    MenuHandlers application{MenuHandlers::Role::Application, &owner};
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<QTextEdit *> texts;
    QWidget *front = nullptr;
    qint64 handled = 0;
};

void report(benchmark::State &state, std::vector<double> &micros)
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_MenuKeyToHandler(benchmark::State &state)
{
    Windows w(int(state.range(0)));
    QWidget *focus = w.texts.back();
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(focus, Qt::Key_Semicolon, Qt::ControlModifier);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        state.PauseTiming();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    if (w.handled != qint64(state.iterations()))
        state.SkipWithError("the key did not reach its handler");
    report(state, micros);
}
BENCHMARK(BM_MenuKeyToHandler)->Arg(1)->Arg(20);

void BM_OpenEditMenu(benchmark::State &state)
{
    Windows w(int(state.range(0)));
    QMenu *edit = w.registry.windowMenu(w.front, u"EditMenu"_s);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        edit->popup(QPoint(10, 10));
        edit->hide();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        // Between two openings the event loop runs, as it does for a user: what a closing
        // menu posts is handled, not heaped up for the next opening to search through.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    report(state, micros);
}
BENCHMARK(BM_OpenEditMenu)->Arg(1)->Arg(20);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform says on every popup that it cannot grab the keyboard.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return QixBench::runWithApplication(argc, argv);
}
