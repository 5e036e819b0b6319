/*
 * Builds a catalogue entry from two strings, leaving other fields default.
 */
#include "transcription/whispermodel.h"

namespace Qix {

WhisperModel::WhisperModel(QString label, QString filename)
    : label(std::move(label))
    , filename(std::move(filename))
{}

} // namespace Qix
