/*
 * Reads a whole WAV file into memory as the float samples the recognizer takes. The "fmt " chunk
 * is checked first, and the "data" chunk is read and converted only when the format is the one
 * accepted; nothing is resampled or mixed down.
 */
#include "transcription/tool/wavaudio.h"

#include "media/riffchunkwalker.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace Qix {

Result<std::vector<float>> readWhisperWav(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return makeError(ErrorCode::NotFound, u"no such audio file: "_s + path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(ErrorCode::AccessDenied,
                         u"cannot read "_s + path + u": "_s + file.errorString());

    const auto format = RiffChunkWalker::findChunk(file, QByteArrayLiteral("fmt "));
    QByteArray header;
    // A chunk starts with a four-byte id and a four-byte size, so its content begins 8 bytes in.
    // The first 16 bytes of "fmt " hold the fields needed here; a longer chunk is accepted.
    if (!format || format->available < 16 || !file.seek(format->headerPos + 8)
        || !RiffChunkWalker::readBytes(file, 16, header))
        return makeError(ErrorCode::InvalidInput, u"not a WAV file: "_s + path);
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(header.constData() + at); };
    const quint32 rate = qFromLittleEndian<quint32>(header.constData() + 4);
    const quint16 tag = u16(0);
    const quint16 channels = u16(2);
    const quint16 bits = u16(14);
    // Format tag 1 is plain integer PCM.
    if (tag != 1 || channels != 1 || rate != WhisperSampleRate || bits != 16)
        return makeError(ErrorCode::Unsupported,
                         u"the audio must be 16 kHz mono 16-bit PCM, not format %1, %2 channels, "
                         "%3 Hz, %4 bits"_s.arg(tag)
                             .arg(channels)
                             .arg(rate)
                             .arg(bits));

    const auto data = RiffChunkWalker::findChunk(file, QByteArrayLiteral("data"));
    QByteArray bytes;
    // Clearing the lowest bit drops half a sample at the end: 5 bytes available become 4.
    if (!data || !file.seek(data->headerPos + 8)
        || !RiffChunkWalker::readBytes(file, data->available & ~qint64(1), bytes))
        return makeError(ErrorCode::InvalidInput, u"no audio data in "_s + path);
    std::vector<float> samples(size_t(bytes.size() / 2));
    // -32768 becomes exactly -1, and 32767 becomes just under 1.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(qFromLittleEndian<qint16>(bytes.constData() + 2 * i)) / 32768.0f;
    return samples;
}

} // namespace Qix
