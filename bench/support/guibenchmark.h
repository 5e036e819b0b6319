#pragma once

// The main of a benchmark that needs widgets.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace QixBench {

/// Runs the registered benchmarks inside a QApplication, on the offscreen platform unless the
/// environment names another. afterStart runs once the application exists.
inline int runWithApplication(int argc, char **argv, const std::function<void()> &afterStart = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (afterStart)
        afterStart();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace QixBench
