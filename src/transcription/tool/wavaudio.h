#pragma once

#include "base/result.h"

#include <QString>

#include <vector>

namespace Qix {

/// The samples of a 16 kHz mono 16-bit PCM WAV file as floats in [-1, 1). The chunks are found
/// by walking the RIFF headers, so "LIST" and other chunks before "data" are skipped.
/// NotFound for a missing file, Unsupported for any other sample format, InvalidInput for a
/// file that is not WAV.
Result<std::vector<float>> readWhisperWav(const QString &path);

inline constexpr int WhisperSampleRate = 16000;

} // namespace Qix
