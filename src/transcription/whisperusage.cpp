/*
 * Defines the sink's virtual destructor out of line, in one place.
 */
#include "transcription/whisperusage.h"

namespace Qix {

WhisperUsageSink::~WhisperUsageSink() = default;

} // namespace Qix
