// qixwhisper against upstream's whisper-cli, built from the same whisper.cpp source, on one
// generated 60 s WAV file and the test model: with 1 thread and with qixwhisper's own choice
// (upstream given the same count), on an idle machine and with one busy thread per processor
// beside it. qixwhisper runs as the program runs it (RecognizerEnvironment); upstream as a user
// would. Each case alternates the two tools for a few rounds and keeps the quickest run of each:
// wall and CPU seconds (the child's own, user and system), the real-time factor (wall seconds
// per audio second), CPU seconds per audio second, and the ratios ours / upstream. Upstream at
// its own default thread count runs once per load as a reference. A run is stopped after
// LimitSeconds and reported as that long.
#include "transcription/recognizerenvironment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int AudioSeconds = 60;
constexpr int Rounds = 5;
constexpr double LimitSeconds = 180;

// The values index the array in race, so Ours must stay 0 and Upstream 1.
enum class Tool { Ours, Upstream };
enum class Load { Idle, Busy };

// A wall time of 0 means that no run took place: runOnce returns it when the program cannot be
// started, race reads it as an empty slot, and printSummary leaves the columns blank for it.
struct Measure
{
    double wall = 0;
    double cpu = 0;
    int threads = 0; ///< as the tool said (ours), or as given
    // Set when the run was ended at LimitSeconds; the summary then puts '>' before the wall time.
    bool stopped = false;
};

// --- the input ---------------------------------------------------------------------------------

QString writeClip(const QString &path)
{
    // A tone that swells and fades every second, 16 kHz mono 16-bit PCM.
    const int rate = 16000;
    // 16,000 * 60 = 960,000 samples of two bytes each, 1,920,000 bytes in all.
    const int count = rate * AudioSeconds;
    QByteArray data(count * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        // Moves between 0 and 1 once a second: 0.5 at the start, 1 after a quarter and 0 after
        // three quarters. The peak of 12,000 stays well inside the 16-bit range, so the cast
        // cannot overflow.
        const double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * t);
        const auto sample = qint16(12000 * envelope * std::sin(2 * M_PI * 440 * t));
        qToLittleEndian(sample, data.data() + 2 * i);
    }
    QByteArray header("RIFF");
    // The length is passed because the bytes may contain zeros, which would end a plain C string
    // early.
    const auto u32 = [&header](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        header.append(b, 4);
    };
    const auto u16 = [&header](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        header.append(b, 2);
    };
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header and 1,920,000 data bytes
    // give 1,920,036.
    u32(36 + quint32(data.size()));
    header.append("WAVEfmt ");
    // The 16 format bytes in order: PCM, one channel, the sample rate, 32,000 bytes a second, 2
    // bytes per frame, 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    header.append("data");
    u32(quint32(data.size()));
    QFile file(path);
    // A file that cannot be opened or fully written yields an empty path, on which main stops
    // before any run.
    if (!file.open(QIODevice::WriteOnly) || file.write(header + data) != header.size() + data.size())
        return {};
    return path;
}

// --- one run -----------------------------------------------------------------------------------

