#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>

namespace Qix {

/// How many threads qixwhisper computes with, and how they wait.
///
/// ggml splits every operation of the model among the threads and gathers them at a barrier
/// after each. On a narrow model the operations take microseconds and the threads mostly wait,
/// so a thread is worth it only for every StatesPerThread of the model's width; and never more
/// than the machine's physical cores (a second hardware thread of a core adds little but
/// waiting) nor MaxThreads, whisper.cpp's own default. An explicit -t wins over all of it.
namespace WhisperThreads {

inline constexpr int MaxThreads = 4;
inline constexpr int StatesPerThread = 96;

/// The threads for a model whose audio state is modelWidth wide, on physicalCores cores.
int defaultThreads(int physicalCores, int modelWidth);

/// The physical cores among cpus, from the topology under sysCpuRoot ("cpuN/topology/
/// core_cpus_list", or "thread_siblings_list" on older kernels); a CPU whose topology cannot
/// be read counts as a core of its own.
int physicalCores(const QList<int> &cpus, const QString &sysCpuRoot);
/// The physical cores this process may run on.
int physicalCores();

/// How the worker threads wait, as --version and the run's log say it: OpenMP's spin before
/// a thread sleeps (GOMP_SPINCOUNT, OMP_WAIT_POLICY), or ggml's own pool.
QString waitDescription(bool openMp, const QProcessEnvironment &environment);

} // namespace WhisperThreads
} // namespace Qix
