#pragma once

#include "base/processobjectcensus.h"
#include "base/systeminformation.h"

#include <QByteArray>

namespace Qix {

/// The facts of the system the program runs on, as Linux tells them: Qt's system names, the
/// web engine's version, "/proc/cpuinfo" and "/proc/meminfo", and the program's own census.
class ProgramSystemInformation : public SystemInformation
{
public:
    QString productName() const override;
    QString kernelVersion() const override;
    QString browserVersion() const override;
    QString locale() const override;
    QString cpuBrand() const override;
    int coreCount() const override;
    qint64 physicalMemory() const override;
    qint64 availableMemory() const override;
    qint64 liveObjects() const override;
    qint64 memoryInUse() const override;

    /// The first "model name" of a cpuinfo text; "Unknown" when it has none.
    static QString cpuBrandFrom(const QByteArray &cpuinfo);
    /// A meminfo entry ("MemTotal", "MemAvailable") in bytes; 0 when it is missing or unreadable.
    static qint64 memoryFrom(const QByteArray &meminfo, const QByteArray &key);

private:
    ProcessObjectCensus m_census;
};

} // namespace Qix
