#pragma once

#include <QMap>
#include <QString>

namespace Qix {

namespace NetworkUtilities {

/// "key=value&key=value" with both sides percent-encoded (UTF-8), in the map's key order.
QString encodeFormData(const QMap<QString, QString> &fields);

} // namespace NetworkUtilities
} // namespace Qix
