/*
 * Holds the out-of-line destructor that deletion through a base pointer needs.
 */
#include "transcript/documentpreferences.h"

namespace Qix {

DocumentPreferences::~DocumentPreferences() = default;

} // namespace Qix
