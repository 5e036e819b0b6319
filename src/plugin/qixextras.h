#pragma once

// The program loads this library by absolute path from its own folder and resolves the
// C entry points below; nothing of the program is linked in.
#define QIX_EXTRAS_EXPORT extern "C" __attribute__((visibility("default")))

/// Version of the plug-in interface, so the program can refuse a library it does not know.
QIX_EXTRAS_EXPORT int QixExtrasVersion();
