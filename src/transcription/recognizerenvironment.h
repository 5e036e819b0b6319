#pragma once

#include <QProcessEnvironment>

namespace Qix {

/// The environment the speech recognizer runs in. Its worker threads (OpenMP's, under ggml)
/// wait for each other after every operation; by OpenMP's default a waiting thread spins for
/// about 3 ms before it sleeps, which on a busy machine burns the cores the other threads
/// need and makes the run many times slower. Here a thread spins SpinCount rounds (about
/// 10 µs, the spin libgomp itself falls back to when its threads outnumber the processors)
/// and then sleeps. A wait policy the user set in the program's environment stays as it is.
namespace RecognizerEnvironment {

inline constexpr auto SpinCount = "1000";

/// base with the recognizer's wait policy added.
QProcessEnvironment forChild(QProcessEnvironment base);

} // namespace RecognizerEnvironment
} // namespace Qix
