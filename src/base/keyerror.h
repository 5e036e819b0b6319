#pragma once

#include "base/qixexception.h"

namespace Qix {

/// Thrown for a key, field or name that is not defined.
class KeyError : public QixException
{
public:
    using QixException::QixException;
};

} // namespace Qix
