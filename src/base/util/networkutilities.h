#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

namespace Qix {

namespace NetworkUtilities {

/// One name and its value of a form, in the order the form sends them.
using FormField = std::pair<QString, QString>;

/// "key=value&key=value" with both sides percent-encoded (UTF-8), in the map's key order.
QString encodeFormData(const QMap<QString, QString> &fields);
/// The same in the list's order, for a form whose receiver reads its fields in order.
QString encodeFormData(const QList<FormField> &fields);

} // namespace NetworkUtilities
} // namespace Qix
