/*
 * Walks a WAVE file header by header to locate a chunk, and reads little-endian numbers from
 * wherever the device stands. findChunk() positions the device itself and starts at the beginning
 * on each call; the read functions advance it, so a caller seeks to the wanted data and then reads
 * fields in file order.
 */
#include "media/riffchunkwalker.h"

#include <QtEndian>

#include <algorithm>

namespace Qix {

// After a short read, bytes holds what did arrive and the device has moved on.
bool RiffChunkWalker::readBytes(QIODevice &device, qint64 count, QByteArray &bytes)
{
    if (count < 0)
        return false;
    bytes = device.read(count);
    return bytes.size() == count;
}

// value stays unchanged on a short read. The bytes 10 00 00 00 (hex) give 16 on any host.
template<typename T> static bool readLittleEndian(QIODevice &device, T &value)
{
    QByteArray b;
    if (!RiffChunkWalker::readBytes(device, sizeof(T), b))
        return false;
    value = qFromLittleEndian<T>(b.constData());
    return true;
}

bool RiffChunkWalker::readU16(QIODevice &device, quint16 &value)
{
    return readLittleEndian(device, value);
}

bool RiffChunkWalker::readU32(QIODevice &device, quint32 &value)
{
    return readLittleEndian(device, value);
}

bool RiffChunkWalker::readU64(QIODevice &device, quint64 &value)
{
    return readLittleEndian(device, value);
}

std::optional<RiffChunkWalker::Chunk> RiffChunkWalker::findChunk(QIODevice &device,
                                                                 const QByteArray &id)
{
    const qint64 length = device.size();
    if (!device.seek(0))
        return std::nullopt;
    QByteArray mark;
    quint32 riffSize = 0;
    if (!readBytes(device, 4, mark) || mark != "RIFF" || !readU32(device, riffSize)
        || !readBytes(device, 4, mark) || mark != "WAVE")
        return std::nullopt;

    // The first chunk follows 12 bytes: "RIFF", the size and "WAVE".
    qint64 pos = 12;
    while (pos + 8 <= length) {
        QByteArray chunkId;
        quint32 size = 0;
        if (!device.seek(pos) || !readBytes(device, 4, chunkId) || !readU32(device, size))
            return std::nullopt;
        if (chunkId == id) {
            device.seek(pos);
            // With 100 bytes declared at position 36 of a 94-byte file, 94 - 44 = 50 are
            // available.
            const qint64 available = std::min<qint64>(size, length - (pos + 8));
            return Chunk{pos, size, available};
        }
        // An empty chunk is legal (an empty LIST, say): step over its header and go on.
        const qint64 next = pos + 8 + qint64(size) + (size & 1);
        // Odd-sized data is followed by a pad byte: from 12, a size of 5 leads to 12 + 8 + 5 + 1 =
        // 26.
        if (next >= length)
            return std::nullopt;
        pos = next;
    }
    return std::nullopt;
}

} // namespace Qix
