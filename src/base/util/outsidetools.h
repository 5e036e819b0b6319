#pragma once

#include <QString>

namespace Qix {

/// The outside programs some features need and what to tell the user when one is missing.
namespace OutsideTools {

/// The audio-extraction tool's default program name, and the Debian package that brings it.
inline constexpr auto AudioTool = "ffmpeg";
inline constexpr auto AudioToolPackage = "ffmpeg";

/// What a feature that needs the audio tool says when it is missing, naming the feature, the
/// program and the package to install: "Transcription needs ffmpeg, which is not installed.
/// Install the package "ffmpeg" (on Debian: sudo apt install ffmpeg) and try again."
QString missingAudioToolMessage(const QString &feature,
                                const QString &program = QString::fromLatin1(AudioTool));

} // namespace OutsideTools
} // namespace Qix
