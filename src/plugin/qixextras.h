#pragma once

#include "plugin/qixpluginabi.h"

// The program loads this library by absolute path from its own folder and calls its one
// export; nothing of the program is linked in.
#define QIX_EXTRAS_EXPORT extern "C" __attribute__((visibility("default")))

/// Registers the module "QixExtras" with the host through the resolver's functions: the
/// interface version, then the module record. The registration's result; 0 when the host
/// offers no registration.
QIX_EXTRAS_EXPORT int64_t ROVAPluginMain(QixPluginResolver resolver);
