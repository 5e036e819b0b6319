/*
 * Sends entries that reach the threshold to a file, a window and a notifier, one at a time under a
 * shared recursive lock. The level helpers, assertTrue(), the stopwatches and the Qt message hook
 * all end in log(), so filtering and ordering are decided there. Destinations sit in one shared
 * state until they are replaced, reset or, for windows and notifiers, destroyed. The stopwatches
 * keep only start times and read a clock that can be swapped.
 */
#include "base/logger.h"

#include "base/loggerfile.h"
#include "base/lognotifier.h"
#include "base/logwindow.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <atomic>
#include <mutex>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Every field is used under the mutex except sinceLoad, which is started once in the constructor
// and only read afterwards.
struct LoggerState
{
    // Held while an entry is delivered, so destinations see whole entries in order and a
    // destination that detaches itself waits until no thread is inside it. Recursive because a
    // destination may log in turn.
    std::recursive_mutex mutex;
    std::shared_ptr<LoggerFile> file;
    LogWindow *window = nullptr;
    LogNotifier *notifier = nullptr;
    QHash<QString, double> timeKeys;
    std::function<double()> clock;
    QElapsedTimer sinceLoad;

    LoggerState() { sinceLoad.start(); }
};

LoggerState &state()
{
    // Built on first use, which the language makes thread-safe, so code running during static
    // initialisation can already log.
    static LoggerState s;
    return s;
}

// One field of the state, read or replaced under the lock.
template<typename T> T lockedField(T LoggerState::*field)
{
    // The return value is copied before the lock is released, so the caller gets its own
    // shared_ptr, table or function and can use it unlocked.
    LoggerState &s = state();
    std::lock_guard lock(s.mutex);
    return s.*field;
}

template<typename T> void setLockedField(T LoggerState::*field, T value)
{
    LoggerState &s = state();
    std::lock_guard lock(s.mutex);
    s.*field = std::move(value);
}

// Outside the state so the first step of every call is one atomic load.
std::atomic<qint64> s_threshold{0};

// Set while this thread is inside a window or notifier, so that a nested log() call on the same
// thread can tell.
thread_local bool t_delivering = false;

} // namespace

LogWindow::~LogWindow()
{
    LoggerState &s = state();
    std::lock_guard lock(s.mutex);
    // Another window may have been attached in the meantime; that one must stay.
    if (s.window == this)
        s.window = nullptr;
}

LogNotifier::~LogNotifier()
{
    LoggerState &s = state();
    std::lock_guard lock(s.mutex);
    if (s.notifier == this)
        s.notifier = nullptr;
}

namespace Logger {

void log(qint64 level, const QString &category, const QString &message)
{
    // The threshold itself passes: at 30, Warn is recorded and Info (20) is dropped. Relaxed order
    // is enough because no other data is published through this value.
    if (level < s_threshold.load(std::memory_order_relaxed))
        return;

    // A number without a name, such as 25, is still recorded, with an empty level name.
    const QString name = levelName(level);

    LoggerState &s = state();
    std::lock_guard lock(s.mutex);
    // Read under the lock so the times in the file never go backwards between lines.
    const QDateTime now = QDateTime::currentDateTime();
    if (s.file)
        s.file->log(now, name, category, message);
    // An entry that a window or notifier logs while it receives one goes to the file only, so a
    // destination that logs cannot recurse without end.
    if (t_delivering)
        return;
    t_delivering = true;
    // Clears the flag even when a destination throws. Left set, it would keep this thread's later
    // entries from the window and notifier.
    struct Done
    {
        ~Done() { t_delivering = false; }
    } done;
    if (s.window)
        s.window->log(now, name, category, message);
    // An exact match, not a minimum: level 101 reaches the file and window but not the notifier.
    if (level == LogLevel::Notify && s.notifier)
        s.notifier->addNotification(u"[%1] %2"_s.arg(category, message));
}

void debug(const QString &category, const QString &message)
{
    log(LogLevel::Debug, category, message);
}

void info(const QString &category, const QString &message)
{
    log(LogLevel::Info, category, message);
}

void warning(const QString &category, const QString &message)
{
    log(LogLevel::Warn, category, message);
}

void error(const QString &category, const QString &message)
{
    log(LogLevel::Error, category, message);
}

void notify(const QString &category, const QString &message)
{
    log(LogLevel::Notify, category, message);
}

void assertTrue(bool condition, const QString &message)
{
    if (condition)
        return;
    const QString text = u"Assertion error: "_s + message;
    // The threshold can drop this entry, but the exception is thrown regardless.
    log(LogLevel::Error, u"assert"_s, text);
    throw std::runtime_error(text.toStdString());
}

QString levelName(qint64 level)
{
    switch (level) {
    case LogLevel::Debug:
        return u"DEBUG"_s;
    case LogLevel::Info:
        return u"INFO"_s;
    case LogLevel::Warn:
        return u"WARN"_s;
    case LogLevel::Error:
        return u"ERROR"_s;
    case LogLevel::Crit:
        return u"CRIT"_s;
    case LogLevel::Notify:
        return u"NOTIFY"_s;
    default:
        return {};
    }
}

// The accepted names differ from the printed ones: "warning" gives 30, while "warn" and "crit" are
// unknown and give 0, which lets all six named levels through.
qint64 levelForName(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == "notify"_L1)
        return LogLevel::Notify;
    if (lower == "critical"_L1)
        return LogLevel::Crit;
    if (lower == "debug"_L1)
        return LogLevel::Debug;
    if (lower == "error"_L1)
        return LogLevel::Error;
    if (lower == "info"_L1)
        return LogLevel::Info;
    if (lower == "warning"_L1)
        return LogLevel::Warn;
    return 0;
}

