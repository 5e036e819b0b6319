/*
 * Turns run-time facts into text for a developer: exceptions into names and messages, object
 * counts into status lines and dump files. Two pieces of process-wide state sit behind the static
 * methods: an atomic flag that gates log(), and a mutex-guarded record of the last memory status
 * and the census in use. Status lines and dumps both get their numbers through census(), so a
 * replaced census affects both.
 */
#include "base/zyl_debug.h"

#include "base/logger.h"
#include "base/processobjectcensus.h"
#include "base/qixexception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMutex>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

std::atomic<bool> s_debugLoggingActive{false};

struct MemoryStatus
{
    QMutex mutex;
    qint64 lastBytes = 0;
    qint64 lastObjects = 0;
    ObjectCensus *census = nullptr;
};

MemoryStatus &memoryStatus()
{
    static MemoryStatus s;
    return s;
}

// The lock covers only the choice of census and is released on return. debugLogMemoryStatus()
// relies on this, since memoryStatusLine() takes the same non-recursive mutex. A replacement
// census must therefore outlive the use of the returned reference.
const ObjectCensus &census()
{
    static const ProcessObjectCensus processCensus;
    MemoryStatus &s = memoryStatus();
    QMutexLocker lock(&s.mutex);
    if (s.census)
        return *s.census;
    return processCensus;
}

// Grouped by thousands with ',' whatever the user's locale, so log lines read the same everywhere.
QString grouped(qint64 n)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(n);
}

// Zero counts as a gain: 0 gives "+0", 1234 gives "+1,234" and -1234 gives "-1,234".
QString signedGrouped(qint64 n)
{
    return (n < 0 ? u"-"_s : u"+"_s) + grouped(n < 0 ? -n : n);
}

} // namespace

bool ZYL_Debug::debugLoggingActive()
{
    return s_debugLoggingActive.load();
}

void ZYL_Debug::setDebugLoggingActive(bool active)
{
    s_debugLoggingActive.store(active);
}

void ZYL_Debug::assertTrue(bool condition)
{
    if (!condition)
        throw std::runtime_error("assertion failure");
}

void ZYL_Debug::raiseRuntimeException(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

void ZYL_Debug::crash()
{
    std::array<int, 5> values{};
    values.at(32) = 6;
    // at() has thrown; this keeps [[noreturn]] honest for the compiler.
    throw std::out_of_range("index 32 out of range");
}

QString ZYL_Debug::demangledName(const char *mangled)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer must be released with
    // std::free and not delete. On failure it returns null, and the mangled name is used instead.
    std::unique_ptr<char, void (*)(void *)> text(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && text ? text.get() : mangled);
}

QString ZYL_Debug::describeException(const std::exception &exception)
{
    // typeid on a reference to a polymorphic type yields the dynamic type, so a derived exception
    // is named by its own class even when caught as std::exception.
    QString name = demangledName(typeid(exception).name());
    if (name.startsWith(u"Qix::"_s))
        name = name.mid(5);
    const QString message = QString::fromUtf8(exception.what());
    return message.isEmpty() ? name : name + u" ("_s + message + u")"_s;
}

QString ZYL_Debug::describeException(const std::exception_ptr &exception)
{
    if (!exception)
        return {};
    try {
        // An exception_ptr cannot be inspected directly; rethrowing it here lets the catch clauses
        // sort it by type.
        std::rethrow_exception(exception);
    } catch (const std::exception &e) {
        return describeException(e);
    } catch (...) {
        return u"Unknown exception"_s;
    }
}

QStringList ZYL_Debug::exceptionStack(const std::exception_ptr &exception)
{
    if (!exception)
        return {};
    try {
        std::rethrow_exception(exception);
    } catch (const QixException &e) {
        return e.callStack().frames();
    } catch (...) {
        return {};
    }
}

void ZYL_Debug::log(const QString &message)
{
    if (debugLoggingActive())
        logMessage(message);
}

void ZYL_Debug::logMessage(const QString &message)
{
    Logger::debug(u"debug"_s, message);
}

void ZYL_Debug::developerLog(const QString &) {}

QString ZYL_Debug::memoryStatusLine(qint64 bytes, qint64 objects)
{
    MemoryStatus &s = memoryStatus();
    QMutexLocker lock(&s.mutex);
    // The four texts go into one arg() call, which fills all the places at once. After a reset,
    // 1500 objects and 20000 bytes read "Memory: 1,500 (+1,500) obj; 20,000 (+20,000) bytes"; 1400
    // objects next time read "1,400 (-100)". Reading and replacing the old counts under one lock
    // keeps each change relative to exactly one earlier status.
    const QString line = u"Memory: %1 (%2) obj; %3 (%4) bytes"_s.arg(
        grouped(objects), signedGrouped(objects - s.lastObjects), grouped(bytes),
        signedGrouped(bytes - s.lastBytes));
    s.lastBytes = bytes;
    s.lastObjects = objects;
    return line;
}

void ZYL_Debug::debugLogMemoryStatus()
{
    const ObjectCensus &c = census();
    // The argument is evaluated before log() tests the flag, so the remembered counts move on even
    // while logging is off.
    log(memoryStatusLine(c.bytesInUse(), c.liveObjectClassNames().size()));
}

QString ZYL_Debug::objectDumpFileName(const QDateTime &localTime)
{
    // Wall-clock seconds: both ends read as the same zone, so no offset or DST enters.
    const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    // The local date and time are relabelled as UTC, not converted: 1904-01-02 00:00:30 local time
    // gives 86430 in any zone.
    const QDateTime wall(localTime.date(), localTime.time(), Qt::UTC);
    return u"Objects%1.txt"_s.arg(epoch.secsTo(wall));
}

std::optional<QString> ZYL_Debug::dumpObjects(const QString &folder)
{
    // Taken once: the walk never reads past the objects counted at its start.
    const QStringList names = census().liveObjectClassNames();
    QHash<QString, qint64> counts;
    for (const QString &name : names)
        ++counts[name];
    QStringList sorted = counts.keys();
    // QHash keys come in no fixed order. Names that differ only in case fall back to the
    // case-sensitive comparison, so the order of the lines is the same for the same set of names.
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });

    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    const QString path = QDir(dir).filePath(objectDumpFileName(QDateTime::currentDateTime()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return std::nullopt;
    for (const QString &name : sorted) {
        const QByteArray line
            = (name + u": "_s + QString::number(counts.value(name))).toUtf8() + '\n';
        if (file.write(line) != line.size())
            return std::nullopt;
    }
    file.close();
    return path;
}

void ZYL_Debug::setObjectCensus(ObjectCensus *census)
{
    MemoryStatus &s = memoryStatus();
    QMutexLocker lock(&s.mutex);
    s.census = census;
}

void ZYL_Debug::resetMemoryStatus()
{
    MemoryStatus &s = memoryStatus();
    QMutexLocker lock(&s.mutex);
    s.lastBytes = 0;
    s.lastObjects = 0;
}

} // namespace Qix
