#pragma once

#include <QStringList>

namespace Qix {

/// Process-wide counts for the debug helpers: memory in use and the live objects by class.
class ObjectCensus
{
public:
    virtual ~ObjectCensus() = default;
    /// Bytes of heap memory in use.
    virtual qint64 bytesInUse() const = 0;
    /// One class name per live object.
    virtual QStringList liveObjectClassNames() const = 0;
};

} // namespace Qix
