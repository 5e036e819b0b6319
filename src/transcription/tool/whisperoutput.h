#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace Qix {

/// One recognised segment: its times in milliseconds and its text as the model's token bytes.
struct WhisperSegment
{
    qint64 fromMs = 0;
    qint64 toMs = 0;
    QByteArray text;
};

/// What qixwhisper prints and writes. Pure functions, tested without a model.
namespace WhisperOutput {

/// "hh:mm:ss.mmm"; the separator before the milliseconds is "." or ",".
QString timestamp(qint64 ms, QChar separator = u'.');
/// The segment with both times clamped to [0, durationMs] and in order.
WhisperSegment clamped(WhisperSegment segment, qint64 durationMs);
/// The segment's text: its bytes decoded once, invalid sequences as U+FFFD.
QString text(const WhisperSegment &segment);
/// "[00:00:00.000 --> 00:00:03.000]  text" with a line feed.
QByteArray progressLine(const WhisperSegment &segment);
/// {"transcription": [{"timestamps": {"from", "to"}, "offsets": {"from", "to"}, "text"}],
///  "result": {"language"}, "params": params}, as UTF-8.
QByteArray resultJson(const QList<WhisperSegment> &segments, const QString &language,
                      const QJsonObject &params);
/// Writes the bytes to path whole or not at all: an interrupted run leaves what was there.
Result<void> writeResult(const QString &path, const QByteArray &bytes);
/// Whether writeResult could write path now; leaves nothing behind either way.
Result<void> checkWritable(const QString &path);

} // namespace WhisperOutput

} // namespace Qix
