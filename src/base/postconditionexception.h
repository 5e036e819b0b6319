#pragma once

#include "base/assertionexception.h"

namespace Qix {

/// Thrown for a postcondition that does not hold on return.
class PostconditionException : public AssertionException
{
public:
    using AssertionException::AssertionException;
};

} // namespace Qix
