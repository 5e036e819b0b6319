#pragma once

#include "base/qixexception.h"

namespace Qix {

/// Thrown for a value of the right kind that cannot be used, such as a malformed date.
class ValueError : public QixException
{
public:
    using QixException::QixException;
};

} // namespace Qix
