// The time from launch until a first window of the program is on the screen, under a private
// Xvfb with fresh settings each run, beside a bare Qt program that shows one window at once.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <memory>
#include <optional>

namespace {

constexpr int PollMs = 5;
constexpr int LimitMs = 60000;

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

// Whether any top-level window is mapped and viewable.
bool anyWindowViewable(xcb_connection_t *connection, xcb_window_t root)
{
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &free);
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
            xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr),
            &free);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return true;
    }
    return false;
}

// Seconds from the start of the program to its first viewable window; none when it never shows one.
std::optional<double> timeToFirstWindow(const QString &program)
{
    const QString name = display().name();
    if (name.isEmpty())
        return std::nullopt;
    xcb_connection_t *connection = xcb_connect(name.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return std::nullopt;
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
    std::optional<double> seconds;
    while (clock.elapsed() < LimitMs && run.state() != QProcess::NotRunning) {
        if (anyWindowViewable(connection, root)) {
            seconds = clock.nsecsElapsed() / 1e9;
            break;
        }
        QThread::msleep(PollMs);
    }
    run.kill();
    run.waitForFinished(10000);
    xcb_disconnect(connection);
    return seconds;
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

} // namespace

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
