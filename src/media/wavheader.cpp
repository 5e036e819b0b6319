/*
 * Collects the format fields and the data size of a WAV file and works out its playing time from
 * them. read() looks up the two chunks through RiffChunkWalker, and valid becomes true only when
 * both were read; getDuration() relies on that flag. Damaged content therefore shows as duration
 * 0, while a failure to open shows as an error.
 */
#include "media/wavheader.h"

#include "base/util/boundedfile.h"
#include "media/riffchunkwalker.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Qix {

Result<WavHeader> WavHeader::read(const QString &path)
{
    WavHeader header;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        return header;
    header.file = path;
    if (const Result<void> regular = BoundedFile::checkRegularFile(path); !regular)
        return regular.error();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Error{ErrorCode::IoError, u"Cannot read \"%1\": %2"_s.arg(path, f.errorString())};

    bool fmtRead = false;
    if (auto fmt = RiffChunkWalker::findChunk(f, "fmt ")) {
        // Skips the 4-byte identifier and the 4-byte size. The fields follow in this fixed order,
        // and && stops at the first short read.
        f.seek(fmt->headerPos + 8);
        fmtRead = RiffChunkWalker::readU16(f, header.formatTag)
                  && RiffChunkWalker::readU16(f, header.numChannels)
                  && RiffChunkWalker::readU32(f, header.samplesPerSecond)
                  && RiffChunkWalker::readU32(f, header.dataRate)
                  && RiffChunkWalker::readU16(f, header.blockAlign)
                  && RiffChunkWalker::readU16(f, header.bitsPerSample);
    }
    bool dataRead = false;
    // This searches from the start again, so the order of the two chunks in the file does not
    // matter.
    if (auto data = RiffChunkWalker::findChunk(f, "data")) {
        header.declaredDataSize = data->size;
        // A truncated file (a recording cut off) declares more than it holds.
        header.dataSize = static_cast<quint32>(data->available);
        dataRead = true;
    }
    header.valid = fmtRead && dataRead;
    return header;
}

Result<double> WavHeader::fileDuration(const QString &path)
{
    Result<WavHeader> header = read(path);
    if (!header)
        return header.error();
    return header->getDuration();
}

double WavHeader::getDuration() const
{
    if (!valid || dataRate == 0)
        return 0;
    // For example, 352800 bytes at 176400 bytes per second last 2 seconds.
    return static_cast<double>(dataSize) / static_cast<double>(dataRate);
}

} // namespace Qix
