#pragma once

#include "base/result.h"

#include <QString>

namespace Qix {

/// Checks the layout of a ggml speech model up to its first tensor record: magic, header,
/// mel filters, vocabulary. InvalidInput for a file cut short, with no tensor records after its
/// vocabulary (the library would run such a model on uninitialised weights) or of another kind.
/// The reason names the file: "not a usable model (no ggml magic): <path>", NotFound "no such
/// model file: <path>". The recognizer runs it before loading a model.
Result<void> checkWhisperModel(const QString &path);
/// The same check, its reason without the file's name ("not a usable model (no ggml magic)"),
/// for a message that names the file its own way; empty when the model is usable. The program
/// runs it before it installs a model.
QString whisperModelProblem(const QString &path);

} // namespace Qix
