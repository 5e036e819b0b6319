#pragma once

#include "base/qixassert.h"
#include "base/result.h"

#include <QByteArray>
#include <QString>

namespace Qix {

/// Bytes from outside the program (device names from the input back end, strings from other
/// libraries) together with the text encoding they are in, which may be unknown (empty).
struct EncodedString
{
    QByteArray bytes;
    QByteArray encoding; ///< an encoding name such as "UTF-8"; empty when unknown

    friend bool operator==(const EncodedString &, const EncodedString &) = default;
};

/// Makes sure outside text carries an encoding before it is used, and counts characters for
/// the word count. No state; countCharacters may run on any thread.
class Workarounds
{
public:
    /// Characters of s as Unicode code points (a surrogate pair counts once).
    static qint64 countCharacters(QStringView s);
    /// The name, declared UTF-8 when it carries no encoding; the bytes stay as they are.
    static EncodedString nameWithEncoding(const EncodedString &name);
    /// The name of a device or element (anything with name() giving an EncodedString).
    /// None gives an empty name and logs, instead of failing later.
    template<typename Named> static EncodedString nameWithEncoding(const Named *object)
    {
        QIX_ASSERT(object, return nameWithEncoding(EncodedString{}));
        return nameWithEncoding(object->name());
    }
    /// s as text, read in its own encoding or, when it has none, in the fallback. An encoding
    /// this program cannot read is an error; bytes invalid in the encoding become U+FFFD.
    static Result<QString> safeToText(const EncodedString &s, const QByteArray &fallbackEncoding);
};

} // namespace Qix
