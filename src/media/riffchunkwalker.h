#pragma once

#include <QByteArray>
#include <QIODevice>

#include <optional>

namespace Qix {

/// Finds chunks of a RIFF/WAVE file by walking chunk headers from the start. The walk is bounded
/// by the device's size, never by the sizes the file declares, so damaged headers end it.
class RiffChunkWalker
{
public:
    struct Chunk
    {
        qint64 headerPos = 0; ///< where the 4-byte identifier starts
        quint32 size = 0;     ///< declared data size
        qint64 available = 0; ///< data bytes the file really holds (declared size, clamped)
    };

    /// The first chunk with the identifier, the device left at its identifier; nothing when the
    /// file is no RIFF/WAVE file or holds no such chunk.
    static std::optional<Chunk> findChunk(QIODevice &device, const QByteArray &id);

    static bool readU16(QIODevice &device, quint16 &value);
    static bool readU32(QIODevice &device, quint32 &value);
    static bool readU64(QIODevice &device, quint64 &value);
    /// Exactly count bytes, or false.
    static bool readBytes(QIODevice &device, qint64 count, QByteArray &bytes);
};

} // namespace Qix
