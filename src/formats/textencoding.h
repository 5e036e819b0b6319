#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Qix {

/// A character encoding known by its internet name ("UTF-8", "Shift_JIS", "macintosh" ...),
/// with the converter that reads and writes it. Where this platform has no converter of that
/// name, a near one stands in (the name stays what the user chose). Names compare without
/// regard to letter case. A plain value; any thread.
class TextEncoding
{
public:
    /// UTF-8.
    TextEncoding();
    /// converter: the converter's name when it differs from the internet name.
    explicit TextEncoding(const QString &internetName, const QByteArray &converter = {});

    static TextEncoding utf8();
    /// UTF-16 in either byte order (written big-endian).
    static TextEncoding utf16();

    QString internetName() const { return m_name; }
    QByteArray converterName() const { return m_converter; }
    /// The name a reader of the written bytes needs, as a file's own declaration gives it:
    /// the internet name, or the stand-in's where one writes.
    QString charsetName() const;

    /// The text in this encoding; characters the encoding lacks become its substitute. An
    /// encoding without a converter writes UTF-8.
    QByteArray encode(QStringView text) const;
    /// The bytes as text; bytes that do not decode become U+FFFD. A leading byte-order mark
    /// is kept as U+FEFF. An encoding without a converter reads UTF-8.
    QString decode(QByteArrayView bytes) const;

    friend bool operator==(const TextEncoding &a, const TextEncoding &b)
    {
        return a.m_name.compare(b.m_name, Qt::CaseInsensitive) == 0;
    }

private:
    QString m_name;
    QByteArray m_converter;
};

} // namespace Qix
