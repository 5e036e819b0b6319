/*
 * Reads the "bext" chunk of a WAV file and turns its sample count into a time. parseWAV takes the
 * fixed fields strictly in file order, since each read continues where the previous one ended, and
 * then fetches the sample rate from the "fmt " chunk. A short read in the fixed part or an
 * unusable date discards the whole result.
 */
#include "media/bwf_info.h"

#include "base/util/boundedfile.h"
#include "media/riffchunkwalker.h"

#include <QFile>

namespace Qix {

// Sum of the fixed fields read in parseWAV: 256 + 32 + 32 + 18 + 8 + 2 + 64 + 190. The coding
// history starts right after them.
static constexpr qint64 kFixedBextSize = 602;

// Strips padding at the end only; leading blanks and inner NULs stay.
static QString asciiTrimmed(const QByteArray &bytes)
{
    qsizetype end = bytes.size();
    while (end > 0) {
        const char c = bytes.at(end - 1);
        if (c != '\0' && c != ' ' && c != '\t' && c != '\r' && c != '\n')
            break;
        --end;
    }
    return QString::fromLatin1(bytes.left(end));
}

// Value of the leading digits of a field; 0 when it starts with none.
static int leadingNumber(QStringView field)
{
    int value = 0;
    for (const QChar c : field) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

void BWF_Info::setOriginationDate(const QString &text)
{
    // Positions are 1-based and inclusive: field(6, 7) of "2024-03-09" is "03". Text that is too
    // short gives empty fields, which read as 0.
    auto field
        = [&text](int from, int to) { return QStringView(text).mid(from - 1, to - from + 1); };
    const QDate date(leadingNumber(field(1, 4)), leadingNumber(field(6, 7)),
                     leadingNumber(field(9, 10)));
    // Zeros are valid here, so a date without a time becomes midnight.
    const QTime time(leadingNumber(field(11, 12)), leadingNumber(field(14, 15)),
                     leadingNumber(field(17, 18)));
    if (!date.isValid() || !time.isValid()) {
        OriginationDate.reset();
        return;
    }
    OriginationDate = QDateTime(date, time);
}

std::optional<TimeCode> BWF_Info::timeReferenceTime() const
{
    if (SampleRate <= 0)
        return std::nullopt;
    // For example, 172800000 samples at 48000 per second are 3600 seconds.
    const double seconds = static_cast<double>(TimeReference) / static_cast<double>(SampleRate);
    // A damaged reference can lie beyond any time a time code holds: then there is none.
    TimeCode time;
    if (!time.setTime(seconds))
        return std::nullopt;
    return time;
}

std::optional<BWF_Info> BWF_Info::parseWAV(const QString &path)
{
    // A pipe named like a WAV file would block the open.
    if (path.isEmpty() || !BoundedFile::checkRegularFile(path))
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto bext = RiffChunkWalker::findChunk(f, "bext");
    if (!bext)
        return std::nullopt;

    BWF_Info info;
    // Skips the chunk's four-byte id and four-byte size.
    f.seek(bext->headerPos + 8);
    QByteArray bytes;
    quint16 version = 0;
    if (!RiffChunkWalker::readBytes(f, 256, bytes))
        return std::nullopt;
    info.Description = asciiTrimmed(bytes);
    if (!RiffChunkWalker::readBytes(f, 32, bytes))
        return std::nullopt;
    info.Originator = asciiTrimmed(bytes);
    if (!RiffChunkWalker::readBytes(f, 32, bytes))
        return std::nullopt;
    info.OriginatorReference = asciiTrimmed(bytes);
    if (!RiffChunkWalker::readBytes(f, 18, bytes))
        return std::nullopt;
    info.setOriginationDate(QString::fromLatin1(bytes));
    if (!RiffChunkWalker::readU64(f, info.TimeReference) || !RiffChunkWalker::readU16(f, version)
        || !RiffChunkWalker::readBytes(f, 64 + 190, bytes))
        return std::nullopt;
    info.Version = version;
    if (bext->size > kFixedBextSize) {
        // Only what the file holds: a damaged size must not make us read past the end.
        const qint64 wanted = std::min<qint64>(bext->size, bext->available) - kFixedBextSize;
        if (wanted > 0)
            info.CodingHistory = f.read(wanted);
    }
    if (auto fmt = RiffChunkWalker::findChunk(f, "fmt ")) {
        // The extra 4 bytes are the format tag and channel count that precede the sample rate.
        f.seek(fmt->headerPos + 8 + 4);
        quint32 rate = 0;
        if (RiffChunkWalker::readU32(f, rate))
            info.SampleRate = rate;
    }
    if (!info.isValid())
        return std::nullopt;
    return info;
}

} // namespace Qix
