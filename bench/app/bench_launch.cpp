// The time from launch until a first window of the program is on the screen, under a private
// Xvfb with fresh settings each run, beside a bare Qt program that shows one window at once.
// "launch_alternated" runs the two in turn and also times the program's first window after the
// splash: less the start-up's own delays (200 ms before the open events, 1000 ms before the
// core), that is what the program itself takes.
#include "support/timing.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int PollMs = 5;
constexpr int LimitMs = 60000;
constexpr double StartupDelaysMs = 1200;
constexpr int AlternatedRounds = 5;
// The about window's title, which the start-up shows as the splash.
constexpr char SplashTitle[] = "About QixNoterra";

// One Xvfb for the whole run; it tells its display number itself.
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        // No reset when the last client leaves: a reset refuses connections for a moment.
        m_server.setArguments({QStringLiteral("-noreset"), QStringLiteral("-displayfd"),
                               QStringLiteral("1"),
                               QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        m_server.start();
        QDeadlineTimer limit(20000);
        while (!m_server.canReadLine() && !limit.hasExpired() && m_server.state() != QProcess::NotRunning)
            m_server.waitForReadyRead(100);
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            return;
        // Named, the server may still be a moment from taking connections.
        const QString name = QStringLiteral(":") + QString::fromLatin1(number);
        while (!limit.hasExpired()) {
            xcb_connection_t *probe = xcb_connect(name.toLatin1().constData(), nullptr);
            const bool up = !xcb_connection_has_error(probe);
            xcb_disconnect(probe);
            if (up) {
                m_name = name;
                return;
            }
            QThread::msleep(PollMs);
        }
    }
    ~PrivateDisplay()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
    }
    const QString &name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

PrivateDisplay &display()
{
    static PrivateDisplay shared;
    return shared;
}

// A window's title as its program set it; empty when it has none.
QByteArray windowTitle(xcb_connection_t *connection, xcb_window_t window)
{
    const auto atom = [connection](const char *name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(connection,
                                  xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name),
                                  nullptr),
            &free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    static const xcb_atom_t netName = atom("_NET_WM_NAME");
    for (const xcb_atom_t property : {netName, xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, window, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                   nullptr),
            &free);
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                              xcb_get_property_value_length(reply.get()));
    }
    return {};
}

// What is on the screen: any top-level window viewable, and one that is not the splash.
struct Shown
{
    bool any = false;
    bool besidesSplash = false;
};

Shown viewableWindows(xcb_connection_t *connection, xcb_window_t root)
{
    Shown shown;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &free);
    if (!tree)
        return shown;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
            xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr),
            &free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        shown.any = true;
        if (windowTitle(connection, children[i]) != SplashTitle) {
            shown.besidesSplash = true;
            break;
        }
    }
    return shown;
}

// Milliseconds from the start of a program to its first viewable window, and to its first one
// that is not the splash.
struct Launch
{
    std::optional<double> firstMs;
    std::optional<double> afterSplashMs;
};

// Starts the program with fresh settings; watches until the second time is known (or only the
// first, when that is all the caller asks).
Launch timeLaunch(const QString &program, bool untilPastSplash)
{
    Launch launch;
    const QString name = display().name();
    if (name.isEmpty())
        return launch;
    xcb_connection_t *connection = xcb_connect(name.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return launch;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), name);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    run.start(program, {});
    while (clock.elapsed() < LimitMs && run.state() != QProcess::NotRunning) {
        const Shown shown = viewableWindows(connection, root);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (shown.any && !launch.firstMs)
            launch.firstMs = ms;
        if (shown.besidesSplash)
            launch.afterSplashMs = ms;
        if (launch.afterSplashMs || (launch.firstMs && !untilPastSplash))
            break;
        QThread::msleep(PollMs);
    }
    run.kill();
    run.waitForFinished(10000);
    xcb_disconnect(connection);
    return launch;
}

// Seconds from the start of the program to its first viewable window; none when it never shows one.
std::optional<double> timeToFirstWindow(const QString &program)
{
    const std::optional<double> ms = timeLaunch(program, false).firstMs;
    return ms ? std::optional<double>(*ms / 1000.0) : std::nullopt;
}

void launch(benchmark::State &state, const char *program)
{
    for (auto _ : state) {
        const std::optional<double> seconds = timeToFirstWindow(QString::fromUtf8(program));
        if (!seconds) {
            state.SkipWithError(display().name().isEmpty() ? "no display" : "no window showed");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

using QixBench::median;

// The program and the bare window in turn, so both meet the same moments of a shared machine.
void launchAlternated(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<double> bare, splash, window;
        for (int round = 0; round < AlternatedRounds; ++round) {
            const Launch b = timeLaunch(QStringLiteral(QIX_BARE_WINDOW_PATH), false);
            const Launch p = timeLaunch(QStringLiteral(QIX_PROGRAM_PATH), true);
            if (!b.firstMs || !p.firstMs || !p.afterSplashMs) {
                state.SkipWithError(display().name().isEmpty() ? "no display" : "no window showed");
                return;
            }
            bare.push_back(*b.firstMs);
            splash.push_back(*p.firstMs);
            window.push_back(*p.afterSplashMs);
        }
        const double windowMs = median(window);
        state.SetIterationTime(windowMs / 1000.0);
        state.counters["bare_ms"] = median(bare);
        state.counters["first_ms"] = median(splash);
        state.counters["window_ms"] = windowMs;
        state.counters["window_ratio"] = windowMs / median(bare);
        // Goal: at most 350.
        state.counters["window_less_delays_ms"] = windowMs - StartupDelaysMs;
        state.counters["best_less_delays_ms"]
            = *std::min_element(window.begin(), window.end()) - StartupDelaysMs;
    }
}

} // namespace

BENCHMARK(launchAlternated)
    ->Name("launch_alternated")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(launch, bare_qt_window, QIX_BARE_WINDOW_PATH)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Under 0.5 s, about a bare window's time and the wait for the open events: the splash.
BENCHMARK_CAPTURE(launch, qixnoterra_first_window, QIX_PROGRAM_PATH)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
