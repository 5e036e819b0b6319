#pragma once

#include "base/result.h"

#include <QDateTime>
#include <QString>

namespace Qix {

/// The two fixed date texts: "YYYY-MM-DD" (settings) and "YYYY-MM-DDThh:mm:ss+hh:mm" (the
/// library and transcription exports). Stateless; any thread.
namespace DateUtilities {

/// Year without leading zeros, month and day with two digits, in the value's own zone.
QString toISODate(const QDateTime &date);
QString toISODate(const QDate &date);
/// Local midnight of a 10-character date (separators not examined); InvalidInput with an empty
/// detail for any other text or a date that does not exist.
Result<QDateTime> fromISODate(const QString &text);

/// The wall-clock fields in the value's zone and its offset in whole minutes.
QString toJavascriptString(const QDateTime &dateTime);
/// A date-time at the written fixed offset. InvalidInput with "Invalid format for Javascript
/// datetime string" for a text that is not 25 characters or does not make a date-time.
Result<QDateTime> fromJavascriptString(const QString &text);

} // namespace DateUtilities
} // namespace Qix
