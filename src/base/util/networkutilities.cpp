#include "base/util/networkutilities.h"

#include <QStringList>
#include <QUrl>

namespace Qix::NetworkUtilities {

QString encodeFormData(const QMap<QString, QString> &fields)
{
    QStringList pairs;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        pairs.append(QString::fromLatin1(QUrl::toPercentEncoding(it.key())) + u'='
                     + QString::fromLatin1(QUrl::toPercentEncoding(it.value())));
    }
    return pairs.join(u'&');
}

} // namespace Qix::NetworkUtilities
