#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace Qix {

/// The checks of the speech recognizer's JSON result file. Stateless.
namespace RecognizerResult {

/// Whether the bytes are UTF-8 without a fault, parse as JSON, and the top level is an object
/// with the key "transcription" (its value is not looked at).
bool validateJSONOutput(QByteArrayView bytes);
/// The bytes with a closing quote put back after each replacement character that swallowed it:
/// every 22 EF BF BD 2C 0A becomes 22 EF BF BD 22 2C 0A, scanning on after each replacement.
QByteArray repairOutput(QByteArrayView bytes);
/// The text to store as the job's transcript: the bytes as they are when they pass the check,
/// else the repaired bytes when those pass; none when neither does.
std::optional<QString> loadJsonOutput(QByteArrayView bytes);

} // namespace RecognizerResult
} // namespace Qix
