/*
 * Converts text to and from two escape forms. dfEncode and dfDecode make replacement passes over
 * the whole text, in an order that matters, while dictDecode reads character by character.
 * QixStringToDictionary cuts at raw line breaks and "=" first and unescapes afterwards, so escaped
 * separators stay inside keys and values.
 */
#include "base/util/storageutilities.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Qix::StorageUtilities {

QString dfEncode(const QString &text)
{
    QString out = text;
    // Backslash first, so the backslashes the later passes insert stay as they are.
    out.replace(u'\\', u"\\/"_s);
    // For example "a\b=c" is "a\/b=c" by now and ends as "a\/b\ec".
    out.replace(u'=', u"\\e"_s);
    out.replace(u'\r', u"\\r"_s);
    out.replace(u'\n', u"\\n"_s);
    return out;
}

QString dfDecode(const QString &encoded)
{
    QString out = encoded;
    out.replace(u"\\n"_s, u"\n"_s, Qt::CaseInsensitive);
    out.replace(u"\\r"_s, u"\r"_s, Qt::CaseInsensitive);
    out.replace(u"\\e"_s, u"="_s, Qt::CaseInsensitive);
    // Last, so a restored backslash never starts another escape.
    out.replace(u"\\/"_s, u"\\"_s);
    return out;
}

QString dictDecode(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool escaped = false;
    for (const QChar c : text) {
        if (escaped) {
            switch (c.toLower().unicode()) {
            case u'e':
                out += u'=';
                break;
            case u'n':
                out += u'\n';
                break;
            case u'r':
                out += u'\r';
                break;
            // An unknown escape gives the character itself, so "\/" reads as "/" here but as a
            // backslash in dfDecode.
            default:
                out += c;
                break;
            }
            escaped = false;
        } else if (c == u'\\') {
            escaped = true;
        } else {
            out += c;
        }
    }
    return out;
}

QMap<QString, QString> QixStringToDictionary(const QString &text)
{
    QString unified = text;
    // Pairs go first, or each CR LF would count as two breaks and add an empty key.
    unified.replace(u"\r\n"_s, u"\n"_s);
    unified.replace(u'\r', u'\n');
    QMap<QString, QString> dict;
    const QStringList lines = unified.split(u'\n');
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        QString key;
        QString value;
        if (eq < 0) {
            key = line;
        } else {
            key = line.left(eq);
            const qsizetype next = line.indexOf(u'=', eq + 1);
            value = next < 0 ? line.mid(eq + 1) : line.mid(eq + 1, next - eq - 1);
        }
        // A later line replaces an earlier one whose decoded key is equal.
        dict.insert(dictDecode(key), dictDecode(value));
    }
    return dict;
}

} // namespace Qix::StorageUtilities
