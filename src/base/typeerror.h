#pragma once

#include "base/qixexception.h"

namespace Qix {

/// Thrown for a value or file of a kind that is not handled.
class TypeError : public QixException
{
public:
    using QixException::QixException;
};

} // namespace Qix
