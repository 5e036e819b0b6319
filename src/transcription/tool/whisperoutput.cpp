/*
 * Formats segments for the progress output and for the JSON result, and writes that result to
 * disk. Both forms share the same time and text conversion, so they differ in just the separator
 * before the milliseconds. The callers clamp the segments first; the formatting functions take the
 * times as they come.
 */
#include "transcription/tool/whisperoutput.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

namespace WhisperOutput {

QString timestamp(qint64 ms, QChar separator)
{
    // A negative time prints as zero, as the divisions below would otherwise give negative parts.
    ms = std::max<qint64>(ms, 0);
    // 3725040 ms gives 1 hour, 62 % 60 = 2 minutes, 3725 % 60 = 5 seconds and 40 ms:
    // "01:02:05.040". The widths are minimums, so 100 hours print with three digits.
    return u"%1:%2:%3%4%5"_s.arg(ms / 3'600'000, 2, 10, QChar(u'0'))
        .arg(ms / 60'000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(separator)
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

WhisperSegment clamped(WhisperSegment segment, qint64 durationMs)
{
    durationMs = std::max<qint64>(durationMs, 0);
    segment.fromMs = std::clamp<qint64>(segment.fromMs, 0, durationMs);
    // The start is clamped first because it is the lower bound here. A segment from 5000 to 4000
    // in 3000 ms of audio becomes 3000 to 3000, empty but in order.
    segment.toMs = std::clamp<qint64>(segment.toMs, segment.fromMs, durationMs);
    return segment;
}

QString text(const WhisperSegment &segment)
{
    return QString::fromUtf8(segment.text);
}

QByteArray progressLine(const WhisperSegment &segment)
{
    return (u"["_s + timestamp(segment.fromMs) + u" --> "_s + timestamp(segment.toMs) + u"]  "_s
            + text(segment) + u'\n')
        .toUtf8();
}

QByteArray resultJson(const QList<WhisperSegment> &segments, const QString &language,
                      const QJsonObject &params)
{
    QJsonArray transcription;
    for (const WhisperSegment &segment : segments) {
        // The times appear twice: as text with a comma, and as plain numbers of milliseconds.
        transcription.append(QJsonObject{
            {u"timestamps"_s, QJsonObject{{u"from"_s, timestamp(segment.fromMs, u',')},
                                          {u"to"_s, timestamp(segment.toMs, u',')}}},
            {u"offsets"_s, QJsonObject{{u"from"_s, segment.fromMs}, {u"to"_s, segment.toMs}}},
            {u"text"_s, text(segment)}});
    }
    const QJsonObject result{{u"transcription"_s, transcription},
                             {u"result"_s, QJsonObject{{u"language"_s, language}}},
                             {u"params"_s, params}};
    return QJsonDocument(result).toJson(QJsonDocument::Indented);
}

Result<void> writeResult(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // The bytes go to a temporary file, which commit renames to path. When an earlier step fails,
    // commit is not reached and the temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return makeError(ErrorCode::IoError,
                         u"cannot write "_s + path + u": "_s + file.errorString());
    return {};
}

Result<void> checkWritable(const QString &path)
{
    // Opening creates the temporary file beside the target, which tests the folder without
    // touching an existing result.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(ErrorCode::IoError,
                         u"cannot write "_s + path + u": "_s + file.errorString());
    // Gives the temporary file up, so it is removed and never takes the target's place.
    file.cancelWriting();
    return {};
}

} // namespace WhisperOutput

} // namespace Qix
