#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace Qix {

class LoggerFile;
class LogWindow;
class LogNotifier;

/// Log levels. A level is any signed number; these six have names.
namespace LogLevel {
inline constexpr qint64 Debug = 10;
inline constexpr qint64 Info = 20;
inline constexpr qint64 Warn = 30;
inline constexpr qint64 Error = 40;
inline constexpr qint64 Crit = 50;
inline constexpr qint64 Notify = 100;
} // namespace LogLevel

/// The program's one app-wide log. Every function may be called from any thread: the threshold is
/// atomic and delivery to the destinations is serialised, so entries never interleave.
/// An entry goes to the log file (when attached), the status window (when attached) and, at
/// NOTIFY only, to the notifier as "[category] message".
namespace Logger {

/// Records one entry unless level is below the threshold.
void log(qint64 level, const QString &category, const QString &message);
void debug(const QString &category, const QString &message);
void info(const QString &category, const QString &message);
void warning(const QString &category, const QString &message);
void error(const QString &category, const QString &message);
void notify(const QString &category, const QString &message);

/// When condition is false: logs "Assertion error: " + message at ERROR in "assert" and throws
/// std::runtime_error with that text. (Named so as not to meet the C assert macro.)
void assertTrue(bool condition, const QString &message);

/// The name printed in an entry: "DEBUG", "INFO", "WARN", "ERROR", "CRIT", "NOTIFY"; empty for any
/// other number.
QString levelName(qint64 level);
/// The threshold for a name as the "log.level" preference holds it, ignoring case: "debug", "info",
/// "warning", "error", "critical", "notify"; any other name (empty too) gives 0.
qint64 levelForName(const QString &name);

void setLevel(qint64 level);
void setLevel(const QString &name);
qint64 level();

/// Destinations. None is owned by the logger except the file writer, which is shared.
void setLogFile(std::shared_ptr<LoggerFile> file);
std::shared_ptr<LoggerFile> logFile();
/// Not owned; a LogWindow detaches itself when destroyed.
void setLogWindow(LogWindow *window);
LogWindow *logWindow();
/// Not owned; a LogNotifier detaches itself when destroyed.
void setNotifier(LogNotifier *notifier);
LogNotifier *notifier();

/// Named stopwatches (microsecond counter). time() restarts an existing key after a warning.
void time(const QString &key);
/// Logs at DEBUG in "timer:" + key the text "<seconds>s: " + message.
void timeLog(const QString &key, const QString &message);
/// timeLog(key, "ended"), then forgets the key.
void timeEnd(const QString &key);
/// A copy of the timer table: key to start time in microseconds.
QHash<QString, double> timeKeys();

/// Replaces the microsecond counter (tests); an empty function restores the real one.
void setMicrosecondClock(std::function<double()> clock);
/// The counter's value now, in microseconds since program load.
double microseconds();

/// Seconds with at most three decimals and no filler zeros: 1.25 -> "1.25", 2 -> "2", 0.5 -> "0.5".
QString formatSeconds(double seconds);

/// Routes Qt's own messages (qWarning, qCDebug, ...) into the log: debug, info, warning,
/// critical and fatal become DEBUG, INFO, WARN, ERROR and CRIT, with the Qt category ("qt" for
/// the default one). The handler that was installed before still receives every message.
void installQtMessageHandler();
/// Puts the previous Qt handler back.
void removeQtMessageHandler();

/// Back to the load-time state: threshold 0, no destinations, no timers, real clock (tests).
void reset();

} // namespace Logger
} // namespace Qix
