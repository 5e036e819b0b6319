/*
 * Turns form fields into one line of text, encoding each side before the separators are added; no
 * fields give an empty string.
 */
#include "base/util/networkutilities.h"

#include <QStringList>
#include <QUrl>

namespace Qix::NetworkUtilities {

// Encoding both sides keeps the separators unambiguous: "a b" with "c&d" becomes "a%20b=c%26d".
static QString encodedPair(const QString &key, const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(key)) + u'='
           + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString encodeFormData(const QMap<QString, QString> &fields)
{
    QStringList pairs;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        pairs.append(encodedPair(it.key(), it.value()));
    return pairs.join(u'&');
}

// A list, unlike the map, can also carry the same name more than once.
QString encodeFormData(const QList<FormField> &fields)
{
    QStringList pairs;
    for (const FormField &field : fields)
        pairs.append(encodedPair(field.first, field.second));
    return pairs.join(u'&');
}

} // namespace Qix::NetworkUtilities
