#pragma once

namespace Qix {

/// Start-up hooks for self-test suites; the core start-up calls both. No suite runs at start-up.
namespace Tests {
inline void runDebugTestSuite() {}
inline void runPerformanceTests() {}
} // namespace Tests

} // namespace Qix
