/*
 * Gives the interface's virtual destructor its one definition.
 */
#include "formats/plugindialogs.h"

namespace Qix {

PluginDialogs::~PluginDialogs() = default;

} // namespace Qix
