#pragma once

#include <QMap>
#include <QString>

namespace Qix {

/// Escapes for the key=value text of the document and settings files. Pure; any thread.
namespace StorageUtilities {

/// Escapes backslash, "=", CR and LF as "\/", "\e", "\r", "\n".
QString dfEncode(const QString &text);
/// Reverses dfEncode exactly; unknown escapes are left as they stand.
/// Upper-case escape letters ("\N", "\R", "\E") are read like lower-case ones.
QString dfDecode(const QString &encoded);

/// Reads the older escape form: "\e" "=", "\n" LF, "\r" CR (any case), "\x" x;
/// a trailing lone backslash is dropped.
QString dictDecode(const QString &text);
/// Splits a block of older-form key=value lines (CR LF, CR or LF) into a map.
/// Every line gives an entry (a blank line the empty key); keys are case-sensitive;
/// text after a second raw "=" is dropped.
QMap<QString, QString> QixStringToDictionary(const QString &text);

} // namespace StorageUtilities
} // namespace Qix