void setLevel(qint64 level)
{
    s_threshold.store(level, std::memory_order_relaxed);
}

void setLevel(const QString &name)
{
    setLevel(levelForName(name));
}

qint64 level()
{
    return s_threshold.load(std::memory_order_relaxed);
}

void setLogFile(std::shared_ptr<LoggerFile> file)
{
    setLockedField(&LoggerState::file, std::move(file));
}

std::shared_ptr<LoggerFile> logFile()
{
    return lockedField(&LoggerState::file);
}

void setLogWindow(LogWindow *window)
{
    setLockedField(&LoggerState::window, window);
}

LogWindow *logWindow()
{
    return lockedField(&LoggerState::window);
}

void setNotifier(LogNotifier *notifier)
{
    setLockedField(&LoggerState::notifier, notifier);
}

LogNotifier *notifier()
{
    return lockedField(&LoggerState::notifier);
}

double microseconds()
{
    // The clock is copied out and called without the lock, so a slow clock does not hold up
    // logging.
    if (const std::function<double()> clock = lockedField(&LoggerState::clock))
        return clock();
    return double(state().sinceLoad.nsecsElapsed()) / 1000.0;
}

void setMicrosecondClock(std::function<double()> clock)
{
    setLockedField(&LoggerState::clock, std::move(clock));
}

void time(const QString &key)
{
    LoggerState &s = state();
    bool existed = false;
    {
        std::lock_guard lock(s.mutex);
        existed = s.timeKeys.contains(key);
    }
    if (existed)
        warning(u"timer"_s, u"Time key already exists: "_s + key);
    // Read after the warning, so the time spent delivering it is not measured.
    const double now = microseconds();
    std::lock_guard lock(s.mutex);
    s.timeKeys.insert(key, now);
}

void timeLog(const QString &key, const QString &message)
{
    // Read before taking the lock, so waiting for another thread does not lengthen the result.
    const double now = microseconds();
    double start = 0;
    {
        LoggerState &s = state();
        std::lock_guard lock(s.mutex);
        // A key that was never started counts from 0, so the whole counter value is reported.
        start = s.timeKeys.value(key, 0.0);
    }
    // A start of 1,000,000 and a now of 2,250,000 give 1.25, logged as "1.25s: " and the message.
    const double seconds = (now - start) / 1'000'000.0;
    debug(u"timer:"_s + key, formatSeconds(seconds) + u"s: "_s + message);
}

void timeEnd(const QString &key)
{
    // Must come before the removal, since it looks up the start time.
    timeLog(key, u"ended"_s);
    LoggerState &s = state();
    std::lock_guard lock(s.mutex);
    // Ending a key that was never started only logs; there is nothing to remove.
    s.timeKeys.remove(key);
}

QHash<QString, double> timeKeys()
{
    return lockedField(&LoggerState::timeKeys);
}

QString formatSeconds(double seconds)
{
    QString text = QString::number(seconds, 'f', 3);
    // Infinity and NaN have no decimal point and pass through unchanged. Otherwise "2.000" loses
    // its zeros, then the bare point, and becomes "2".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A tiny negative such as -0.0001 rounds to "-0.000" and is trimmed to "-0".
    if (text == "-0"_L1)
        text = u"0"_s;
    return text;
}

namespace {

QtMessageHandler s_previousQtHandler = nullptr;
std::atomic<bool> s_qtHandlerInstalled{false};
thread_local bool t_inQtHandler = false;

qint64 levelForQtType(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return LogLevel::Debug;
    case QtInfoMsg:
        return LogLevel::Info;
    case QtWarningMsg:
        return LogLevel::Warn;
    case QtCriticalMsg:
        return LogLevel::Error;
    case QtFatalMsg:
        return LogLevel::Crit;
    }
    return LogLevel::Warn;
}

void qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A destination that itself prints a Qt message must not loop back into the log.
    if (!t_inQtHandler) {
        t_inQtHandler = true;
        // Qt names its default category "default"; that and a missing one are both logged as "qt".
        const QString category = !context.category || qstrcmp(context.category, "default") == 0
                                     ? u"qt"_s
                                     : QString::fromUtf8(context.category);
        log(levelForQtType(type), category, message);
        t_inQtHandler = false;
    }
    // Outside the guard above, so nested messages still reach the earlier handler even though they
    // skip the log.
    if (s_previousQtHandler)
        s_previousQtHandler(type, context, message);
}

} // namespace

void installQtMessageHandler()
{
    // A second install would get qtMessageHandler back as its own predecessor, and each message
    // would then call itself without end.
    if (s_qtHandlerInstalled.exchange(true))
        return;
    s_previousQtHandler = qInstallMessageHandler(qtMessageHandler);
}

void removeQtMessageHandler()
{
    // Without a prior install there is no saved handler, and passing null would discard whichever
    // one is in place.
    if (!s_qtHandlerInstalled.exchange(false))
        return;
    qInstallMessageHandler(s_previousQtHandler);
    s_previousQtHandler = nullptr;
}

// Leaves the Qt message hook and the sinceLoad timer as they are. The file is only released here;
// other holders of the pointer keep it alive.
void reset()
{
    LoggerState &s = state();
    std::lock_guard lock(s.mutex);
    s_threshold.store(0);
    s.file.reset();
    s.window = nullptr;
    s.notifier = nullptr;
    s.timeKeys.clear();
    s.clock = {};
}

} // namespace Logger
} // namespace Qix
