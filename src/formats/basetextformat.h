#pragma once

#include "formats/foreigndataformat.h"
#include "formats/textencoding.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace Qix {

/// A format whose export is a text file: the encoding and line ending options and the
/// common writer. Main thread only.
class BaseTextFormat : public ForeignDataFormat
{
public:
    /// The encoding the option "encoding" names, found in the offered list; UTF-8 when the
    /// option is absent or names none of them.
    TextEncoding getEncoding() const;
    /// Stores the encoding's name; one outside the offered list reads back as UTF-8.
    void setEncoding(const TextEncoding &encoding);
    /// The option "line_endings" when set and not empty, else the platform's line ending.
    QString getLineEnding() const;
    /// Stored as given, not checked.
    void setLineEnding(const QString &ending);

    /// The offered encodings in menu order.
    static const QList<TextEncoding> &encodings();
    /// The first offered encoding of that name (letter case ignored); UTF-8 when none is.
    static TextEncoding getEncodingByInternetName(const QString &name);
    /// The offered encoding's name for the user; the internet name of any other.
    static QString getEncodingDisplayName(const TextEncoding &encoding);
    /// The line ending of this platform.
    static QString nativeLineEnding();

protected:
    /// The mark written before the text: EF BB BF for UTF-8, FE FF for UTF-16, none for any
    /// other encoding (UTF-16 with a byte order in its name included).
    virtual QByteArray getByteOrderMark(const TextEncoding &encoding) const;
    /// Writes text to file with this format's line endings, encoding and mark. The file is
    /// replaced only once everything was written: on failure an existing file stays whole and
    /// the error state says why.
    virtual void saveAs(const QString &text, const QString &file);
};

} // namespace Qix
