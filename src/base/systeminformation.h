#pragma once

#include <QString>

namespace Qix {

/// What the program tells its maker about the system it runs on, in bug reports and usage
/// events. Every answer is read at the moment of the call. Main thread.
class SystemInformation
{
public:
    virtual ~SystemInformation() = default;

    /// The system's product name and version, "Debian GNU/Linux 12 (bookworm)".
    virtual QString productName() const = 0;
    /// The kernel's version, "6.1.0-18-amd64".
    virtual QString kernelVersion() const = 0;
    /// The web engine's version, "Unknown" when there is none.
    virtual QString browserVersion() const = 0;
    /// The locale's identifier without any "@" part, "de_DE".
    virtual QString locale() const = 0;
    /// The processor's brand string, "Unknown" when the system does not tell.
    virtual QString cpuBrand() const = 0;
    virtual int coreCount() const = 0;
    /// Bytes; 0 when the system does not tell.
    virtual qint64 physicalMemory() const = 0;
    virtual qint64 availableMemory() const = 0;
    /// The program's live objects and the heap bytes it has in use.
    virtual qint64 liveObjects() const = 0;
    virtual qint64 memoryInUse() const = 0;
};

} // namespace Qix
