/*
 * Walks a model file from its start, reading the counts and lengths and seeking over the data they
 * describe, so even a large model is checked quickly. Both public functions use the same walk and
 * differ in whether the path is added to the reason.
 */
#include "transcription/tool/whispermodelcheck.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// The reasons name no file.
Result<void> checkLayout(const QString &path)
{
    const auto bad = [](const QString &why) {
        return makeError(ErrorCode::InvalidInput, u"not a usable model ("_s + why + u")"_s);
    };
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return makeError(ErrorCode::NotFound, u"no such model file"_s);
    const qint64 size = file.size();
    // Reads the next integer and moves the position on by four bytes, so the order of the calls
    // below is the file's layout.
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
    // Only the presence of these integers is checked, not their values.
    qint32 header[11];
    for (qint32 &value : header) {
        if (!readInt(&value))
            return bad(u"header cut short"_s);
    }
    qint32 mels = 0;
    qint32 fft = 0;
    // 80 filters of 201 values take 80 * 201 * 4 = 64320 bytes. The comparison with the bytes left
    // is needed because a seek past the end of a file can succeed.
    if (!readInt(&mels) || !readInt(&fft) || mels <= 0 || fft <= 0
        || qint64(mels) * fft * 4 > size - file.pos()
        || !file.seek(file.pos() + qint64(mels) * fft * 4))
        return bad(u"mel filters cut short"_s);
    qint32 tokens = 0;
    if (!readInt(&tokens) || tokens < 0)
        return bad(u"vocabulary cut short"_s);
    for (qint32 i = 0; i < tokens; ++i) {
        qint32 length = 0;
        // Each token is a length and that many bytes; a length of 0 is accepted.
        if (!readInt(&length) || length < 0 || length > size - file.pos()
            || !file.seek(file.pos() + length))
            return bad(u"vocabulary cut short"_s);
    }
    // A tensor record starts with three integers: dimensions, name length and type.
    if (size - file.pos() < 12)
        return bad(u"no weights after the vocabulary"_s);
    return {};
}

} // namespace

Result<void> checkWhisperModel(const QString &path)
{
    const Result<void> layout = checkLayout(path);
    // Keeps the error code, so a missing file stays distinct from an unusable one.
    if (!layout)
        return makeError(layout.error().code, layout.error().detail + u": "_s + path);
    return {};
}

QString whisperModelProblem(const QString &path)
{
    const Result<void> layout = checkLayout(path);
    return layout ? QString() : layout.error().detail;
}

} // namespace Qix
