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
    ms = std::max<qint64>(ms, 0);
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
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return makeError(ErrorCode::IoError,
                         u"cannot write "_s + path + u": "_s + file.errorString());
    return {};
}

Result<void> checkWritable(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(ErrorCode::IoError,
                         u"cannot write "_s + path + u": "_s + file.errorString());
    file.cancelWriting();
    return {};
}

} // namespace WhisperOutput

Result<void> checkWhisperModel(const QString &path)
{
    const auto bad = [&](const QString &why) {
        return makeError(ErrorCode::InvalidInput,
                         u"not a usable model ("_s + why + u"): "_s + path);
    };
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return makeError(ErrorCode::NotFound, u"no such model file: "_s + path);
    const qint64 size = file.size();
    const auto readInt = [&](qint32 *value) {
        char bytes[4];
        if (file.read(bytes, 4) != 4)
            return false;
        *value = qFromLittleEndian<qint32>(bytes);
        return true;
    };
    qint32 magic = 0;
    if (!readInt(&magic) || quint32(magic) != 0x67676d6cu)
        return bad(u"no ggml magic"_s);
    qint32 header[11];
    for (qint32 &value : header) {
        if (!readInt(&value))
            return bad(u"header cut short"_s);
    }
    qint32 mels = 0;
    qint32 fft = 0;
    if (!readInt(&mels) || !readInt(&fft) || mels <= 0 || fft <= 0
        || qint64(mels) * fft * 4 > size - file.pos()
        || !file.seek(file.pos() + qint64(mels) * fft * 4))
        return bad(u"mel filters cut short"_s);
    qint32 tokens = 0;
    if (!readInt(&tokens) || tokens < 0)
        return bad(u"vocabulary cut short"_s);
    for (qint32 i = 0; i < tokens; ++i) {
        qint32 length = 0;
        if (!readInt(&length) || length < 0 || length > size - file.pos()
            || !file.seek(file.pos() + length))
            return bad(u"vocabulary cut short"_s);
    }
    // A tensor record starts with three integers: dimensions, name length and type.
    if (size - file.pos() < 12)
        return bad(u"no weights after the vocabulary"_s);
    return {};
}

} // namespace Qix
