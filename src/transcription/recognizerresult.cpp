/*
 * Decides whether a recognizer result can be stored, giving damaged bytes one attempt at repair.
 * loadJsonOutput validates the bytes, then repairs and validates again, and decodes to text just
 * what has passed.
 */
#include "transcription/recognizerresult.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace Qix::RecognizerResult {

namespace {

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error; otherwise the decoder
    // would hold it back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

bool validateJSONOutput(QByteArrayView bytes)
{
    if (!strictUtf8(bytes))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    return error.error == QJsonParseError::NoError && document.isObject()
           && document.object().contains(u"transcription"_s);
}

QByteArray repairOutput(QByteArrayView bytes)
{
    static constexpr char Broken[] = "\"\xEF\xBF\xBD,\n";
    static constexpr char Repaired[] = "\"\xEF\xBF\xBD\",\n";
    // The size leaves out the literal's terminating zero, which would otherwise be part of the
    // search.
    const QByteArrayView broken(Broken, sizeof(Broken) - 1);
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = bytes.indexOf(broken, from);
        if (at < 0)
            break;
        out.append(bytes.sliced(from, at - from));
        out.append(Repaired, sizeof(Repaired) - 1);
        from = at + broken.size();
    }
    // Copies the rest after the last match, or the whole input when there was none.
    out.append(bytes.sliced(from));
    return out;
}

std::optional<QString> loadJsonOutput(QByteArrayView bytes)
{
    if (validateJSONOutput(bytes))
        return QString::fromUtf8(bytes);
    const QByteArray repaired = repairOutput(bytes);
    // Each replacement adds one byte, so an equal size means nothing was replaced and a second
    // check would fail like the first.
    if (repaired.size() != bytes.size() && validateJSONOutput(repaired))
        return QString::fromUtf8(repaired);
    return std::nullopt;
}

} // namespace Qix::RecognizerResult
