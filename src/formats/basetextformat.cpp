/*
 * Resolves the two stored text options, encoding and line ending, and writes export text through
 * them. One fixed list of eight encodings feeds the menu, the lookup by name and the display
 * names. The options hold plain strings, so each read of the encoding goes back through that list.
 * saveAs brings it together: line endings are replaced, the text is encoded, the mark goes in
 * front, and the bytes reach the target file in one final step.
 */
#include "formats/basetextformat.h"

#include "formats/lineendings.h"

#include <QSaveFile>

#include <array>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

struct OfferedEncoding
{
    TextEncoding encoding;
    QString displayName;
};

// Mac Japanese and Mac Korean have no converter here; Shift_JIS and EUC-KR, their nearest
// relatives, write them.
const std::array<OfferedEncoding, 8> &offeredEncodings()
{
    // The order is both the menu order and the search order. Entries may share a converter, as
    // "x-mac-japanese" and "Shift_JIS" do, so each needs its own internet name to be told apart.
    static const std::array<OfferedEncoding, 8> list{{
        {TextEncoding::utf8(), u"Unicode\u2122 (UTF-8)"_s},
        {TextEncoding::utf16(), u"Unicode\u2122 (UTF-16)"_s},
        {TextEncoding(u"x-mac-japanese"_s, "Shift_JIS"), u"Japanese (Mac OS)"_s},
        {TextEncoding(u"Shift_JIS"_s), u"Japanese (Shift JIS)"_s},
        {TextEncoding(u"x-mac-korean"_s, "EUC-KR"), u"Korean (Mac OS)"_s},
        {TextEncoding(u"ISO-8859-1"_s), u"Western (ISO Latin 1)"_s},
        {TextEncoding(u"macintosh"_s), u"Western (Mac OS Roman)"_s},
        {TextEncoding(u"windows-1252"_s), u"Western (Windows Latin 1)"_s},
    }};
    return list;
}

const QString kEncoding = u"encoding"_s;
const QString kLineEndings = u"line_endings"_s;

} // namespace

const QList<TextEncoding> &BaseTextFormat::encodings()
{
    static const QList<TextEncoding> list = [] {
        QList<TextEncoding> out;
        for (const OfferedEncoding &offered : offeredEncodings())
            out.append(offered.encoding);
        return out;
    }();
    return list;
}

TextEncoding BaseTextFormat::getEncodingByInternetName(const QString &name)
{
    // Only the internet name is compared, not the converter's name. "utf-8" finds the first entry,
    // while a name not in the list ends at the UTF-8 fallback.
    for (const OfferedEncoding &offered : offeredEncodings()) {
        if (offered.encoding.internetName().compare(name, Qt::CaseInsensitive) == 0)
            return offered.encoding;
    }
    return TextEncoding::utf8();
}

QString BaseTextFormat::getEncodingDisplayName(const TextEncoding &encoding)
{
    for (const OfferedEncoding &offered : offeredEncodings()) {
        if (offered.encoding == encoding)
            return offered.displayName;
    }
    return encoding.internetName();
}

QString BaseTextFormat::nativeLineEnding()
{
#ifdef Q_OS_WIN
    return u"\r\n"_s;
#else
    return u"\n"_s;
#endif
}

TextEncoding BaseTextFormat::getEncoding() const
{
    return getEncodingByInternetName(
        getStringOption(kEncoding, TextEncoding::utf8().internetName()));
}

void BaseTextFormat::setEncoding(const TextEncoding &encoding)
{
    setStringOption(kEncoding, encoding.internetName());
}

QString BaseTextFormat::getLineEnding() const
{
    // An empty stored text counts as unset, so setLineEnding with an empty string brings back the
    // platform's line ending.
    const QString ending = getStringOption(kLineEndings, QString());
    return ending.isEmpty() ? nativeLineEnding() : ending;
}

void BaseTextFormat::setLineEnding(const QString &ending)
{
    setStringOption(kLineEndings, ending);
}

QByteArray BaseTextFormat::getByteOrderMark(const TextEncoding &encoding) const
{
    // Compared by name, so "UTF-16LE" and "UTF-16BE" get none.
    if (encoding == TextEncoding::utf8())
        return QByteArray("\xEF\xBB\xBF", 3);
    // FE FF announces big-endian text, so the bytes encode() gives for this encoding have to be in
    // that order.
    if (encoding == TextEncoding::utf16())
        return QByteArray("\xFE\xFF", 2);
    return {};
}

void BaseTextFormat::saveAs(const QString &text, const QString &file)
{
    static const QString failed = u"The export file could not be written."_s;
    if (file.isEmpty()) {
        setError(failed, u"No export file was chosen."_s);
        return;
    }
    // Read once, so that the mark and the encoded text belong to the same encoding.
    const TextEncoding encoding = getEncoding();
    const QByteArray bytes
        = getByteOrderMark(encoding) + encoding.encode(replaceLineEndings(text, getLineEnding()));

    // Written beside the target and swapped in at the end, so a failed export never leaves a
    // truncated file where the user's old one was.
    QSaveFile out(file);
    // The chain stops at the first failing step, so commit() runs only after a complete write. A
    // short write and the -1 of a failed one both differ from bytes.size(). Without commit() the
    // target stays untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        setError(failed, out.errorString());
}

} // namespace Qix
