/*
 * Counts text by code point and gives outside bytes an encoding, either to label them or to decode
 * them.
 */
#include "base/gui/workarounds.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace Qix {

qint64 Workarounds::countCharacters(QStringView s)
{
    qint64 count = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A pair moves i twice but adds 1, so "a" plus one emoji is three QChars and counts 2. A
        // lone surrogate, even at the end, counts as one.
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

EncodedString Workarounds::nameWithEncoding(const EncodedString &name)
{
    if (!name.encoding.isEmpty())
        return name;
    return EncodedString{name.bytes, "UTF-8"_ba};
}

Result<QString> Workarounds::safeToText(const EncodedString &s, const QByteArray &fallbackEncoding)
{
    const QByteArray encoding = s.encoding.isEmpty() ? fallbackEncoding : s.encoding;
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid()) {
        return makeError(ErrorCode::Unsupported,
                         u"Unknown text encoding \"%1\"."_s.arg(QString::fromLatin1(encoding)));
    }
    return QString(decoder.decode(s.bytes));
}

} // namespace Qix
