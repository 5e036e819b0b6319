#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace Qix {

class ObjectCensus;

/// The developer's diagnostic helpers: debug-only logging, assertions, exception descriptions,
/// memory status lines and the per-class object dump.
class ZYL_Debug
{
public:
    /// Whether log() writes; start-up turns it on when the debug marker "QixDebug" is present.
    static bool debugLoggingActive();
    static void setDebugLoggingActive(bool active);

    /// Throws std::runtime_error("assertion failure") when condition is false.
    static void assertTrue(bool condition);
    /// Throws std::runtime_error with message.
    [[noreturn]] static void raiseRuntimeException(const QString &message);
    /// Throws std::out_of_range from a checked store past the end of an array: exercises the
    /// handling of unhandled exceptions without corrupting anything.
    [[noreturn]] static void crash();

    /// The class name (without our namespace) and, when the message is not empty,
    /// " (" + message + ")": "KeyError (x)".
    static QString describeException(const std::exception &exception);
    /// As above for a caught exception; "Unknown exception" for one that is no std::exception.
    static QString describeException(const std::exception_ptr &exception);
    /// The call stack recorded where the exception was made, innermost first: the frames of a
    /// QixException (CallStack::frames); nothing for every other exception.
    static QStringList exceptionStack(const std::exception_ptr &exception);
    /// The C++ name for a mangled one; the name itself when it does not demangle.
    static QString demangledName(const char *mangled);

    /// Logs through Logger::debug in category "debug" only while debugLoggingActive().
    static void log(const QString &message);
    /// Always logs through Logger::debug in category "debug".
    static void logMessage(const QString &message);
    /// Discarded on purpose: the device dumps are too noisy for the log.
    static void developerLog(const QString &message);

    /// "Memory: N (+dN) obj; B (+dB) bytes", the changes counted since the previous status;
    /// passed to log(). The counts are remembered even when nothing is written.
    static void debugLogMemoryStatus();
    /// The line for the given counts; remembers them as the previous status.
    static QString memoryStatusLine(qint64 bytes, qint64 objects);

    /// Writes "ClassName: count" lines, sorted by class name, to objectDumpFileName() in folder
    /// (the program's folder when empty), replacing a file of that name. Returns the file
    /// written, or nothing when it could not be written (no report).
    static std::optional<QString> dumpObjects(const QString &folder = {});
    /// "Objects" + whole seconds of the local time since 1904-01-01 00:00 + ".txt".
    static QString objectDumpFileName(const QDateTime &localTime);

    /// Replaces the census (tests); null restores the process census. Not owned.
    static void setObjectCensus(ObjectCensus *census);
    /// Forgets the previous memory status (tests).
    static void resetMemoryStatus();
};

} // namespace Qix
