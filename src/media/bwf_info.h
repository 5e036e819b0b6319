#pragma once

#include "timecode/timecode.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace Qix {

/// The Broadcast Wave ("bext") facts of a WAV file and its sample rate.
class BWF_Info
{
public:
    /// Nothing when the file cannot be read, is no RIFF/WAVE file, has no complete "bext"
    /// chunk or no usable origination date.
    static std::optional<BWF_Info> parseWAV(const QString &path);

    bool isValid() const { return OriginationDate.has_value(); }
    /// From "yyyy-mm-dd" directly followed by "hh:mm:ss"; separators are not looked at.
    void setOriginationDate(const QString &text);
    /// The time reference as a time; nothing without a sample rate (no "fmt " chunk).
    std::optional<TimeCode> timeReferenceTime() const;

    QByteArray CodingHistory; ///< raw bytes, untrimmed
    QString Description;
    std::optional<QDateTime> OriginationDate;
    QString Originator;
    QString OriginatorReference;
    qint64 SampleRate = 0;     ///< 0 when the file has no "fmt " chunk
    quint64 TimeReference = 0; ///< samples since midnight
    qint64 Version = 0;
};

} // namespace Qix
