#pragma once

#include "base/result.h"

#include <QString>

namespace Qix {

/// The "fmt " fields and the data size of a WAV file, read once.
class WavHeader
{
public:
    WavHeader() = default;

    /// Reads the header. A missing file or a folder gives an invalid header (duration 0); a
    /// file that exists but cannot be opened is an error.
    static Result<WavHeader> read(const QString &path);
    /// Duration in seconds of the file (0 for an invalid header), or the read error.
    static Result<double> fileDuration(const QString &path);

    /// dataSize ÷ dataRate; 0 unless valid with a byte rate above 0.
    double getDuration() const;

    QString file;       ///< the file read; empty when it did not exist
    bool valid = false; ///< both "fmt " and the data size were read
    quint16 formatTag = 0;
    quint16 numChannels = 0;
    quint32 samplesPerSecond = 0;
    quint32 dataRate = 0; ///< average bytes per second
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    quint32 declaredDataSize = 0; ///< the "data" size field as written
    quint32 dataSize = 0;         ///< the data size, clamped to what the file holds
};

} // namespace Qix
