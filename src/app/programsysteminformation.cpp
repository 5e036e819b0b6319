/*
 * Collects facts on the operating system, processor, memory and the program itself by asking Qt,
 * helper classes and two /proc files. Nothing is cached here: each processor or memory query reads
 * its file anew and passes the bytes to a static parser, which needs only the text. A file that
 * cannot be opened arrives as empty text, so the parsers' fallbacks, "Unknown" and 0, cover that
 * case too.
 */
#include "app/programsysteminformation.h"

#include "app/systemrequirements.h"
#include "controls/gui/customwebview.h"

#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <limits>

using namespace Qt::StringLiterals;

namespace Qix {

// The system's own small text files; a cap keeps a strange one from filling memory.
static QByteArray procFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(1024 * 1024);
}

QString ProgramSystemInformation::productName() const
{
    return QSysInfo::prettyProductName();
}

QString ProgramSystemInformation::kernelVersion() const
{
    return QSysInfo::kernelVersion();
}

QString ProgramSystemInformation::browserVersion() const
{
    SystemFacts facts;
    facts.browserVersion = CustomWebView::engineVersion();
    return SystemRequirements::getBrowserVersion(facts);
}

QString ProgramSystemInformation::locale() const
{
    return SystemRequirements::getLocale();
}

QString ProgramSystemInformation::cpuBrand() const
{
    return cpuBrandFrom(procFile(u"/proc/cpuinfo"_s));
}

int ProgramSystemInformation::coreCount() const
{
    return QThread::idealThreadCount();
}

qint64 ProgramSystemInformation::physicalMemory() const
{
    return memoryFrom(procFile(u"/proc/meminfo"_s), "MemTotal");
}

qint64 ProgramSystemInformation::availableMemory() const
{
    return memoryFrom(procFile(u"/proc/meminfo"_s), "MemAvailable");
}

qint64 ProgramSystemInformation::liveObjects() const
{
    return m_census.liveObjectClassNames().size();
}

qint64 ProgramSystemInformation::memoryInUse() const
{
    return m_census.bytesInUse();
}

QString ProgramSystemInformation::cpuBrandFrom(const QByteArray &cpuinfo)
{
    for (const QByteArray &line : cpuinfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The key can be padded before the colon, as in "model name\t: X", so it is trimmed before
        // the comparison. An entry with an empty name is passed over for the next one.
        if (colon > 0 && line.left(colon).trimmed() == "model name") {
            const QString brand = QString::fromUtf8(line.mid(colon + 1).trimmed());
            if (!brand.isEmpty())
                return brand;
        }
    }
    return u"Unknown"_s;
}

qint64 ProgramSystemInformation::memoryFrom(const QByteArray &meminfo, const QByteArray &key)
{
    // "MemTotal:       16384000 kB"
    for (const QByteArray &line : meminfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon) != key)
            continue;
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const qint64 value = parts.value(0).toLongLong(&ok);
        // The upper limit keeps value * 1024 within qint64.
        if (!ok || value < 0 || value > std::numeric_limits<qint64>::max() / 1024)
            return 0;
        // 16384000 kB gives 16777216000 bytes; a number without the kB unit is returned as it
        // stands.
        return parts.value(1) == "kB" ? value * 1024 : value;
    }
    return 0;
}

} // namespace Qix
