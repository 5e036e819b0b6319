/*
 * Overrides the system queries with constants, so that text built from them comes out the same on
 * whatever machine the tests run.
 */
#pragma once

// A system with fixed facts, for the bug reports' and usage events' lines.
#include "base/systeminformation.h"

namespace QixTest {

class FakeSystemInformation : public Qix::SystemInformation
{
public:
    QString productName() const override
    {
        return QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    }
    QString kernelVersion() const override { return QStringLiteral("6.1.0-18-amd64"); }
    QString browserVersion() const override { return QStringLiteral("108.0.5359.220"); }
    QString locale() const override { return QStringLiteral("de_DE"); }
    QString cpuBrand() const override { return QStringLiteral("Test CPU @ 3.00GHz"); }
    int coreCount() const override { return 8; }
    // 16 × 1024³, a value beyond 32 bits, so code that narrows it to an int on the way gives a
    // visibly different number.
    qint64 physicalMemory() const override { return 17179869184; }
    qint64 availableMemory() const override { return 1536; }
    qint64 liveObjects() const override { return 1234; }
    qint64 memoryInUse() const override { return 1024; }
};

} // namespace QixTest
