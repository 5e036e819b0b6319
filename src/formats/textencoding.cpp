#include "formats/textencoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace Qix {

TextEncoding::TextEncoding()
    : TextEncoding(u"UTF-8"_s)
{}

TextEncoding::TextEncoding(const QString &internetName, const QByteArray &converter)
    : m_name(internetName)
    , m_converter(converter.isEmpty() ? internetName.toLatin1() : converter)
{}

TextEncoding TextEncoding::utf8()
{
    return TextEncoding();
}

TextEncoding TextEncoding::utf16()
{
    // One byte order for every UTF-16 file we write and for reading, so the mark and the text
    // always agree.
    return TextEncoding(u"UTF-16"_s, "UTF-16BE");
}

QString TextEncoding::charsetName() const
{
    // UTF-16 keeps its name: the mark tells the byte order.
    if (*this == utf16())
        return m_name;
    return QString::fromLatin1(m_converter);
}

QByteArray TextEncoding::encode(QStringView text) const
{
    QStringEncoder encoder(m_converter.constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString TextEncoding::decode(QByteArrayView bytes) const
{
    // Stateless: an incomplete sequence at the end becomes a replacement character instead of
    // waiting for bytes that never come.
    const auto flags
        = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    QStringDecoder decoder(m_converter.constData(), flags);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8, flags);
    return decoder.decode(bytes);
}

} // namespace Qix
