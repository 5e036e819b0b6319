#pragma once

#include "base/result.h"

#include <QString>

namespace Qix {

/// Checks the layout of a ggml speech model up to its first tensor record: magic, header,
/// mel filters, vocabulary. InvalidInput for a file cut short, with no tensor records after its
/// vocabulary (the library would run such a model on uninitialised weights) or of another kind.
/// The recognizer runs it before loading a model; the program before it installs one.
Result<void> checkWhisperModel(const QString &path);

} // namespace Qix
