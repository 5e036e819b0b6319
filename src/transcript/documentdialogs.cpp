/*
 * Defines the interface's virtual destructor out of line, in one translation unit.
 */
#include "transcript/documentdialogs.h"

namespace Qix {

DocumentDialogs::~DocumentDialogs() = default;

} // namespace Qix
