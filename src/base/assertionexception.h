#pragma once

#include <stdexcept>
#include <string>

namespace Qix {

/// A broken internal check; not a QixException. Its message is empty.
class AssertionException : public std::runtime_error
{
public:
    AssertionException()
        : std::runtime_error(std::string())
    {}
    /// Never set by the program.
    int errorNumber() const { return 0; }
};

} // namespace Qix
