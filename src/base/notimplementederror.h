#pragma once

#include "base/qixexception.h"

namespace Qix {

/// Thrown for an operation a subclass must provide, or a read-only property that was set.
class NotImplementedError : public QixException
{
public:
    using QixException::QixException;
};

} // namespace Qix