// Runs the program to its end (or the limit) with its output in a file; the child's own times.
Measure runOnce(const QStringList &command, const QProcessEnvironment &environment,
                const QString &outputFile)
{
    // argv and envp hold pointers into args and vars, so both vectors must stay alive and
    // unchanged until the program is started. Each pointer list ends with a null, as posix_spawn
    // requires.
    std::vector<QByteArray> args;
    for (const QString &part : command)
        args.push_back(part.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> vars;
    for (const QString &v : environment.toStringList())
        vars.push_back(v.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const QByteArray out = outputFile.toLocal8Bit();
    // Truncating the file means that it holds the output of this run only, so run cannot read a
    // thread count left by an earlier one.
    posix_spawn_file_actions_addopen(&files, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The actions are carried out in order: standard output is already the file when standard
    // error is made a copy of it.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    Measure measure;
    // Taken before the start, so creating the process counts towards the wall time.
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program.
    if (posix_spawn(&child, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&files);
        return measure;
    }
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    rusage usage{};
    for (;;) {
        // Does not block, so the limit can be checked between polls. wait4 also fills in the
        // resource use of this one child, where getrusage would add up all the children so far.
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
            > LimitSeconds) {
            measure.stopped = true;
            kill(child, SIGKILL);
            // Now waits for the killed child to end, which collects it and its CPU time so far.
            wait4(child, &status, 0, &usage);
            break;
        }
        // The end of the child is noticed up to about 5 ms late, which is little beside runs that
        // last seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    measure.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // User and system time together: 3 s 400,000 µs and 0 s 200,000 µs give 3.6 s. With several
    // threads this can exceed the wall time.
    measure.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                  + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return measure;
}

// One busy thread per processor, for as long as it lives.
class BusyMachine
{
public:
    BusyMachine()
    {
        // hardware_concurrency may return 0 when the count is not known; at least one thread is
        // then still started.
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
            m_threads.emplace_back([this] {
                // volatile makes every addition a real memory access, so the compiler cannot
                // reduce the loop to nothing.
                volatile unsigned long spin = 0;
                // Relaxed order is enough: the flag only ends the loop and protects no other data.
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyMachine()
    {
        // Must come before the joins, which would otherwise wait forever for threads that never
        // stop.
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

struct Bench
{
    QTemporaryDir dir;
    QString clip;
    QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    // Built from plain, so it must be declared after it.
    QProcessEnvironment ours = Qix::RecognizerEnvironment::forChild(plain);

    // With threads at 0 no -t is passed and the tool chooses its own count. For qixwhisper the
    // count is then read from its output; for upstream it stays 0.
    Measure run(Tool tool, int threads) const
    {
        const QString log = dir.filePath(u"log.txt"_s);
        QStringList command;
        if (tool == Tool::Ours)
            command = {QStringLiteral(QIXWHISPER_PATH), u"-m"_s, QStringLiteral(TEST_MODEL),
                       u"-l"_s, u"auto"_s, u"-o"_s, dir.filePath(u"out.json"_s), u"-f"_s, clip};
        else
            command = {QStringLiteral(WHISPER_CLI_PATH), u"-m"_s, QStringLiteral(TEST_MODEL),
                       u"-l"_s, u"auto"_s, u"-np"_s, u"-f"_s, clip};
        if (threads > 0)
            command << u"-t"_s << QString::number(threads);
        Measure measure = runOnce(command, tool == Tool::Ours ? ours : plain, log);
        measure.threads = threads;
        if (tool == Tool::Ours) {
            QFile file(log);
            // Matches both "1 thread" and "8 threads". If no such line is found, the requested
            // count stays.
            static const QRegularExpression said(u"qixwhisper: (\\d+) thread"_s);
            if (file.open(QIODevice::ReadOnly)) {
                const auto match = said.match(QString::fromLocal8Bit(file.readAll()));
                if (match.hasMatch())
                    measure.threads = match.captured(1).toInt();
            }
        }
        return measure;
    }
};

// The benchmark functions reach the shared Bench through this; main sets it before any of them
// runs.
Bench *s_bench = nullptr;

// The quickest of each tool over the rounds, alternated.
std::pair<Measure, Measure> race(int oursThreads, int upstreamThreads)
{
    Measure best[2];
    for (int round = 0; round < Rounds; ++round) {
        // Taking turns within a round spreads slow changes of the machine, such as its
        // temperature, over both tools.
        for (Tool tool : {Tool::Ours, Tool::Upstream}) {
            const Measure m = s_bench->run(tool, tool == Tool::Ours ? oursThreads : upstreamThreads);
            Measure &kept = best[int(tool)];
            if (kept.wall == 0 || m.wall < kept.wall) {
                // The lowest wall and CPU times are kept separately and may come from different
                // runs: 10 s wall with 30 s CPU followed by 9 s with 32 s leaves 9 s and 30 s. The
                // thread count and the stopped mark belong to the quickest run.
                const double cpu = kept.wall == 0 ? m.cpu : std::min(kept.cpu, m.cpu);
                kept = m;
                kept.cpu = cpu;
            } else {
                kept.cpu = std::min(kept.cpu, m.cpu);
            }
        }
    }
    return {best[0], best[1]};
}

struct Row
{
    std::string name;
    Measure ours;
    Measure upstream;
};
// Filled by the benchmarks as they finish and printed by main after the last one.
std::vector<Row> s_rows;
// The one-thread result of qixwhisper for each load, the base of cpu_vs_1_thread.
std::map<Load, Measure> s_single;

void report(benchmark::State &state, const Measure &ours, const Measure &upstream, Load load)
{
    state.SetIterationTime(ours.wall);
    state.counters["threads"] = ours.threads;
    state.counters["wall_s"] = ours.wall;
    state.counters["cpu_s"] = ours.cpu;
    state.counters["rtf"] = ours.wall / AudioSeconds;
    state.counters["cpu_per_audio_s"] = ours.cpu / AudioSeconds;
    state.counters["up_wall_s"] = upstream.wall;
    state.counters["up_cpu_s"] = upstream.cpu;
    // Below 1 means that qixwhisper needed less than upstream; the same holds for cpu_ratio.
    state.counters["wall_ratio"] = ours.wall / upstream.wall;
    state.counters["cpu_ratio"] = ours.cpu / upstream.cpu;
    // Looks before reading, because the index operator would insert an empty Measure and the
    // division would be by zero. When a filter leaves out the one-thread case, this counter is
    // absent.
    if (s_single.count(load))
        state.counters["cpu_vs_1_thread"] = ours.cpu / s_single[load].cpu;
}

void BM_Recognizer(benchmark::State &state, Load load, bool defaultThreads)
{
    for (auto _ : state) {
        // Keeps the processors busy until the end of the iteration, where its destructor stops and
        // joins the threads.
        std::unique_ptr<BusyMachine> busy;
        if (load == Load::Busy)
            busy = std::make_unique<BusyMachine>();
        int threads = 1;
        // An extra run that is not reported, made under the same load, to learn the count that
        // upstream is then given. qixwhisper itself still gets 0 in the race, so it goes on
        // choosing for itself.
        if (defaultThreads)
            threads = s_bench->run(Tool::Ours, 0).threads; // what ours chooses
        const auto [ours, upstream] = race(defaultThreads ? 0 : 1, threads);
        // Stored before report, so the one-thread case shows a cpu_vs_1_thread of 1.
        if (!defaultThreads)
            s_single[load] = ours;
        report(state, ours, upstream, load);
        s_rows.push_back({std::string(load == Load::Idle ? "idle" : "busy")
                              + (defaultThreads ? ", default threads" : ", 1 thread"),
                          ours, upstream});
    }
}

void BM_UpstreamDefault(benchmark::State &state, Load load)
{
    for (auto _ : state) {
        std::unique_ptr<BusyMachine> busy;
        if (load == Load::Busy)
            busy = std::make_unique<BusyMachine>();
        const Measure upstream = s_bench->run(Tool::Upstream, 0);
        state.SetIterationTime(upstream.wall);
        state.counters["wall_s"] = upstream.wall;
        state.counters["cpu_s"] = upstream.cpu;
        state.counters["cpu_per_audio_s"] = upstream.cpu / AudioSeconds;
        // The empty Measure has a wall time of 0, which makes printSummary leave the qixwhisper
        // columns blank.
        s_rows.push_back({std::string(load == Load::Idle ? "idle" : "busy")
                              + ", upstream's own default",
                          Measure{}, upstream});
    }
}

void printSummary()
{
    std::printf("\n%-34s %7s %8s %8s %6s %8s | %8s %8s %6s | %6s %6s\n", "60 s clip, test model",
                "threads", "wall s", "cpu s", "rtf", "cpu/aud", "up wall", "up cpu", "up rtf",
                "wall x", "cpu x");
    for (const Row &row : s_rows) {
        const auto mark = [](const Measure &m) { return m.stopped ? '>' : ' '; };
        if (row.ours.wall == 0) {
            std::printf("%-34s %7s %8s %8s %6s %8s | %c%7.2f %8.2f %6.3f |\n", row.name.c_str(),
                        "", "", "", "", "", mark(row.upstream), row.upstream.wall,
                        row.upstream.cpu, row.upstream.wall / AudioSeconds);
            continue;
        }
        std::printf("%-34s %7d %c%7.2f %8.2f %6.3f %8.3f | %c%7.2f %8.2f %6.3f | %6.2f %6.2f\n",
                    row.name.c_str(), row.ours.threads, mark(row.ours), row.ours.wall,
                    row.ours.cpu, row.ours.wall / AudioSeconds, row.ours.cpu / AudioSeconds,
                    mark(row.upstream), row.upstream.wall, row.upstream.cpu,
                    row.upstream.wall / AudioSeconds, row.ours.wall / row.upstream.wall,
                    row.ours.cpu / row.upstream.cpu);
    }
    double load[3] = {};
    // getloadavg returns how many values it filled in; the line is printed only when all three are
    // there.
    if (getloadavg(load, 3) == 3)
        std::printf("load average at the end: %.2f %.2f %.2f on %u processors\n", load[0], load[1],
                    load[2], std::thread::hardware_concurrency());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Lives in main, so it outlasts every benchmark that uses s_bench, and its temporary folder is
    // removed at the end.
    Bench bench;
    bench.clip = writeClip(bench.dir.filePath(u"clip 60s.wav"_s));
    // Checked up front, so a missing program or model ends with a message and code 2 and not with
    // empty measurements.
    for (const char *path : {QIXWHISPER_PATH, WHISPER_CLI_PATH, TEST_MODEL}) {
        if (!QFile::exists(QString::fromLocal8Bit(path))) {
            std::fprintf(stderr, "missing %s: build the target bench_transcription\n", path);
            return 2;
        }
    }
    if (bench.clip.isEmpty())
        return 2;
    s_bench = &bench;
    // Within each load the one-thread case is registered first, because benchmarks normally run in
    // this order and default_threads needs its result in s_single.
    for (Load load : {Load::Idle, Load::Busy}) {
        const std::string prefix = load == Load::Idle ? "idle" : "busy";
        // A single iteration, since race already repeats the runs: 5 rounds of two tools start 10
        // processes. Manual time makes the reported time the quickest run, not the whole race.
        benchmark::RegisterBenchmark((prefix + "/1_thread").c_str(), BM_Recognizer, load, false)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark((prefix + "/default_threads").c_str(), BM_Recognizer, load,
                                     true)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark((prefix + "/upstream_own_default").c_str(),
                                     BM_UpstreamDefault, load)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
