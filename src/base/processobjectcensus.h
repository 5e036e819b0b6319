#pragma once

#include "base/objectcensus.h"

namespace Qix {

/// The real counts: the C library's allocated heap bytes, and the QObjects in the application
/// object's tree (the application object and all its descendants).
class ProcessObjectCensus : public ObjectCensus
{
public:
    qint64 bytesInUse() const override;
    QStringList liveObjectClassNames() const override;
};

} // namespace Qix
