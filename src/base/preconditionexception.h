#pragma once

#include "base/assertionexception.h"

namespace Qix {

/// Thrown for a precondition that does not hold on entry.
class PreconditionException : public AssertionException
{
public:
    using AssertionException::AssertionException;
};

} // namespace Qix
